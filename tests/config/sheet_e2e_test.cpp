// The configuration sheet offscreen on a simulated unit, with its own pages:
// what OK writes (only what changed, in the fixed order), the reset, the unit
// at its new address, and what Cancel, a level-1 unit and file save and
// restore do.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "access/groups/device_command_group.h"
#include "access/groups/port_entry_group.h"
#include "access/groups/system_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "access/ui/please_wait_wnd.h"
#include "config/dialogs/serial_port_settings_dlg.h"
#include "config/pages/output_port_page.h"
#include "config/pages/snmp_page.h"
#include "config/pages/tcp_ip_page.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "platform/registry/private_profile.h"
#include "platform/registry/test_hooks.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"
#include "res/string_ids_shell.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/platform/ui/ui_test_util.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/scratch.h"

namespace {

// Registers the SNMP engine environment with gtest once for this binary.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// A unit profile whose only protocol is TCP/IP, with NetWare, VINES and the rest switched off.
// Tests append extra lines to it.
const char* const kTcpIpUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

// The Output Port page in the sheet while it lives (the sheet here has none).
struct WithOutputPortPage {
    // The saved copy is taken before the constructor body replaces outputPort. The destructor can
    // therefore restore every factory as it was.
    const CConfigSheetFactories saved = ConfigSheetFactories();
    WithOutputPortPage() {
        ConfigSheetFactories().outputPort = [] { return std::make_unique<COutputPortPage>(); };
    }
    ~WithOutputPortPage() { ConfigSheetFactories() = saved; }
};

class SheetOnUnitTest : public SimUnitTest {
protected:
    void Start(const std::string& profile, int host = 2) {
        StartUnit(profile, host);
        AfterStart();
    }
    // The unit stays silent for 200 ms after a reset and the target uses the fixture's wait
    // dialog. The pause hook becomes a no-op only on the first call, so m_oldPause keeps the
    // original hook even when a test starts a second unit.
    void AfterStart() {
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &m_wait;
        g_nResetTimeout = 2;
        if (!m_oldPause) m_oldPause = SetConfigPause([](DWORD) {});
    }
    void TearDown() override {
        // Puts back the original pause hook and a reset timeout of 40 before the base fixture
        // stops the unit.
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    void StartText(const std::string& text, int host) {
        std::string error;
        // A profile that fails to parse fails the test with the parser's own message.
        auto p = sim::ParseProfile(text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, host);
        AfterStart();
    }
    // Restores the file into a sheet on the unit and presses OK: the file's
    // values reach the unit.
    void RestoreAndPressOk(const std::string& file) {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        EXPECT_EQ(sheet.RestoreFromFile(), 0);
        // While the sheet is modal, the script clicks OK, and the question box 3126 is answered
        // with OK so the writes go ahead.
        m_ui.ExpectDialog(0, [&](CDialog&) { sheet.GetButton(IDOK)->Click(); });
        m_ui.ExpectBox(3126, IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
        m_ui.Verify();
    }
    template <class Page>
    Page* Find(CConfigPropSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* p = dynamic_cast<Page*>(sheet.GetPage(i))) return p;
        return nullptr;
    }
    // The sheet on the unit, opening on the TCP/IP page; the log starts after it.
    CTcpIpPage* OpenOnTcpIp(CConfigPropSheet& sheet) {
        // Returns null unless the TCP/IP page exists and is the sheet's first page. The log is
        // cleared only after Init, so Init's reads are not counted.
        EXPECT_EQ(sheet.Init(&target, 0, 0), 0);
        auto* tcp = Find<CTcpIpPage>(sheet);
        if (!tcp || sheet.GetPageIndex(tcp) != 0) return nullptr;
        ClearLog();
        return tcp;
    }
    template <class Group>
    static std::string OidOf(int index) {
        // A default-constructed group is used only to read its variable's OID text.
        Group g;
        return g.GetVariable(index)->GetName().GetText();
    }
    // Reads one value with net-snmp's snmpget: SNMPv1, community public, 3 retries, 1 s timeout,
    // value only. When snmpget is not found it returns "(no snmpget)", so the comparison fails
    // instead of the test crashing.
    std::string NetSnmpGet(const std::string& at, const std::string& oid) {
        const std::string snmpget = snmptest::FindProgram("snmpget");
        if (snmpget.empty()) return "(no snmpget)";
        auto r = snmptest::RunProcess(
            {snmpget, "-v1", "-c", "public", "-r", "3", "-t", "1", "-Oqv", at, oid},
            snmptest::NetSnmpEnvironment(testsupport::ScratchPath("netsnmp")));
        std::string v = r.output;
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
        // The value is the last line (net-snmp may first say what folders it made).
        if (auto nl = v.rfind('\n'); nl != std::string::npos) v = v.substr(nl + 1);
        // String values come back in double quotes, which are stripped.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        return v;
    }

    CPleaseWaitDlg m_wait{0, FALSE};
    // Answers the expected dialogs and boxes in the order they were scripted. Verify checks that
    // each one was met.
    CScriptedUiHooks m_ui;
    std::function<void(DWORD)> m_oldPause;
};

TEST_F(SheetOnUnitTest, OkWritesTheChangesResetsAndTheUnitAnswersAtItsNewAddress) {
    Start("full", 2);
    const std::string moved = testsupport::LoopbackAddress(9);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* tcp = Find<CTcpIpPage>(sheet);
    auto* snmp = Find<CSnmpPage>(sheet);
    ASSERT_TRUE(tcp && snmp);
    ClearLog();
    // Runs inside the sheet's modal loop: set a name on the SNMP page, set a new address on the
    // TCP/IP page, then click OK.
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(snmp));
        snmp->SetDlgItemText(CSnmpPageModel::IDC_NAME, "Lab printer 7");
        ASSERT_TRUE(sheet.SetActivePage(tcp));
        BYTE f[4];
        unsigned a, b, c, d;
        // Splits the dotted address into four bytes for the address control.
        ASSERT_EQ(std::sscanf(moved.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d), 4);
        f[0] = static_cast<BYTE>(a), f[1] = static_cast<BYTE>(b), f[2] = static_cast<BYTE>(c),
        f[3] = static_cast<BYTE>(d);
        tcp->Model();  // the page's control is what counts
        auto* ip = dynamic_cast<CIPAddressCtrl*>(tcp->GetDlgItem(CTcpIpPageModel::IDC_IP_ADDRESS));
        ASSERT_NE(ip, nullptr);
        ip->SetAddress(f[0], f[1], f[2], f[3]);
        sheet.GetButton(IDOK)->Click();
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // Only what changed, TCP/IP before SNMP, then the reset.
    EXPECT_EQ(SetOids(),
              (std::vector<std::string>{OidOf<CTcpIpGroup>(CTcpIpGroup::kIpAddress),
                                        OidOf<CSystemGroup>(CSystemGroup::kName),
                                        OidOf<CDeviceCommandGroup>(CDeviceCommandGroup::kReset)}));
    EXPECT_EQ(sheet.GetNewAddress(), moved);
    // The target now holds the new address, so any later session talks to the moved unit.
    EXPECT_STREQ(target.szAddress, moved.c_str());
    // Waits up to 2.5 s (50 × 50 ms) for the unit to leave its post-reset silence.
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(unit->ResetCount(), 1);
    EXPECT_EQ(unit->ActiveAddress(), moved);
    // An independent SNMP client at the new address confirms the name written before the reset.
    EXPECT_EQ(NetSnmpGet(moved, "1.3.6.1.2.1.1.5.0"), "Lab printer 7");
}

// From the keyboard: the sheet opens in the TCP/IP page, Ctrl+Tab turns the
// page, a mnemonic reaches an address control and "300" there is refused.
TEST_F(SheetOnUnitTest, TheKeyboardOpensOnTheFirstPageAndTurnsPagesAndTypesAddresses) {
    Start("full", 8);
    CConfigPropSheet sheet("Sheet");
    CTcpIpPage* tcp = OpenOnTcpIp(sheet);
    ASSERT_NE(tcp, nullptr);
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        QWidget* window = d.GetWidget();
        auto focus = [&] { return window->focusWidget(); };
        // The address choice the unit has is the page's first stop.
        const int choice =
            tcp->IsDlgButtonChecked(CTcpIpPageModel::IDC_SET_PERMANENT) == BST_CHECKED
                ? CTcpIpPageModel::IDC_SET_PERMANENT
                : CTcpIpPageModel::IDC_USE_NETWORK;
        EXPECT_EQ(focus(), tcp->GetDlgItem(choice)->GetWidget());
        // The window must be shown and active before key events reach focused widgets.
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));

        // Ctrl+Tab moves to page 1 and puts the focus inside that page. Ctrl+PageUp brings back
        // the TCP/IP page.
        QTest::keyClick(focus(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(sheet.GetActivePage()->GetWidget()->isAncestorOf(focus()));
        QTest::keyClick(focus(), Qt::Key_PageUp, Qt::ControlModifier);
        ASSERT_EQ(sheet.GetActivePage(), tcp);

        uiinput::ClickButton(*tcp->GetDlgItem(CTcpIpPageModel::IDC_SET_PERMANENT));
        auto* ip = dynamic_cast<CIPAddressCtrl*>(tcp->GetDlgItem(CTcpIpPageModel::IDC_IP_ADDRESS));
        ASSERT_NE(ip, nullptr);
        QTest::keyClick(focus(), Qt::Key_I, Qt::AltModifier);
        ASSERT_EQ(focus(), ip->GetField(0));
        m_ui.ExpectBoxText("300 is not a valid entry. Please specify a value between 0 and 255.",
                           IDOK);
        // Typing 300 raises the box expected above, the field ends up holding 255, and the focus
        // stays in that field.
        QTest::keyClicks(focus(), "300");
        EXPECT_EQ(ip->GetField(0)->text().toStdString(), "255");
        EXPECT_EQ(focus(), ip->GetField(0));
        sheet.GetButton(IDCANCEL)->Click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    m_ui.Verify();
    // Cancel closes the sheet without a single Set.
    EXPECT_TRUE(SetOids().empty());
}

// The gateway typed after a click in the middle of its first field (which
// holds "0") is the gateway the unit gets.
TEST_F(SheetOnUnitTest, AGatewayTypedAfterAClickInItsFieldIsTheUnitsGateway) {
    StartText(std::string(kTcpIpUnit) + "value..6.3.1.4.2.0=0.0.0.0\n", 9);
    const std::string gateway = OidOf<CTcpIpGroup>(CTcpIpGroup::kDefaultGateway);
    CConfigPropSheet sheet("Sheet");
    CTcpIpPage* tcp = OpenOnTcpIp(sheet);
    ASSERT_NE(tcp, nullptr);
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        QWidget* window = d.GetWidget();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        uiinput::ClickButton(*tcp->GetDlgItem(CTcpIpPageModel::IDC_SET_PERMANENT));
        auto* ip =
            dynamic_cast<CIPAddressCtrl*>(tcp->GetDlgItem(CTcpIpPageModel::IDC_DEFAULT_GATEWAY));
        ASSERT_NE(ip, nullptr);
        QLineEdit* first = ip->GetField(0);
        ASSERT_EQ(first->text().toStdString(), "0");
        // Clicks the middle of the field holding "0", then types the dotted text one key at a
        // time.
        QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
        ASSERT_EQ(window->focusWidget(), first);
        for (char k : std::string("127.0.0.254")) QTest::keyClick(window->focusWidget(), k);
        QWidget* ok = sheet.GetButton(IDOK)->GetWidget();
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // Only the gateway and the reset are Set.
    EXPECT_EQ(SetOids(), (std::vector<std::string>{
                             gateway, OidOf<CDeviceCommandGroup>(CDeviceCommandGroup::kReset)}));
    const auto held = unit->Find(gateway);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(held->m_value.m_octets, std::string("\x7F\x00\x00\xFE", 4));
}

TEST_F(SheetOnUnitTest, CancelAtTheQuestionWritesNothing) {
    Start("full", 3);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* snmp = Find<CSnmpPage>(sheet);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(snmp));
        snmp->SetDlgItemText(CSnmpPageModel::IDC_CONTACT, "nobody");
        sheet.GetButton(IDOK)->Click();
        // Answering the question with Cancel keeps the sheet open; the script then cancels the
        // sheet itself.
        EXPECT_TRUE(sheet.ContinueModal());
        sheet.GetButton(IDCANCEL)->Click();
    });
    m_ui.ExpectBox(3126, IDCANCEL);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(SetOids().empty());
    // A refusing page keeps the sheet open without the question.
    CConfigPropSheet again("Sheet");
    ASSERT_EQ(again.Init(&target, 0, 0), 0);
    auto* snmp2 = Find<CSnmpPage>(again);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(again.SetActivePage(snmp2));
        // An empty name makes the page refuse with box 3016. The question box never appears and
        // nothing is written.
        snmp2->SetDlgItemText(CSnmpPageModel::IDC_NAME, "");
        again.GetButton(IDOK)->Click();
        EXPECT_TRUE(again.ContinueModal());
        again.GetButton(IDCANCEL)->Click();
    });
    m_ui.ExpectBox(3016, IDOK);
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_TRUE(SetOids().empty());
    m_ui.Verify();
}

