/*
 * Tests the persistent store and runtime behaviour: the line-based text files the library writes,
 * reloading from disk, fault injection and the call log, calls from several threads, and the named
 * worlds for manual runs. Reload() makes the library read the store again, so a change saved
 * through Stored() is seen only after it.
 */
#include <thread>

#include "tests/support/nwsim_fixture.h"

// Each store line is tab-separated with the name last. The segment is written as 16 + 240 = 256
// hex digits. PS_OPERATORS lists 00000001, then JOE's 00000030, on adjacent lines.
TEST_F(NwSimTest, StoreFilesAreLinesWithTheNameLast) {
    World()
        .server("FS1")
        .user("JOE", "", 0x30)
        .printServer("PS1", 0x21)
        .attach("FS1", "SUPERVISOR");
    Seed();
    ASSERT_EQ(NwAddSetMember(1, "PS1", NW_TYPE_PRINT_SERVER, "PS_OPERATORS", "JOE", NW_TYPE_USER),
              0);
    const std::string bindery = testsupport::ReadBytes(Path("servers/FS1/bindery.txt"));
    EXPECT_NE(bindery.find("obj\t00000021\t0007\t0\t0\t\tPS1\n"), std::string::npos) << bindery;
    EXPECT_NE(bindery.find("prop\t00000021\t2\t49\tPS_USERS\n"), std::string::npos) << bindery;
    EXPECT_NE(bindery.find("set\t00000021\t00000002\tPS_USERS\n"), std::string::npos) << bindery;
    EXPECT_NE(bindery.find(
                  "set\t00000021\t00000001\tPS_OPERATORS\nset\t00000021\t00000030\tPS_OPERATORS\n"),
              std::string::npos)
        << bindery;
    EXPECT_NE(bindery.find("seg\t00000021\t0000000080000000" + std::string(240, '0') +
                           "\tACCOUNT_BALANCE\n"),
              std::string::npos)
        << bindery;
    EXPECT_EQ(testsupport::ReadBytes(Path("workstation.txt")),
              "client\t1\nconn\t1\t3\t1\tSUPERVISOR\tFS1\nprimary\t1\ndefault\t1\n");
    // Nothing is left half-written beside the store.
    EXPECT_FALSE(std::filesystem::exists(Path("servers/FS1/bindery.txt.tmp")));
}

TEST_F(NwSimTest, ChangesSurviveAReload) {
    World()
        .server("FS1")
        .attach("FS1", "SUPERVISOR")
        .tree("ACME")
        .object("ACME", "Organization")
        .volume("V.ACME", "FS1", "SYS")
        .dirLogin("ACME", "ADMIN.ACME");
    Seed();
    ASSERT_EQ(NwAddBinderyObject(1, "KEEP", NW_TYPE_PRINT_SERVER, 0, 0x31), 0);
    uint32_t ctx = 0;
    ASSERT_EQ(NwOpenDirContext(&ctx), 0);
    // With the name context at [Root], "V" names nothing; after setting ACME, it resolves to
    // V.ACME.
    ASSERT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "Q", "V"),
              -601);  // relative to [Root]: V alone
    ASSERT_EQ(NwSetDirContextValue(ctx, NW_CTX_NAME_CONTEXT, "ACME"), 0);
    ASSERT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "Q", "V"), 0);
    // The context opened before Reload is still used afterwards.
    Reload();
    uint32_t id = 0;
    EXPECT_EQ(NwLookUpObjectId(1, "KEEP", NW_TYPE_PRINT_SERVER, &id), 0);
    EXPECT_EQ(NwLookUpObjectId(1, "Q", NW_TYPE_QUEUE, &id), 0);
    NwPsValue v{};
    EXPECT_EQ(NwReadPrintQueueValue(NW_PS_DIRECTORY, ctx, "Q", 8, nullptr, &v), 0);
    EXPECT_STREQ(v.name, "FS1\\Q");

    // A change made to the store behind the library's back shows after a reload.
    auto changed = Stored();
    // The outside change is not seen until Reload.
    changed.FindServer("FS1")->Add("OUTSIDE", 0x0007);
    ASSERT_TRUE(changed.Save());
    EXPECT_EQ(NwLookUpObjectId(1, "OUTSIDE", NW_TYPE_PRINT_SERVER, &id), NW_ERR_NO_SUCH_OBJECT);
    Reload();
    EXPECT_EQ(NwLookUpObjectId(1, "OUTSIDE", NW_TYPE_PRINT_SERVER, &id), 0);
    NwCloseDirContext(ctx);
}

