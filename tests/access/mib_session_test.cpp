// The client layer's request rules against a simulated unit: resends with the
// same request id, cancel, answers that do not belong to the request, error
// statuses, binding counts, community switching and GetNext.

#include <chrono>
#include <thread>

#include "tests/access/mib_sim_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using Clock = std::chrono::steady_clock;
using sim::FaultAction;

class SessionTest : public SimUnitTest {
protected:
    void SetUp() override { StartUnit("full"); }
    // sysDescr, sysName and sysLocation.
    void MakeVars() {
        vars[0].SetOidText("1.3.6.1.2.1.1.1.0");
        vars[1].SetOidText("1.3.6.1.2.1.1.5.0");
        vars[2].SetOidText("1.3.6.1.2.1.1.6.0");
    }
    CSnmpVar vars[3];
    int status = -1, index = -1;
};

TEST_F(SessionTest, ReadsValuesAndNames) {
    auto session = OpenSession();
    MakeVars();
    ASSERT_EQ(session->Get(vars, 3, status, index), 0);
    std::string text;
    ASSERT_EQ(vars[1].GetText(text), 0);
    EXPECT_EQ(text, "PS-SIM");
    EXPECT_EQ(vars[1].GetName().GetText(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(status, 0);

    CSnmpVar next("1.3.6.1.2.1.1");
    ASSERT_EQ(session->GetNext(&next, 1, status, index), 0);
    EXPECT_EQ(next.GetName().GetText(), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(next.GetSyntax(), SNMP_SYNTAX_OCTETS);
}

// Faults that leave the request without its own answer end in 3094 after
// exactly three identical sends, each waited for one time-out.
TEST_F(SessionTest, NoAnswerAfterThreeAttempts) {
    struct Row {
        const char* name;
        FaultAction fault;
    } rows[] = {{"silent", FaultAction::Drop},
                {"wrong request id", FaultAction::WrongId},
                {"another sender", FaultAction::OtherSender}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unit->ClearRequests();
        unit->QueueFault(row.fault, 3);
        auto session = OpenSession(10);
        MakeVars();
        auto start = Clock::now();
        EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpNoAnswer);
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(ms, 290);
        EXPECT_LT(ms, 900);
        auto log = unit->Requests();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].requestId, log[1].requestId);
        EXPECT_EQ(log[1].requestId, log[2].requestId);
        EXPECT_EQ(vars[1].GetSyntax(), SNMP_SYNTAX_NULL);  // nothing changed
    }
}

// A stray answer before the right one is dropped and the wait goes on.
TEST_F(SessionTest, StrayAnswersAreDropped) {
    for (FaultAction fault : {FaultAction::WrongIdThenAnswer, FaultAction::OtherSenderThenAnswer}) {
        unit->ClearRequests();
        unit->QueueFault(fault);
        auto session = OpenSession(50);
        MakeVars();
        EXPECT_EQ(session->Get(vars, 3, status, index), 0);
        EXPECT_EQ(unit->RequestCount(), 1u);
    }
}

// A late copy of an earlier answer arrives while the next request waits: it
// is dropped, and the next request gets its own answer.
TEST_F(SessionTest, LateDuplicateOfEarlierAnswer) {
    auto session = OpenSession(100);
    unit->SetLateDuplicateDelay(std::chrono::milliseconds(100));
    unit->QueueFault(FaultAction::LateDuplicate);
    CSnmpVar first("1.3.6.1.2.1.1.5.0");
    ASSERT_EQ(session->Get(&first, 1, status, index), 0);
    unit->SetAnswerDelay(std::chrono::milliseconds(300));
    CSnmpVar second("1.3.6.1.2.1.1.6.0");
    ASSERT_EQ(session->Get(&second, 1, status, index), 0);
    EXPECT_EQ(second.GetName().GetText(), "1.3.6.1.2.1.1.6.0");
    std::string text;
    second.GetText(text);
    EXPECT_EQ(text, "Building 1");
    EXPECT_EQ(unit->RequestCount(), 2u);
}