TEST_F(SheetOnUnitTest, AChangeThatNeedsNoResetClosesTheSheetAfterTheWrites) {
    // With reset_on_set=0, OK writes only the contact and the unit is never reset.
    StartText(std::string(kTcpIpUnit) + "reset_on_set=0\n", 7);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* snmp = Find<CSnmpPage>(sheet);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(snmp));
        snmp->SetDlgItemText(CSnmpPageModel::IDC_CONTACT, "help desk");
        sheet.GetButton(IDOK)->Click();
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(SetOids(), (std::vector<std::string>{OidOf<CSystemGroup>(CSystemGroup::kContact)}));
    EXPECT_EQ(unit->ResetCount(), 0);
    m_ui.Verify();
}

// An Alt+letter that no control of the sheet takes is a slip: it types
// nothing into the value the unit is given.
TEST_F(SheetOnUnitTest, AnAltLetterNoControlTakesIsNotWrittenIntoTheValue) {
    StartText(std::string(kTcpIpUnit) + "reset_on_set=0\n", 9);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* snmp = Find<CSnmpPage>(sheet);
    ASSERT_NE(snmp, nullptr);
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        ASSERT_TRUE(sheet.SetActivePage(snmp));
        auto key = [](int k, Qt::KeyboardModifiers mods = Qt::AltModifier) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), mods);
        };
        // Alt+C puts the focus on the contact field.
        key(Qt::Key_C);
        ASSERT_EQ(QApplication::focusWidget(),
                  snmp->GetDlgItem(CSnmpPageModel::IDC_CONTACT)->GetWidget());
        // Letters beyond ASCII, each as a key whose text the keyboard gives.
        for (QChar c : QString::fromUtf8("J\xc3\xbcrgen \xce\xa3\xce\x9f"))
            for (auto action : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(action, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        // Alt+Q, Alt+J and Alt+Z reach no control, and each one beeps, which gives the three beeps
        // counted below.
        for (int k : {Qt::Key_Q, Qt::Key_J, Qt::Key_Z}) key(k);
        key(Qt::Key_L);
        ASSERT_EQ(QApplication::focusWidget(),
                  snmp->GetDlgItem(CSnmpPageModel::IDC_LOCATION)->GetWidget());
        QTest::keyClicks(QApplication::focusWidget(), "Lab");
        // Alt+L moves to the location field. Return presses OK.
        key(Qt::Key_Return, Qt::NoModifier);
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    EXPECT_EQ(m_ui.Beeps().size(), 3u);
    const auto contact = unit->Find("1.3.6.1.2.1.1.4.0");
    ASSERT_TRUE(contact.has_value());
    // The contact holds exactly the UTF-8 bytes that were typed, with nothing added by the three
    // stray Alt keys.
    EXPECT_EQ(contact->m_value.m_octets, "J\xc3\xbcrgen \xce\xa3\xce\x9f");
    const auto location = unit->Find("1.3.6.1.2.1.1.6.0");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->m_value.m_octets, "Lab");
}

