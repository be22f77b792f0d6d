// The layout walk over the configuration pages and dialogs. A new page or
// dialog of config/ joins with one TEST here.

#include "platform/ui/testing/layout_walk.h"

#include <gtest/gtest.h>

#include <QTest>

#include "access/session/snmp_session.h"
#include "config/dialogs/enter_ip_address_dlg.h"
#include "config/dialogs/reset_dlg.h"
#include "config/dialogs/serial_port_settings_dlg.h"
#include "config/dialogs/setup_unlisted_ip_dlg.h"
#include "config/pages/ether_talk_page.h"
#include "config/pages/output_port_page.h"
#include "config/pages/protocols_page.h"
#include "config/pages/token_ring_page.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Opens each configuration page and dialog on a simulated unit and checks through scripted hooks
// that its layout is clean. The fixture replaces four of the sheet's page factories with ones that
// build the real pages, and restores the saved set afterwards so no test leaves its factories
// behind. Each test queues a callback for the dialog id it expects, runs DoModal, and ends with
// Verify, so an expected dialog that never appeared fails the test.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class ConfigPagesLayoutWalk : public SimUnitTest {
protected:
    void SetUp() override {
        // Copied before any change so TearDown can put back whatever factories were installed
        // before this test.
        saved = ConfigSheetFactories();
        CConfigSheetFactories& f = ConfigSheetFactories();
        f.outputPort = [] { return std::make_unique<COutputPortPage>(); };
        f.protocols = [] { return std::make_unique<CProtocolsPage>(); };
        f.etherTalk = [] { return std::make_unique<CEtherTalkPage>(); };
        f.tokenRing = [] { return std::make_unique<CTokenRingPage>(); };
    }
    void TearDown() override {
        // The factories go back before the base teardown runs.
        ConfigSheetFactories() = saved;
        SimUnitTest::TearDown();
    }
    CConfigSheetFactories saved;
    CScriptedUiHooks ui;
};

TEST_F(ConfigPagesLayoutWalk, OutputPortProtocolsEtherTalkAndTokenRingPages) {
    sim::DeviceProfile profile = *sim::FindProfile("ports-serial");
    // The stock serial profile gets a token ring, two EtherTalk ports and an EtherTalk protocol
    // entry, so the sheet builds all four pages this test walks.
    profile.tokenRing = 1;
    profile.etherTalk = 1;
    profile.etherTalkPorts = 2;
    profile.protocols.emplace_back(5, "EtherTalk");
    StartUnitOf(profile);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 0, 1), 0);  // the serial port first
    // Id 0 matches the property sheet itself; the whole body runs while the sheet is modal, and
    // the Cancel at its end lets DoModal below return.
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        layoutwalk::ExpectCleanSheet(s, "Configuration");
        // The serial port's settings, and the mode that shows the pre/post labels.
        auto* output = dynamic_cast<COutputPortPage*>(sheet.m_pOutputPortPage.get());
        ASSERT_TRUE(s.SetActivePage(output));
        // Queued before the click, because the settings dialog opens modally from inside the
        // button's handler.
        ui.ExpectDialog(CSerialPortSettingsModel::IDD, [](CDialog& serial) {
            layoutwalk::ExpectCleanLayout(serial, "Serial Port Settings");
            serial.EndDialog(IDCANCEL);
        });
        output->GetButton(COutputPortModel::IDC_SERIAL_SETTINGS)->Click();
        CComboBox* mode = output->GetComboBox(COutputPortModel::IDC_MODE);
        // SetCurSel sends no selection-change notification on its own, so the next line delivers
        // CBN_SELCHANGE by hand for the page to react to the new mode.
        mode->SetCurSel(mode->GetCount() - 1);
        output->SendCommand(COutputPortModel::IDC_MODE, CBN_SELCHANGE);
        layoutwalk::ExpectCleanLayout(s, "Output Port, pre/post strings");
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

TEST_F(ConfigPagesLayoutWalk, OutputTypeShowsWholeOnTheNarrowSheetOfATwoPortUnit) {
    StartUnit("ports-serial");
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);  // the 1284 parallel port first
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        auto* output = dynamic_cast<COutputPortPage*>(sheet.m_pOutputPortPage.get());
        ASSERT_TRUE(s.SetActivePage(output));
        // The whole output type text is read back from the control on the narrower sheet of a
        // two-port unit.
        EXPECT_EQ(output->GetDlgItemText(COutputPortModel::IDC_OUTPUT_TYPE),
                  "1284 (ECP or Fast Nibble Mode)");
        layoutwalk::ExpectCleanLayout(s, "Output Port, two ports");
        s.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    ui.Verify();
}

TEST_F(ConfigPagesLayoutWalk, ResetAndIpAddressDialogs) {
    StartUnit("full");
    auto session = OpenSession(50);
    CResetDlg reset;
    // The reset dialog reads the unit over this session before it is shown; a failure ends the
    // test before any layout is checked.
    ASSERT_EQ(reset.ReadDeviceInfo(&target, session.get()), 0);
    ui.ExpectDialog(CResetDlgModel::IDD, [](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Reset Print Server");
        d.EndDialog(IDCANCEL);
    });
    reset.DoModal();

    CEnterIpAddressDlg enter(&wait, "0010E2A1B2C3");
    ui.ExpectDialog(CEnterIpAddressModel::IDD, [](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Enter IP address");
        d.EndDialog(IDCANCEL);
    });
    enter.DoModal();

    CSetupUnlistedIpDlg unlisted(&wait);
    ui.ExpectDialog(CSetupUnlistedIpModel::IDD, [](CDialog& d) {
        // The first step shows neither the send-to address nor its label.
        layoutwalk::ExpectCleanLayout(d, "Setup Unlisted IP, first step");
        // The first step's geometry is kept to compare with the second step's.
        const QRect first = d.GetWidget()->geometry();
        QTest::keyClicks(d.GetEdit(CSetupUnlistedIpModel::IDC_SERIAL_NUMBER)->GetWidget(), "1");
        QTest::keyClicks(d.GetEdit(CSetupUnlistedIpModel::IDC_IP_ADDRESS)->GetWidget(), "10.1.2.3");
        // A serial number and an IP address are typed first, then Next is clicked to reach the
        // second step.
        uiinput::ClickButton(*d.GetButton(CSetupUnlistedIpModel::IDC_NEXT));
        // The second step grows downwards around the first one's centre.
        layoutwalk::ExpectCleanLayout(d, "Setup Unlisted IP, second step");
        const QRect second = d.GetWidget()->geometry();
        EXPECT_EQ(second.width(), first.width());
        EXPECT_GT(second.height(), first.height());
        EXPECT_EQ(d.GetDlgItemText(CSetupUnlistedIpModel::IDC_SEND_TO), "10.1.2.255");
        d.EndDialog(IDCANCEL);
    });
    unlisted.DoModal();
    ui.Verify();
}

}  // namespace
