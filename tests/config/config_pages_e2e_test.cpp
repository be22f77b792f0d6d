// The pages and dialogs on their windows (offscreen), against a farm unit
// that answers discovery and SNMP in step: the configuration sheet edits and
// saves the Output Port, Protocols, EtherTalk and Token Ring pages (only the
// changed variables go out, and net-snmp's snmpget reads them back); the
// Reset dialog resets and restores; the IP address dialogs give an
// unconfigured and an unlisted unit an address it then answers at.

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <thread>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "config/dialogs/enter_ip_address_dlg.h"
#include "config/dialogs/reset_dlg.h"
#include "config/dialogs/setup_unlisted_ip_dlg.h"
#include "config/pages/ether_talk_page.h"
#include "config/pages/output_port_page.h"
#include "config/pages/protocols_page.h"
#include "config/pages/snmp_traps_page.h"
#include "config/pages/snmp_traps_page_model.h"
#include "config/pages/token_ring_page.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "platform/net/winsock.h"
#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "res/string_table.h"
#include "sim/farm.h"
#include "sim/mib/device_unit.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/loopback.h"

namespace {

using testsupport::LoopbackAddress;
using testsupport::LoopbackPrefix;

// Runs configuration pages and dialogs end to end against an in-process simulated farm. StartFarm
// starts one unit with a device MIB at a loopback host and points both the discovery port and the
// SNMP target at it. Each test then opens a sheet or dialog whose scripted callback acts like the
// user. Afterwards it checks the agent's set requests through SetOids, values the unit holds,
// discovery answers or, when installed, net-snmp's snmpget. SetUp swaps global hooks (config
// pause, error box, page factories, reset timeout) for recording versions and TearDown restores
// them, so no test sees another's globals.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Returns the command's stdout and stderr together. A failed popen gives a marker text instead of
// an empty string, so a failing check prints something telling.
std::string RunTool(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "<popen failed>";
    std::string out;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class ConfigPagesE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::WSADATA data;
        // Winsock 1.1 must start before the farm or any session uses the network; TearDown pairs
        // this with WSACleanup.
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        savedPort = g_nDiscoveryPort;
        // Pauses are recorded instead of slept, so a test can check their lengths, such as the
        // 3000 ms after a reset, without waiting.
        savedPause = SetConfigPause([this](DWORD ms) { pauses.push_back(ms); });
        // A short reset timeout keeps the search for a unit after its reset brief; TearDown puts
        // back 40.
        g_nResetTimeout = 5;
        // Every error box is answered OK and its text kept, so ErrorSays can look for a message
        // after the dialog has closed.
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            errors.push_back(r.text);
            return IDOK;
        });
        CConfigSheetFactories& f = ConfigSheetFactories();
        // The factories are global, so a copy is kept and TearDown can undo both these four and
        // any a test adds itself, such as snmpTraps.
        savedFactories = f;
        f.outputPort = [] { return std::make_unique<COutputPortPage>(); };
        f.protocols = [] { return std::make_unique<CProtocolsPage>(); };
        f.etherTalk = [] { return std::make_unique<CEtherTalkPage>(); };
        f.tokenRing = [] { return std::make_unique<CTokenRingPage>(); };
    }
    void TearDown() override {
        ConfigSheetFactories() = savedFactories;
        RemoveErrorBoxPresenter();
        // The farm is reset before WSACleanup, so it ends while Winsock is still started.
        farm.reset();
        SetConfigPause(savedPause);
        g_nResetTimeout = 40;
        g_nDiscoveryPort = savedPort;
        // Restores the enterprise OID that StartFarm replaced with the simulated unit's.
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        ws::WSACleanup();
    }
    // A farm unit at host 2 with the device MIB of a profile.
    sim::CSimDeviceUnit& StartFarm(sim::DeviceProfile profile, sim::SimFaults faults = {}) {
        sim::SimFarm::Options options;
        // Discovery is pointed at the same port as the farm, so discovery and SNMP both reach this
        // one farm. The unit's hardware address is 10597059, the number the unlisted-setup test
        // types as the serial number.
        options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase() + 2);
        options.sharedAddress = "0.0.0.0";
        g_nDiscoveryPort = options.port;
        farm = std::make_unique<sim::SimFarm>(options);
        sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(2), {}, sim::SimHwAddress(10597059));
        unit.SetFaults(faults);
        sim::CSimDeviceUnit& mib = farm->AttachMib(0, profile);
        mib.SetResetSilence(std::chrono::milliseconds(300));
        EXPECT_TRUE(farm->Start()) << farm->Error();
        // Code that builds OIDs from the global enterprise prefix then matches this unit's MIB.
        g_strEnterpriseOid = mib.Enterprise();
        target = CSnmpTarget{};
        target.nKind = kTargetUdp;
        // The target uses the MIB's active address at start time; tests that assign a new address
        // read ActiveAddress again instead of relying on this copy.
        CopyTargetText(target.szAddress, sizeof target.szAddress, mib.ActiveAddress().c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
        return mib;
    }
    // Flattens the agent's request log to the OIDs of set requests, one entry per binding in the
    // order sent, so a test can compare exactly which variables went out and in what order.
    std::vector<std::string> SetOids(sim::CSimDeviceUnit& mib) const {
        std::vector<std::string> oids;
        for (const auto& r : mib.Agent().Requests())
            if (r.m_message.m_pdu == sim::kSetRequest)
                for (const auto& b : r.m_message.m_bindings) oids.push_back(sim::OidText(b.m_oid));
        return oids;
    }
    // Looks up the message by id, using "?" if the string table has none, and reports whether any
    // recorded error box contains it. Box texts can carry more than the message itself, so a
    // substring match is used.
    bool ErrorSays(UINT id) const {
        const std::string text = LoadString(id).value_or("?");
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    // Types one character into an edit as the user does.
    static void Type(CWnd* edit, char ch) {
        // The event has key code 0 and carries the character only as text. sendEvent delivers it
        // at once, so the edit's text can be checked right after.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
        QCoreApplication::sendEvent(edit->GetWidget(), &press);
    }

    CScriptedUiHooks ui;
    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
    std::unique_ptr<sim::SimFarm> farm;
    std::vector<DWORD> pauses;
    std::vector<std::string> errors;
    std::function<void(DWORD)> savedPause;
    CConfigSheetFactories savedFactories;
    int savedPort = 0;
};

