// Multi-unit configuration against net-snmp's agent, which has none of the
// print server's private MIB: those settings answer noSuchName and count as
// success, and the MIB-II contact is written where snmpget reads it back.

#include <gtest/gtest.h>

#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "config/multi/multi_config_list.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// Applies a multi-unit configuration list to a real net-snmp agent, then reads the written contact
// back with the snmpget program. The agent runs on a loopback address from a scratch directory,
// and the test is skipped when it cannot start. The enterprise OID global is set to the default
// for the run and cleared at the end.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

TEST(MultiConfigInteropTest, PrivateSettingsAreMissingTheContactIsWritten) {
    const std::string address = testsupport::LoopbackAddress(2);
    snmptest::CSnmpd snmpd;
    std::string why;
    // An agent that cannot start skips the test with its reason rather than failing it.
    if (!snmpd.Start(address, testsupport::ScratchPath("snmpd"), &why)) GTEST_SKIP() << why;
    g_strEnterpriseOid = kDefaultEnterpriseOid;
    CPleaseWaitDlg wait(0, TRUE);
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = &wait;

    CMultiConfigList list;
    list.AddNetWareEnabled(TRUE);
    list.AddSubnetMask(0xFFFFFF00);
    list.AddSystemContact("Print room, ext. 4711");
    list.AddFirstTrapDestination(0x0A000001);
    int rc = 0;
    {
        // The session lives only in this block, so it is closed before snmpget queries the agent.
        CSnmpSession session(&target, rc);
        ASSERT_EQ(rc, 0);
        session.SetTimeout(100);
        // Apply returns 0 even though three of the four settings are missing on this agent.
        EXPECT_EQ(list.Apply(session, 3), 0);
    }
    const std::string snmpget = snmptest::FindProgram("snmpget");
    ASSERT_FALSE(snmpget.empty());
    // The options select SNMPv1 with the public community, three retries of one second each, and
    // output of the bare value only.
    auto r = snmptest::RunProcess({snmpget, "-v1", "-c", "public", "-r", "3", "-t", "1", "-Oqv",
                                   address, "1.3.6.1.2.1.1.4.0"},
                                  snmptest::NetSnmpEnvironment(testsupport::ScratchPath("snmpd")));
    snmpd.Stop();
    g_strEnterpriseOid.clear();
    EXPECT_NE(r.output.find("Print room, ext. 4711"), std::string::npos) << r.output;
}

}  // namespace
