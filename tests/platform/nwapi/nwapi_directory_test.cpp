/*
 * Tests the directory side of the simulated client library: contexts, listing subordinates into
 * result buffers, inherited rights, creating print-services objects, scanning printer and
 * print-server values, and print-server passwords. NdsTest::SeedTree builds one tree, ACME, held
 * by FS1, and then calls Seed(); each test opens a context, often through FullNameContext, and
 * runs calls against that world. Contexts, result buffers and value scans are handles that the
 * caller opens and later closes or frees. Once a handle is closed, the tests expect -303 for any
 * further use, the same code an unknown handle gets.
 */
#include <cstring>
#include <set>

#include "tests/support/nwsim_fixture.h"

namespace {

// Builds a zeroed NwPsValue. The name is copied with snprintf, which truncates it to fit the field
// and always ends it with a NUL. The number defaults to 0.
NwPsValue Value(const char* name, uint32_t number = 0) {
    NwPsValue v{};
    std::snprintf(v.name, sizeof v.name, "%s", name);
    v.number = number;
    return v;
}

// A context on ACME with full names from [Root].
uint32_t FullNameContext() {
    // EXPECT rather than ASSERT because ASSERT_* only works in functions that return void; a
    // failure is recorded and the context is still returned.
    uint32_t ctx = 0;
    EXPECT_EQ(NwOpenDirContext(&ctx), 0);
    uint32_t flags = 0;
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_FLAGS, &flags), 0);
    // Sets bits 0x47 and clears bit 0x10, keeping the other bits as read; a default of 0x10
    // becomes (0x10 | 0x47) & ~0x10 = 0x47. The create test names 0x10 the flag for relative
    // names, so clearing it makes names count as full.
    flags = (flags | 0x47) & ~0x10u;
    EXPECT_EQ(NwSetDirContextValue(ctx, NW_CTX_FLAGS, &flags), 0);
    return ctx;
}

}  // namespace

// Adds one shared seeded tree on top of NwSimTest.
class NdsTest : public NwSimTest {
protected:
    // P1 and P2 name PS1 in attribute 22 with numbers 3 and 7, which the printer-list test reads
    // back from PS1. ADMIN's 0x10/0x20 on ACME and CLERK's 0x01 on SALES are the grants the rights
    // test expects to be inherited. FS2 is added with false; later, a queue on its volume gets no
    // attribute-8 value, while one on FS1's volume does.
    void SeedTree() {
        World()
            .server("FS1")
            .attach("FS1", "SUPERVISOR")
            .server("FS2", false)
            .tree("ACME")
            .treeServer("FS1")
            .object("ACME", "Organization")
            .object("SALES.ACME", "Organizational Unit")
            .object("EAST.SALES.ACME", "Organizational Unit")
            .object("ADMIN.ACME", "User")
            .object("CLERK.SALES.ACME", "User")
            .volume("FS1_SYS.ACME", "FS1", "SYS")
            .volume("FS2_SYS.ACME", "FS2", "SYS")
            .dirPrintServer("PS1.SALES.ACME", "secret")
            .dirPrintServer("ODD.SALES.ACME", "", true)
            .object("P1.SALES.ACME", "Printer")
            .object("P2.SALES.ACME", "Printer")
            .object("Q1.SALES.ACME", "Queue")
            .value("P1.SALES.ACME", 22, "PS1.SALES.ACME", 3)
            .value("P2.SALES.ACME", 22, "PS1.SALES.ACME", 7)
            .right("ADMIN.ACME", "ACME", 0x10, 0x20)
            .right("CLERK.SALES.ACME", "SALES.ACME", 0x01, 0)
            .dirLogin("ACME", "ADMIN.ACME");
        // Seed runs only after the whole builder chain, so the library sees the complete world.
        Seed();
    }
};

