/*
 * Tests how programs and the URL or document opener are started. LaunchProgram must pass each
 * argument unchanged and report a missing program. StartOpenUrl and StartOpenDocument run the
 * program named in the opener environment variable and accept only some URL schemes and existing
 * files. Their result is then polled through OpenerEnded. A recorder script stands in for the
 * opener and writes its arguments to a file the tests wait for; every MakeRecorder call rewrites
 * the same script path.
 */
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
    // Writes to a .tmp file and then renames it onto out, so WaitForFile, which stops as soon as
    // the file opens, never reads a half-written list. Mode 0700 makes the script runnable.
    std::string script = testsupport::ScratchPath("opener.sh");
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << out << ".tmp\"\nmv \""
                          << out << ".tmp\" \"" << out << "\"\n";
    chmod(script.c_str(), 0700);
    return script;
}

// Polls up to 500 times, 10 ms apart, about five seconds. The text <nothing> makes a timeout show
// up as a mismatch in the EXPECT_EQ that compares contents.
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
    // One line per argument, unchanged. The failing stat shows the text after the semicolon never
    // ran as a command.
    EXPECT_EQ(WaitForFile(out), "a b\n; touch pwned\n$(id)\n");
    struct stat st;
    EXPECT_NE(stat("pwned", &st), 0);
}

TEST(Launch, MissingProgramIsReported) {
    std::string error;
    EXPECT_FALSE(LaunchProgram({"/nonexistent/corvane-no-such-program"}, &error));
    EXPECT_FALSE(error.empty());
    // An empty argument list is refused as well.
    EXPECT_FALSE(LaunchProgram({}, &error));
}

// The opener's answer, however long it takes (bounded for the test).
bool Answer(const OpenerProcess& opener, std::string* error = nullptr) {
    bool ok = false;
    for (int i = 0; i < 1000; ++i) {
        if (OpenerEnded(opener, &ok, error)) return ok;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the opener did not end";
    return false;
}

TEST(Launch, UrlsGoToTheOpenerAndOnlyKnownSchemesPass) {
    std::string out = testsupport::ScratchPath("url.txt");
    setenv("CORVANE_URL_OPENER", MakeRecorder(out).c_str(), 1);
    OpenerProcess opener;
    ASSERT_TRUE(StartOpenUrl("http://127.0.0.2/", &opener));
    EXPECT_TRUE(Answer(opener));
    EXPECT_EQ(WaitForFile(out), "http://127.0.0.2/\n");
    // Removes the previous recording so the next WaitForFile cannot return stale text.
    std::remove(out.c_str());
    ASSERT_TRUE(StartOpenUrl("mailto:support@example.com?subject=a%20b", &opener));
    EXPECT_TRUE(Answer(opener));
    EXPECT_EQ(WaitForFile(out), "mailto:support@example.com?subject=a%20b\n");

    // StartOpenUrl itself refuses each of these and returns false.
    for (const char* bad : {"--help", "file:///etc/passwd", "javascript:x", "", "http:"})
        EXPECT_FALSE(StartOpenUrl(bad, &opener)) << bad;

    std::string doc = testsupport::ScratchPath("results.txt");
    std::ofstream(doc) << "x";
    std::remove(out.c_str());
    ASSERT_TRUE(StartOpenDocument(doc, &opener));
    EXPECT_TRUE(Answer(opener));
    EXPECT_EQ(WaitForFile(out), doc + "\n");
    EXPECT_FALSE(StartOpenDocument(testsupport::ScratchPath("missing.txt"), &opener));
    unsetenv("CORVANE_URL_OPENER");
}

// An opener that cannot open the page says so by its exit status, however
// late: the answer is waited for, not guessed from a program still running.
TEST(Launch, AnOpenersLateFailureIsItsAnswer) {
    std::string failing = testsupport::ScratchPath("failing.sh");
    std::ofstream(failing) << "#!/bin/sh\nsleep 0.4\nexit 4\n";
    chmod(failing.c_str(), 0700);
    setenv("CORVANE_URL_OPENER", failing.c_str(), 1);
    OpenerProcess opener;
    ASSERT_TRUE(StartOpenUrl("https://127.0.0.2/register", &opener));
    bool ok = true;
    // The script sleeps 0.4 s, so right after the start it has not ended.
    EXPECT_FALSE(OpenerEnded(opener, &ok)) << "still running";
    std::string error;
    EXPECT_FALSE(Answer(opener, &error));
    // The script's exit status 4 is reported in the error text.
    EXPECT_NE(std::string::npos, error.find("status 4")) << error;
    unsetenv("CORVANE_URL_OPENER");
}

}  // namespace
