// The NetWare binding against three workstations: without the client library,
// with a library that lacks ordinal 1, and with one that has it. The module
// is process-wide and never unloaded, so each case is its own test program
// (NW_BINDING_CASE), pointed at its library by CORVANE_NWAPI.
#include "access/env/nw_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

// Values for NW_BINDING_CASE, set per test program: no client library, a library without ordinal
// 1, and a complete one.
#define CASE_ABSENT 0
#define CASE_NO_ORD1 1
#define CASE_PRESENT 2

namespace {

// Pairs a forwarder's ordinal in the client library with a call through it, so a failure can name
// the ordinal.
struct Forwarder {
    int ordinal;
    std::function<NWRC()> call;
};

// Every forwarder, called with harmless arguments.
std::vector<Forwarder> AllForwarders() {
    // Static so the captureless lambdas returned below can still reach these buffers when called
    // after this function has returned.
    static uint32_t u32;
    static uint16_t u16;
    static int32_t i32;
    static uint8_t u8, data[NW_SEGMENT_SIZE];
    static char text[NW_MAX_DN];
    static NwPsValue value;
    // Each result is compared only with NW_ERR_NO_FUNCTION, so the arguments need only let the
    // call reach the library.
    return {
        {6, [] { return NwListConnections(0, &u32, 1, &u16); }},
        {7, [] { return NwQueryConnectionKind(1, text, text); }},
        {8, [] { return NwQueryDefaultConnection(&u32); }},
        {9, [] { return NwQueryServerName(1, text); }},
        {10, [] { return NwScanBinderyObjects(1, "*", NW_TYPE_QUEUE, &u32, text); }},
        {11, [] { return NwQueryPrimaryConnection(&u32); }},
        {12, [] { return NwFindServerConnection("FS", 0, &u32, 0); }},
        {13, [] { return NwLookUpObjectId(1, "Q", NW_TYPE_QUEUE, &u32); }},
        {14, [] { return NwRemoveBinderyQueue(1, 5); }},
        {15, [] { return NwLoadCodePageTables(1, 437); }},
        {16, [] { return NwOpenDirContext(&u32); }},
        {17, [] { return NwUnloadCodePageTables(); }},
        {18, [] { return NwRemoveSetMember(1, "Q", NW_TYPE_QUEUE, "Q_USERS", "U", NW_TYPE_USER); }},
        {19, [] { return NwReadPropertySegment(1, "Q", NW_TYPE_QUEUE, "P", 1, data, &u8, &u8); }},
        {20, [] { return NwAddSetMember(1, "Q", NW_TYPE_QUEUE, "Q_USERS", "U", NW_TYPE_USER); }},
        {21, [] { return NwSetPropertySecurity(1, "Q", NW_TYPE_QUEUE, "P", 0x31); }},
        {22, [] { return NwAddBinderyQueue(1, "Q", NW_TYPE_QUEUE, 0, "SYS:SYSTEM", &u32); }},
        {23, [] { return NwQueryConnectionNumber(1, &u16); }},
        {24, [] { return NwQueryConnectionUser(1, 1, text, &u16, &u32, data); }},
        {25, [] { return NwRemoveDirectory(1, 0, "SYS:SYSTEM/X"); }},
        {26, [] { return NwRemoveBinderyObject(1, "Q", NW_TYPE_QUEUE); }},
        {27, [] { return NwGrantDirectoryTrustee(1, 0, "SYS:SYSTEM/X", 1, 0xDF); }},
        {28, [] { return NwMakeDirectory(1, 0, "SYS:SYSTEM/X", 0xFB); }},
        {29, [] { return NwSetObjectPassword(1, "U", NW_TYPE_USER, "", "n"); }},
        {30, [] { return NwWritePropertySegment(1, "Q", NW_TYPE_QUEUE, "P", 1, data, 0); }},
        {31, [] { return NwAddProperty(1, "Q", NW_TYPE_QUEUE, "P", 0, 0x31); }},
        {32, [] { return NwAddBinderyObject(1, "Q", NW_TYPE_QUEUE, 0, 0x31); }},
        {33, [] { return NwTestSetMember(1, "Q", NW_TYPE_QUEUE, "Q_USERS", "U", NW_TYPE_USER); }},
        {34, [] { return NwScanNetworkNames(&u32, NW_TYPE_TREE, "", 0, 1, text, 0); }},
        {35, [] { return NwQueryCurrentTree(text, &u8); }},
        {37, [] { return NwGetDirContextValue(1, NW_CTX_FLAGS, &u32); }},
        {38, [] { return NwSetDirContextValue(1, NW_CTX_FLAGS, &u32); }},
        {39, [] { return NwQueryDirUserName(1, text); }},
        {40, [] { return NwReadDirObject(1, "O", 0, 0, nullptr, &i32, nullptr); }},
        {41, [] { return NwQueryDirRights(1, "S", "O", "[Entry Rights]", &u32); }},
        {42, [] { return NwCloseDirContext(1); }},
        {44, [] { return NwAllocResultBuffer(4096, &u32); }},
        {45, [] { return NwFreeResultBuffer(1); }},
        {46, [] { return NwListSubordinates(1, "", "Queue", "*", &i32, 1); }},
        {47, [] { return NwCountResultObjects(1, 1, &u32); }},
        {48, [] { return NwNextResultObject(1, 1, text, &u32, text); }},
        {49, [] { return NwCreatePrintServerObject(1, 1, "PS"); }},
        {50, [] { return NwCreatePrinterObject(1, 1, "", "P", &u16); }},
        {51, [] { return NwCreatePrintQueueObject(1, 1, "Q", "V"); }},
        {52, [] { return NwFirstPrintServerValue(1, 1, "PS", 23, &u32, &value); }},
        {53, [] { return NwNextPrintServerValue(1, "PS", &value); }},
        {54, [] { return NwEndPrintServerScan(1); }},
        {55, [] { return NwFirstPrinterValue(1, 1, "", "P", 4, &u32, &value); }},
        {56, [] { return NwNextPrinterValue(1, "P", &value); }},
        {57, [] { return NwEndPrinterScan(1); }},
        {58, [] { return NwFindPrintServerObject(1, 1, "PS"); }},
        {59, [] { return NwDeletePrintServerObject(1, 1, "PS"); }},
        {60, [] { return NwAddPrinterValue(1, 1, "", "P", 4, &value); }},
        {61, [] { return NwRemovePrinterValue(1, 1, "", "P", 4, &value); }},
        {62, [] { return NwAddPrintQueueValue(1, 1, "Q", 31, &value); }},
        {63, [] { return NwReadPrintQueueValue(1, 1, "Q", 8, nullptr, &value); }},
        {64, [] { return NwConnectFileServer(1, "FS", 0, &u32); }},
        {66, [] { return NwSetPrintServerPassword(1, 0, "PS", "o", "n"); }},
        {67, [] { return NwCheckPrintServerPassword(1, "PS", "wrong", 0); }},
    };
}

// The ordinals the test library exports besides ordinal 1.
bool Exported(int ordinal) {
    // These four match NwOrd9, NwOrd13, NwOrd19 and NwOrd67 in the test library; every other
    // ordinal must report NW_ERR_NO_FUNCTION.
    return ordinal == 9 || ordinal == 13 || ordinal == 19 || ordinal == 67;
}

}  // namespace