// Without a tree, a context still opens with a non-zero handle, an empty tree name, [Root] and
// flags 0x10. Calls that need a tree fail.
TEST_F(NwSimTest, ContextWithoutATreeOpensButServesNoTreeCall) {
    World().server("FS1").attach("FS1", "SUPERVISOR");
    Seed();
    uint32_t ctx = 0;
    ASSERT_EQ(NwOpenDirContext(&ctx), 0);
    EXPECT_NE(ctx, 0u);
    // The buffer starts as "x", so the later empty-string check proves the call wrote to it.
    char text[NW_MAX_DN] = "x";
    uint32_t flags = 0;
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_TREE_NAME, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_NAME_CONTEXT, text), 0);
    EXPECT_STREQ(text, "[Root]");
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_FLAGS, &flags), 0);
    EXPECT_EQ(flags, 0x10u);
    EXPECT_LT(NwQueryDirUserName(ctx, text), 0);
    EXPECT_LT(NwCreatePrintServerObject(NW_PS_DIRECTORY, ctx, "PS"), 0);
    EXPECT_EQ(NwCloseDirContext(ctx), 0);
    // A second close, and any later use of the handle, gets -303.
    EXPECT_EQ(NwCloseDirContext(ctx), -303);
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_FLAGS, &flags), -303);
}

TEST_F(NdsTest, ContextValues) {
    SeedTree();
    uint32_t ctx = 0;
    ASSERT_EQ(NwOpenDirContext(&ctx), 0);
    char text[NW_MAX_DN] = {};
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_TREE_NAME, text), 0);
    EXPECT_STREQ(text, "ACME");
    // "ACME" plus 28 underscores is 32 characters; the trailing underscores are dropped, so it
    // reads back as ACME.
    const std::string padded = "ACME" + std::string(28, '_');
    EXPECT_EQ(NwSetDirContextValue(ctx, NW_CTX_TREE_NAME, padded.c_str()), 0);
    EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_TREE_NAME, text), 0);
    EXPECT_STREQ(text, "ACME");
    // A tree name that is not in the world is refused.
    EXPECT_LT(NwSetDirContextValue(ctx, NW_CTX_TREE_NAME, "NOTREE"), 0);

    // 257 characters, rejected with -353, the same code as the 257-character object name in the
    // files test.
    const std::string tooLong(257, 'A');
    // The name context is checked for syntax only: NOWHERE is accepted, an empty value reads back
    // as [Root], and an empty or leading component gets -610. Rows that expect failure carry no
    // read-back.
    const struct {
        std::string value;
        NWRC rc;
        const char* reads;
    } rows[] = {
        {"SALES.ACME", 0, "SALES.ACME"},
        {"NOWHERE", 0, "NOWHERE"},  // syntax only
        {"", 0, "[Root]"},
        {"[Root]", 0, "[Root]"},
        {"A..B", -610, nullptr},
        {".A", -610, nullptr},
        {tooLong, -353, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(NwSetDirContextValue(ctx, NW_CTX_NAME_CONTEXT, row.value.c_str()), row.rc);
        if (!row.reads) continue;
        EXPECT_EQ(NwGetDirContextValue(ctx, NW_CTX_NAME_CONTEXT, text), 0);
        EXPECT_STREQ(text, row.reads);
    }
    // An unknown value key gets -303 as well.
    EXPECT_EQ(NwSetDirContextValue(ctx, 99, text), -303);
    // The user name is the full name from dirLogin.
    EXPECT_EQ(NwQueryDirUserName(ctx, text), 0);
    EXPECT_STREQ(text, "ADMIN.ACME");
    NwCloseDirContext(ctx);
}

