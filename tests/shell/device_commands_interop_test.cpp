// Print Configuration Sheet and the reset of checked rows against net-snmp's
// agent, which serves the device's command variables as writable overrides;
// net-snmp's snmpget reads back what the commands wrote.

#include "access/env/access_list.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "platform/net/winsock.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "shell/commands/config_command_factory.h"
#include "shell/commands/device_commands.h"
#include "shell/views/view_manager.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/shell/fake_list_control.h"
#include "tests/shell/test_print_server.h"
#include "tests/shell/views_fixture.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"

namespace {

// The enterprise OID under which snmpd serves the command variables; SetUp points
// g_strEnterpriseOid here, so the commands write the .2.x.0 variables below this prefix.
constexpr const char* kPrefix = "1.3.6.1.4.1.32473.2.2.3.5";
// gtest takes ownership of the environment and sets it up once, before any test runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// A listed unit that is the agent: replied, configured, its communities known.
class AgentRecord : public TestPrintServer {
public:
    // The record is marked as replied, with reply format 1 and the communities public and private,
    // which match the access list's defaults from SetUp, so commands treat it as a configured
    // unit.
    AgentRecord(const std::string& address, const char* hw) {
        Text(COL_SYSTEM_NAME, "Agent").Address(address.c_str()).Text(COL_HW_ADDRESS, hw);
        m_bReplied = TRUE;
        m_nReplyFormat = 1;
        CopyField(m_szGetCommunity, "public");
        CopyField(m_szSetCommunity, "private");
    }
    // This does nothing and returns 0, so the fields set by the constructor stay as they are.
    int Query(BYTE*) override { return 0; }
};

class DeviceCommandsInteropTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        ws::WSADATA data;
        // Winsock 1.1 starts before snmpd and the commands use sockets; TearDown calls WSACleanup
        // to pair with it.
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        address = testsupport::LoopbackAddress(8);
        folder = testsupport::ScratchPath("snmpd-commands");
        std::string why;
        const std::string p = kPrefix;
        // Each of the four overrides starts at integer 1, so a test can tell which variable a
        // command changed. If net-snmp cannot start, the test is skipped and the reason is given.
        if (!snmpd.Start(
                address, folder, &why,
                {"override -rw " + p + ".2.1.0 integer 1", "override -rw " + p + ".2.2.0 integer 1",
                 "override -rw " + p + ".2.3.0 integer 1",
                 "override -rw " + p + ".2.4.0 integer 1"}))
            GTEST_SKIP() << why;
        g_strEnterpriseOid = kPrefix;
        // These globals are shared with other tests, so TearDown restores the 500 timeouts and the
        // default enterprise OID.
        g_nGetTimeout = g_nSetTimeout = 100;
        WriteProfileString(kAccessSectionIp, "<Default>Get", "public");
        WriteProfileString(kAccessSectionIp, "<Default>Set", "private");
        access.Load(kAccessSectionIp, TRUE);

        root = manager.CreateRootNode();
        manager.SetListControl(&list);
        Key("Lab", VIEW_TYPE_IP, 16);
        Value("Lab", "Columns", "System Name,IP Address,H/W Address");
        ASSERT_TRUE(manager.SetCurrentView(
            manager.AddNode(std::make_unique<CViewNode>("Lab", VIEW_TYPE_IP, 16, root))));
        manager.BuildColumns();
        // Two records of the one agent, as two units would be.
        for (const char* hw : {"00C0FF000001", "00C0FF000002"})
            manager.GetSettings().GetSearchList()->Add(std::make_unique<AgentRecord>(address, hw));
        manager.FillList();

        // The commands act on this fixture's manager, access list and wait dialog. stopStep does
        // nothing, and multiSelect always answers TRUE.
        CDeviceCommands::Host host;
        host.views = &manager;
        host.access = &access;
        host.wait = &wait;
        host.stopStep = [] {};
        host.multiSelect = [] { return TRUE; };
        commands = std::make_unique<CDeviceCommands>(host, factory);
    }
    void TearDown() override {
        snmpd.Stop();
        g_nGetTimeout = g_nSetTimeout = 500;
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        ws::WSACleanup();
        ViewsTest::TearDown();
    }
    // With -Oqv, snmpget prints only the value. Trailing CR and LF are stripped, then only the
    // last line is kept: "note\n2\r\n" becomes "2".
    std::string NetSnmpValue(const std::string& oid) {
        auto r = snmptest::RunProcess(
            {snmptest::FindProgram("snmpget"), "-v1", "-c", "public", "-Oqv", address, oid},
            snmptest::NetSnmpEnvironment(folder));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string v = r.output;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        if (auto nl = v.rfind('\n'); nl != std::string::npos) v = v.substr(nl + 1);
        return v;
    }

    std::string address, folder;
    snmptest::CSnmpd snmpd;
    CScriptedUiHooks ui;
    CViewManager manager;
    FakeListControl list;
    CViewNode* root = nullptr;
    CAccessList access;
    CPleaseWaitDlg wait{0, TRUE};
    CConfigCommandFactory factory{nullptr};
    std::unique_ptr<CDeviceCommands> commands;
};

// Row 0 is selected, 6084 is answered Yes and 6085 OK. The command must set .2.3.0 to 2 and leave
// .2.2.0 at 1, so only the print variable is written.
TEST_F(DeviceCommandsInteropTest, PrintConfigurationSheetWritesTheCommandVariable) {
    list.SelectItem(0);
    ui.ExpectBox(6084, IDYES);
    ui.ExpectBox(6085, IDOK);
    commands->OnPrintConfigurationSheet();
    ui.Verify();
    EXPECT_EQ(NetSnmpValue(std::string(kPrefix) + ".2.3.0"), "2");
    EXPECT_EQ(NetSnmpValue(std::string(kPrefix) + ".2.2.0"), "1");
}

// Both rows are checked, and both records name the same agent. The summary therefore counts 2
// items and 2 devices with no errors, and the reset variable .2.2.0 reads 2 afterwards.
TEST_F(DeviceCommandsInteropTest, ResetOfCheckedRowsWritesTheResetVariable) {
    for (auto& row : list.rows) row.checked = TRUE;
    ui.ExpectBox(6151, IDYES);
    ui.ExpectBoxText(
        "Reset Summary:\n\n\t2 list items selected.\n\t2 devices received reset commands.\n\t0 "
        "errors detected.\n\nResetting devices will be unreachable until reinitialization is "
        "complete.",
        IDOK);
    commands->OnReset();
    ui.Verify();
    EXPECT_EQ(NetSnmpValue(std::string(kPrefix) + ".2.2.0"), "2");
}

}  // namespace