TEST(NwBinding, LoadResultAndEveryForwarder) {
    // Loading returns 0 when no library is found, NW_ERR_NO_FUNCTION when the library lacks
    // ordinal 1, and otherwise ordinal 1's own result, which is 1 from the test library.
    const NWRC load = NwLoadClientLibrary();
#if NW_BINDING_CASE == CASE_ABSENT
    EXPECT_EQ(load, 0);
    EXPECT_EQ(NwClientModule(), nullptr);
#elif NW_BINDING_CASE == CASE_NO_ORD1
    EXPECT_EQ(load, NW_ERR_NO_FUNCTION);  // so the client stays unusable
    // The module stays loaded even though the load failed.
    EXPECT_NE(NwClientModule(), nullptr);
#else
    EXPECT_EQ(load, 1);
#endif
    // A second load neither reloads nor changes the answer.
    void* module = NwClientModule();
    // The module pointer is captured first so the second load can be shown to keep it.
    EXPECT_EQ(NwLoadClientLibrary(), load);
    EXPECT_EQ(NwClientModule(), module);

    for (const auto& f : AllForwarders()) {
        SCOPED_TRACE("ordinal " + std::to_string(f.ordinal));
        const NWRC rc = f.call();
        // The case is a compile-time constant, but a plain if keeps both branches compiled.
        // Without a library every forwarder fails; with one, even the one lacking ordinal 1, only
        // the four exported ordinals get through.
        if (NW_BINDING_CASE == CASE_ABSENT || !Exported(f.ordinal))
            EXPECT_EQ(rc, NW_ERR_NO_FUNCTION);
        else
            EXPECT_NE(rc, NW_ERR_NO_FUNCTION);
    }
    std::string local;
    // Path mapping and path access report NW_ERR_NO_FUNCTION in every case, with or without a
    // library.
    EXPECT_EQ(NwMapNetworkPath("FS\\SYS\\SYSTEM", &local), NW_ERR_NO_FUNCTION);
    EXPECT_EQ(NwAccessNetworkPath("FS\\SYS\\SYSTEM", NW_ACCESS_WRITE), NW_ERR_NO_FUNCTION);
}

