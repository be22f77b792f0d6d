/*
 * Shared fixtures for the agent tests: a MIB text with one variable per line, an agent loaded from
 * it with the communities public and private, encoded request messages, and bindings built from
 * dotted OID text. A MIB line that fails to load fails the test, and the failure message carries
 * the line number Load writes into bad.
 */
#include "tests/sim/agent_test_mib.h"

#include <gtest/gtest.h>

namespace agenttest {

// Each line after the header gives OID, syntax, access and value text; the COUNTER value
// 4294967295 is 2^32 - 1, the top of the unsigned 32-bit range.
const char* const kTestMib = R"(# oid syntax access value
1.3.6.1.2.1.1.1.0 STRING ro Simulated print server
1.3.6.1.2.1.1.2.0 OID ro 1.3.6.1.4.1.4242.1
1.3.6.1.2.1.1.3.0 TIMETICKS ro 12345
1.3.6.1.2.1.1.4.0 STRING rw admin
1.3.6.1.2.1.1.5.0 STRING rw PS-1
1.3.6.1.2.1.2.2.1.5.1 GAUGE ro 10000000
1.3.6.1.4.1.4242.2.1.0 INTEGER rw -7
1.3.6.1.4.1.4242.2.2.0 IPADDRESS rw 127.0.0.5
1.3.6.1.4.1.4242.2.3.0 COUNTER ro 4294967295
1.3.6.1.4.1.4242.2.4.0 HEX rw 00FF10
)";

std::shared_ptr<sim::SimAgent> MakeAgent() {
    auto agent = std::make_shared<sim::SimAgent>();
    int bad = 0;
    EXPECT_TRUE(agent->Mib().Load(kTestMib, &bad)) << "line " << bad;
    agent->SetCommunities("public", "private");
    return agent;
}

std::vector<std::uint8_t> Request(std::uint8_t pdu, std::int32_t id,
                                  const std::vector<sim::SnmpBinding>& bindings,
                                  const std::string& community) {
    sim::SnmpMessage m;
    m.m_community = community;
    m.m_pdu = pdu;
    m.m_requestId = id;
    m.m_bindings = bindings;
    return sim::EncodeMessage(m);
}

sim::Oid O(const char* oid) {
    const auto o = sim::ParseOid(oid);
    EXPECT_TRUE(o.has_value()) << oid;
    // An OID that does not parse fails the test but still yields an empty Oid, so the caller keeps
    // running.
    return o.value_or(sim::Oid{});
}

sim::SnmpBinding Ask(const char* oid) {
    return sim::SnmpBinding{O(oid), sim::SnmpValue{}};
}

}  // namespace agenttest
