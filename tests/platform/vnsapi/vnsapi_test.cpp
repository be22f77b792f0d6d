// The stand-in VINES library over a fresh StreetTalk directory per test.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "access/env/vines_client.h"
#include "platform/vnsapi/streettalk.h"
#include "tests/support/scratch.h"

namespace {

// Each test gets its own scratch tree named after the test, so no test sees another's store. A
// test may change Directory() before it seeds, because nothing reaches the library until Seed()
// writes the files.
class VnsSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = testsupport::ScratchPath(std::string("vnssim.") + info->name());
        // Removing the tree first drops any store left by an earlier run of the same test.
        std::filesystem::remove_all(m_root);
        ::setenv("CORVANE_VNSSIM", m_root.c_str(), 1);
        // Kept so TearDown can restore the library path after a test points CORVANE_VNSAPI at a
        // variant build.
        m_library = std::getenv("CORVANE_VNSAPI");
        m_builder = std::make_unique<stsim::StreetTalkBuilder>(m_root);
        // The default directory: Admin is signed in and is the only member of AdminList, and Clerk
        // has an empty password. It also holds two services and one entry of another kind.
        m_builder->login("Admin@Sales@Acme")
            .user("Admin@Sales@Acme", "admin", "Sales administrator")
            .user("PrintSrv@Sales@Acme", "print", "Print server login")
            .user("Clerk@Sales@Acme", "", "Sales clerk")
            .list("AdminList@Sales@Acme", {"admin@sales@acme"})
            .service("Laser1@Sales@Acme", "Second floor laser")
            .service("Plotter@Sales@Acme", "Plotter by the door")
            .other("Fax@Sales@Acme", "Fax gateway");
    }
    // Restores the library path, which VariantsMissingANameOrTheListing overwrites. Without this,
    // later tests in the same process would load the variant.
    void TearDown() override { ::setenv("CORVANE_VNSAPI", m_library.c_str(), 1); }
    stsim::StreetTalkBuilder& Directory() { return *m_builder; }
    // Writes the builder's entries into the scratch tree. Calling it again after a change rewrites
    // the store, and a library that is already loaded sees the change only after vnssim_reload.
    void Seed() { ASSERT_TRUE(m_builder->Write()); }

    std::string m_root, m_library;
    std::unique_ptr<stsim::StreetTalkBuilder> m_builder;
};

}  // namespace

