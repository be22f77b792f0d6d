// The settings store under the running program, as a user meets it: the
// program started as a user starts it, its windows driven by keys through
// the desktop, the file read back as the next start reads it.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/platform/registry/store_faults.h"
#include "tests/shell/desktop_fixture.h"

namespace {

using namespace desktoptest;

class StoreDesktopTest : public DesktopTest {
protected:
    // Waits at most ms for the program to end of itself.
    bool WaitExit(int ms) {
        for (int i = 0; i < ms / 50 && m_program > 0; ++i) {
            int status = 0;
            if (::waitpid(m_program, &status, WNOHANG) == m_program) m_program = -1;
            if (m_program > 0) Sleep(50);
        }
        return m_program < 0;
    }
};

// The store's file, its journal and index removed from another shell while
// the program runs: a time-out changed in Options afterwards is in the file
// at the path when the program has ended, beside everything from before.
TEST_F(StoreDesktopTest, AChangeAfterTheStoreFileWasRemovedIsThereForTheNextStart) {
    const char* env = std::getenv("CORVANE_REGISTRY");
    ASSERT_NE(nullptr, env);
    const std::string path = env;
    for (const char* end : {"", "-wal", "-shm"}) ::unlink((path + end).c_str());

    ASSERT_TRUE(WaitFocused(m_main));
    s_desktop->Keys("alt+t");
    ASSERT_TRUE(s_desktop->WaitPopup(5000)) << "the Tools menu did not open";
    s_desktop->Keys("o");
    ASSERT_TRUE(s_desktop->WaitFor("Options", 10000)) << "no Options sheet";
    ASSERT_TRUE(WaitFocused(s_desktop->Find("Options").front()));
    s_desktop->Keys("ctrl+Tab");  // Timeouts
    Sleep(200);
    s_desktop->Keys("alt+g");
    s_desktop->Keys("ctrl+a");
    for (const char* key : {"7", "9", "0"}) s_desktop->Keys(key);
    s_desktop->Keys("Return");
    ASSERT_TRUE(s_desktop->WaitGone("Options", 10000)) << "the sheet stayed";
    ASSERT_TRUE(WaitFocused(m_main));
    s_desktop->Keys("alt+f");
    ASSERT_TRUE(s_desktop->WaitPopup(5000)) << "the File menu did not open";
    s_desktop->Keys("x");
    ASSERT_TRUE(WaitExit(30000)) << "the program did not end";

    const DWORD get = 790;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&get), sizeof get),
              storefaults::FileValue(path, "GetTimeout"));
    // What was there before the file went: no import question at the next start.
    EXPECT_NE("<none>", storefaults::FileValue(path, "RunIndex"));
    EXPECT_NE("<none>", storefaults::FileValue(path, "Columns"));
}

}  // namespace
