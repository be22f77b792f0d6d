/*
 * Tests how the simulated client comes up and reports its connections. CORVANE_NWSIM names the
 * world directory, NwLoadClientLibrary reports whether the client is usable, and connection
 * handles listed from the seeded attachments drive the queries for kind, server name, connection
 * number and user. Other tests here attach a new file server and scan trees, with each scan
 * resuming from a handle passed in by pointer.
 */
#include <cstring>

#include "tests/support/nwsim_fixture.h"

TEST_F(NwSimTest, ClientUsableOnlyWithAWorldAndTheClientOn) {
    ::unsetenv("CORVANE_NWSIM");
    // Loading reports 0 with no variable, and again with a directory that does not exist; queries
    // then fail with 0x880F.
    EXPECT_EQ(NwLoadClientLibrary(), 0);
    uint32_t conn = 0;
    EXPECT_EQ(NwQueryPrimaryConnection(&conn), 0x880F);

    ::setenv("CORVANE_NWSIM", Path("missing").c_str(), 1);
    EXPECT_EQ(NwLoadClientLibrary(), 0);

    ::setenv("CORVANE_NWSIM", m_root.c_str(), 1);
    World().server("FS1").attach("FS1", "SUPERVISOR");
    Seed();
    // Loading is judged afresh on each call: the same root loads once seeded, then fails after the
    // world is re-seeded with the client switched off.
    EXPECT_EQ(NwLoadClientLibrary(), 1);

    World().clientEnabled(false);
    Seed();
    EXPECT_EQ(NwLoadClientLibrary(), 0);
}

TEST_F(NwSimTest, ConnectionsKindsAndAttaching) {
    World()
        .server("FS1")
        .user("JOE")
        .server("FS2")
        .server("FS3")
        .attach("FS1", "SUPERVISOR")
        .attach("FS1", "JOE")
        .attach("FS2", "ADMIN", '2');
    Seed();

    uint32_t handles[NW_MAX_CONNECTIONS] = {};
    uint16_t count = 0;
    // Handles come back in attach order; connection numbers count per server, so FS1 has 1 and 2
    // while FS2 has 1.
    ASSERT_EQ(NwListConnections(0, handles, NW_MAX_CONNECTIONS, &count), 0);
    ASSERT_EQ(count, 3);
    const struct {
        char kind;
        const char* server;
        uint16_t number;
    } expected[] = {{'3', "FS1", 1}, {'3', "FS1", 2}, {'2', "FS2", 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        char kind = 0, info[NW_MAX_CONN_INFO] = {}, name[NW_MAX_BINDERY_NAME] = {};
        uint16_t number = 0;
        EXPECT_EQ(NwQueryConnectionKind(handles[i], &kind, info), 0);
        EXPECT_EQ(kind, expected[i].kind);
        EXPECT_EQ(NwQueryServerName(handles[i], name), 0);
        EXPECT_STREQ(name, expected[i].server);
        EXPECT_EQ(NwQueryConnectionNumber(handles[i], &number), 0);
        EXPECT_EQ(number, expected[i].number);
    }
    // The capacity is honoured.
    EXPECT_EQ(NwListConnections(0, handles, 1, &count), 0);
    EXPECT_EQ(count, 1);

    uint32_t primary = 0, def = 0;
    EXPECT_EQ(NwQueryPrimaryConnection(&primary), 0);
    EXPECT_EQ(NwQueryDefaultConnection(&def), 0);
    EXPECT_EQ(primary, handles[0]);
    EXPECT_EQ(def, handles[0]);

    char user[NW_MAX_BINDERY_NAME] = {};
    uint16_t type = 0;
    uint32_t id = 0;
    uint8_t when[NW_LOGIN_TIME_SIZE];
    // The user is asked for by connection number on the primary's server: number 2 on FS1 is
    // JOE's, while 9 does not exist.
    EXPECT_EQ(NwQueryConnectionUser(primary, 2, user, &type, &id, when), 0);
    EXPECT_STREQ(user, "JOE");
    EXPECT_EQ(type, NW_TYPE_USER);
    EXPECT_EQ(NwQueryConnectionUser(primary, 9, user, &type, &id, when), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwQueryConnectionKind(999, &user[0], user), 0x8801);

    // Only attached file servers are found; a directory-only connection is not one.
    uint32_t conn = 0;
    // Server names match regardless of case; FS3 is in the world but not attached, so it is not
    // found.
    EXPECT_EQ(NwFindServerConnection("fs1", 0, &conn, 0), 0);
    EXPECT_EQ(conn, handles[0]);
    EXPECT_EQ(NwFindServerConnection("FS2", 0, &conn, 0), 0x880F);
    EXPECT_EQ(NwFindServerConnection("FS3", 0, &conn, 0), 0x880F);

    uint32_t attached = 0;
    // Attaching FS3 yields a new handle above the existing ones; attaching again reports
    // NW_ERR_ALREADY_ATTACHED but still hands back that handle.
    EXPECT_EQ(NwConnectFileServer(primary, "FS3", 0, &attached), 0);
    EXPECT_GT(attached, handles[2]);
    EXPECT_EQ(NwFindServerConnection("FS3", 0, &conn, 0), 0);
    EXPECT_EQ(conn, attached);
    uint32_t again = 0;
    EXPECT_EQ(NwConnectFileServer(primary, "FS3", 0, &again), NW_ERR_ALREADY_ATTACHED);
    EXPECT_EQ(again, attached);
    EXPECT_EQ(NwConnectFileServer(primary, "NOSUCH", 0, &again), 0x880F);
    // The new connection is stored.
    EXPECT_EQ(Stored().connections.size(), 4u);
}

TEST_F(NwSimTest, TreesAndTheirServersAreScannedOneAtATime) {
    World()
        .server("FS1")
        .attach("FS1", "SUPERVISOR")
        .tree("ACME")
        .treeServer("FS1")
        .treeServer("FS9")
        .tree("BETA");
    Seed();
    uint32_t handle = 0;
    char name[NW_MAX_BINDERY_NAME];
    std::vector<std::string> trees;
    while (NwScanNetworkNames(&handle, NW_TYPE_TREE, "", 0, 1, name, 0) == 0) trees.push_back(name);
    EXPECT_EQ(trees, (std::vector<std::string>{std::string("ACME") + std::string(28, '_'),
                                               std::string("BETA") + std::string(28, '_')}));
    std::vector<std::string> servers;
    handle = 0;
    NWRC rc;
    while ((rc = NwScanNetworkNames(&handle, NW_TYPE_FILE_SERVER, trees[0].c_str(), 0, 4, name,
                                    0)) == 0)
        servers.push_back(name);
    EXPECT_EQ(rc, NW_ERR_NO_SUCH_OBJECT);
    // FS9 is listed under the tree even though the world defines no server of that name.
    EXPECT_EQ(servers, (std::vector<std::string>{"FS1", "FS9"}));
}