TEST_F(NdsTest, ListingSubordinatesFillsBuffersOfSizeOver64) {
    SeedTree();
    uint32_t ctx = 0;
    ASSERT_EQ(NwOpenDirContext(&ctx), 0);
    ASSERT_EQ(NwSetDirContextValue(ctx, NW_CTX_NAME_CONTEXT, "SALES.ACME"), 0);
    uint32_t buffer = 0;
    // At two names per buffer, a listing of three names needs two calls, for example PS1 and P1,
    // then P2.
    ASSERT_EQ(NwAllocResultBuffer(128, &buffer), 0);  // two names a buffer
    const struct {
        const char* container;
        const char* className;
        const char* filter;
        std::vector<std::string> names;
    } rows[] = {
        {"", "Printer", "*", {"P1", "P2"}},         {"", "Print Server", "", {"PS1", "ODD"}},
        {"", "", "P*", {"PS1", "P1", "P2"}},  // the filter is on leaf names, of any class
        {"", "Organizational Unit", "*", {"EAST"}}, {"[Root]", "Organization", "*", {"ACME"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.className) + "/" + row.filter);
        std::vector<std::string> names;
        // -1 starts a listing, and the call sets it back to -1 once nothing remains. The limit of
        // 10 buffers stops a listing that never ends.
        int32_t iteration = -1;
        int buffers = 0;
        do {
            ASSERT_EQ(NwListSubordinates(ctx, row.container, row.className, row.filter, &iteration,
                                         buffer),
                      0);
            uint32_t count = 0;
            ASSERT_EQ(NwCountResultObjects(ctx, buffer, &count), 0);
            // Checks that no buffer holds more than the two names that fit.
            EXPECT_LE(count, 2u);
            for (uint32_t i = 0; i < count; ++i) {
                char name[NW_MAX_RESULT_NAME], cls[NW_MAX_CLASS_NAME];
                uint32_t attrs = 0;
                ASSERT_EQ(NwNextResultObject(ctx, buffer, name, &attrs, cls), 0);
                names.push_back(name);
            }
            ++buffers;
        } while (iteration != -1 && buffers < 10);
        // The order is compared too; names come back in the order the objects were seeded, so a
        // filter of P* gives PS1, P1, P2.
        EXPECT_EQ(names, row.names);
    }
    int32_t iteration = -1;
    // A container that does not exist gets -601.
    EXPECT_EQ(NwListSubordinates(ctx, "NOWHERE", "Printer", "*", &iteration, buffer), -601);
    EXPECT_EQ(NwFreeResultBuffer(buffer), 0);
    // Freeing the same buffer twice gets -303.
    EXPECT_EQ(NwFreeResultBuffer(buffer), -303);
    NwCloseDirContext(ctx);
}

// ADMIN's grants on ACME show up on PS1 two levels down, subject names match regardless of case,
// and CLERK's grant on SALES does not reach ACME above it, which gives 0.
TEST_F(NdsTest, RightsAreInheritedDownContainers) {
    SeedTree();
    const uint32_t ctx = FullNameContext();
    const struct {
        const char* subject;
        const char* object;
        const char* attribute;
        uint32_t rights;
    } rows[] = {
        {"ADMIN.ACME", "PS1.SALES.ACME", "[Entry Rights]", 0x10},
        {"ADMIN.ACME", "PS1.SALES.ACME", "[All Attributes Rights]", 0x20},
        {"admin.acme", "ACME", "[Entry Rights]", 0x10},
        {"CLERK.SALES.ACME", "PS1.SALES.ACME", "[Entry Rights]", 0x01},
        {"CLERK.SALES.ACME", "ACME", "[Entry Rights]", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.subject) + " on " + row.object);
        // Starts at 0xFFFF, so a result of 0 proves the call wrote it.
        uint32_t rights = 0xFFFF;
        EXPECT_EQ(NwQueryDirRights(ctx, row.subject, row.object, row.attribute, &rights), 0);
        EXPECT_EQ(rights, row.rights);
    }
    uint32_t rights = 0;
    // An unknown object gets -601.
    EXPECT_EQ(NwQueryDirRights(ctx, "ADMIN.ACME", "NONE.ACME", "[Entry Rights]", &rights), -601);
    NwCloseDirContext(ctx);
}

