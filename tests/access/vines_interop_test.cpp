// The VINES group against net-snmp's agent, serving the VINES objects as
// writable overrides: what the group reads is what net-snmp holds, and what
// it writes (login, password last, then a table row) net-snmp's own snmpget
// reads back.

#include "access/nw_groups/vines_group.h"
#include "tests/access/snmpd_fixture.h"

namespace {

// Checks the VINES group against net-snmp's agent, which the fixture starts with fixed values
// under kPrefix. These include a read-write login, a password and the name and port of two
// service-table rows. The group reads everything in one Refresh, and its setters change only the
// group's own copy. SetModified then sends those edits, and NetSnmpValue asks net-snmp for each
// object directly, so every read-back has to come after SetModified.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class VinesSnmpdTest : public SnmpdPrivateMibTest {
protected:
    int Host() const override { return 9; }
    std::string FolderName() const override { return "snmpd-vines"; }
    // Each line is an snmpd override directive; without -rw the object is read-only, so only the
    // login, the password and the two rows' name and port can be written. The password and row 2's
    // name start empty, and the test's writes fill exactly those.
    std::vector<std::string> ExtraLines() const override {
        const std::string p = kPrefix;
        return {"override " + p + ".6.3.3.1.0 integer 1",
                "override " + p + ".6.3.3.2.0 integer 2",
                "override -rw " + p + ".6.3.3.4.1.0 octet_str \"ps1@sales@acme\"",
                "override -rw " + p + ".6.3.3.4.2.0 octet_str \"\"",
                "override " + p + ".6.3.3.4.3.0 integer 2",
                "override " + p + ".6.3.3.5.1.0 octet_str \"No error\"",
                "override " + p + ".6.3.3.5.2.0 integer 1",
                "override " + p + ".6.3.3.3.3.0 integer 1",
                "override " + p + ".6.2.3.1.0 integer 2",
                "override -rw " + p + ".6.3.3.4.4.1.2.1 octet_str \"Laser1@Sales@Acme\"",
                "override -rw " + p + ".6.3.3.4.4.1.3.1 integer 1",
                "override -rw " + p + ".6.3.3.4.4.1.2.2 octet_str \"\"",
                "override -rw " + p + ".6.3.3.4.4.1.3.2 integer 1"};
    }
};

// Row indices given to the group are zero-based: row 0 is table index .1 and row 1 is .2, as the
// reads and the net-snmp checks below show.
TEST_F(VinesSnmpdTest, ReadsAndWritesTheLoginAndARow) {
    int error = -1;
    CSnmpSession session(&m_target, error);
    ASSERT_EQ(error, 0);
    CVinesGroup group;
    // Refresh must succeed before any getter, since the getters answer from what Refresh read.
    ASSERT_EQ(group.Refresh(session), 0);
    std::string text;
    int n = 0;
    ASSERT_EQ(group.GetUserName(text), 0);
    EXPECT_EQ(text, "ps1@sales@acme");
    ASSERT_EQ(group.GetEnabled(n), 0);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(group.GetPortCount(n), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(group.GetRowCount(), 2);
    ASSERT_EQ(group.GetServiceName(0, text), 0);
    EXPECT_EQ(text, "Laser1@Sales@Acme");

    const std::string p = kPrefix;
    // Nothing reaches the agent on these four calls; they only queue values in the group until
    // SetModified sends them.
    ASSERT_EQ(group.SetUserName("PS1@Sales@Acme"), 0);
    ASSERT_EQ(group.SetPassword("lab1"), 0);
    ASSERT_EQ(group.SetServiceName(1, "Laser2@Sales@Acme"), 0);
    ASSERT_EQ(group.SetServicePort(1, 2), 0);
    ASSERT_EQ(group.SetModified(session), 0);
    EXPECT_EQ(NetSnmpValue(p + ".6.3.3.4.1.0"), "PS1@Sales@Acme");
    EXPECT_EQ(NetSnmpValue(p + ".6.3.3.4.2.0"), "lab1");
    EXPECT_EQ(NetSnmpValue(p + ".6.3.3.4.4.1.2.2"), "Laser2@Sales@Acme");
    EXPECT_EQ(NetSnmpValue(p + ".6.3.3.4.4.1.3.2"), "2");
    // Row 1 was never set and must keep its value, so the row write touched only the .2 indices.
    EXPECT_EQ(NetSnmpValue(p + ".6.3.3.4.4.1.2.1"), "Laser1@Sales@Acme");
}

}  // namespace
