// The setup wizard offscreen on simulated units: the walk by the page-id
// list, what Finish writes, the reset and the unit at its new address, and
// what Cancel and bad input leave alone.

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "access/device_command_group.h"
#include "access/ether_talk_port_group.h"
#include "access/tcp_ip_group.h"
#include "config/config_pause.h"
#include "config/config_sheet_factories.h"
#include "config/wz_wizard_sheet.h"
#include "platform/ui/controls.h"
#include "platform/ui/ip_address_ctrl.h"
#include "platform/ui/scripted_hooks.h"
#include "res/resource_ids.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// TCP/IP, Lan Manager and EtherTalk with two ports.
const char* const kUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=1\nethertalk=1\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=2\nnetware_servers=0\nvines_services=0\n"
    "protocols=1:TCP/IP,4:Lan Manager,5:EtherTalk\n";

class WizardTest : public SimUnitTest {
protected:
    void Start(const std::string& text, int host) {
        std::string error;
        auto p = sim::ParseProfile(text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, host);
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &m_wait;
        g_nResetTimeout = 2;
        m_oldPause = SetConfigPause([](DWORD) {});
    }
    void TearDown() override {
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    template <class Group, class... Args>
    static std::string OidOf(int index, Args... args) {
        Group g(args...);
        return g.GetVariable(index)->GetName().GetText();
    }
    static void Click(CDialog& page, int id) {
        auto* b = dynamic_cast<CButton*>(page.GetDlgItem(id));
        ASSERT_NE(b, nullptr) << id;
        b->Click();
    }
    static void SetIp(CDialog& page, int id, const std::string& dotted) {
        auto* ip = dynamic_cast<CIPAddressCtrl*>(page.GetDlgItem(id));
        ASSERT_NE(ip, nullptr) << id;
        unsigned a, b, c, d;
        ASSERT_EQ(std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d), 4);
        ip->SetAddress(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c), static_cast<BYTE>(d));
    }
    static UINT Active(CWzWizardSheet& sheet) {
        CPropertyPage* p = sheet.GetActivePage();
        return p ? p->GetTemplateId() : 0;
    }

    CPleaseWaitDlg m_wait{0, FALSE};
    CScriptedUiHooks m_ui;
    std::function<void(DWORD)> m_oldPause;
};

TEST_F(WizardTest, FinishWritesTcpIpAndEtherTalkResetsAndTheUnitAnswersAtItsNewAddress) {
    Start(kUnit, 2);
    const std::string moved = testsupport::LoopbackAddress(9);
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        EXPECT_EQ(Active(sheet), IDD_WZ_WELCOME);
        EXPECT_EQ(sheet.GetWizardButtons(), PSWIZB_NEXT);
        EXPECT_FALSE(sheet.GetDlgItem(IDHELP)->IsWindowVisible());
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        Click(sheet.m_TcpIpDlg, CWzTcpIpModel::IDC_PERMANENT);
        SetIp(sheet.m_TcpIpDlg, CWzTcpIpModel::IDC_ADDRESS, moved);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_ETHERTALK);
        sheet.m_EtherTalkDlg.SetDlgItemText(CWzEtherTalkModel::IDC_NAME, "Lab One");
        sheet.m_EtherTalkDlg.SetDlgItemText(CWzEtherTalkModel::IDC_ZONE, "North");
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        EXPECT_EQ(sheet.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        EXPECT_NE(summary.find("TCP/IP: \r\nIP Address:  " + moved + "\r\nSubnet Mask:  "), std::string::npos)
            << summary;
        EXPECT_NE(summary.find("EtherTalk:\r\nChanges for port #1\r\n\tPort Name: Lab One\r\n\tZone: North"
                               "Changes for port #2"),
                  std::string::npos)
            << summary;
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    const auto sets = SetOids();
    auto has = [&](const std::string& oid) { return std::find(sets.begin(), sets.end(), oid) != sets.end(); };
    EXPECT_TRUE(has(OidOf<CTcpIpGroup>(CTcpIpGroup::kIpAddress)));
    EXPECT_TRUE(has(OidOf<CEtherTalkPortGroup>(CEtherTalkPortGroup::kPrinterName, 0)));
    EXPECT_TRUE(has(OidOf<CEtherTalkPortGroup>(CEtherTalkPortGroup::kZone, 0)));
    EXPECT_TRUE(has(OidOf<CDeviceCommandGroup>(CDeviceCommandGroup::kReset)));
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(unit->ResetCount(), 1);
    EXPECT_EQ(unit->ActiveAddress(), moved);
    char buf[33];
    EXPECT_EQ(sheet.GetNewIpAddress(buf, sizeof buf), 1);
    EXPECT_EQ(std::string(buf), moved);
    EXPECT_STREQ(target.szAddress, moved.c_str());
}

TEST_F(WizardTest, UncheckedEtherTalkIsSkippedBackFollowsTheListAndCancelWritesNothing) {
    Start(kUnit, 3);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
        // TCP/IP reaches the unit: checked and locked; Lan Manager is not listed.
        CWzProtocolModel& model = sheet.m_ProtocolDlg.Model();
        sheet.m_ProtocolDlg.PullControls();
        ASSERT_EQ(model.m_ctl.Count(CWzProtocolModel::IDC_PROTOCOLS), 2);
        EXPECT_EQ(model.m_ctl.ItemText(CWzProtocolModel::IDC_PROTOCOLS, 0), "TCP/IP");
        EXPECT_FALSE(model.m_ctl.Item(CWzProtocolModel::IDC_PROTOCOLS, 0)->enabled);
        EXPECT_EQ(model.m_ctl.ItemText(CWzProtocolModel::IDC_PROTOCOLS, 1), "EtherTalk");
        model.m_ctl.Item(CWzProtocolModel::IDC_PROTOCOLS, 1)->check = 0;
        sheet.m_ProtocolDlg.PushControls();
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        EXPECT_EQ(Active(sheet), IDD_WZ_FINISH);
        EXPECT_EQ(sheet.GetPageIds(),
                  (std::vector<UINT>{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL, IDD_WZ_TCPIP, IDD_WZ_FINISH}));
        // The tab before Finish is EtherTalk's; Back follows the list.
        ASSERT_TRUE(sheet.PressButton(PSBTN_BACK));
        EXPECT_EQ(Active(sheet), IDD_WZ_TCPIP);
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    EXPECT_TRUE(SetOids().empty());
    EXPECT_EQ(unit->ResetCount(), 0);
    char buf[33];
    EXPECT_EQ(sheet.GetNewIpAddress(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), address);
}

}  // namespace