TEST_F(NdsTest, CreatingPrintServicesObjects) {
    SeedTree();
    // Relative names under flag 0x10, as the create dialogs pass them.
    uint32_t rel = 0;
    // Keeps the default flags (0x10), so PS9 is created under EAST.SALES.ACME and found later by
    // its full name.
    ASSERT_EQ(NwOpenDirContext(&rel), 0);
    ASSERT_EQ(NwSetDirContextValue(rel, NW_CTX_NAME_CONTEXT, "EAST.SALES.ACME"), 0);
    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_DIRECTORY, rel, "PS9"), 0);
    // A duplicate gets -606; an empty component gets -610.
    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_DIRECTORY, rel, "PS9"), -606);
    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_DIRECTORY, rel, "BAD..NAME"), -610);
    uint16_t w = 0xFFFF;
    EXPECT_EQ(NwCreatePrinterObject(NW_PS_DIRECTORY, rel, "", "P9", &w), 0);
    // On the directory path the printer call leaves the 16-bit output untouched.
    EXPECT_EQ(w, 0xFFFF);
    NwCloseDirContext(rel);

    const uint32_t ctx = FullNameContext();
    EXPECT_EQ(NwFindPrintServerObject(NW_PS_DIRECTORY, ctx, "PS9.EAST.SALES.ACME"), 0);
    // ODD gets NOT_STANDARD, and a printer gets NO_PRINT_SERVER instead of being found as a print
    // server.
    EXPECT_EQ(NwFindPrintServerObject(NW_PS_DIRECTORY, ctx, "ODD.SALES.ACME"),
              NW_PS_ERR_NOT_STANDARD);
    EXPECT_EQ(NwFindPrintServerObject(NW_PS_DIRECTORY, ctx, "P1.SALES.ACME"),
              NW_PS_ERR_NO_PRINT_SERVER);
    // A container that does not exist gets -601.
    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_DIRECTORY, ctx, "PS.NOWHERE.ACME"), -601);

    // A queue needs a volume; a host with bindery emulation gets the bindery queue too.
    EXPECT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", "SALES.ACME"), -601);
    ASSERT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", "FS1_SYS.ACME"), 0);
    EXPECT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", "FS1_SYS.ACME"),
              -606);
    NwPsValue v{};
    // Attribute 8 reads as host server, backslash, queue name. Connection 1 then finds the same
    // name as a bindery queue.
    EXPECT_EQ(NwReadPrintQueueValue(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", 8, nullptr, &v), 0);
    EXPECT_STREQ(v.name, "FS1\\NQ");
    uint32_t id = 0;
    EXPECT_EQ(NwLookUpObjectId(1, "NQ", NW_TYPE_QUEUE, &id), 0);
    // The queue on FS2's volume has no attribute-8 value.
    ASSERT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "NQ2.SALES.ACME", "FS2_SYS.ACME"), 0);
    EXPECT_EQ(NwReadPrintQueueValue(NW_PS_DIRECTORY, ctx, "NQ2.SALES.ACME", 8, nullptr, &v),
              NW_PS_ERR_NO_MORE_VALUES);

    NwPsValue ps = Value("PS1.SALES.ACME");
    EXPECT_EQ(
        NwAddPrintQueueValue(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", NW_PS_ATTR_QUEUE_SERVERS, &ps),
        0);
    NwPsValue notPs = Value("P1.SALES.ACME");
    // Queue servers accept only print servers; a printer gets -608.
    EXPECT_EQ(NwAddPrintQueueValue(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", NW_PS_ATTR_QUEUE_SERVERS,
                                   &notPs),
              -608);
    NwPsValue access = Value("CLERK.SALES.ACME", 2);
    EXPECT_EQ(NwAddPrintQueueValue(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", NW_PS_ATTR_QUEUE_ACCESS,
                                   &access),
              0);
    bool stored = false;
    const auto world = Stored();
    // Reads the store directly and looks for the access value as attribute 37, with the name and
    // number 2.
    for (const auto& value : world.trees[0].values)
        stored |= value.attribute == 37 && value.name == "CLERK.SALES.ACME" && value.number == 2;
    EXPECT_TRUE(stored);
    NwCloseDirContext(ctx);
}

