// The client layer and the MIB-II groups against net-snmp's own agent, read
// back with net-snmp's own tools: the system group, ifSpeed, a Set of
// sysContact, GetNext, and noSuchName for the private MIB it does not have.

#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "tests/access/snmpd_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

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
