// The client layer and the MIB-II groups against net-snmp's own agent, read
// back with net-snmp's own tools: the system group, ifSpeed, a Set of
// sysContact, GetNext, and noSuchName for the private MIB it does not have.

#include "access/system_group.h"
#include "access/system_info_group.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/scratch.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class SnmpdTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_address = testsupport::LoopbackAddress(7);
        m_folder = testsupport::ScratchPath("snmpd-mib");
        std::string why;
        if (!m_snmpd.Start(m_address, m_folder, &why)) GTEST_SKIP() << why;
        CopyTargetText(m_target.szAddress, sizeof m_target.szAddress, m_address.c_str());
        CopyTargetText(m_target.szGetCommunity, sizeof m_target.szGetCommunity, "public");
        CopyTargetText(m_target.szSetCommunity, sizeof m_target.szSetCommunity, "private");
        m_target.pWaitDlg = &m_wait;
        g_nGetTimeout = g_nSetTimeout = 100;
    }
    void TearDown() override {
        m_snmpd.Stop();
        g_nGetTimeout = g_nSetTimeout = 500;
    }
    // net-snmp's reading of one value, bare.
    std::string NetSnmpValue(const std::string& oid) {
        auto r = snmptest::RunProcess({snmptest::FindProgram("snmpget"), "-v1", "-c", "public",
                                       "-Oqv", "-On", "-Oe", "-Ot", m_address, oid},
                                      snmptest::NetSnmpEnvironment(m_folder));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string v = r.output;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }

    std::string m_address, m_folder;
    snmptest::CSnmpd m_snmpd;
    CPleaseWaitDlg m_wait{0, TRUE};
    CSnmpTarget m_target;
};

TEST_F(SnmpdTest, SystemGroupAndIfSpeed) {
    int error = -1;
    CSnmpSession session(&m_target, error);
    ASSERT_EQ(error, 0);
    CSystemGroup system;
    ASSERT_EQ(system.Refresh(session), 0);
    std::string text;
    ASSERT_EQ(system.GetDescription(text), 0);
    EXPECT_EQ(text, NetSnmpValue("1.3.6.1.2.1.1.1.0"));
    ASSERT_EQ(system.GetLocation(text), 0);
    EXPECT_EQ(text, "corvane lab");
    ASSERT_EQ(system.GetObjectIdText(text), 0);
    EXPECT_EQ("." + text, NetSnmpValue("1.3.6.1.2.1.1.2.0"));
    DWORD ticks = 0;
    ASSERT_EQ(system.GetUnsigned(CSystemGroup::kUpTime, ticks), 0);
    EXPECT_NEAR(static_cast<double>(ticks), std::stod(NetSnmpValue("1.3.6.1.2.1.1.3.0")), 500.0);

    CSnmpVar speed("1.3.6.1.2.1.2.2.1.5.1");
    int status = 0, index = 0;
    ASSERT_EQ(session.Get(&speed, 1, status, index), 0);
    DWORD bits = 0;
    ASSERT_EQ(speed.GetUnsigned(bits), 0);
    EXPECT_EQ(speed.GetSyntax(), SNMP_SYNTAX_GAUGE32);
    EXPECT_EQ(std::to_string(bits), NetSnmpValue("1.3.6.1.2.1.2.2.1.5.1"));

    CSnmpVar next("1.3.6.1.2.1.1");
    ASSERT_EQ(session.GetNext(&next, 1, status, index), 0);
    EXPECT_EQ(next.GetName().GetText(), "1.3.6.1.2.1.1.1.0");

    // The private MIB is not there: noSuchName, as on a unit without that part.
    CSystemInfoGroup info;
    EXPECT_EQ(info.Refresh(session), kSnmpNoSuchName);
    EXPECT_EQ(info.GetLevel(), kMibLevelUnknown);
}

TEST_F(SnmpdTest, ContactIsWritten) {
    int error = -1;
    CSnmpSession session(&m_target, error);
    ASSERT_EQ(error, 0);
    CSystemGroup system;
    ASSERT_EQ(system.Refresh(session), 0);
    ASSERT_EQ(system.SetContact("ops desk"), 0);
    ASSERT_EQ(system.SetModified(session), 0);
    EXPECT_EQ(NetSnmpValue("1.3.6.1.2.1.1.4.0"), "ops desk");
}

}  // namespace
