// Tasks, the shared handle table, sessions, modes and error codes.

#include <atomic>
#include <thread>
#include <vector>

#include "tests/snmp/engine_fixture.h"

using namespace snmptest;

namespace {

TEST(SnmpTaskTest, NoTaskBeforeStartupAndAfterCleanup) {
    // Without SnmpStartup there is no task: the task's error reads NOT_INITIALIZED, and both open
    // and cleanup fail.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
    EXPECT_EQ(SnmpOpen(0, 0), 0u);
    EXPECT_EQ(SnmpCleanup(), 0u);

    // The outputs start at values the engine never reports, so each check proves the value was
    // written.
    smiUINT32 major = 0, minor = 0, level = 0, translate = 9, retransmit = 9;
    ASSERT_EQ(SnmpStartup(&major, &minor, &level, &translate, &retransmit), 1u);
    EXPECT_EQ(major, 1u);
    EXPECT_EQ(minor, 1u);
    EXPECT_EQ(level, 1u);
    EXPECT_EQ(translate, SNMPAPI_TRANSLATED);
    EXPECT_EQ(retransmit, SNMPAPI_OFF);
    // Startup sets the task's code to 1, the success value; cleanup returns it to NOT_INITIALIZED.
    EXPECT_EQ(SnmpGetLastError(0), 1u);
    EXPECT_EQ(SnmpCleanup(), 1u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
}

TEST(SnmpTaskTest, SecondStartupDropsOpenHandles) {
    ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    const HSNMP_SESSION s = SnmpOpen(0, 0);
    ASSERT_NE(s, 0u);
    const HSNMP_VBL vbl = SnmpCreateVbl(s, nullptr, nullptr);
    ASSERT_NE(vbl, 0u);
    // A second startup without cleanup drops every handle: the list reads as empty and the session
    // can no longer be closed.
    ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    EXPECT_EQ(SnmpCountVbl(vbl), 0u);
    EXPECT_EQ(SnmpClose(s), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SESSION_INVALID);
    EXPECT_EQ(SnmpCleanup(), 1u);
}

class SnmpTablesTest : public EngineTest {};

TEST_F(SnmpTablesTest, SixtyThreeHandlesOfAllKindsAtMost) {
    const HSNMP_SESSION s = SnmpOpen(0, 0);
    ASSERT_NE(s, 0u);
    // The session takes the first slot, so 62 more handles fill all 63. The trace message counts
    // the session as handle 1.
    std::vector<smiUINT32> made;
    // Mix every kind that lives in the table.
    for (int i = 0; made.size() < 62; ++i) {
        smiUINT32 h = 0;
        // Cycles through lists, entities, contexts and PDUs, showing that all kinds share the one
        // limit.
        switch (i % 4) {
            case 0:
                h = SnmpCreateVbl(s, nullptr, nullptr);
                break;
            case 1:
                h = SnmpStrToEntity(s, "127.0.0.1");
                break;
            case 2:
                h = Community(s, "public");
                break;
            default:
                h = SnmpCreatePdu(s, SNMP_PDU_GET, 0, 0, 0, 0);
                break;
        }
        ASSERT_NE(h, 0u) << "handle " << made.size() + 2;
        made.push_back(h);
    }
    // The 64th handle, of whatever kind, cannot be made.
    EXPECT_EQ(SnmpOpen(0, 0), 0u);
    // The allocation failure is kept both as the task's code and as the session's code.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ALLOC_ERROR);
    EXPECT_EQ(SnmpCreateVbl(s, nullptr, nullptr), 0u);
    EXPECT_EQ(SnmpGetLastError(s), SNMPAPI_ALLOC_ERROR);
    EXPECT_EQ(SnmpStrToEntity(s, "10.0.0.7"), 0u);

    // Closing the session frees everything it owned.
    ASSERT_EQ(SnmpClose(s), 1u);
    // made[0] to made[3] are one handle of each kind, and all four are gone once their session
    // closes. The last failed free leaves ENTITY_INVALID on the task.
    EXPECT_EQ(SnmpFreeVbl(made[0]), 0u);
    EXPECT_EQ(SnmpFreeEntity(made[1]), 0u);
    EXPECT_EQ(SnmpFreeContext(made[2]), 0u);
    EXPECT_EQ(SnmpFreePdu(made[3]), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_INVALID);
    std::vector<HSNMP_SESSION> sessions;
    // 63 new sessions fit, so closing the session freed all 63 slots.
    for (int i = 0; i < 63; ++i) {
        sessions.push_back(SnmpOpen(0, 0));
        ASSERT_NE(sessions.back(), 0u);
    }
    EXPECT_EQ(SnmpOpen(0, 0), 0u);
}

TEST_F(SnmpTablesTest, HandlesOutsideTheTableAreRefused) {
    const HSNMP_SESSION s = SnmpOpen(0, 0);
    const HSNMP_VBL vbl = SnmpCreateVbl(s, nullptr, nullptr);
    ASSERT_NE(vbl, 0u);
    // Only the low 16 bits name the slot.
    EXPECT_EQ(SnmpCountVbl(vbl | 0x10000), 0u);
    Oid name("1.3.6.1");
    const smiVALUE v = IntValue(5);
    EXPECT_EQ(SnmpSetVb(vbl | 0x70000, 0, &name.oid, &v), 1u);
    EXPECT_EQ(SnmpCountVbl(vbl), 1u);

    struct Row {
        const char* what;
        smiUINT32 handle;
    } rows[] = {{"zero", 0}, {"64", 64}, {"65535", 0xFFFF}, {"a session", s}, {"unused", 40}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(SnmpFreeVbl(r.handle), 0u);
        EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_INVALID);
        EXPECT_EQ(SnmpFreePdu(r.handle), 0u);
        EXPECT_EQ(SnmpFreeEntity(r.handle), 0u);
    }
    // A list handle is not a session either.
    EXPECT_EQ(SnmpClose(vbl), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SESSION_INVALID);
    EXPECT_EQ(SnmpClose(64), 0u);
    // A freed slot is refused too.
    ASSERT_EQ(SnmpFreeVbl(vbl), 1u);
    EXPECT_EQ(SnmpFreeVbl(vbl), 0u);
    // Asking a freed handle for its error gives 0.
    EXPECT_EQ(SnmpGetLastError(vbl), 0u);
}

TEST_F(SnmpTablesTest, ModesRetryAndTimeout) {
    smiUINT32 mode = 9;
    // Only TRANSLATED and OFF are accepted. Other modes fail with MODE_INVALID and leave the mode
    // as it was.
    EXPECT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V2), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_MODE_INVALID);
    EXPECT_EQ(SnmpGetTranslateMode(&mode), 1u);
    EXPECT_EQ(mode, SNMPAPI_TRANSLATED);
    EXPECT_EQ(SnmpSetTranslateMode(SNMPAPI_TRANSLATED), 1u);
    EXPECT_EQ(SnmpSetRetransmitMode(SNMPAPI_ON), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_MODE_INVALID);
    EXPECT_EQ(SnmpGetRetransmitMode(&mode), 1u);
    EXPECT_EQ(mode, SNMPAPI_OFF);
    EXPECT_EQ(SnmpSetRetransmitMode(SNMPAPI_OFF), 1u);

    const HSNMP_SESSION s = SnmpOpen(0, 0);
    const HSNMP_ENTITY e = SnmpStrToEntity(s, "10.0.0.7");
    ASSERT_NE(e, 0u);
    smiUINT32 policy = 9, actual = 9;
    // The retry count is kept per entity and read back as both the policy and the actual value.
    EXPECT_EQ(SnmpSetRetry(e, 3), 1u);
    EXPECT_EQ(SnmpGetRetry(e, &policy, &actual), 1u);
    EXPECT_EQ(policy, 3u);
    EXPECT_EQ(actual, 3u);
    // Timeouts are not kept.
    EXPECT_EQ(SnmpSetTimeout(e, 500), 1u);
    EXPECT_EQ(SnmpGetTimeout(e, &policy, &actual), 1u);
    EXPECT_EQ(policy, 0u);
    EXPECT_EQ(actual, 0u);
    // A session handle is not an entity, for setting or for reading.
    EXPECT_EQ(SnmpSetTimeout(s, 500), 0u);
    EXPECT_EQ(SnmpGetTimeout(s, &policy, &actual), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_INVALID);
}