TEST_F(SessionTest, CancelEndsTheWait) {
    unit->QueueFault(FaultAction::Drop, 3);
    auto session = OpenSession(100);
    MakeVars();
    std::thread canceller([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wait.Cancel();
    });
    auto start = Clock::now();
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpCancelled);
    canceller.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(700));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(unit->RequestCount(), 1u);  // nothing more was sent
}

TEST_F(SessionTest, ErrorStatusesAndCounts) {
    auto session = OpenSession();
    // Get of an absent object in second place.
    CSnmpVar get[3];
    get[0].SetOidText("1.3.6.1.2.1.1.5.0");
    get[1].SetOidText(Full(".9.9.0").c_str());
    get[2].SetOidText("1.3.6.1.2.1.1.6.0");
    EXPECT_EQ(session->Get(get, 3, status, index), kSnmpNoSuchName);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(get[0].GetSyntax(), SNMP_SYNTAX_NULL);

    struct Row {
        const char* name;
        std::string oid;
        bool integer;
        int expected;
    } sets[] = {
        {"read-only object", Full(".1.3.0"), false, kSnmpNoSuchName},
        {"value of another syntax", Full(".6.3.1.4.4.0"), false, kSnmpBadValue},
        {"setting", Full(".6.3.1.4.4.0"), true, 0},
    };
    for (const Row& row : sets) {
        SCOPED_TRACE(row.name);
        CSnmpVar var(row.oid.c_str());
        if (row.integer)
            var.SetInt(2);
        else
            var.SetString("x");
        EXPECT_EQ(session->Set(&var, 1, status, index), row.expected);
    }
    unit->SetMaxBindings(2);
    MakeVars();
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpTooBig);
    EXPECT_EQ(index, 3);
    unit->SetMaxBindings(0);
    unit->QueueFault(FaultAction::ExtraBinding);
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpBindingCount);
    unit->QueueFault(FaultAction::Garbled);
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpReceiveFailed);
    EXPECT_EQ(session->Get(vars, 0, status, index), kSnmpNothingToAsk);
    CSnmpVar tooMany[33];
    for (auto& v : tooMany) v.SetOidText("1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(session->Get(tooMany, 33, status, index), kSnmpBadBindingList);
}

// Get keeps the community in use; GetNext and Set switch to the target's.
TEST_F(SessionTest, CommunityFollowsTheLastSwitch) {
    auto session = OpenSession();
    CSnmpVar name("1.3.6.1.2.1.1.5.0");
    ASSERT_EQ(session->Get(&name, 1, status, index), 0);
    ASSERT_EQ(session->Set(&name, 1, status, index), 0);
    ASSERT_EQ(session->Get(&name, 1, status, index), 0);
    ASSERT_EQ(session->GetNext(&name, 1, status, index), 0);
    auto log = unit->Requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].community, "public");
    EXPECT_EQ(log[1].community, "private");
    EXPECT_EQ(log[2].community, "private");
    EXPECT_EQ(log[3].community, "public");
    EXPECT_EQ(log[1].pduType, 0xA3);

    // A Set with only the GET community gets no answer from the unit.
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "public");
    auto reader = OpenSession(5);
    EXPECT_EQ(reader->Set(&name, 1, status, index), kSnmpNoAnswer);
}

TEST_F(SessionTest, SessionNeedsAWaitWindow) {
    target.pWaitDlg = nullptr;
    int error = 0;
    CSnmpSession session(&target, error);
    EXPECT_EQ(error, kSnmpSessionNotOpened);
    target.pWaitDlg = &wait;
    target.szAddress[0] = '\0';
    auto empty = OpenSession();
    CSnmpVar name("1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(empty->Get(&name, 1, status, index), kSnmpNothingToAsk);
}

}  // namespace
