// The NDS print-server name against net-snmp's agent, serving the NDS objects
// as writable overrides: what we write as UTF-16LE is what net-snmp's own
// snmpget reads back, octet for octet, and what it holds we read as text.

#include <cctype>

#include "access/nw_groups/nds_group.h"
#include "tests/access/snmpd_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class NdsSnmpdTest : public SnmpdPrivateMibTest {
protected:
    int Host() const override { return 8; }
    std::string FolderName() const override { return "snmpd-nds"; }
    std::vector<std::string> ExtraLines() const override {
        const std::string p = kPrefix;
        return {"override -rw " + p + ".6.3.2.4.13.0 octet_str \"\"",
                "override -rw " + p + ".6.3.2.4.14.0 octet_str \"ACME\"",
                "override -rw " + p + ".6.3.2.4.15.0 octet_str \"FS1\"",
                "override " + p + ".1.5.0 octet_str \"S1234567\""};
    }
    // net-snmp's reading of a value as hexadecimal octets.
    std::string NetSnmpHex(const std::string& oid) {
        std::string hex;
        for (char c : NetSnmpValue(oid, {"-Ox"}))
            if (std::isxdigit(static_cast<unsigned char>(c)))
                hex += static_cast<char>(std::toupper(c));
        return hex;
    }
};

TEST_F(NdsSnmpdTest, NameTravelsAsUtf16LeCodeUnits) {
    int error = -1;
    CSnmpSession session(&m_target, error);
    ASSERT_EQ(error, 0);
    CNdsGroup nds;
    ASSERT_EQ(nds.Refresh(session), 0);
    std::string name = "x";
    ASSERT_EQ(nds.GetPrintServerName(name), 0);
    EXPECT_EQ(name, "");
    // "PS\u00C9\u20AC" (É and €) as our UTF-8 text.
    ASSERT_EQ(nds.SetPrintServerName("PS\xC3\x89\xE2\x82\xAC"), 0);
    ASSERT_EQ(nds.SetModified(session), 0);
    const std::string oid = std::string(kPrefix) + ".6.3.2.4.13.0";
    EXPECT_EQ(NetSnmpHex(oid), "50005300C900AC20");
    CNdsGroup back;
    ASSERT_EQ(back.Refresh(session), 0);
    ASSERT_EQ(back.GetPrintServerName(name), 0);
    EXPECT_EQ(name, "PS\xC3\x89\xE2\x82\xAC");
    std::string tree;
    ASSERT_EQ(back.GetTree(tree), 0);
    EXPECT_EQ(tree, "ACME");
}

}  // namespace
