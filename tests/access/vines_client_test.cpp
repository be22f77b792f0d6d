// CVinesClient over a small test library whose controls set the logged-in
// user and count the calls. CORVANE_VNSAPI names the complete library; the
// variant without one name sits in VNSTEST_PARTIAL.
#include "access/env/vines_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Each enumerator is the int handed to m_calls to read one call counter, so the order here is the
// counter numbering of the test library.
enum { kStart, kEnd, kDone, kFormat, kVerify, kMember, kUser };

// The test library's controls, reached through its own handle on the same module.
class VinesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening the same path the client loads from gives a handle to the module the client also
        // uses. The control functions therefore steer the client's calls.
        m_module = ::dlopen(CVinesClient::LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_module, nullptr) << ::dlerror();
        m_reset = reinterpret_cast<void (*)(const char*, int)>(::dlsym(m_module, "vnstest_reset"));
        m_calls = reinterpret_cast<int (*)(int)>(::dlsym(m_module, "vnstest_calls"));
        ASSERT_TRUE(m_reset && m_calls);
        // Before each test, sets the logged-in user. The second argument is how many 151 replies
        // the format call gives in a row, as the retry test below uses.
        m_reset("admin@Sales@Acme", 0);
    }
    void TearDown() override {
        // Drops only this test's handle; the client's own handle is separate.
        if (m_module) ::dlclose(m_module);
    }
    void* m_module = nullptr;
    void (*m_reset)(const char*, int) = nullptr;
    int (*m_calls)(int) = nullptr;
};

// Writes the requested mode into the caller's byte, so the test can see which list was asked for.
// RunModal returns the flag given at construction.
class FakeBrowser : public IStreetTalkNameBrowser {
public:
    FakeBrowser(BYTE* mode, bool ok) : m_mode(mode), m_ok(ok) {}
    void SetMode(BYTE mode) override { *m_mode = mode; }
    bool RunModal() override { return m_ok; }
    std::string GetSelectedName() const override { return "PRN1@Sales@Acme"; }

private:
    BYTE* m_mode;
    bool m_ok;
};

}  // namespace

// A library lacking one entry point fails the whole load. Its module is still held, and no session
// starts. A library that cannot be opened leaves no module, and later calls return 0.
TEST_F(VinesClientTest, LoadsAllSevenOrNothing) {
    CVinesClient complete;
    EXPECT_EQ(complete.LoadApi(), 1);

    // Saves the current path so it can be put back at the end, letting later tests load the
    // complete library.
    const std::string saved = std::getenv("CORVANE_VNSAPI");
    setenv("CORVANE_VNSAPI", std::getenv("VNSTEST_PARTIAL"), 1);
    {
        CVinesClient partial;
        EXPECT_EQ(partial.LoadApi(), 0);
        EXPECT_NE(partial.GetModule(), nullptr);  // kept for the destructor
        EXPECT_EQ(partial.StartSession(), 0);
    }
    setenv("CORVANE_VNSAPI", "/nonexistent/libvnsapi.so", 1);
    {
        CVinesClient absent;
        EXPECT_EQ(absent.LoadApi(), 0);
        EXPECT_EQ(absent.GetModule(), nullptr);
        std::string name = "x@y@z";
        EXPECT_EQ(absent.FormatName(name), 0);
    }
    setenv("CORVANE_VNSAPI", saved.c_str(), 1);
}

// A second StartSession on a live session does not call the library's start again. Destroying the
// client ends the session once and calls kDone once.
TEST_F(VinesClientTest, SessionStartsOnceAndEndsOnce) {
    {
        CVinesClient client;
        ASSERT_EQ(client.LoadApi(), 1);
        EXPECT_EQ(client.StartSession(), 1);
        EXPECT_EQ(client.StartSession(), 1);
        EXPECT_EQ(m_calls(kStart), 1);
    }
    EXPECT_EQ(m_calls(kEnd), 1);
    EXPECT_EQ(m_calls(kDone), 1);
}

// With no logged-in user no session is started and no error is set. kDone is still counted at
// destruction, so it does not depend on a session.
TEST_F(VinesClientTest, NotLoggedInStartsNothing) {
    m_reset("", 0);
    {
        CVinesClient client;
        ASSERT_EQ(client.LoadApi(), 1);
        EXPECT_EQ(client.StartSession(), 0);
        EXPECT_EQ(client.GetLastError(), 0);
    }
    EXPECT_EQ(m_calls(kStart), 0);
    EXPECT_EQ(m_calls(kEnd), 0);
    EXPECT_EQ(m_calls(kDone), 1);
}