TEST_F(SheetOnUnitTest, EachAccessKeyOfTheSerialPortSettingsReachesOneControl) {
    const WithOutputPortPage outputPort;
    Start("ports-serial", 10);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 1), 0);  // the serial port
    auto* output = Find<COutputPortPage>(sheet);
    ASSERT_NE(output, nullptr);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(output));
        // A nested expectation for the serial settings dialog. Each access key must reach exactly
        // its own control, and the dialog is then cancelled.
        m_ui.ExpectDialog(CSerialPortSettingsModel::IDD, [](CDialog& serial) {
            ASSERT_TRUE(uiinput::Activate(serial.GetWidget()));
            auto at = [&](int id) { return serial.GetDlgItem(id)->GetWidget(); };
            using S = CSerialPortSettingsModel;
            uitest::ExpectEachAccessKeyReachesOne(
                {{"Baud Rate", Qt::Key_B, at(S::IDC_BAUD_RATE)},
                 {"Data Bits", Qt::Key_D, at(S::IDC_DATA_BITS)},
                 {"Parity", Qt::Key_P, at(S::IDC_PARITY)},
                 {"Stop Bits", Qt::Key_S, at(S::IDC_STOP_BITS)},
                 {"Flow Control", Qt::Key_F, at(S::IDC_FLOW_CONTROL)},
                 {"Bidirectional Data", Qt::Key_I, at(S::IDC_BIDIRECTIONAL)}});
            serial.EndDialog(IDCANCEL);
        });
        output->GetButton(COutputPortModel::IDC_SERIAL_SETTINGS)->Click();
        // Once the settings dialog has returned, the sheet is cancelled. Its DoModal result is not
        // checked.
        sheet.PressButton(PSBTN_CANCEL);
    });
    sheet.DoModal();
    m_ui.Verify();
}

