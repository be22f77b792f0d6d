// The agent core: its BER code, its MIB store, its answers and its faults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/agent/agent_ber.h"
#include "sim/agent/mib_store.h"
#include "sim/agent/snmp_agent.h"
#include "tests/sim/agent_test_mib.h"

namespace {

using namespace sim;
using agenttest::Ask;
using agenttest::O;
using agenttest::Request;
using Bytes = std::vector<std::uint8_t>;

// Reads two hex digits per byte and skips single spaces; with i + 1 < size, a lone trailing digit
// is dropped and empty text gives no bytes; for example, "02 01 7f" gives {0x02, 0x01, 0x7f}.
Bytes Hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // std::stoi in base 16 over exactly two characters, so each pair becomes one octet.
        out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return out;
}

// get-request, id 1, community public, sysDescr.0 with a Null value (written by hand).
const char* const kGetSysDescr =
    "30 26 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00"
    " 30 0e 30 0c 06 08 2b 06 01 02 01 01 01 00 05 00";

TEST(AgentBer, DecodesAHandWrittenRequestAndEncodesItBack) {
    const Bytes bytes = Hex(kGetSysDescr);
    const auto m = DecodeMessage(bytes.data(), bytes.size());
    ASSERT_TRUE(m);
    EXPECT_EQ(0, m->m_version);
    EXPECT_EQ("public", m->m_community);
    EXPECT_EQ(kGetRequest, m->m_pdu);
    EXPECT_EQ(1, m->m_requestId);
    ASSERT_EQ(1u, m->m_bindings.size());
    EXPECT_EQ(O("1.3.6.1.2.1.1.1.0"), m->m_bindings[0].m_oid);
    EXPECT_EQ(Syntax::Null, m->m_bindings[0].m_value.m_syntax);
    // Re-encoding the decoded message reproduces the same bytes exactly.
    EXPECT_EQ(bytes, EncodeMessage(*m));
    // Every shorter prefix is refused, and so is one octet more.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(DecodeMessage(bytes.data(), n));
    }
    Bytes longer = bytes;
    longer.push_back(0);
    // One trailing byte is also refused: the outer sequence must end exactly at the end of the
    // buffer.
    EXPECT_FALSE(DecodeMessage(longer.data(), longer.size()));
}