TEST_F(VinesClientTest, NamesPasswordsAndRights) {
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    ASSERT_EQ(client.StartSession(), 1);

    // An empty name succeeds without calling the library at all.
    std::string empty;
    EXPECT_EQ(client.FormatName(empty), 1);
    EXPECT_EQ(m_calls(kFormat), 0);

    // One 151 is retried; the canonical form replaces the name.
    m_reset("admin@Sales@Acme", 1);
    std::string name = "ps@sales@acme";
    EXPECT_EQ(client.FormatName(name), 1);
    EXPECT_EQ(name, "PS@SALES@ACME");
    // Two format calls: the one that got 151 and its single retry.
    EXPECT_EQ(m_calls(kFormat), 2);
    // Two in a row are not.
    m_reset("admin@Sales@Acme", 2);
    name = "ps@sales@acme";
    EXPECT_EQ(client.FormatName(name), 0);
    // After a second 151 the call gives up with VNS_ERR_RETRY and leaves the caller's name
    // untouched.
    EXPECT_EQ(client.GetLastError(), VNS_ERR_RETRY);
    EXPECT_EQ(name, "ps@sales@acme");
    m_reset("admin@Sales@Acme", 0);

    std::string missing = "nobody@sales@acme";
    EXPECT_EQ(client.FormatName(missing), 0);
    // The library's own error code for the unknown name is passed through GetLastError.
    EXPECT_EQ(client.GetLastError(), 1001);

    name = "ps@sales@acme";
    // On success VerifyPassword also replaces the name with its canonical form.
    EXPECT_EQ(client.VerifyPassword(name, "secret"), 1);
    EXPECT_EQ(name, "PS@SALES@ACME");
    EXPECT_EQ(client.VerifyPassword(name, "wrong"), 0);
    EXPECT_EQ(client.GetLastError(), 1003);

    // Rights come from AdminList@<group>@<org>; a name without '@' needs none.
    const int before = m_calls(kMember);
    // A name without '@' counts as having rights without any membership query, so the counter
    // stays unchanged.
    EXPECT_EQ(client.HasAdminRights("PLAIN"), 1);
    EXPECT_EQ(m_calls(kMember), before);
    EXPECT_EQ(client.HasAdminRights("ps@sales@acme"), 1);
    // Not being a member is a plain 0 answer, not an error.
    EXPECT_EQ(client.HasAdminRights("ps@other@acme"), 0);
    EXPECT_EQ(client.GetLastError(), 0);

    // Rights depend on the logged-in user as well: the clerk is not on the list.
    m_reset("clerk@Sales@Acme", 0);
    EXPECT_EQ(client.HasAdminRights("ps@sales@acme"), 0);
}

TEST_F(VinesClientTest, BrowsingGoesThroughTheInstalledBrowser) {
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    std::string name = "kept";
    // With no factory installed, browsing fails and leaves the name as it was.
    EXPECT_EQ(client.BrowseUserName(name), 0);  // no browser installed
    EXPECT_EQ(name, "kept");

    BYTE mode = 0xFF;
    // ok is captured by reference but copied when the browser is made, so this first browser
    // cancels.
    bool ok = false;
    void* seenModule = nullptr;
    auto previous = SetStreetTalkNameBrowserFactory([&](void* module, HWND) {
        seenModule = module;
        return std::make_unique<FakeBrowser>(&mode, ok);
    });
    EXPECT_EQ(client.BrowsePrintService(name), 0);
    EXPECT_EQ(mode, VNS_STDA_PRINT_SERVICES);
    EXPECT_EQ(name, "kept");
    // The factory receives the client's loaded module.
    EXPECT_EQ(seenModule, client.GetModule());
    SetStreetTalkNameBrowserFactory(
        [&](void*, HWND) { return std::make_unique<FakeBrowser>(&mode, true); });
    // The browser made first is kept and reused.
    EXPECT_EQ(client.BrowseUserName(name), 0);
    EXPECT_EQ(mode, VNS_STDA_USERS);
    // Puts back whatever factory was installed before, so other tests see it unchanged.
    SetStreetTalkNameBrowserFactory(std::move(previous));

    CVinesClient second;
    ASSERT_EQ(second.LoadApi(), 1);
    SetStreetTalkNameBrowserFactory(
        [&](void*, HWND) { return std::make_unique<FakeBrowser>(&mode, true); });
    // A fresh client makes its browser from the current factory. That browser confirms, so the
    // selected name replaces the caller's.
    EXPECT_EQ(second.BrowseUserName(name), 1);
    EXPECT_EQ(name, "PRN1@Sales@Acme");
    SetStreetTalkNameBrowserFactory(nullptr);
}