TEST_F(SheetOnUnitTest, LevelOneUnitOpensAndAnUnchangedOkWritesNothing) {
    Start("level1", 4);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    auto* tcp = Find<CTcpIpPage>(sheet);
    ASSERT_NE(tcp, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        // Every page is visited. On a level-1 unit the Advanced control on the TCP/IP page is
        // hidden.
        for (int i = 0; i < sheet.GetPageCount(); ++i) ASSERT_TRUE(sheet.SetActivePage(i));
        EXPECT_FALSE(tcp->GetDlgItem(CTcpIpPageModel::IDC_ADVANCED)->IsWindowVisible());
        sheet.GetButton(IDOK)
            ->Click();  // nothing edited: no "Save changes and reset print server?"
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // With no edits, OK writes nothing and the unit is not reset.
    EXPECT_TRUE(SetOids().empty());
    EXPECT_EQ(unit->ResetCount(), 0);
    m_ui.Verify();
}

// The same profile as kTcpIpUnit but with NetWare switched on, so NetWare trap destinations exist.
const char* const kNetWareUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=3\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP,2:NetWare\n";

// A hand-edited file: a value the page would refuse is not loaded (the unit
// keeps its own), the restore says that values did not restore, and OK sends
// only the values that did. The file is read once for the whole restore.
TEST_F(SheetOnUnitTest, ARestoreLoadsNoValueItsPageWouldRefuse) {
    const WithOutputPortPage outputPort;
    StartText(kNetWareUnit, 7);
    // The groups for ports 0 and 1 are used only to get their variables' OIDs.
    CPortEntryGroup port1(0), port2(1);
    const std::string contact = OidOf<CSystemGroup>(CSystemGroup::kContact);
    const std::string location = OidOf<CSystemGroup>(CSystemGroup::kLocation);
    const std::string name1 = port1.GetVariable(CPortEntryGroup::kName)->GetName().GetText();
    const std::string name2 = port2.GetVariable(CPortEntryGroup::kName)->GetName().GetText();
    const std::string mode = port1.GetVariable(CPortEntryGroup::kMode)->GetName().GetText();
    const std::string node = OidOf<CIpxTrapDestGroup>(CIpxTrapDestGroup::kNodeAddress);
    const std::string file = testsupport::ScratchPath("edited.cfg");
    // Removes any file left by an earlier run.
    std::remove(file.c_str());
    struct Filed {
        const char* section;
        std::string key;
        std::string value;
        bool loads;
    } filed[] = {
        {"SNMP", contact, "<4>Desk 7", true},
        {"SNMP", location, "<4>" + std::string(500, 'x'), false},  // the edit takes 127
        {"Port1", name1, "<4>Front desk", true},
        {"Port2", name2, "<4>Sixteen chars!!!", false},       // the edit takes 15
        {"Port1", mode, "<2>99", false},                      // not a Mode entry
        {"NetWareTrapDest1", node, "<4>0123456789A", false},  // 11 digits, not 6 octets
    };
    // Keeps each variable's octets and integer as the unit held them before the restore, so
    // refused values can be shown to be unchanged.
    std::map<std::string, std::string> held;
    for (const Filed& f : filed) {
        ASSERT_TRUE(
            WritePrivateProfileString(f.section, f.key.c_str(), f.value.c_str(), file.c_str()));
        const auto value = unit->Find(f.key);
        ASSERT_TRUE(value.has_value()) << f.key;
        held[f.key] = value->m_value.m_octets + "/" + std::to_string(value->m_value.m_integer);
    }
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
    ASSERT_NE(Find<COutputPortPage>(sheet), nullptr);
    // The restore returns 3336 and shows box 5356 once. The read counter shows the file was read
    // exactly once.
    m_ui.ExpectBox(5356, IDOK);
    const unsigned reads = IniFileReadsForTest();
    EXPECT_EQ(sheet.RestoreFromFile(), 3336);
    EXPECT_EQ(IniFileReadsForTest() - reads, 1u);
    m_ui.Verify();

    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) { sheet.GetButton(IDOK)->Click(); });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    const std::vector<std::string> sets = SetOids();
    for (const Filed& f : filed) {
        SCOPED_TRACE(f.key);
        // After OK, a filed key is Set exactly when its row loads. Refused keys keep the unit's
        // earlier value.
        EXPECT_EQ(std::find(sets.begin(), sets.end(), f.key) != sets.end(), f.loads);
        const auto value = unit->Find(f.key);
        ASSERT_TRUE(value.has_value());
        if (!f.loads) {
            EXPECT_EQ(value->m_value.m_octets + "/" + std::to_string(value->m_value.m_integer),
                      held[f.key]);
        }
    }
    EXPECT_EQ(unit->Find(contact)->m_value.m_octets, "Desk 7");
}