TEST_F(ConfigPagesE2eTest, EachPageEditsAndSavesOnlyWhatChanged) {
    sim::DeviceProfile profile = *sim::FindProfile("full");
    profile.tokenRing = 1;
    sim::CSimDeviceUnit& mib = StartFarm(profile);
    CConfigPropSheet sheet("Print Server Configuration - " + mib.ActiveAddress());
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* output = dynamic_cast<COutputPortPage*>(sheet.m_pOutputPortPage.get());
    auto* protocols = dynamic_cast<CProtocolsPage*>(sheet.m_pProtocolsPage.get());
    auto* etherTalk = dynamic_cast<CEtherTalkPage*>(sheet.m_pEtherTalkPage.get());
    auto* tokenRing = dynamic_cast<CTokenRingPage*>(sheet.m_pTokenRingPage.get());
    ASSERT_TRUE(output && protocols && etherTalk && tokenRing);
    // Drops Init's reads, so SetOids later lists only what pressing OK wrote.
    mib.Agent().ClearRequests();

    // The sheet is expected with id 0 and cast to a property sheet inside the callback, which runs
    // while DoModal is open.
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        ASSERT_TRUE(s.SetActivePage(output));
        output->GetEdit(COutputPortModel::IDC_PORT_NAME)->SetWindowText("LOBBY");
        ASSERT_TRUE(s.SetActivePage(protocols));
        auto* list =
            dynamic_cast<CCheckListBox*>(protocols->GetDlgItem(CProtocolsModel::IDC_PROTOCOLS));
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->IsEnabled(0));  // TCP/IP carries this very session
        EXPECT_EQ(list->GetCheck(2), BST_UNCHECKED);
        // The snmpget below expects .6.3.3.2.0 to read 2 after this single click.
        uiinput::ClickCheckBox(*list, 2);  // VINES on
        ASSERT_TRUE(s.SetActivePage(etherTalk));
        // Typed "*" is dropped with a beep; the zone takes a lone "*".
        CWnd* name = etherTalk->GetDlgItem(CEtherTalkModel::IDC_NAME);
        name->SetWindowText("Mac");
        // The caret goes to the end of "Mac", so the typed characters append: '*' is refused and
        // 'X' lands, giving "MacX".
        static_cast<CEdit*>(name)->SetSel(3, 3);
        Type(name, '*');
        Type(name, 'X');
        EXPECT_EQ(name->GetWindowText(), "MacX");
        EXPECT_EQ(ui.Beeps().size(), 1u);
        // A pasted bad zone is refused when leaving the page.
        etherTalk->GetDlgItem(CEtherTalkModel::IDC_ZONE)->SetWindowText("Zone*");
        // The refusal box is scripted before the page change is tried; SetActivePage then returns
        // false and the sheet stays on EtherTalk.
        ui.ExpectBox(3005, IDOK);
        EXPECT_FALSE(s.SetActivePage(tokenRing));
        etherTalk->GetDlgItem(CEtherTalkModel::IDC_ZONE)->SetWindowText("*");
        ASSERT_TRUE(s.SetActivePage(tokenRing));
        // Item 5 of the priority combo; the snmpget check later reads INTEGER 5 at .5.3.1.0.
        uiinput::ChooseComboItem(*tokenRing->GetComboBox(CTokenRingModel::IDC_PRIORITY), 5);
        ui.ExpectBox(3126, IDOK);
        ASSERT_TRUE(s.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();
    EXPECT_TRUE(errors.empty());

    const std::string e = mib.Enterprise();
    // Four settings changed, so four setting writes go out and nothing unchanged is resent; a
    // reset write follows them.
    const std::vector<std::string> expected{
        e + ".6.2.3.2.1.2.1",    // port 1 name
        e + ".6.3.3.2.0",        // VINES enabled
        e + ".5.3.1.0",          // access priority (Token Ring is saved before EtherTalk)
        e + ".6.3.5.4.4.1.3.1",  // EtherTalk port 1 name
        e + ".2.2.0",            // then the reset the settings ask for
    };
    EXPECT_EQ(SetOids(mib), expected);

    // snmpget is optional. Without it the test stops here, after the request log has already been
    // checked.
    if (::access("/usr/bin/snmpget", X_OK) != 0)
        GTEST_SKIP() << "net-snmp's snmpget is not installed";
    // -On prints numeric OIDs, so the checks can match OID suffixes. -r 1 -t 2 allow one retry
    // with a two-second timeout, so a missing answer fails quickly.
    const std::string out =
        RunTool("snmpget -v1 -c public -On -r 1 -t 2 " + mib.ActiveAddress() + " " + e +
                ".6.2.3.2.1.2.1 " + e + ".6.3.3.2.0 " + e + ".6.3.5.4.4.1.3.1 " + e + ".5.3.1.0");
    EXPECT_NE(out.find("\"LOBBY\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"MacX\""), std::string::npos) << out;
    EXPECT_NE(out.find(".6.3.3.2.0 = INTEGER: 2"), std::string::npos) << out;
    EXPECT_NE(out.find(".5.3.1.0 = INTEGER: 5"), std::string::npos) << out;
}

