// The client layer's request rules against a simulated unit: resends with the
// same request id, cancel, answers that do not belong to the request, error
// statuses, binding counts, community switching and GetNext.

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/access/mib_sim_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using Clock = std::chrono::steady_clock;

// Requests the unit answers wait three seconds an attempt, so a stalled
// scheduler makes no resend (a resend meets the fault queued for one answer).
constexpr int kAnswered = 300;
using sim::FaultKind;

// Sends a forged answer to each of the first count requests the unit logs,
// from another address of this test's block: same request id, value "FORGED".
class Forger {
public:
    Forger(sim::SimAgent& agent, int count) {
        m_thread = std::thread([&agent, count] {
            int s = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in self{};
            self.sin_family = AF_INET;
            inet_pton(AF_INET, testsupport::LoopbackAddress(200).c_str(), &self.sin_addr);
            ::bind(s, reinterpret_cast<sockaddr*>(&self), sizeof self);
            for (int i = 1; i <= count; ++i) {
                if (!agent.WaitForRequests(static_cast<size_t>(i), 3000)) break;
                sim::AgentRequest request = agent.Requests()[static_cast<size_t>(i - 1)];
                sim::SnmpMessage answer = request.m_message;
                answer.m_pdu = sim::kGetResponse;
                for (auto& b : answer.m_bindings) b.m_value = sim::SnmpValue::Str("FORGED");
                auto bytes = sim::EncodeMessage(answer);
                std::string from = request.m_from;
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port =
                    htons(static_cast<uint16_t>(std::stoi(from.substr(from.find(':') + 1))));
                inet_pton(AF_INET, from.substr(0, from.find(':')).c_str(), &to.sin_addr);
                ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
                         sizeof to);
            }
            ::close(s);
        });
    }
    ~Forger() { m_thread.join(); }

private:
    std::thread m_thread;
};

class SessionTest : public SimUnitTest {
protected:
    void SetUp() override { StartUnit("full"); }
    // sysDescr, sysName and sysLocation.
    void MakeVars() {
        vars[0].SetOidText("1.3.6.1.2.1.1.1.0");
        vars[1].SetOidText("1.3.6.1.2.1.1.5.0");
        vars[2].SetOidText("1.3.6.1.2.1.1.6.0");
    }
    std::string Text(const CSnmpVar& var) {
        std::string text;
        var.GetText(text);
        return text;
    }
    CSnmpVar vars[3];
    int status = -1, index = -1;
};

TEST_F(SessionTest, ReadsValuesAndNames) {
    auto session = OpenSession(kAnswered);
    MakeVars();
    ASSERT_EQ(session->Get(vars, 3, status, index), 0);
    EXPECT_EQ(Text(vars[1]), "PS-SIM");
    EXPECT_EQ(vars[1].GetName().GetText(), "1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(status, 0);

    CSnmpVar next("1.3.6.1.2.1.1");
    ASSERT_EQ(session->GetNext(&next, 1, status, index), 0);
    EXPECT_EQ(next.GetName().GetText(), "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(next.GetSyntax(), SNMP_SYNTAX_OCTETS);
}

// Without an answer of its own a request ends in 3094 after exactly three
// identical sends, each waited for one time-out; nothing changes.
TEST_F(SessionTest, NoAnswerAfterThreeAttempts) {
    struct Row {
        const char* name;
        FaultKind fault;
        bool forged;
    } rows[] = {{"silent", FaultKind::Drop, false},
                {"wrong request id", FaultKind::WrongId, false},
                {"answer from another address", FaultKind::Drop, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearLog();
        Queue(row.fault, 3);
        auto session = OpenSession(10);
        MakeVars();
        auto start = Clock::now();
        {
            std::unique_ptr<Forger> forger;
            if (row.forged) forger = std::make_unique<Forger>(unit->Agent(), 3);
            EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpNoAnswer);
        }
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_GE(ms, 290);
        // Well short of three one-second waits, with room for a stalled scheduler.
        EXPECT_LT(ms, 2900);
        auto log = Log();
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0].m_message.m_requestId, log[1].m_message.m_requestId);
        EXPECT_EQ(log[1].m_message.m_requestId, log[2].m_message.m_requestId);
        EXPECT_EQ(vars[1].GetSyntax(), SNMP_SYNTAX_NULL);
    }
}