// The user's Cancel in the wait window (a click that arrives while the
// restore runs) ends the restore before anything is loaded, without a message.
TEST_F(SheetOnUnitTest, CancelInTheWaitWindowEndsTheRestoreWithNothingLoaded) {
    // Installs the real wait window, so a Cancel button exists to be clicked.
    InstallPleaseWaitWindow();
    StartText(kTcpIpUnit, 8);
    CPleaseWaitDlg shown(0, FALSE);
    target.pWaitDlg = &shown;
    const std::string file = testsupport::ScratchPath("cancelled.cfg");
    ASSERT_TRUE(WritePrivateProfileString(
        "SNMP", OidOf<CSystemGroup>(CSystemGroup::kContact).c_str(), "<4>Desk 7", file.c_str()));
    {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        shown.Begin();
        QPushButton* cancel = nullptr;
        // Looks for the visible top-level window titled "Please Wait" and takes its push button.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Please Wait" && w->isVisible())
                cancel = w->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        const QPointF at = QPointF(cancel->rect().center());
        const QPointF global = QPointF(cancel->mapToGlobal(cancel->rect().center()));
        // The press and release are posted, not sent. They are therefore handled only once the
        // restore processes events.
        QCoreApplication::postEvent(
            cancel, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(
            cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                    Qt::NoButton, Qt::NoModifier));
        const unsigned reads = IniFileReadsForTest();
        // The restore returns kRestoreCancelled without reading the file. No page loads anything
        // and no box is shown.
        EXPECT_EQ(sheet.RestoreFromFile(), CConfigPropSheet::kRestoreCancelled);
        shown.End();
        EXPECT_EQ(IniFileReadsForTest(), reads) << "the file was not even read";
        auto* snmp = Find<CSnmpPage>(sheet);
        ASSERT_NE(snmp, nullptr);
        EXPECT_EQ(snmp->GetFileLoadCount(), 0);
        m_ui.Verify();  // no 5356
    }
    // Gives the target back the fixture's wait dialog and clears the view factory, so the real
    // window does not outlive this test.
    target.pWaitDlg = &m_wait;
    SetPleaseWaitViewFactory({});
}