// The SNMP Traps page by mouse: its tab, a printer condition and a port
// ticked on the unit's one TCP/IP destination, OK clicked; the unit holds
// both masks.
TEST_F(ConfigPagesE2eTest, ATrapConditionTickedByMouseIsWhatTheUnitHolds) {
    // Only this test adds the traps page factory; TearDown's restore of the saved factories
    // removes it again.
    ConfigSheetFactories().snmpTraps = [] { return std::make_unique<CSnmpTrapsPage>(); };
    sim::DeviceProfile profile = *sim::FindProfile("full");
    const std::string address = ".6.3.1.4.10.1.2.1", printerTraps = ".6.3.1.4.10.1.4.1",
                      ports = ".6.3.1.4.10.1.5.1";
    profile.values[address] = "10.1.1.5";
    profile.values[printerTraps] = "1";  // on-line
    profile.values[ports] = "0";         // no port
    sim::CSimDeviceUnit& mib = StartFarm(profile);
    CConfigPropSheet sheet("Print Server Configuration - " + mib.ActiveAddress());
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CTrapsPageBase* traps = sheet.m_pSnmpTrapsPage.get();
    ASSERT_NE(traps, nullptr);
    mib.Agent().ClearRequests();
    using M = CSnmpTrapsPageModel;
    ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        // The sheet widget is shown so the tab bar has real geometry and the mouse click lands on
        // the intended tab.
        d.GetWidget()->show();
        CMultiRowTabBar* tabs = s.GetTabBar();
        ASSERT_NE(tabs, nullptr);
        const int tab = s.GetPageIndex(traps);
        ASSERT_GE(tab, 0);
        // Selects the page the way a user does, by clicking the tab's centre, rather than through
        // SetActivePage.
        uiinput::Click(tabs, tabs->tabRect(tab).center());
        ASSERT_EQ(s.GetActivePage(), traps);
        EXPECT_EQ(traps->GetDlgItemText(M::IDC_ADDRESS), "10.1.1.5");
        auto* conditions = dynamic_cast<CCheckListBox*>(traps->GetDlgItem(M::IDC_PRINTER_TRAPS));
        auto* portList = dynamic_cast<CCheckListBox*>(traps->GetDlgItem(M::IDC_PORTS));
        ASSERT_TRUE(conditions && portList);
        const int online = conditions->FindStringExact(-1, "On-line (Condition cleared)");
        const int offline = conditions->FindStringExact(-1, "Off-line");
        ASSERT_GE(offline, 0);
        EXPECT_EQ(conditions->GetCheck(online), BST_CHECKED);
        EXPECT_EQ(conditions->GetCheck(offline), BST_UNCHECKED);
        // Off-line is ticked beside the seeded On-line; the save below must then hold both bits in
        // the printer mask.
        uiinput::ClickCheckBox(*conditions, offline);
        EXPECT_EQ(conditions->GetCheck(offline), BST_CHECKED);
        ASSERT_GE(portList->GetCount(), 1);
        EXPECT_EQ(portList->GetText(0), "Port 1");
        EXPECT_EQ(portList->GetCheck(0), BST_UNCHECKED);
        uiinput::ClickCheckBox(*portList, 0);
        ui.ExpectBox(3126, IDOK);  // the new masks take effect after a reset
        uiinput::ClickButton(*s.GetButton(IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    ui.Verify();
    EXPECT_TRUE(errors.empty());
    auto held = [&](const std::string& suffix) {
        auto entry = mib.Find(suffix);
        // -1 marks a missing entry, which no expected mask equals, so a row that was not written
        // fails the check.
        return entry ? entry->m_value.m_integer : -1;
    };
    // The seeded 0x1 stays and Off-line adds 0x2, giving 3; the port mask goes from 0 to 0x1 for
    // Port 1.
    EXPECT_EQ(held(printerTraps), 0x1 | 0x2);
    EXPECT_EQ(held(ports), 0x1);
}

// Runs two resets over one session: the first is answered normally, and in the second the agent
// drops its answers.
TEST_F(ConfigPagesE2eTest, ResetFindsTheUnitAgainAndADroppedAnswerKeepsTheDialogOpen) {
    sim::CSimDeviceUnit& mib = StartFarm(*sim::FindProfile("full"));
    int error = -1;
    CSnmpSession session(&target, error);
    ASSERT_EQ(error, 0);
    // A short session timeout makes the dropped answer fail quickly instead of stalling the test.
    session.SetTimeout(50);
    {
        CResetDlg dlg;
        ASSERT_EQ(dlg.ReadDeviceInfo(&target, &session), 0);
        ui.ExpectDialog(CResetDlgModel::IDD, CResetDlgModel::IDC_RESET);
        ui.ExpectBox(3010, IDOK);
        EXPECT_EQ(dlg.DoModal(), CResetDlgModel::kResetDone);
        ui.Verify();
        EXPECT_EQ(mib.ResetCount(), 1);
        // The successful reset is followed by exactly one recorded pause of 3000 ms.
        EXPECT_EQ(pauses, std::vector<DWORD>{3000});
    }
    {
        // The unit resets but its answer is lost: 5321, and the dialog stays.
        CResetDlg dlg;
        ASSERT_EQ(dlg.ReadDeviceInfo(&target, &session), 0);
        // From here the agent drops its answers until ClearFaults, so the reset request gets no
        // reply.
        mib.Agent().SetStandingFault(sim::AgentFault::Of(sim::FaultKind::Drop));
        ui.ExpectDialog(CResetDlgModel::IDD, [&](CDialog& d) {
            d.GetButton(CResetDlgModel::IDC_RESET)->Click();
            // ContinueModal still being true shows the failed reset left the dialog open.
            EXPECT_TRUE(d.ContinueModal());
            EXPECT_TRUE(ErrorSays(5321));
            d.GetButton(IDCANCEL)->Click();
        });
        ui.ExpectBox(3010, IDOK);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ui.Verify();
        mib.Agent().ClearFaults();
    }
}

// The rows tick none, two, or all five restore items. None ticked writes nothing, shows a
// different box and ends with Cancel. Two items write one variable each. All five together write
// only the single OID .2.4.0.
TEST_F(ConfigPagesE2eTest, RestoreOfSomeItemsAndOfAll) {
    sim::CSimDeviceUnit& mib = StartFarm(*sim::FindProfile("full"));
    int error = -1;
    CSnmpSession session(&target, error);
    ASSERT_EQ(error, 0);
    const std::string e = mib.Enterprise();
    struct Row {
        const char* name;
        std::vector<int> items;
        std::vector<std::string> written;
    } rows[] = {
        {"nothing checked", {}, {}},
        {"output ports and TCP/IP", {0, 1}, {e + ".6.2.2.1.0", e + ".6.3.1.3.1.0"}},
        {"all", {0, 1, 2, 3, 4}, {e + ".2.4.0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CResetDlg dlg;
        ASSERT_EQ(dlg.ReadDeviceInfo(&target, &session), 0);
        mib.Agent().ClearRequests();
        ui.ExpectDialog(CResetDlgModel::IDD, [&](CDialog& d) {
            auto* list = dynamic_cast<CCheckListBox*>(d.GetDlgItem(CResetDlgModel::IDC_ITEMS));
            ASSERT_TRUE(list);
            ASSERT_EQ(list->GetCount(), 5);
            for (int i : row.items) uiinput::ClickCheckBox(*list, i);
            uiinput::ClickButton(*d.GetButton(CResetDlgModel::IDC_RESTORE));
            // Restore may close the dialog itself; when it does not, Cancel ends it so DoModal can
            // return.
            if (d.ContinueModal()) d.GetButton(IDCANCEL)->Click();
        });
        if (row.items.empty())
            ui.ExpectBox(3012, IDOK);
        else
            ui.ExpectBox(3011, IDOK);
        EXPECT_EQ(dlg.DoModal(), row.items.empty() ? IDCANCEL : CResetDlgModel::kRestoreDone);
        ui.Verify();
        EXPECT_EQ(SetOids(mib), row.written);
    }
    // No pause is recorded in any row, unlike the reset test.
    EXPECT_TRUE(pauses.empty());
}

TEST_F(ConfigPagesE2eTest, EnterIpAddressOnAnUnconfiguredUnit) {
    sim::SimFaults faults;
    // With this reported address the discovery record counts the unit as unconfigured, as the
    // assertion below confirms.
    faults.reportedAddress = "192.0.2.254";
    sim::CSimDeviceUnit& mib = StartFarm(*sim::FindProfile("full"), faults);
    CIpPrintServer record(&wait);
    ASSERT_EQ(record.QueryAddress(LoopbackAddress(2).c_str()), 0);
    ASSERT_FALSE(record.IsConfigured());

    CEnterIpAddressDlg dlg(&wait, record.GetColumnText(COL_HW_ADDRESS));
    ui.ExpectDialog(CEnterIpAddressModel::IDD, [&](CDialog& d) {
        // A three-part address is refused and the dialog stays open, as ContinueModal then shows.
        d.GetEdit(CEnterIpAddressModel::IDC_ADDRESS)->SetWindowText("10.1.2");
        d.GetButton(IDOK)->Click();  // refused: 5003
        EXPECT_TRUE(d.ContinueModal());
        d.GetEdit(CEnterIpAddressModel::IDC_ADDRESS)->SetWindowText(LoopbackAddress(12));
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ui.Verify();
    EXPECT_TRUE(ErrorSays(5003));
    EXPECT_EQ(dlg.GetAddress(), LoopbackAddress(12));
    // As the command then does: the unit answers at its new address.
    EXPECT_EQ(record.QueryWithRetry(5, dlg.GetAddress().c_str()), 0);
    EXPECT_TRUE(record.IsConfigured());
    // The simulated MIB now answers at host 12, the address entered in the dialog.
    EXPECT_EQ(mib.ActiveAddress(), LoopbackAddress(12));
}

// Each row gives the same unit a new host by the chosen route, then checks through discovery that
// it answers there.
TEST_F(ConfigPagesE2eTest, SetupUnlistedByDirectedBroadcastAndByMulticast) {
    sim::CSimDeviceUnit& mib = StartFarm(*sim::FindProfile("full"));
    struct Row {
        const char* name;
        bool multicast;
        int host;
    } rows[] = {{"directed broadcast", false, 13}, {"multicast", true, 14}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSetupUnlistedIpDlg dlg(&wait);
        ui.ExpectDialog(CSetupUnlistedIpModel::IDD, [&](CDialog& d) {
            // OK stays hidden until Next has taken the serial number and the address.
            EXPECT_FALSE(d.GetButton(IDOK)->IsWindowVisible());
            d.GetEdit(CSetupUnlistedIpModel::IDC_SERIAL_NUMBER)->SetWindowText("10597059");
            d.GetEdit(CSetupUnlistedIpModel::IDC_IP_ADDRESS)
                ->SetWindowText(LoopbackAddress(row.host));
            d.GetButton(CSetupUnlistedIpModel::IDC_NEXT)->Click();
            EXPECT_TRUE(d.GetButton(IDOK)->IsWindowVisible());
            // The default destination is the loopback prefix's .255 directed broadcast; the
            // multicast button switches it to the text "multicast".
            EXPECT_EQ(d.GetDlgItemText(CSetupUnlistedIpModel::IDC_SEND_TO),
                      LoopbackPrefix() + "255");
            if (row.multicast) {
                d.GetButton(CSetupUnlistedIpModel::IDC_MULTICAST)->Click();
                EXPECT_EQ(d.GetDlgItemText(CSetupUnlistedIpModel::IDC_SEND_TO), "multicast");
            }
            d.GetButton(IDOK)->Click();
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ui.Verify();
        CIpPrintServer record(&wait);
        EXPECT_EQ(record.QueryWithRetry(5, dlg.GetIpAddress().c_str()), 0);
        EXPECT_EQ(record.GetColumnText(COL_IP_ADDRESS), LoopbackAddress(row.host));
        EXPECT_EQ(mib.ActiveAddress(), LoopbackAddress(row.host));
    }
    // A serial number that is no number gets the framework's message.
    CSetupUnlistedIpDlg dlg(&wait);
    ui.ExpectDialog(CSetupUnlistedIpModel::IDD, [&](CDialog& d) {
        d.GetEdit(CSetupUnlistedIpModel::IDC_SERIAL_NUMBER)->SetWindowText("12x");
        d.GetButton(CSetupUnlistedIpModel::IDC_NEXT)->Click();
        // Next stays visible because the non-numeric serial number stops the step, and the
        // framework's box is expected instead.
        EXPECT_TRUE(d.GetButton(CSetupUnlistedIpModel::IDC_NEXT)->IsWindowVisible());
        d.GetButton(IDCANCEL)->Click();
    });
    ui.ExpectBoxText("Please enter a positive integer.", IDOK);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ui.Verify();
}

}  // namespace