TEST_F(NwSimTest, FaultKnobFailsTheKthCallAndTheLogRecordsEveryCall) {
    // A fault entry fails only the given call number with the given code: the second NwOrd13 call
    // fails, and the third succeeds again.
    World()
        .server("FS1")
        .queue("Q1")
        .attach("FS1", "SUPERVISOR")
        .fault("NwOrd13", 2, 0x8801)
        .fault("NwOrd6", 1, 0x8836);
    Seed();
    uint32_t id = 0;
    EXPECT_EQ(NwLookUpObjectId(1, "Q1", NW_TYPE_QUEUE, &id), 0);
    EXPECT_EQ(NwLookUpObjectId(1, "Q1", NW_TYPE_QUEUE, &id), 0x8801);
    EXPECT_EQ(NwLookUpObjectId(1, "Q1", NW_TYPE_QUEUE, &id), 0);
    uint32_t handles[NW_MAX_CONNECTIONS];
    uint16_t count = 0;
    EXPECT_EQ(NwListConnections(0, handles, NW_MAX_CONNECTIONS, &count), 0x8836);
    EXPECT_EQ(NwListConnections(0, handles, NW_MAX_CONNECTIONS, &count), 0);
    EXPECT_EQ(NwSetObjectPassword(1, "SUPERVISOR", NW_TYPE_USER, "", "topsecret"), 0);
    const auto log = CallLog();
    // Three lookups, two listings and one password set make six entries. Each entry has a name,
    // arguments and a decimal code, separated by tabs.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], "NwOrd13\t1,\"Q1\",768\t0");
    EXPECT_EQ(log[1], "NwOrd13\t1,\"Q1\",768\t" + std::to_string(0x8801));
    EXPECT_EQ(log[3], "NwOrd6\t0,50\t" + std::to_string(0x8836));
    // Passwords never reach the log.
    EXPECT_EQ(log[5], "NwOrd29\t1,\"SUPERVISOR\",256\t0");
}

// The search workers call beside the user-interface thread.
TEST_F(NwSimTest, CallsFromSeveralThreadsKeepTheWorldWhole) {
    World().server("FS1").attach("FS1", "SUPERVISOR");
    Seed();
    std::vector<std::thread> threads;
    // 4 threads × 20 names give 80 adds plus 80 lookups, so 80 stored print servers of type 0x0007
    // and 160 log entries.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 20; ++i) {
                const std::string name = std::string("T")
                                             .append(std::to_string(t))
                                             .append("_")
                                             .append(std::to_string(i));
                EXPECT_EQ(NwAddBinderyObject(1, name.c_str(), NW_TYPE_PRINT_SERVER, 0, 0x31), 0);
                uint32_t id = 0;
                EXPECT_EQ(NwLookUpObjectId(1, name.c_str(), NW_TYPE_PRINT_SERVER, &id), 0);
            }
        });
    for (auto& t : threads) t.join();
    int printServers = 0;
    const auto stored = Stored();
    for (const auto& o : stored.servers[0].objects) printServers += o.type == 0x0007;
    EXPECT_EQ(printServers, 80);
    EXPECT_EQ(CallLog().size(), 160u);
}

// The worlds for trying the program by hand: each has a primary connection,
// without which every NetWare load fails.
TEST_F(NwSimTest, NamedWorldsSeedAPrimaryConnection) {
    // Each named world is seeded under its own root, the environment variable is pointed at that
    // root, and Reload runs. Every world must give one connection, to FS1, and only the tree
    // worlds report being logged in.
    const struct {
        const char* name;
        bool tree;
    } rows[] = {{"bindery", false}, {"nds", true}, {"netware", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string root = Path(row.name);
        ASSERT_TRUE(netsim::SeedNamedWorld(row.name, root));
        ::setenv("CORVANE_NWSIM", root.c_str(), 1);
        Reload();
        EXPECT_EQ(NwLoadClientLibrary(), 1);
        uint32_t conn = 0;
        ASSERT_EQ(NwQueryPrimaryConnection(&conn), 0);
        char name[NW_MAX_BINDERY_NAME] = {};
        EXPECT_EQ(NwQueryServerName(conn, name), 0);
        EXPECT_STREQ(name, "FS1");
        uint16_t count = 0;
        uint32_t handles[NW_MAX_CONNECTIONS];
        EXPECT_EQ(NwListConnections(0, handles, NW_MAX_CONNECTIONS, &count), 0);
        EXPECT_EQ(count, 1);
        char tree[NW_MAX_TREE_NAME] = {};
        uint8_t loggedIn = 0;
        EXPECT_EQ(NwQueryCurrentTree(tree, &loggedIn), 0);
        EXPECT_EQ(loggedIn, row.tree ? 1 : 0);
    }
    // An unknown world name returns false.
    EXPECT_FALSE(netsim::SeedNamedWorld("nonesuch", Path("x")));
    // The bindery world's second server is known but not attached.
    ::setenv("CORVANE_NWSIM", Path("bindery").c_str(), 1);
    Reload();
    uint32_t conn = 0, id = 0;
    // FS2 has no connection, yet connection 1 still finds it as a file-server object.
    EXPECT_EQ(NwFindServerConnection("FS2", 0, &conn, 0), 0x880F);
    EXPECT_EQ(NwLookUpObjectId(1, "FS2", NW_TYPE_FILE_SERVER, &id), 0);
}
