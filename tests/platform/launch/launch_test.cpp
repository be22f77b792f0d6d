#include "platform/launch/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/scratch.h"

namespace {

// A stand-in for the desktop opener that writes its arguments, one a line.
std::string MakeRecorder(const std::string& out) {
    std::string script = testsupport::ScratchPath("opener.sh");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out << ".tmp\"\nmv \""
                          << out << ".tmp\" \"" << out << "\"\n";
    chmod(script.c_str(), 0700);
    return script;
}

std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        std::ifstream in(path);
        if (in) {
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<nothing>";
}

TEST(Launch, ArgumentsReachTheProgramLiterally) {
    std::string out = testsupport::ScratchPath("argv.txt");
    std::string opener = MakeRecorder(out);
    // Shell syntax in an argument stays text.
    ASSERT_TRUE(LaunchProgram({opener, "a b", "; touch pwned", "$(id)"}));
    EXPECT_EQ(WaitForFile(out), "a b\n; touch pwned\n$(id)\n");
    struct stat st;
    EXPECT_NE(stat("pwned", &st), 0);
}

TEST(Launch, MissingProgramIsReported) {
    std::string error;
    EXPECT_FALSE(LaunchProgram({"/nonexistent/corvane-no-such-program"}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(LaunchProgram({}, &error));
}

TEST(Launch, UrlsGoToTheOpenerAndOnlyKnownSchemesPass) {
    std::string out = testsupport::ScratchPath("url.txt");
    setenv("CORVANE_URL_OPENER", MakeRecorder(out).c_str(), 1);
    ASSERT_TRUE(OpenUrl("http://127.0.0.2/"));
    EXPECT_EQ(WaitForFile(out), "http://127.0.0.2/\n");
    std::remove(out.c_str());
    ASSERT_TRUE(OpenUrl("mailto:support@example.com?subject=a%20b"));
    EXPECT_EQ(WaitForFile(out), "mailto:support@example.com?subject=a%20b\n");

    for (const char* bad : {"--help", "file:///etc/passwd", "javascript:x", "", "http:"})
        EXPECT_FALSE(OpenUrl(bad)) << bad;

    std::string doc = testsupport::ScratchPath("results.txt");
    std::ofstream(doc) << "x";
    std::remove(out.c_str());
    ASSERT_TRUE(OpenDocument(doc));
    EXPECT_EQ(WaitForFile(out), doc + "\n");
    EXPECT_FALSE(OpenDocument(testsupport::ScratchPath("missing.txt")));

    // An opener that cannot open the page says so by its exit status.
    std::string failing = testsupport::ScratchPath("failing.sh");
    std::ofstream(failing) << "#!/bin/sh\nexit 4\n";
    chmod(failing.c_str(), 0700);
    setenv("CORVANE_URL_OPENER", failing.c_str(), 1);
    std::string error;
    EXPECT_FALSE(OpenUrl("https://127.0.0.2/register", &error));
    EXPECT_NE(std::string::npos, error.find("status 4")) << error;
    EXPECT_FALSE(OpenDocument(doc));
    unsetenv("CORVANE_URL_OPENER");
}

}  // namespace