// A file that holds nothing this unit can take (random octets, a saved file
// whose lines were moved out of their sections) is told in the box of a failed restore, and the
// sheet is not shown as if restored. A damaged tag line still restores: only the tag is read.
TEST_F(SheetOnUnitTest, ARestoreThatFindsNothingForTheUnitSaysSo) {
    StartText(kTcpIpUnit, 13);
    const std::string file = testsupport::ScratchPath("nothing.cfg");
    {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) { d.GetButton(IDOK)->Click(); });
        // Saves a real file first, confirming the write-only info dialog.
        ASSERT_EQ(sheet.SaveToFile(), 0);
        m_ui.Verify();
    }
    const std::string saved = testsupport::ReadBytes(file);
    const std::string contact = OidOf<CSystemGroup>(CSystemGroup::kContact);
    ASSERT_NE(saved.find(contact + "="), std::string::npos);
    // Every section heading moved to the end: each line outside its section.
    std::string headings, lines;
    // Splits the file on CRLF into heading lines and other lines; a last fragment without CRLF
    // gets one added. Putting every heading after the other lines leaves no key line inside a
    // section.
    for (size_t at = 0; at < saved.size();) {
        const size_t end = saved.find("\r\n", at);
        const std::string line = saved.substr(at, end - at) + "\r\n";
        (line[0] == '[' ? headings : lines) += line;
        at = end == std::string::npos ? saved.size() : end + 2;
    }
    std::string octets(4096, '\0');
    // 4096 bytes of a fixed pattern, each byte below 251.
    for (size_t i = 0; i < octets.size(); ++i) octets[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Row {
        const char* name;
        std::string bytes;
    };
    const Row rows[] = {
        {"random octets", octets},
        {"lines outside their sections", lines + headings},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        testsupport::WriteBytes(file, r.bytes);
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_ui.ExpectBox(5356, IDOK);
        // Both files return kNothingRestored and show box 5356.
        EXPECT_EQ(sheet.RestoreFromFile(), CConfigPropSheet::kNothingRestored);
        m_ui.Verify();
    }

    std::string damaged = saved;
    const size_t at = damaged.find(contact + "=");
    const size_t end = damaged.find("\r\n", at);
    // The contact's value becomes "<4abc" with no closing '>'. The restore still succeeds, and the
    // unit ends up holding "bc".
    damaged.replace(at, end - at, contact + "=<4abc");
    testsupport::WriteBytes(file, damaged);
    RestoreAndPressOk(file);
    const auto value = unit->Find(contact);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->m_value.m_octets, "bc");
}

