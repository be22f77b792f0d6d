/*
 * Tests the file side of the simulated library. Volume directories are real folders under the test
 * root, network paths map only into that root, and trustee rights decide creation, removal and
 * access. Each test builds a world, seeds it and calls with connection numbers that follow attach
 * order, so the first attach is 1 and the second is 2.
 */
#include <filesystem>

#include "tests/support/nwsim_fixture.h"

namespace fs = std::filesystem;

TEST_F(NwSimTest, FoldersAreRealAndPathsMapIntoTheWorldOnly) {
    World()
        .server("FS1")
        .printServer("PS1", 0x12)
        .file("SYS/SYSTEM/00000012/ROUTING", "routing")
        .server("FS2")
        .attach("FS1", "SUPERVISOR");
    Seed();
    const uint32_t c = 1;
    // Creates a real folder under servers/FS1/volumes/SYS.
    ASSERT_EQ(NwMakeDirectory(c, 0, "SYS:SYSTEM/0000ABCD", 0xFB), 0);
    EXPECT_TRUE(fs::is_directory(Path("servers/FS1/volumes/SYS/SYSTEM/0000ABCD")));
    // The lowercase duplicate gets 0x89FF.
    EXPECT_EQ(NwMakeDirectory(c, 0, "SYS:SYSTEM/0000abcd", 0xFB),
              0x89FF);  // names match ignoring case
    // A missing parent gets 0x899C, and an unknown volume gets 0x8998.
    EXPECT_EQ(NwMakeDirectory(c, 0, "SYS:NOPE/0000ABCD", 0xFB), 0x899C);
    EXPECT_EQ(NwMakeDirectory(c, 0, "VOL9:SYSTEM/X", 0xFB), 0x8998);

    // UNC paths, paths without leading backslashes, paths with forward slashes and paths in any
    // case all map to the stored case. The final element need not exist, as FILESERV shows. The
    // paths "..", an empty component, "." or a server alone get 0x899C. A server that is not
    // attached, and a local drive path, get 0x880F.
    const struct {
        const char* path;
        NWRC rc;
        const char* local;  // relative to the root
    } rows[] = {
        {"\\\\FS1\\SYS\\SYSTEM\\0000abcd\\FILESERV", 0,
         "servers/FS1/volumes/SYS/SYSTEM/0000ABCD/FILESERV"},
        {"fs1\\sys\\system\\00000012\\routing", 0,
         "servers/FS1/volumes/SYS/SYSTEM/00000012/ROUTING"},
        {"FS1/SYS/SYSTEM", 0, "servers/FS1/volumes/SYS/SYSTEM"},
        {"\\\\FS1\\SYS\\SYSTEM\\..\\..\\..\\etc", 0x899C, nullptr},
        {"\\\\FS1\\SYS\\\\SYSTEM", 0x899C, nullptr},
        {"\\\\FS1\\SYS\\.\\SYSTEM", 0x899C, nullptr},
        {"\\\\FS1", 0x899C, nullptr},
        {"\\\\FS2\\SYS\\SYSTEM", 0x880F, nullptr},  // not attached
        {"\\\\FS1\\DATA\\X", 0x8998, nullptr},
        {"C:\\WINDOWS", 0x880F, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        std::string local;
        EXPECT_EQ(NwMapNetworkPath(row.path, &local), row.rc);
        if (row.local) {
            EXPECT_EQ(local, Path(row.local));
        }
    }
    std::string local;
    // The mapped path is the real file seeded by .file, so reading it gives its contents.
    ASSERT_EQ(NwMapNetworkPath("FS1\\SYS\\SYSTEM\\00000012\\ROUTING", &local), 0);
    EXPECT_EQ(testsupport::ReadBytes(local), "routing");

    // Only empty folders go; their trustees go with them.
    uint32_t ps = 0;
    ASSERT_EQ(NwLookUpObjectId(c, "PS1", NW_TYPE_PRINT_SERVER, &ps), 0);
    EXPECT_EQ(NwGrantDirectoryTrustee(c, 0, "SYS:SYSTEM/0000ABCD", ps, 0xDF), 0);
    EXPECT_EQ(NwGrantDirectoryTrustee(c, 0, "SYS:SYSTEM/NONE", ps, 0xDF), 0x899C);
    // An id from Swapped(0x7777) matches no seeded object.
    EXPECT_EQ(NwGrantDirectoryTrustee(c, 0, "SYS:SYSTEM/0000ABCD", Swapped(0x7777), 0xDF),
              NW_ERR_NO_SUCH_OBJECT);
    // The trustee is stored with its path in volume/path form, without a colon.
    ASSERT_EQ(Stored().FindServer("FS1")->trustees.size(), 1u);
    EXPECT_EQ(Stored().FindServer("FS1")->trustees[0].path, "SYS/SYSTEM/0000ABCD");
    EXPECT_EQ(Stored().FindServer("FS1")->trustees[0].rights, 0xDF);
    // The folder still holds ROUTING, so removal gets 0x89A0.
    EXPECT_EQ(NwRemoveDirectory(c, 0, "SYS:SYSTEM/00000012"), 0x89A0);
    EXPECT_EQ(NwRemoveDirectory(c, 0, "SYS:SYSTEM/0000ABCD"), 0);
    EXPECT_FALSE(fs::exists(Path("servers/FS1/volumes/SYS/SYSTEM/0000ABCD")));
    // Removing the folder also removed its trustee.
    EXPECT_TRUE(Stored().FindServer("FS1")->trustees.empty());
    EXPECT_EQ(NwRemoveDirectory(c, 0, "SYS:SYSTEM/0000ABCD"), 0x899C);
}

// Who may write is decided by the world's trustees, never by file modes.
TEST_F(NwSimTest, WritesFollowTrusteeRights) {
    // JOE is a trustee of SYS/SYSTEM with rights 0x08; ANN has no trustee entry.
    World()
        .server("FS1")
        .user("JOE")
        .user("ANN")
        .trustee("SYS/SYSTEM", "JOE", 0x0001, 0x08)
        .attach("FS1", "JOE")
        .attach("FS1", "ANN");
    Seed();
    const uint32_t joe = 1, ann = 2;
    // The refused create leaves no folder on disk.
    EXPECT_EQ(NwMakeDirectory(ann, 0, "SYS:SYSTEM/ANNS", 0xFB), 0x898C);
    EXPECT_FALSE(fs::exists(Path("servers/FS1/volumes/SYS/SYSTEM/ANNS")));
    EXPECT_EQ(NwMakeDirectory(joe, 0, "SYS:SYSTEM/JOES", 0xFB), 0);
    EXPECT_EQ(NwRemoveDirectory(joe, 0, "SYS:SYSTEM/JOES"), 0x898C);  // create, but not erase
}

// The access test of the print-server file helpers: by trustee rights, as CI runs as root.
TEST_F(NwSimTest, AccessToNetworkFilesFollowsTrusteeRights) {
    // NwAccessNetworkPath takes no connection; the tests expect the rights of whoever is attached
    // to each server, JOE on FS1 and ANN on FS2.
    World()
        .server("FS1")
        .user("JOE")
        .user("ANN")
        .printServer("PS1", 0x12)
        .file("SYS/SYSTEM/00000012/FILESERV", std::string(48, '\0'))
        .trustee("SYS/SYSTEM/00000012", "JOE", 0x0001, 0xDF)
        .attach("FS1", "JOE")
        .server("FS2")
        .attach("FS2", "ANN");
    Seed();
    const struct {
        const char* path;
        uint32_t mode;
        NWRC rc;
    } rows[] = {
        {"\\\\FS1\\SYS\\SYSTEM\\00000012\\FILESERV", NW_ACCESS_WRITE, 0},
        {"FS1\\SYS\\SYSTEM\\00000012\\fileserv", NW_ACCESS_EXISTS, 0},
        {"FS1\\SYS\\SYSTEM\\00000012\\ROUTING", NW_ACCESS_EXISTS, 0x899C},
        {"FS1\\SYS\\SYSTEM\\00000012\\ROUTING", NW_ACCESS_WRITE, 0x899C},
        {"FS1\\SYS\\SYSTEM", NW_ACCESS_WRITE, 0x898C},  // JOE's rights are below
        {"FS1\\SYS\\SYSTEM\\..\\..", NW_ACCESS_EXISTS, 0x899C},
        {"FS2\\SYS\\SYSTEM", NW_ACCESS_EXISTS, 0},
        {"FS2\\SYS\\SYSTEM", NW_ACCESS_WRITE, 0x898C},  // ANN has none
        {"FS3\\SYS\\SYSTEM", NW_ACCESS_EXISTS, 0x880F},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.path) + " " + std::to_string(row.mode));
        EXPECT_EQ(NwAccessNetworkPath(row.path, row.mode), row.rc);
    }
}