// Answers that are not the request's own are dropped and the wait goes on.
TEST_F(SessionTest, StrayAnswersAreDropped) {
    // A forged answer from another address comes first; the unit's own comes later.
    Queue(FaultKind::Delay);
    auto session = OpenSession(100);
    MakeVars();
    {
        Forger forger(unit->Agent(), 1);
        ASSERT_EQ(session->Get(vars, 3, status, index), 0);
    }
    EXPECT_EQ(Text(vars[1]), "PS-SIM");
    EXPECT_EQ(RequestCount(), 1u);

    // Copies of an earlier answer wait in the socket when the next request
    // goes out; they are dropped and the request gets its own answer.
    ClearLog();
    Queue(FaultKind::Duplicate);
    CSnmpVar first("1.3.6.1.2.1.1.5.0");
    ASSERT_EQ(session->Get(&first, 1, status, index), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CSnmpVar second("1.3.6.1.2.1.1.6.0");
    ASSERT_EQ(session->Get(&second, 1, status, index), 0);
    EXPECT_EQ(second.GetName().GetText(), "1.3.6.1.2.1.1.6.0");
    EXPECT_EQ(Text(second), "Building 1");

    // Dropped answers give their engine handles back: many requests on one
    // session, each with strays to drop, never run out of the 63 slots.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        Queue(FaultKind::Duplicate, 1, 0, 0);
        ASSERT_EQ(session->Get(&first, 1, status, index), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(session->Get(&second, 1, status, index), 0);
    }

    // An answer held back until the resend still belongs to the request (same id).
    // The resend's wait is a second long, so a slow agent thread does not make a third send.
    ClearLog();
    Queue(FaultKind::LateAnswer);
    auto quick = OpenSession(100);
    ASSERT_EQ(quick->Get(&first, 1, status, index), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].m_message.m_requestId, log[1].m_message.m_requestId);
    ASSERT_EQ(quick->Get(&second, 1, status, index), 0);
    EXPECT_EQ(Text(second), "Building 1");
}

TEST_F(SessionTest, CancelEndsTheWait) {
    Queue(FaultKind::Drop, 3);
    auto session = OpenSession(300);
    MakeVars();
    std::thread canceller([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        wait.Cancel();
    });
    auto start = Clock::now();
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpCancelled);
    canceller.join();
    EXPECT_LT(Clock::now() - start,
              std::chrono::milliseconds(5000));  // the attempts would take 9 s
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(RequestCount(), 1u);  // nothing more was sent
}

TEST_F(SessionTest, ErrorStatusesAndCounts) {
    auto session = OpenSession(kAnswered);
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
        {"absent object", Full(".9.9.0"), true, kSnmpNoSuchName},
        {"read-only object", Full(".1.3.0"), false, kSnmpReadOnly},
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
    sim::AgentFault genErr = sim::AgentFault::Of(FaultKind::ForcedStatus);
    genErr.m_status = 5;
    genErr.m_index = 1;
    unit->Agent().QueueFault(genErr);
    MakeVars();
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpGenErr);
    genErr.m_status = 9;
    unit->Agent().QueueFault(genErr);
    EXPECT_EQ(session->Get(vars, 3, status, index), 9);  // passed on as it is

    unit->Agent().SetMaxBindings(2);
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpTooBig);
    EXPECT_EQ(index, 3);
    unit->Agent().SetMaxBindings(0);
    Queue(FaultKind::Oversized);
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpBindingCount);
    Queue(FaultKind::Undecodable);
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpReceiveFailed);
    EXPECT_EQ(vars[0].GetSyntax(), SNMP_SYNTAX_NULL);
    // An answer longer than the engine's receive buffer cannot be received:
    // said at once, not waited out and asked again as if none had come.
    sim::AgentFault huge = sim::AgentFault::Of(FaultKind::Oversized);
    huge.m_size = 1500;
    unit->Agent().QueueFault(huge);
    ClearLog();
    const auto start = Clock::now();
    EXPECT_EQ(session->Get(vars, 3, status, index), kSnmpReceiveFailed);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(RequestCount(), 1u);
    EXPECT_EQ(vars[0].GetSyntax(), SNMP_SYNTAX_NULL);
    EXPECT_EQ(session->Get(vars, 0, status, index), kSnmpNothingToAsk);
    CSnmpVar tooMany[33];
    for (auto& v : tooMany) v.SetOidText("1.3.6.1.2.1.1.5.0");
    EXPECT_EQ(session->Get(tooMany, 33, status, index), kSnmpBadBindingList);
}

// Get keeps the community in use; GetNext and Set switch to the target's.
TEST_F(SessionTest, CommunityFollowsTheLastSwitch) {
    auto session = OpenSession(kAnswered);
    CSnmpVar name("1.3.6.1.2.1.1.5.0");
    ASSERT_EQ(session->Get(&name, 1, status, index), 0);
    ASSERT_EQ(session->Set(&name, 1, status, index), 0);
    ASSERT_EQ(session->Get(&name, 1, status, index), 0);
    ASSERT_EQ(session->GetNext(&name, 1, status, index), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].m_message.m_community, "public");
    EXPECT_EQ(log[1].m_message.m_community, "private");
    EXPECT_EQ(log[2].m_message.m_community, "private");
    EXPECT_EQ(log[3].m_message.m_community, "public");
    EXPECT_EQ(log[1].m_message.m_pdu, sim::kSetRequest);

    // A Set with the GET community gets no answer from the unit.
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