TEST(AgentBer, ValuesKeepTheirEncodingBothWays) {
    struct Case {
        const char* what;
        SnmpValue value;
        const char* encoded;  // the value's TLV
    } cases[] = {
        {"zero", SnmpValue::Int(0), "02 01 00"},
        {"127", SnmpValue::Int(127), "02 01 7f"},
        {"128 takes a sign octet", SnmpValue::Int(128), "02 02 00 80"},
        {"-1", SnmpValue::Int(-1), "02 01 ff"},
        {"-129", SnmpValue::Int(-129), "02 02 ff 7f"},
        {"int32 min", SnmpValue::Int(INT32_MIN), "02 04 80 00 00 00"},
        {"counter max", SnmpValue::Int(4294967295, Syntax::Counter), "41 05 00 ff ff ff ff"},
        {"timeticks", SnmpValue::Int(12345, Syntax::TimeTicks), "43 02 30 39"},
        {"empty string", SnmpValue::Str(""), "04 00"},
        {"ip address", SnmpValue::Str(std::string("\x7f\0\0\x05", 4), Syntax::IpAddress),
         "40 04 7f 00 00 05"},
        {"oid with a large arc", SnmpValue::ObjId(O("1.3.6.4294967295")),
         "06 07 2b 06 8f ff ff ff 7f"},
        {"oid under 2", SnmpValue::ObjId(O("2.100.3")), "06 03 81 34 03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnmpMessage m;
        m.m_pdu = kGetResponse;
        // Each value is the only binding of a response, so it comes last in the message and its
        // TLV is the tail of the encoding.
        m.m_bindings = {SnmpBinding{O("1.3.6"), c.value}};
        const Bytes bytes = EncodeMessage(m);
        const Bytes tlv = Hex(c.encoded);
        ASSERT_GE(bytes.size(), tlv.size());
        // BER integers are minimal two's complement: 128 alone would have its high bit set, so a
        // 00 octet goes before it, and the counter maximum takes five octets for the same reason;
        // in OIDs the first two arcs merge as 40 × X + Y, so 2.100 gives 180, which in base 128 is
        // 1 × 128 + 52, the octets 81 34.
        EXPECT_EQ(tlv, Bytes(bytes.end() - static_cast<long>(tlv.size()), bytes.end()));
        const auto back = DecodeMessage(bytes.data(), bytes.size());
        ASSERT_TRUE(back);
        // Decoding gives back an equal value, including its syntax.
        EXPECT_EQ(c.value, back->m_bindings[0].m_value);
    }
}

// Each case is a whole message with one flaw; a trap PDU is refused at decode time, not left to be
// answered or ignored later.
TEST(AgentBer, RefusesMalformedMessages) {
    // Each a whole message around one bad piece; the good form of the same
    // bytes decodes (kGetSysDescr).
    struct Case {
        const char* what;
        const char* bytes;
    } cases[] = {
        {"indefinite length",
         "30 80 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00 30 0e 30 0c 06 "
         "08 2b 06 01 02 01 01 01 00 05 00 00 00"},
        {"five length octets",
         "30 85 00 00 00 00 26 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00 "
         "30 0e 30 0c 06 08 2b 06 01 02 01 01 01 00 05 00"},
        {"length beyond the end",
         "30 27 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00 30 0e 30 0c 06 "
         "08 2b 06 01 02 01 01 01 00 05 00"},
        {"trap pdu",
         "30 26 02 01 00 04 06 70 75 62 6c 69 63 a4 19 02 01 01 02 01 00 02 01 00 30 0e 30 0c 06 "
         "08 2b 06 01 02 01 01 01 00 05 00"},
        {"null with content",
         "30 27 02 01 00 04 06 70 75 62 6c 69 63 a0 1a 02 01 01 02 01 00 02 01 00 30 0f 30 0d 06 "
         "08 2b 06 01 02 01 01 01 00 05 01 00"},
        {"padded oid arc",
         "30 27 02 01 00 04 06 70 75 62 6c 69 63 a0 1a 02 01 01 02 01 00 02 01 00 30 0f 30 0d 06 "
         "09 2b 06 01 02 01 01 80 01 00 05 00"},
        {"oid ending mid-arc",
         "30 26 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00 30 0e 30 0c 06 "
         "08 2b 06 01 02 01 01 01 81 05 00"},
        {"request id of five octets",
         "30 2a 02 01 00 04 06 70 75 62 6c 69 63 a0 1d 02 05 01 00 00 00 00 02 01 00 02 01 00 30 "
         "0e "
         "30 0c 06 08 2b 06 01 02 01 01 01 00 05 00"},
        {"unknown value tag",
         "30 26 02 01 00 04 06 70 75 62 6c 69 63 a0 19 02 01 01 02 01 00 02 01 00 30 0e 30 0c 06 "
         "08 2b 06 01 02 01 01 01 00 09 00"},
        {"ip address of three octets",
         "30 29 02 01 00 04 06 70 75 62 6c 69 63 a3 1c 02 01 01 02 01 00 02 01 00 30 11 30 0f 06 "
         "08 2b 06 01 02 01 01 01 00 40 03 7f 00 00"},
        {"not a sequence", "31 00"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bytes = Hex(c.bytes);
        // Every malformed case must decode to nothing.
        EXPECT_FALSE(DecodeMessage(bytes.data(), bytes.size()));
    }
}

TEST(AgentMib, LoadsTextAllOrNothingAndWalksInOidOrder) {
    SimMibStore store;
    int bad = 0;
    // The first line is valid and the second has a non-numeric integer; the load fails as a whole.
    EXPECT_FALSE(
        store.Load("1.3.6.1.2.1.1.5.0 STRING rw ok\n1.3.6.1.2.1.1.6.0 INTEGER rw x\n", &bad));
    // bad receives the 1-based number of the failing line.
    EXPECT_EQ(2, bad);
    // The valid first line was not kept either.
    EXPECT_EQ(0u, store.Size());
    // Each line is refused on its own: an unknown type, an access other than ro or rw, a
    // non-numeric OID, an integer above the 32-bit maximum, a negative counter, an IP address of
    // three parts, and hex of odd length, among others.
    struct BadLine {
        const char* line;
    } lines[] = {{"1.3 BOGUS ro 1"},    {"1.3 INTEGER rx 1"},
                 {"x.3 INTEGER ro 1"},  {"1.3 INTEGER ro 2147483648"},
                 {"1.3 COUNTER ro -1"}, {"1.3 IPADDRESS ro 1.2.3"},
                 {"1.3 HEX ro 0F0"},    {"1.3 OID ro 1"}};
    for (const BadLine& l : lines) {
        SCOPED_TRACE(l.line);
        EXPECT_FALSE(store.Load(l.line));
    }

    // The store is still empty after all the refused loads, so this load alone fills it.
    ASSERT_TRUE(store.Load(agenttest::kTestMib));
    // Numeric order, not text order: 1.3.6.1.2.1.2... comes after all of 1.3.6.1.2.1.1...
    std::vector<std::string> walk;
    Oid at = O("1.3.6.1.2.1");
    // Next gives the first entry strictly after at; starting at 1.3.6.1.2.1, which is not itself
    // an entry, yields the first entry below it, and the loop ends when Next returns nothing.
    while (auto next = store.Next(at)) {
        walk.push_back(OidText(next->m_oid));
        at = next->m_oid;
    }
    const std::vector<std::string> expect = {"1.3.6.1.2.1.1.1.0",      "1.3.6.1.2.1.1.2.0",
                                             "1.3.6.1.2.1.1.3.0",      "1.3.6.1.2.1.1.4.0",
                                             "1.3.6.1.2.1.1.5.0",      "1.3.6.1.2.1.2.2.1.5.1",
                                             "1.3.6.1.4.1.4242.2.1.0", "1.3.6.1.4.1.4242.2.2.0",
                                             "1.3.6.1.4.1.4242.2.3.0", "1.3.6.1.4.1.4242.2.4.0"};
    EXPECT_EQ(expect, walk);
    // HEX values are stored as raw octets, three here for six hex digits.
    EXPECT_EQ(std::string("\x00\xFF\x10", 3),
              store.Get(O("1.3.6.1.4.1.4242.2.4.0"))->m_value.m_octets);
}

// The number of answers an exchange produced, and the first one decoded when there was one.
struct Outcome {
    std::size_t answers = 0;
    SnmpMessage message;
};

// Sends the request as if it came over UDP; only the first answer is decoded, and an undecodable
// answer fails the test but leaves the message empty.
Outcome Exchange(SimAgent& agent, const Bytes& request) {
    Outcome o;
    const auto answers = agent.HandleRequest(request.data(), request.size(), AgentTransport::Udp);
    o.answers = answers.size();
    if (!answers.empty()) {
        const auto m = DecodeMessage(answers[0].m_bytes.data(), answers[0].m_bytes.size());
        EXPECT_TRUE(m);
        if (m) o.message = *m;
    }
    return o;
}

// Cases run in order on one agent; errorIndex is the 1-based position of the failing binding, or 0
// without an error, and a get on a subtree's OID is noSuchName because only leaves exist.
TEST(Agent, AnswersGetGetNextAndSet) {
    auto agent = agenttest::MakeAgent();
    const SnmpBinding newName{O("1.3.6.1.2.1.1.5.0"), SnmpValue::Str("PS-2")};
    const SnmpBinding newNumber{O("1.3.6.1.4.1.4242.2.1.0"), SnmpValue::Int(42)};
    struct Case {
        const char* what;
        std::uint8_t pdu;
        std::vector<SnmpBinding> bindings;
        int status, index;
        std::vector<std::string> oids;  // answered bindings
    } cases[] = {
        {"get",
         kGetRequest,
         {Ask("1.3.6.1.2.1.1.5.0"), Ask("1.3.6.1.2.1.1.3.0")},
         0,
         0,
         {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.3.0"}},
        {"get of a missing second",
         kGetRequest,
         {Ask("1.3.6.1.2.1.1.5.0"), Ask("1.3.6.1.2.1.1.9.0")},
         kNoSuchName,
         2,
         {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.9.0"}},
        {"get of a subtree",
         kGetRequest,
         {Ask("1.3.6.1.2.1.1")},
         kNoSuchName,
         1,
         {"1.3.6.1.2.1.1"}},
        {"getnext into and across subtrees",
         kGetNextRequest,
         {Ask("1.3.6.1.2.1.1"), Ask("1.3.6.1.2.1.1.5.0")},
         0,
         0,
         {"1.3.6.1.2.1.1.1.0", "1.3.6.1.2.1.2.2.1.5.1"}},
        {"getnext past the end",
         kGetNextRequest,
         {Ask("1.3.6.1.4.1.4242.2.4.0")},
         kNoSuchName,
         1,
         {"1.3.6.1.4.1.4242.2.4.0"}},
        {"set with a read-only second writes nothing",
         kSetRequest,
         {newName, SnmpBinding{O("1.3.6.1.2.1.1.3.0"), SnmpValue::Int(1, Syntax::TimeTicks)}},
         kReadOnly,
         2,
         {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.3.0"}},
        {"set of the wrong syntax",
         kSetRequest,
         {SnmpBinding{O("1.3.6.1.2.1.1.5.0"), SnmpValue::Int(5)}},
         kBadValue,
         1,
         {"1.3.6.1.2.1.1.5.0"}},
        {"set of a missing name",
         kSetRequest,
         {newName, SnmpBinding{O("1.3.6.1.2.1.1.99.0"), SnmpValue::Int(5)}},
         kNoSuchName,
         2,
         {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.99.0"}},
        {"set of two",
         kSetRequest,
         {newName, newNumber},
         0,
         0,
         {"1.3.6.1.2.1.1.5.0", "1.3.6.1.4.1.4242.2.1.0"}},
    };
    // Pre-increment gives ids 101, 102 and so on, and id then holds the value just sent for the
    // checks below.
    std::int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = Exchange(
            *agent, Request(c.pdu, ++id, c.bindings, c.pdu == kSetRequest ? "private" : "public"));
        ASSERT_EQ(1u, o.answers);
        EXPECT_EQ(kGetResponse, o.message.m_pdu);
        EXPECT_EQ(id, o.message.m_requestId);
        EXPECT_EQ(c.status, o.message.m_errorStatus);
        EXPECT_EQ(c.index, o.message.m_errorIndex);
        std::vector<std::string> oids;
        for (const SnmpBinding& b : o.message.m_bindings) oids.push_back(OidText(b.m_oid));
        EXPECT_EQ(c.oids, oids);
        if (c.status) {
            // An error answer echoes the request's bindings.
            EXPECT_EQ(c.bindings, o.message.m_bindings);
        }
        // Every failing set must leave the name at its loaded value.
        if (std::string(c.what).rfind("set", 0) == 0 && c.status) {
            EXPECT_EQ("PS-1", agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
        }
    }
    // Only the last case, "set of two", succeeds, so these are its values.
    EXPECT_EQ("PS-2", agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
    EXPECT_EQ(42, agent->Mib().Get(O("1.3.6.1.4.1.4242.2.1.0"))->m_value.m_integer);
    // Each request, error or not, is logged once.
    EXPECT_EQ(std::size(cases), agent->Requests().size());
}

TEST(Agent, SilenceForWrongCommunitiesVersionsAndGarbage) {
    auto agent = agenttest::MakeAgent();
    SnmpMessage v2 = *DecodeMessage(Request(kGetRequest, 5, {Ask("1.3.6.1.2.1.1.5.0")}).data(),
                                    Request(kGetRequest, 5, {Ask("1.3.6.1.2.1.1.5.0")}).size());
    // On the wire, version 1 means SNMPv2c, which the agent does not answer.
    v2.m_version = 1;
    const Bytes garbage = {0x30, 0x03, 0x02, 0x01};
    struct Case {
        const char* what;
        Bytes request;
        std::size_t answers;
    } cases[] = {
        {"wrong community", Request(kGetRequest, 1, {Ask("1.3.6.1.2.1.1.5.0")}, "secret"), 0},
        {"set with the get community",
         Request(kSetRequest, 2, {SnmpBinding{O("1.3.6.1.2.1.1.5.0"), SnmpValue::Str("x")}}), 0},
        {"read with the set community",
         Request(kGetRequest, 3, {Ask("1.3.6.1.2.1.1.5.0")}, "private"), 1},
        {"version 2c", EncodeMessage(v2), 0},
        {"a response", Request(kGetResponse, 4, {Ask("1.3.6.1.2.1.1.5.0")}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The get community cannot set, the set community can also read, and a response PDU gets
        // no answer.
        EXPECT_EQ(c.answers, Exchange(*agent, c.request).answers);
    }
    // Bytes that do not decode get no answer.
    EXPECT_EQ(0u, Exchange(*agent, garbage).answers);
    // The refused set with the get community wrote nothing.
    EXPECT_EQ("PS-1", agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
    // Decoded requests are logged, answered or not; garbage is only counted.
    const auto log = agent->Requests();
    // Only decoded requests are logged, so the undecodable bytes add nothing here.
    ASSERT_EQ(std::size(cases), log.size());
    EXPECT_EQ("secret", log[0].m_message.m_community);
    EXPECT_FALSE(log[0].m_answered);
    EXPECT_TRUE(log[2].m_answered);
    EXPECT_EQ(1u, agent->Undecoded());

    agent->SetSilent(true);
    EXPECT_EQ(0u, Exchange(*agent, Request(kGetRequest, 9, {Ask("1.3.6.1.2.1.1.5.0")})).answers);
    // The size cap is set while the agent is still silent and stays in force after silence is
    // lifted.
    agent->SetMaxAnswerSize(40);
    agent->SetSilent(false);
    const Outcome big = Exchange(*agent, Request(kGetRequest, 10, {Ask("1.3.6.1.2.1.1.1.0")}));
    // An answer over 40 bytes is replaced by tooBig with error index 0.
    EXPECT_EQ(kTooBig, big.message.m_errorStatus);
    EXPECT_EQ(0, big.message.m_errorIndex);
}

TEST(Agent, FaultsShapeTheAnswers) {
    // Every fault built here asks for 3 copies, but only the duplicate fault yields more than one
    // answer.
    auto fault = [](FaultKind k, int delay = 0, int index = 0, int status = 0,
                    std::size_t size = 0) {
        AgentFault f = AgentFault::Of(k);
        f.m_delayMs = delay;
        f.m_index = index;
        f.m_status = status;
        f.m_size = size;
        f.m_copies = 3;
        return f;
    };
    struct Case {
        const char* what;
        AgentFault fault;
        std::size_t answers;
        bool decodes;
        // For the wrong-id case 7 + 1000 = 1007: the answer's id is the request's plus 1000.
        std::int32_t id;  // -1: the request's
        int status, index, delay;
        std::size_t minSize;
    } cases[] = {
        {"none", fault(FaultKind::None), 1, true, -1, 0, 0, 0, 0},
        {"drop", fault(FaultKind::Drop), 0, true, -1, 0, 0, 0, 0},
        {"delay", fault(FaultKind::Delay, 250), 1, true, -1, 0, 0, 250, 0},
        {"duplicate", fault(FaultKind::Duplicate), 3, true, -1, 0, 0, 0, 0},
        {"wrong id", fault(FaultKind::WrongId), 1, true, 7 + 1000, 0, 0, 0, 0},
        {"id 0", fault(FaultKind::ZeroId), 1, true, 0, 0, 0, 0, 0},
        {"tooBig at 2", fault(FaultKind::TooBig, 0, 2), 1, true, -1, kTooBig, 2, 0, 0},
        {"forced genErr", fault(FaultKind::ForcedStatus, 0, 1, kGenErr), 1, true, -1, kGenErr, 1, 0,
         0},
        {"undecodable", fault(FaultKind::Undecodable), 1, false, -1, 0, 0, 0, 0},
        {"oversized", fault(FaultKind::Oversized, 0, 0, 0, 1500), 1, true, -1, 0, 0, 0, 1500},
    };
    auto agent = agenttest::MakeAgent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each fault is queued just before its request and shapes that request's answers.
        agent->QueueFault(c.fault);
        const Bytes request =
            Request(kGetRequest, 7, {Ask("1.3.6.1.2.1.1.5.0"), Ask("1.3.6.1.2.1.1.4.0")});
        const auto answers =
            agent->HandleRequest(request.data(), request.size(), AgentTransport::Udp);
        ASSERT_EQ(c.answers, answers.size());
        for (const AgentAnswer& a : answers) {
            EXPECT_EQ(c.delay, a.m_delayMs);
            // Every answer is at least minSize bytes: 1500 for the oversized case, no bound
            // otherwise.
            EXPECT_GE(a.m_bytes.size(), c.minSize);
            const auto m = DecodeMessage(a.m_bytes.data(), a.m_bytes.size());
            // The undecodable fault still sends an answer, but one that does not decode.
            ASSERT_EQ(c.decodes, m.has_value());
            if (!m) continue;
            EXPECT_EQ(c.id < 0 ? 7 : c.id, m->m_requestId);
            EXPECT_EQ(c.status, m->m_errorStatus);
            EXPECT_EQ(c.index, m->m_errorIndex);
        }
        // The log records which fault shaped each request.
        EXPECT_EQ(c.fault.m_kind, agent->Requests().back().m_fault);
    }

    // A late answer waits for the resend and goes out before its answer.
    agent->QueueFault(AgentFault::Of(FaultKind::LateAnswer));
    const Bytes first = Request(kGetRequest, 20, {Ask("1.3.6.1.2.1.1.5.0")});
    // The first request gets no answer at once.
    EXPECT_TRUE(agent->HandleRequest(first.data(), first.size(), AgentTransport::Udp).empty());
    const Bytes resend = Request(kGetRequest, 21, {Ask("1.3.6.1.2.1.1.5.0")});
    const auto both = agent->HandleRequest(resend.data(), resend.size(), AgentTransport::Udp);
    // The resend brings both answers, the held one for id 20 first and then the one for id 21.
    ASSERT_EQ(2u, both.size());
    EXPECT_EQ(20, DecodeMessage(both[0].m_bytes.data(), both[0].m_bytes.size())->m_requestId);
    EXPECT_EQ(21, DecodeMessage(both[1].m_bytes.data(), both[1].m_bytes.size())->m_requestId);

    // A forced status on a Set writes nothing; a standing fault holds until cleared.
    agent->QueueFault(fault(FaultKind::ForcedStatus, 0, 1, kBadValue));
    const Bytes set = Request(
        kSetRequest, 30, {SnmpBinding{O("1.3.6.1.2.1.1.5.0"), SnmpValue::Str("x")}}, "private");
    // The forced status replaces a normal answer, and the set writes nothing.
    EXPECT_EQ(kBadValue, Exchange(*agent, set).message.m_errorStatus);
    EXPECT_EQ("PS-1", agent->Mib().Get(O("1.3.6.1.2.1.1.5.0"))->m_value.m_octets);
    // A standing fault applies to every request until cleared; two requests show that it is not
    // used up.
    agent->SetStandingFault(AgentFault::Of(FaultKind::Drop));
    EXPECT_EQ(0u, Exchange(*agent, first).answers);
    EXPECT_EQ(0u, Exchange(*agent, first).answers);
    agent->ClearFaults();
    // After ClearFaults the same request is answered again.
    EXPECT_EQ(1u, Exchange(*agent, first).answers);
}

}  // namespace