#if NW_BINDING_CASE != CASE_ABSENT
// The library sees the arguments in the caller's order and its results come back whole.
TEST(NwBinding, ArgumentsAndResultsPassThrough) {
    // Loads again so this test does not depend on the other having run first; a repeated load
    // keeps the module.
    NwLoadClientLibrary();
    char name[NW_MAX_BINDERY_NAME] = {};
    EXPECT_EQ(NwQueryServerName(7, name), 0);
    // Ordinal 9 writes FS followed by the connection number, so 7 gives FS7.
    EXPECT_STREQ(name, "FS7");

    uint32_t id = 0;
    EXPECT_EQ(NwLookUpObjectId(3, "OMRPS1", NW_TYPE_DEVICE_OMR, &id), 0);
    // Ordinal 13 packs connection 3 into the top byte, the length 6 of OMRPS1 into the next, and
    // the type into the low 16 bits.
    EXPECT_EQ(id, (3u << 24) | (6u << 16) | NW_TYPE_DEVICE_OMR);
    // An empty name is rejected before any packing.
    EXPECT_EQ(NwLookUpObjectId(3, "", NW_TYPE_DEVICE_OMR, &id), NW_ERR_NO_SUCH_OBJECT);

    uint8_t data[NW_SEGMENT_SIZE];
    uint8_t more = 0, flags = 0;
    EXPECT_EQ(NwReadPropertySegment(2, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", 4, data, &more, &flags),
              0);
    // Ordinal 19 writes its arguments back joined by bars, the type as four hex digits, so a
    // dropped or swapped argument changes the string.
    EXPECT_STREQ(reinterpret_cast<const char*>(data), "2|Q1|0300|Q_SERVERS|4");
    // Both outputs are fixed values from the library, showing the two out pointers arrive in
    // order.
    EXPECT_EQ(more, 0xFF);
    EXPECT_EQ(flags, 2);

    // Negative results keep their sign through the forwarder.
    EXPECT_EQ(NwCheckPrintServerPassword(1, "PS", "wrong", 0), NW_DS_ERR_NO_ACCESS);
    // Only the password right is accepted, so the wrong and right calls together show the password
    // argument arrives.
    EXPECT_EQ(NwCheckPrintServerPassword(1, "PS", "right", 0), 0);
}
#endif