// With NetWare on, the trap destination's binary node number is filed too.
TEST_F(SheetOnUnitTest, SaveThenRestoreIntoASecondUnit) {
    std::string withNetWare = kTcpIpUnit;
    // Replaces "netware=0" (9 characters) and "1:TCP/IP" (8 characters) to switch NetWare on.
    withNetWare.replace(withNetWare.find("netware=0"), 9, "netware=3");
    withNetWare.replace(withNetWare.find("1:TCP/IP"), 8, "1:TCP/IP,2:NetWare");
    StartText(withNetWare, 5);
    const std::string file = testsupport::ScratchPath("unit5.cfg");
    {
        auto session = OpenSession();
        CSystemGroup g;
        ASSERT_EQ(g.Refresh(*session), 0);
        // Sets the location through the test's own session before saving, so the file carries a
        // value that differs from the default.
        g.SetLocation("Room 101");
        ASSERT_EQ(g.SetModified(*session), 0);
    }
    {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) {
            // Text typed into item 1201 of the write-only info dialog is filed. On the second unit
            // it becomes the active set community after the reset.
            d.SetDlgItemText(1201, "filedset");
            d.GetButton(IDOK)->Click();
        });
        EXPECT_EQ(sheet.SaveToFile(), 0);
        m_ui.Verify();
    }
    const std::string bytes = testsupport::ReadBytes(file);
    EXPECT_NE(bytes.find("<4>Room 101\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("<4>filedset\r\n"), std::string::npos);  // typed, so filed
    // No password was typed, so none is filed.
    EXPECT_EQ(bytes.find("Password"), std::string::npos);         // none typed
    EXPECT_NE(bytes.find("[NetWareTrapDest1]"), std::string::npos);
    // Into a second unit: the values are written when the user presses OK.
    const std::string first = address;
    unit->Stop();
    // Starts the second unit at host 6 with the same profile.
    StartText(withNetWare, 6);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
    EXPECT_EQ(sheet.RestoreFromFile(), 0);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) { sheet.GetButton(IDOK)->Click(); });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    const auto location = unit->Find("1.3.6.1.2.1.1.6.0");
    ASSERT_TRUE(location.has_value());
    EXPECT_EQ(location->m_value.m_octets, "Room 101");
    EXPECT_EQ(unit->ActiveSetCommunity(), "filedset");  // the reset made it active
    m_ui.Verify();
}