TEST_F(SnmpTablesTest, ErrorsAreKeptPerSessionAndTask) {
    const HSNMP_SESSION a = SnmpOpen(0, 0);
    const HSNMP_SESSION b = SnmpOpen(0, 0);
    // The failure is recorded on session a and on the task, while b keeps its success code 1.
    EXPECT_EQ(SnmpStrToEntity(a, "nohost"), 0u);
    EXPECT_EQ(SnmpGetLastError(a), SNMPAPI_ENTITY_UNKNOWN);
    EXPECT_EQ(SnmpGetLastError(b), 1u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_UNKNOWN);
    // Opening a session resets the task's code.
    ASSERT_NE(SnmpOpen(0, 0), 0u);
    EXPECT_EQ(SnmpGetLastError(0), 1u);
    // Session a keeps its own code; only the task's code was reset.
    EXPECT_EQ(SnmpGetLastError(a), SNMPAPI_ENTITY_UNKNOWN);
}

// The user-interface thread and a search worker may use the engine at once:
// the tables' lock must keep every handle to the one thread that made it.
TEST_F(SnmpTablesTest, TwoThreadsAtOnceKeepTheirHandles) {
    std::atomic<int> wrong{0};
    // Each thread opens its own session and, 5000 times, makes a list and a PDU and reads them
    // back. A wrong type, list handle or count means the threads mixed up handles.
    auto work = [&wrong](smiINT type) {
        const HSNMP_SESSION s = SnmpOpen(0, 0);
        const Oid name("1.3.6.1.2.1.1.5.0");
        const smiVALUE value = IntValue(type);
        for (int i = 0; i < 5000; ++i) {
            const HSNMP_VBL vbl = SnmpCreateVbl(s, &name.oid, &value);
            // type serves as both the list's value and the PDU type, and the two threads use
            // different types. A handle read by the wrong thread therefore shows up as got !=
            // type.
            const HSNMP_PDU pdu = SnmpCreatePdu(s, type, 7, 0, 0, vbl);
            smiINT got = 0;
            HSNMP_VBL list = 0;
            if (vbl == 0 || pdu == 0 ||
                SnmpGetPduData(pdu, &got, nullptr, nullptr, nullptr, &list) != 1 || got != type ||
                list != vbl || SnmpCountVbl(vbl) != 1)
                ++wrong;
            // Freeing each round keeps both threads well below the 63-slot limit while slots are
            // reused constantly.
            SnmpFreePdu(pdu);
            SnmpFreeVbl(vbl);
        }
        SnmpClose(s);
    };
    // SET runs on the second thread and GET on this one.
    std::thread other(work, SNMP_PDU_SET);
    work(SNMP_PDU_GET);
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