TEST_F(NdsTest, PrinterValuesAndTheDerivedPrinterList) {
    SeedTree();
    const uint32_t ctx = FullNameContext();
    // Attribute 23 of a print server lists the printers that name it in 22.
    std::vector<std::pair<std::string, uint32_t>> printers;
    uint32_t scan = 0;
    NwPsValue v{};
    // First returns the first value and a scan handle, Next continues until NO_MORE_VALUES, and
    // End releases the handle.
    NWRC rc = NwFirstPrintServerValue(NW_PS_DIRECTORY, ctx, "PS1.SALES.ACME", NW_PS_ATTR_PRINTERS,
                                      &scan, &v);
    while (rc == 0) {
        printers.emplace_back(v.name, v.number);
        rc = NwNextPrintServerValue(scan, "PS1.SALES.ACME", &v);
    }
    EXPECT_EQ(rc, NW_PS_ERR_NO_MORE_VALUES);
    EXPECT_EQ(NwEndPrintServerScan(scan), 0);
    EXPECT_EQ(printers, (std::vector<std::pair<std::string, uint32_t>>{{"P1.SALES.ACME", 3},
                                                                       {"P2.SALES.ACME", 7}}));
    // A null scan pointer is accepted; ODD is named by no printer and has no values.
    EXPECT_EQ(NwFirstPrintServerValue(NW_PS_DIRECTORY, ctx, "ODD.SALES.ACME", NW_PS_ATTR_PRINTERS,
                                      nullptr, &v),
              NW_PS_ERR_NO_MORE_VALUES);

    // Queue values of a printer; attribute 4 holds one queue at most.
    NwPsValue q = Value("Q1.SALES.ACME");
    EXPECT_EQ(
        NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_DEFAULT_QUEUE, &q),
        0);
    // Adding the same default queue again succeeds.
    EXPECT_EQ(
        NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_DEFAULT_QUEUE, &q),
        0);
    NwPsValue other = Value("NQ.SALES.ACME");
    // NQ exists before the next add, so its -606 comes from the one-queue limit and not from a
    // missing object.
    ASSERT_EQ(NwCreatePrintQueueObject(NW_PS_DIRECTORY, ctx, "NQ.SALES.ACME", "FS1_SYS.ACME"), 0);
    EXPECT_EQ(NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_DEFAULT_QUEUE,
                                &other),
              -606);
    EXPECT_EQ(NwFirstPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                  NW_PS_ATTR_DEFAULT_QUEUE, nullptr, &v),
              0);
    EXPECT_STREQ(v.name, "Q1.SALES.ACME");

    // Attribute 22 must name a print server; a missing value cannot be removed.
    NwPsValue notPs = Value("Q1.SALES.ACME");
    EXPECT_EQ(NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_PRINT_SERVER,
                                &notPs),
              -608);
    // P1 now holds PS1 (3) and ODD (1) in attribute 22.
    NwPsValue odd = Value("ODD.SALES.ACME", 1);
    EXPECT_EQ(
        NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_PRINT_SERVER, &odd),
        0);
    // With ODD as the third argument, the first value returned is ODD's; with "" the snapshot test
    // gets PS1 first.
    EXPECT_EQ(NwFirstPrinterValue(NW_PS_DIRECTORY, ctx, "ODD.SALES.ACME", "P1.SALES.ACME",
                                  NW_PS_ATTR_PRINT_SERVER, nullptr, &v),
              0);
    EXPECT_STREQ(v.name, "ODD.SALES.ACME");
    EXPECT_EQ(v.number, 1u);
    EXPECT_EQ(NwRemovePrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                   NW_PS_ATTR_PRINT_SERVER, &odd),
              0);
    // Removing a value that is already gone gets NO_MORE_VALUES.
    EXPECT_EQ(NwRemovePrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                   NW_PS_ATTR_PRINT_SERVER, &odd),
              NW_PS_ERR_NO_MORE_VALUES);
    // An unknown printer gets -601.
    EXPECT_EQ(NwFirstPrinterValue(NW_PS_DIRECTORY, ctx, "", "NOPE.SALES.ACME", 4, nullptr, &v),
              -601);
    NwCloseDirContext(ctx);
}