// Texts holding a NUL (a location, a PCL switch sequence) go into the file
// and come back octet for octet: the saved file clones its unit.
TEST_F(SheetOnUnitTest, ValuesHoldingANulCloneIntoASecondUnit) {
    const WithOutputPortPage outputPort;
    const std::string location = OidOf<CSystemGroup>(CSystemGroup::kLocation);
    const std::string pclSuffix = ".6.2.3.2.1.9.1";
    // Both values are built with explicit lengths so the embedded NUL and the high bytes survive.
    const std::string locationOctets("L\0\xFC", 3), pclOctets("\x1B\0\xE5\xFC", 4);
    auto start = [&](int host, bool nul) {
        std::string error;
        auto p = sim::ParseProfile(kTcpIpUnit, &error);
        ASSERT_TRUE(p.has_value()) << error;
        // Only the first unit gets the NUL values; the second keeps the profile's own.
        if (nul) {
            p->values[location] = locationOctets;
            p->values[pclSuffix] = pclOctets;
        }
        StartUnitOf(*p, host);
        AfterStart();
    };
    start(9, true);
    // The PCL OID is the unit's enterprise prefix followed by the suffix.
    const std::string pcl = unit->Enterprise() + pclSuffix;
    const std::string file = testsupport::ScratchPath("nul.cfg");
    {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) { d.GetButton(IDOK)->Click(); });
        EXPECT_EQ(sheet.SaveToFile(), 0);  // and no 5357
        m_ui.Verify();
    }
    unit->Stop();
    start(10, false);
    // The second unit must not already hold the location octets, or the restore would prove
    // nothing.
    ASSERT_NE(unit->Find(location)->m_value.m_octets, locationOctets);
    RestoreAndPressOk(file);
    EXPECT_EQ(unit->Find(location)->m_value.m_octets, locationOctets);
    EXPECT_EQ(unit->Find(pcl)->m_value.m_octets, pclOctets);
}

// A save over a file on a full disk leaves that file as it was and says so;
// nothing half-written is left beside it. The disk is a small tmpfs mounted
// in this thread's own mount namespace.
TEST_F(SheetOnUnitTest, ASaveOnAFullDiskKeepsTheEarlierFile) {
    // Enters a private mount namespace, or skips if that is not allowed. Making every mount
    // private keeps the tmpfs mount from spreading outside this namespace.
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "no mount namespace here (" << std::strerror(errno) << ")";
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0)
        << std::strerror(errno);
    const std::string dir = testsupport::ScratchPath("full-disk");
    ::mkdir(dir.c_str(), 0700);
    // A 256 KiB tmpfs. Unmount detaches it lazily at scope exit, even when an assertion returns
    // early.
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        std::string dir;
        ~Unmount() { ::umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    StartText(kTcpIpUnit, 11);
    const std::string file = dir + "/unit.cfg";
    auto save = [&](int expected) {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) { d.GetButton(IDOK)->Click(); });
        // A failing save must show the file-not-written box.
        if (expected != 0) m_ui.ExpectBox(IDS_CONFIG_FILE_NOT_WRITTEN, IDOK);
        EXPECT_EQ(sheet.SaveToFile(), expected);
        m_ui.Verify();
    };
    // The first save succeeds and leaves a non-empty file to protect.
    save(0);
    const std::string before = testsupport::ReadBytes(file);
    ASSERT_FALSE(before.empty());
    // Nothing left but the earlier file's own room.
    const std::string filler = dir + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    // Writes 4 KiB blocks until a write fails, so the disk is full.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);

    // The second save is expected to return 99 and leave the earlier file byte for byte as it was.
    save(99);
    EXPECT_EQ(testsupport::ReadBytes(file), before);
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.' ||
                (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")))
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "unit.cfg"}));
}

}  // namespace