TEST_F(VnsSimTest, NamesPasswordsAndListsThroughTheWrapper) {
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    ASSERT_EQ(client.StartSession(), 1);

    // Each row gives an input name, the expected result, the expected last error and the name
    // afterwards. A found name comes back in its stored capitals, however it was typed. An unknown
    // name gives 1001, and a name without three non-empty parts gives 1002. On failure the name is
    // left as typed.
    const struct {
        const char* in;
        int ok;
        WORD error;
        const char* out;
    } rows[] = {
        {"admin@sales@acme", 1, 0, "Admin@Sales@Acme"},
        {"LASER1@SALES@ACME", 1, 0, "Laser1@Sales@Acme"},
        {"nobody@sales@acme", 0, 1001, "nobody@sales@acme"},
        {"admin@sales", 0, 1002, "admin@sales"},
        {"@sales@acme", 0, 1002, "@sales@acme"},
        {"a@@acme", 0, 1002, "a@@acme"},
        {"a@b@c@d", 0, 1002, "a@b@c@d"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        std::string name = row.in;
        EXPECT_EQ(client.FormatName(name), row.ok);
        EXPECT_EQ(client.GetLastError(), row.error);
        EXPECT_EQ(name, row.out);
    }

    std::string name = "printsrv@sales@acme";
    // VerifyPassword also rewrites the name into its stored capitals, but the password compare is
    // case-sensitive, so PRINT fails with 1003.
    EXPECT_EQ(client.VerifyPassword(name, "print"), 1);
    EXPECT_EQ(name, "PrintSrv@Sales@Acme");
    EXPECT_EQ(client.VerifyPassword(name, "PRINT"), 0);
    EXPECT_EQ(client.GetLastError(), 1003);
    name = "clerk@sales@acme";
    EXPECT_EQ(client.VerifyPassword(name, ""), 1);

    // With Admin signed in, rights on a Sales service are granted. A group with no such list fails
    // and sets 1001, while the refusal in the Clerk test leaves the error at 0.
    EXPECT_EQ(client.HasAdminRights("Laser1@Sales@Acme"), 1);
    EXPECT_EQ(client.HasAdminRights("Laser1@Other@Acme"), 0);  // no such list
    EXPECT_EQ(client.GetLastError(), 1001);
}

TEST_F(VnsSimTest, AnotherLoginIsNoAdministrator) {
    // login() replaces the fixture's login, so the directory is written with Clerk signed in.
    Directory().login("Clerk@Sales@Acme");
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    ASSERT_EQ(client.StartSession(), 1);
    EXPECT_EQ(client.HasAdminRights("Laser1@Sales@Acme"), 0);
    EXPECT_EQ(client.GetLastError(), 0);
}

TEST_F(VnsSimTest, NotLoggedInStartsNoSession) {
    // An empty login writes a directory with nobody signed in, and StartSession then fails without
    // setting an error.
    Directory().login("");
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    EXPECT_EQ(client.StartSession(), 0);
    EXPECT_EQ(client.GetLastError(), 0);
}

// The faults make the first, third and fourth VnsFormatSStName calls return 151. The first
// FormatName meets one fault and succeeds on its retry, which is call two. The second FormatName
// meets calls three and four back to back and fails with 151.
TEST_F(VnsSimTest, FaultKnobAndCallLog) {
    Directory()
        .fault("VnsFormatSStName", 1, 151)
        .fault("VnsFormatSStName", 3, 151)
        .fault("VnsFormatSStName", 4, 151);
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    ASSERT_EQ(client.StartSession(), 1);
    std::string name = "admin@sales@acme";
    EXPECT_EQ(client.FormatName(name), 1);  // one 151 is retried
    EXPECT_EQ(name, "Admin@Sales@Acme");
    EXPECT_EQ(client.FormatName(name), 0);  // two in a row are not
    EXPECT_EQ(client.GetLastError(), 151);
    std::string verify = "admin@sales@acme";
    EXPECT_EQ(client.VerifyPassword(verify, "topsecret"), 0);
    // calls.log holds one tab-separated line per library call, with its arguments and its result.
    // The checks find the failed name call with its 151 and confirm that the password given to
    // VerifyPassword was not written.
    const std::string log = testsupport::ReadBytes(m_root + "/calls.log");
    EXPECT_NE(log.find("VnsFormatSStName\t"), std::string::npos);
    EXPECT_NE(log.find(",\"admin@sales@acme\",65\t151\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("topsecret"), std::string::npos);
}

TEST_F(VnsSimTest, VariantsMissingANameOrTheListing) {
    Seed();
    ::setenv("CORVANE_VNSAPI", VNSAPI_NO_DONE, 1);
    {
        CVinesClient client;
        // This variant build makes LoadApi fail.
        EXPECT_EQ(client.LoadApi(), 0);
    }
    ::setenv("CORVANE_VNSAPI", VNSAPI_NO_STDA, 1);
    CVinesClient client;
    // LoadApi succeeds with this build even though it does not export VnsGetStdaNames, so the
    // listing function is not required to load.
    ASSERT_EQ(client.LoadApi(), 1);
    EXPECT_NE(::dlsym(client.GetModule(), "VnsStartStdaSession"), nullptr);
    EXPECT_NE(::dlsym(client.GetModule(), "VnsEndStdaSession"), nullptr);
    EXPECT_EQ(::dlsym(client.GetModule(), "VnsGetStdaNames"), nullptr);
}

TEST_F(VnsSimTest, DirectoryAssistanceListsInPagesAndEndsWithNoRecords) {
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    // The listing functions are called through dlsym rather than through the client wrapper, so
    // the library's raw paging rules are tested directly.
    auto* start = reinterpret_cast<VnsStartStdaSession_t*>(
        ::dlsym(client.GetModule(), "VnsStartStdaSession"));
    auto* end =
        reinterpret_cast<VnsEndStdaSession_t*>(::dlsym(client.GetModule(), "VnsEndStdaSession"));
    auto* names =
        reinterpret_cast<VnsGetStdaNames_t*>(::dlsym(client.GetModule(), "VnsGetStdaNames"));
    ASSERT_TRUE(start && end && names);
    uint32_t session = 0;
    // These raw calls return 0 on success, unlike the wrapper's 1.
    ASSERT_EQ(start(0, &session), 0);

    // Each row gives the kind of entry (0 for the three users, 2 for the two services, 9 for every
    // entry in creation order), the records allowed per call, and name and description patterns
    // that ignore case. It ends with the names expected across all pages.
    const struct {
        uint8_t mode;
        uint8_t perCall;
        const char* namePattern;
        const char* descriptionPattern;
        std::vector<std::string> names;
    } rows[] = {
        {0, 7, "*", "*", {"Admin@Sales@Acme", "PrintSrv@Sales@Acme", "Clerk@Sales@Acme"}},
        {2, 1, "*", "*", {"Laser1@Sales@Acme", "Plotter@Sales@Acme"}},
        {2, 7, "*", "*door*", {"Plotter@Sales@Acme"}},
        {0, 2, "p*", "*", {"PrintSrv@Sales@Acme"}},
        {9,
         2,
         "*",
         "*",
         {"Admin@Sales@Acme", "PrintSrv@Sales@Acme", "Clerk@Sales@Acme", "AdminList@Sales@Acme",
          "Laser1@Sales@Acme", "Plotter@Sales@Acme", "Fax@Sales@Acme"}},
        {0, 7, "zz*", "*", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + " " + row.namePattern + " " +
                     row.descriptionPattern);
        std::vector<std::string> listed;
        uint8_t continuation[VNS_STDA_CONT_SIZE] = {};
        // Filled with 0xEE so that any byte the library did not write stands out.
        std::vector<uint8_t> records(VNS_STDA_MAX_RECORDS * VNS_STDA_RECORD, 0xEE);
        // The first call of a listing passes 1, and later calls pass 3 with the same continuation
        // buffer, which carries the position between pages. The cap of 20 calls ends a listing
        // that never runs dry.
        uint16_t call = 1;
        for (int calls = 0; calls < 20; ++calls) {
            // count goes in as the most records wanted and comes back as the number written. For
            // the {2, 1} row the calls return Laser1, then Plotter, then 0, which ends the loop.
            uint8_t count = row.perCall;
            ASSERT_EQ(names(session, call, row.mode, &count, 1, row.namePattern,
                            row.descriptionPattern, "a", continuation, records.data()),
                      0);
            ASSERT_LE(count, row.perCall);
            if (count == 0) break;
            for (uint8_t i = 0; i < count; ++i) {
                const uint8_t* r = records.data() + i * VNS_STDA_RECORD;
                listed.emplace_back(reinterpret_cast<const char*>(r + VNS_STDA_NAME_OFFSET));
            }
            call = 3;
        }
        EXPECT_EQ(listed, row.names);
    }

    // One record's layout: class, name at 2, description at 67, zero-filled.
    uint8_t continuation[VNS_STDA_CONT_SIZE] = {};
    std::vector<uint8_t> records(VNS_STDA_MAX_RECORDS * VNS_STDA_RECORD, 0xEE);
    uint8_t count = 1;
    ASSERT_EQ(names(session, 1, 2, &count, 1, "laser*", "*", "a", continuation, records.data()), 0);
    ASSERT_EQ(count, 1);
    // The first two bytes hold a little-endian class value, which is 2 for this service.
    EXPECT_EQ(records[0] | records[1] << 8, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&records[VNS_STDA_NAME_OFFSET]),
                 "Laser1@Sales@Acme");
    EXPECT_STREQ(reinterpret_cast<const char*>(&records[VNS_STDA_DESC_OFFSET]),
                 "Second floor laser");
    EXPECT_EQ(records[VNS_STDA_RECORD - 1], 0);
    EXPECT_EQ(records[VNS_STDA_RECORD], 0xEE);  // the second record was not touched

    // After the session ends, its handle is refused by further listing calls.
    EXPECT_EQ(end(session), 0);
    EXPECT_NE(names(session, 1, 0, &count, 1, "*", "*", "a", continuation, records.data()), 0);
}

// Reads the written store back through Directory. Lookups ignore case, and the password is kept
// only as a digest that CheckPassword accepts. Save writes the same bytes back, so a load and save
// loses nothing.
TEST_F(VnsSimTest, StoreKeepsDigestsAndSurvivesAReload) {
    Seed();
    stsim::Directory d;
    ASSERT_TRUE(d.Load(m_root));
    ASSERT_NE(d.Find("ADMIN@SALES@ACME"), nullptr);
    EXPECT_TRUE(netsim::CheckPassword(d.Find("admin@sales@acme")->password, "admin"));
    EXPECT_EQ(d.Find("adminlist@sales@acme")->members,
              (std::vector<std::string>{"admin@sales@acme"}));
    const std::string store = testsupport::ReadBytes(m_root + "/streettalk.txt");
    EXPECT_EQ(store.find("\tadmin\t"), std::string::npos);
    EXPECT_NE(store.find("login\tAdmin@Sales@Acme\n"), std::string::npos);
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(testsupport::ReadBytes(m_root + "/streettalk.txt"), store);
}

TEST_F(VnsSimTest, AChangedDirectoryShowsAfterAReload) {
    Seed();
    CVinesClient client;
    ASSERT_EQ(client.LoadApi(), 1);
    ASSERT_EQ(client.StartSession(), 1);
    std::string name = "new@sales@acme";
    EXPECT_EQ(client.FormatName(name), 0);
    Directory().user("New@Sales@Acme");
    Seed();
    // vnssim_reload makes the loaded library reread the store. Before it runs, the newly seeded
    // user is still unknown.
    auto* reload = reinterpret_cast<void (*)()>(::dlsym(client.GetModule(), "vnssim_reload"));
    ASSERT_NE(reload, nullptr);
    reload();
    EXPECT_EQ(client.FormatName(name), 1);
    EXPECT_EQ(name, "New@Sales@Acme");
}