// The callers remove values while they scan: the scan keeps what it saw at First.
TEST_F(NdsTest, ScansAreSnapshotsTakenAtFirst) {
    SeedTree();
    const uint32_t ctx = FullNameContext();
    uint32_t scan = 0;
    NwPsValue v{};
    // The snapshot holds only PS1. Removing PS1 and adding ODD afterwards changes neither what it
    // holds nor its end.
    ASSERT_EQ(NwFirstPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                  NW_PS_ATTR_PRINT_SERVER, &scan, &v),
              0);
    EXPECT_STREQ(v.name, "PS1.SALES.ACME");
    NwPsValue ps = Value("PS1.SALES.ACME");
    ASSERT_EQ(NwRemovePrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                   NW_PS_ATTR_PRINT_SERVER, &ps),
              0);
    NwPsValue odd = Value("ODD.SALES.ACME", 2);
    ASSERT_EQ(
        NwAddPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME", NW_PS_ATTR_PRINT_SERVER, &odd),
        0);
    EXPECT_EQ(NwNextPrinterValue(scan, "P1.SALES.ACME", &v), NW_PS_ERR_NO_MORE_VALUES);
    EXPECT_EQ(NwEndPrinterScan(scan), 0);
    // Next on an ended scan gets -303.
    EXPECT_EQ(NwNextPrinterValue(scan, "P1.SALES.ACME", &v), -303);
    // A fresh First sees the current value, ODD.
    ASSERT_EQ(NwFirstPrinterValue(NW_PS_DIRECTORY, ctx, "", "P1.SALES.ACME",
                                  NW_PS_ATTR_PRINT_SERVER, nullptr, &v),
              0);
    EXPECT_STREQ(v.name, "ODD.SALES.ACME");
    NwCloseDirContext(ctx);
}

TEST_F(NdsTest, PrintServerPasswords) {
    SeedTree();
    const uint32_t ctx = FullNameContext();
    EXPECT_EQ(NwCheckPrintServerPassword(ctx, "PS1.SALES.ACME", "secret", 0), 0);
    // Passwords are compared case-sensitively, and a set call needs the old password.
    EXPECT_EQ(NwCheckPrintServerPassword(ctx, "PS1.SALES.ACME", "Secret", 0), NW_DS_ERR_NO_ACCESS);
    EXPECT_EQ(NwSetPrintServerPassword(ctx, 0, "PS1.SALES.ACME", "wrong", "new"),
              NW_DS_ERR_NO_ACCESS);
    EXPECT_EQ(NwSetPrintServerPassword(ctx, 0, "PS1.SALES.ACME", "secret", "new"), 0);
    EXPECT_EQ(NwCheckPrintServerPassword(ctx, "PS1.SALES.ACME", "new", 0), 0);
    EXPECT_EQ(NwCheckPrintServerPassword(ctx, "NONE.SALES.ACME", "new", 0), -601);
    // Neither the old password nor "new" between tabs appears in the store file.
    const std::string store = testsupport::ReadBytes(Path("trees/ACME/directory.txt"));
    EXPECT_EQ(store.find("secret"), std::string::npos);
    EXPECT_EQ(store.find("\tnew\t"), std::string::npos);
    NwCloseDirContext(ctx);
}