// Hostile paths, names and handles get their codes; nothing is written outside the world.
TEST_F(NwSimTest, BadPathsNamesAndHandlesGetCodesAndWriteNothing) {
    // Every hostile path must fail the same way for both make and remove, and no folder named
    // escape may appear.
    World()
        .server("FS1")
        .queue("Q1")
        .attach("FS1", "SUPERVISOR")
        .tree("ACME")
        .object("ACME", "Organization")
        .dirLogin("ACME", "ADMIN.ACME");
    Seed();
    const uint32_t c = 1;
    const struct {
        const char* path;
        NWRC rc;
    } paths[] = {
        {"SYS:../../../../escape", 0x899C},
        {"SYS:SYSTEM/../../../escape", 0x899C},
        {"SYS:SYSTEM//escape", 0x899C},
        {"SYS:SYSTEM\\.\\escape", 0x899C},
        {":escape", 0x899C},
        {"escape", 0x899C},
        {"SYS:", 0x89FF},
        {"../SYS:escape", 0x8998},
    };
    for (const auto& row : paths) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(NwMakeDirectory(c, 0, row.path, 0xFB), row.rc);
        // For "SYS:", make sees the volume root as existing (0x89FF), while remove gets 0x899C.
        EXPECT_EQ(NwRemoveDirectory(c, 0, row.path),
                  row.path == std::string("SYS:") ? 0x899C : row.rc);
    }
    // Walks the parent of m_root, so an escape one level above the world is caught as well.
    for (const auto& e : fs::recursive_directory_iterator(fs::path(m_root).parent_path()))
        EXPECT_NE(e.path().filename(), "escape") << e.path();

    // Property names refuse '*' and more than 15 characters; exactly 15 is accepted.
    EXPECT_EQ(NwAddProperty(c, "Q1", NW_TYPE_QUEUE, "BAD*PROP", 0, 0x31), NW_ERR_BAD_NAME);
    EXPECT_EQ(NwAddProperty(c, "Q1", NW_TYPE_QUEUE, "SIXTEEN_LETTERS_", 0, 0x31), NW_ERR_BAD_NAME);
    EXPECT_EQ(NwAddProperty(c, "Q1", NW_TYPE_QUEUE, "FIFTEEN_LETTERS", 0, 0x31), 0);

    uint32_t ctx = 0;
    ASSERT_EQ(NwOpenDirContext(&ctx), 0);
    const struct {
        std::string name;
        NWRC rc;
    } names[] = {
        {std::string(252, 'P') + ".ACME", -353},
        {"A\tB.ACME", -610},
        {"A\nB.ACME", -610},
        {"A..ACME", -610},
        {".ACME", -610},
        {"OK.ACME", 0},
    };
    uint32_t flags = 0;
    // Flags of 0 also leave bit 0x10 clear, so the names below are full names.
    ASSERT_EQ(NwSetDirContextValue(ctx, NW_CTX_FLAGS, &flags), 0);  // full names
    for (const auto& row : names) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NwCreatePrintServerObject(NW_PS_DIRECTORY, ctx, row.name.c_str()), row.rc);
    }
    // Only ACME and OK.ACME exist, so none of the failed creates left an object behind.
    EXPECT_EQ(Stored().trees[0].objects.size(), 2u);  // ACME and OK.ACME

    // Unknown handles of every kind.
    uint32_t count = 0, scan = 0;
    int32_t iteration = -1;
    NwPsValue v{};
    char text[NW_MAX_DN];
    // Each call runs in turn as the array is initialized. Bindery calls on an unknown connection
    // get 0x8801, and every other unknown handle gets -303.
    const NWRC unknown[] = {
        NwQueryServerName(999, text),
        NwScanBinderyObjects(999, "*", NW_TYPE_QUEUE, &scan, text),
        NwSetDirContextValue(999, NW_CTX_FLAGS, &flags),
        NwListSubordinates(999, "", "Queue", "*", &iteration, 1),
        NwListSubordinates(ctx, "", "Queue", "*", &iteration, 999),
        NwCountResultObjects(ctx, 999, &count),
        NwNextResultObject(ctx, 999, text, &count, text),
        NwFreeResultBuffer(999),
        NwNextPrintServerValue(999, "PS", &v),
        NwEndPrintServerScan(999),
        NwNextPrinterValue(999, "P", &v),
        NwEndPrinterScan(999),
        NwCloseDirContext(999),
    };
    EXPECT_EQ(unknown[0], 0x8801);
    EXPECT_EQ(unknown[1], 0x8801);
    for (size_t i = 2; i < sizeof unknown / sizeof unknown[0]; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(unknown[i], -303);
    }
    NwCloseDirContext(ctx);
}
