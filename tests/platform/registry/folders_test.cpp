// Where the program folder and the Windows folder are.

#include "platform/registry/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/scratch.h"

namespace {

// IsFolder is false when stat fails, including when the path is missing, and true only for a
// directory.
bool IsFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(FoldersTest, ProgramFolderIsMadeUnderXdgDataHome) {
    // The expected folder ends in "/". GetProgramFolder is also expected to create it, which the
    // IsFolder check confirms.
    std::string expected = std::string(std::getenv("XDG_DATA_HOME")) + "/corvane/";
    EXPECT_EQ(expected, GetProgramFolder());
    EXPECT_TRUE(IsFolder(expected));
}

// The test expects this precedence, highest first: CORVANE_WINDOWS_DIR, then a folder given to
// SetWindowsFolder, then WINEPREFIX's drive_c/windows if it exists, then the program folder.
TEST(FoldersTest, WindowsFolderByPrecedence) {
    std::string wine = testsupport::ScratchPath("prefix");
    std::filesystem::remove_all(wine);
    ::setenv("WINEPREFIX", wine.c_str(), 1);
    ::unsetenv("CORVANE_WINDOWS_DIR");
    // An empty string clears any folder set earlier.
    ASSERT_TRUE(SetWindowsFolder(""));

    // No prefix folder yet: the program folder, without its "/".
    std::string program = GetProgramFolder();
    EXPECT_EQ(program.substr(0, program.size() - 1), GetWindowsFolder());

    std::string windows = wine + "/drive_c/windows";
    for (const char* dir : {"", "/drive_c", "/drive_c/windows"})
        ::mkdir((wine + dir).c_str(), 0700);
    EXPECT_EQ(windows, GetWindowsFolder());

    ASSERT_TRUE(SetWindowsFolder("/srv/legacy/windows"));
    EXPECT_EQ("/srv/legacy/windows", GetWindowsFolder());

    ::setenv("CORVANE_WINDOWS_DIR", "/opt/win", 1);
    EXPECT_EQ("/opt/win", GetWindowsFolder());

    ::unsetenv("CORVANE_WINDOWS_DIR");
    ASSERT_TRUE(SetWindowsFolder(""));
    EXPECT_EQ(windows, GetWindowsFolder());
    ::unsetenv("WINEPREFIX");
}
