// Files a user names, given through the program's own windows on the desktop:
// a name that is no file is told at once, and the window goes on.

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "tests/shell/desktop_fixture.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"

namespace {

using namespace desktoptest;

class FilesDesktopTest : public DesktopTest {
protected:
    // Types text key by key, as a user would (a US keyboard, as Xvfb's).
    static void Type(const std::string& text) {
        for (char c : text) {
            if (c == '/')
                s_desktop->Keys("slash");
            else if (c == '.')
                s_desktop->Keys("period");
            else if (c == '-')
                s_desktop->Keys("minus");
            else if (c == '_')
                s_desktop->Keys("shift+minus");
            else if (std::isupper(static_cast<unsigned char>(c)))
                s_desktop->Keys("shift+" + std::string(1, static_cast<char>(std::tolower(c))));
            else
                s_desktop->Keys(std::string(1, c));
        }
    }
    // A message box of the program: a window of its name that is not the
    // main window; 0 when none showed within ms.
    CXDesktop::WindowId WaitBox(int ms) const {
        for (int waited = 0; waited <= ms; waited += 50) {
            for (CXDesktop::WindowId w : s_desktop->Find(kMainTitle))
                if (w != m_main) return w;
            Sleep(50);
        }
        return 0;
    }
};

// File > Save List to File onto a FIFO: the box that says the file cannot be
// opened comes at once, nothing ever opens the FIFO to write, and after OK
// the main window takes keys again.
TEST_F(FilesDesktopTest, SaveListOntoAFifoSaysSoAtOnce) {
    char folder[] = "/tmp/corvanelistXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/list.txt";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};
    // Holds the FIFO open to read: a program that wrongly writes into it
    // does not hang the test, and is seen.
    testsupport::FifoWriterWatch watch(fifo);
    ASSERT_TRUE(watch.Opened());

    ASSERT_TRUE(WaitFocused(m_main));
    s_desktop->Keys("alt+f");
    ASSERT_TRUE(s_desktop->WaitPopup(5000)) << "the File menu did not open";
    s_desktop->Keys("l");
    ASSERT_TRUE(s_desktop->WaitFor("Save Current List", 10000)) << "no file dialog";
    const CXDesktop::WindowId dialog = s_desktop->Find("Save Current List").front();
    ASSERT_TRUE(WaitFocused(dialog));
    s_desktop->Keys("ctrl+a");
    Type(fifo);
    s_desktop->Keys("Return");
    ASSERT_TRUE(s_desktop->WaitGone("Save Current List", 10000));
    // Told within a moment (a program blocked on the FIFO shows nothing).
    ASSERT_TRUE(s_desktop->WaitFor("Error", 3000)) << "no box about the FIFO";
    const CXDesktop::WindowId box = s_desktop->Find("Error").front();
    ASSERT_TRUE(WaitFocused(box));
    s_desktop->Keys("Return");
    ASSERT_TRUE(s_desktop->WaitGone("Error", 5000));
    EXPECT_FALSE(watch.Stop()) << "the program opened the FIFO to write";
    struct stat st {};
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(WaitFocused(m_main)) << "the main window did not take the focus back";
}

// Device > Restore Configuration from a file of random octets: the box of a
// failed restore, and no sheet shown as if restored.
TEST_F(FilesDesktopTest, RestoreOfAFileWithNothingForTheUnitSaysSoAndOpensNoSheet) {
    char folder[] = "/tmp/corvanecfgXXXXXX";
    ASSERT_NE(nullptr, ::mkdtemp(folder));
    struct Cleanup {
        std::string folder;
        ~Cleanup() { std::filesystem::remove_all(folder); }
    } cleanup{folder};
    const std::string file = std::string(folder) + "/junk.cfg";
    std::string octets(4096, '\0');
    for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 7919 + 13) % 251);
    testsupport::WriteBytes(file, octets);

    ASSERT_TRUE(WaitFocused(m_main));
    s_desktop->Keys("alt+d");
    ASSERT_TRUE(s_desktop->WaitPopup(5000)) << "the Device menu did not open";
    s_desktop->Keys("e");
    ASSERT_TRUE(s_desktop->WaitFor("Restore Configuration from File", 10000)) << "no file dialog";
    const CXDesktop::WindowId dialog = s_desktop->Find("Restore Configuration from File").front();
    ASSERT_TRUE(WaitFocused(dialog));
    s_desktop->Keys("ctrl+a");
    Type(file);
    s_desktop->Keys("Return");
    ASSERT_TRUE(s_desktop->WaitGone("Restore Configuration from File", 10000));
    const CXDesktop::WindowId box = WaitBox(20000);
    ASSERT_NE(0u, box) << "no box about the file";
    EXPECT_TRUE(s_desktop->Find(kSheetTitle).empty());
    ASSERT_TRUE(WaitFocused(box));
    s_desktop->Keys("Return");
    EXPECT_FALSE(s_desktop->WaitFor(kSheetTitle, 3000)) << "the sheet opened as if restored";
    EXPECT_TRUE(WaitFocused(m_main)) << "the main window did not take the focus back";
}

}  // namespace
