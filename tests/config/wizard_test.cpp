// The setup wizard offscreen on simulated units: the walk by the page-id
// list, what Finish writes, the reset and the unit at its new address, what
// Cancel, a failed read and bad input leave alone; the wizard's and the
// multi-unit dialog's layouts, and the multi-unit dialog driven by hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <thread>

#include "access/env/error_report.h"
#include "access/groups/device_command_group.h"
#include "access/groups/ether_talk_port_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/ui/please_wait_wnd.h"
#include "config/dialogs/change_password_model.h"
#include "config/multi/multi_config_dlg.h"
#include "config/multi/multi_config_list.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_sheet_factories.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ui/controls/check_list_box.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/controls/static_link.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Same engine registration as in the model tests, and owned by gtest in the same way.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// TCP/IP, Lan Manager and EtherTalk with two ports.
const char* const kUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=1\nethertalk=1\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=2\nnetware_servers=0\nvines_services=0\n"
    "protocols=1:TCP/IP,4:Lan Manager,5:EtherTalk\n";

// Each test calls Start with its own profile and host. TearDown undoes the shortened waits.
class WizardTest : public SimUnitTest {
protected:
    // Parses the profile and starts the unit on the given host. If parsing fails, the ASSERT ends
    // only this helper.
    void Start(const std::string& text, int host) {
        std::string error;
        auto p = sim::ParseProfile(text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, host);
        // 200 ms of silence after a reset fits well inside the 50 polls of 50 ms that the Finish
        // tests allow.
        unit->SetResetSilence(std::chrono::milliseconds(200));
        // The target's wait dialog is the fixture's. One test swaps in its own and puts this one
        // back at its end.
        target.pWaitDlg = &m_wait;
        // A short reset timeout during the test; TearDown restores 40.
        g_nResetTimeout = 2;
        // Replaces the configuration pause with a no-op and keeps the old one so TearDown can
        // restore it.
        m_oldPause = SetConfigPause([](DWORD) {});
    }
    void TearDown() override {
        // Restores the pause and the timeout before the base TearDown shuts the unit down.
        SetConfigPause(m_oldPause);
        g_nResetTimeout = 40;
        SimUnitTest::TearDown();
    }
    // Builds a throwaway group from the given constructor arguments and returns the text of
    // variable index's OID, for comparison against SetOids.
    template <class Group, class... Args>
    static std::string OidOf(int index, Args... args) {
        Group g(args...);
        return g.GetVariable(index)->GetName().GetText();
    }
    // The item must be a CButton. A failed ASSERT returns from this helper only, and the test goes
    // on.
    static void Click(CDialog& page, int id) {
        auto* b = dynamic_cast<CButton*>(page.GetDlgItem(id));
        ASSERT_NE(b, nullptr) << id;
        b->Click();
    }
    // Needs exactly four numbers in the dotted text, which sscanf reads before the control is set
    // field by field.
    static void SetIp(CDialog& page, int id, const std::string& dotted) {
        auto* ip = dynamic_cast<CIPAddressCtrl*>(page.GetDlgItem(id));
        ASSERT_NE(ip, nullptr) << id;
        unsigned a, b, c, d;
        ASSERT_EQ(std::sscanf(dotted.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d), 4);
        ip->SetAddress(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c),
                       static_cast<BYTE>(d));
    }
    // Returns the Protocol page's check list, or null if that item is not a CCheckListBox.
    static CCheckListBox* Protocols(CWzWizardSheet& sheet) {
        return dynamic_cast<CCheckListBox*>(
            sheet.m_ProtocolDlg.GetDlgItem(CWzProtocolModel::IDC_PROTOCOLS));
    }
    // Returns the template id of the active page, or 0 when no page is active.
    static UINT Active(CWzWizardSheet& sheet) {
        CPropertyPage* p = sheet.GetActivePage();
        return p ? p->GetTemplateId() : 0;
    }

    CPleaseWaitDlg m_wait{0, FALSE};
    // ExpectDialog queues a callback that runs when the dialog with that id is shown; the wizard
    // sheet is matched by id 0. Verify checks that every expectation was met.
    CScriptedUiHooks m_ui;
    std::function<void(DWORD)> m_oldPause;
};

TEST_F(WizardTest, FinishWritesTcpIpAndEtherTalkResetsAndTheUnitAnswersAtItsNewAddress) {
    Start(kUnit, 2);
    // The address the unit is moved to, taken from the test support.
    const std::string moved = testsupport::LoopbackAddress(9);
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    // The whole walk runs inside this callback once the sheet is shown. Run returns after Finish
    // or Cancel closes it.
    m_ui.ExpectDialog(0, [&](CDialog&) {
        EXPECT_EQ(Active(sheet), IDD_WZ_WELCOME);
        // The Welcome page offers Next only, and the Help button is hidden.
        EXPECT_EQ(sheet.GetWizardButtons(), PSWIZB_NEXT);
        EXPECT_FALSE(sheet.GetDlgItem(IDHELP)->IsWindowVisible());
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        // Choose permanent, then type the new address, in that order.
        Click(sheet.m_TcpIpDlg, CWzTcpIpModel::IDC_PERMANENT);
        SetIp(sheet.m_TcpIpDlg, CWzTcpIpModel::IDC_ADDRESS, moved);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_ETHERTALK);
        // These fields belong to port 1, which is the one shown when the page opens.
        sheet.m_EtherTalkDlg.SetDlgItemText(CWzEtherTalkModel::IDC_NAME, "Lab One");
        sheet.m_EtherTalkDlg.SetDlgItemText(CWzEtherTalkModel::IDC_ZONE, "North");
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        // The Finish page offers Back and Finish.
        EXPECT_EQ(sheet.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        // The Finish summary carries the new address, followed by a mask line.
        EXPECT_NE(summary.find("TCP/IP: \r\nIP Address:  " + moved + "\r\nSubnet Mask:  "),
                  std::string::npos)
            << summary;
        // Port 1's changes come first, then port 2's heading with nothing under it, run together
        // with no line break.
        EXPECT_NE(summary.find(
                      "EtherTalk:\r\nChanges for port #1\r\n\tPort Name: Lab One\r\n\tZone: North"
                      "Changes for port #2"),
                  std::string::npos)
            << summary;
        // Cleared here, so the sets checked after Run are only those Finish sent.
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    const auto sets = SetOids();
    auto has = [&](const std::string& oid) {
        return std::find(sets.begin(), sets.end(), oid) != sets.end();
    };
    // Finish sends the address, port 0's name and zone, and the reset command.
    EXPECT_TRUE(has(OidOf<CTcpIpGroup>(CTcpIpGroup::kIpAddress)));
    EXPECT_TRUE(has(OidOf<CEtherTalkPortGroup>(CEtherTalkPortGroup::kPrinterName, 0)));
    EXPECT_TRUE(has(OidOf<CEtherTalkPortGroup>(CEtherTalkPortGroup::kZone, 0)));
    EXPECT_TRUE(has(OidOf<CDeviceCommandGroup>(CDeviceCommandGroup::kReset)));
    // Polls up to 50 times at 50 ms while the unit is silent or has not yet been reset.
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Exactly one reset, after which the unit answers at the moved address.
    EXPECT_EQ(unit->ResetCount(), 1);
    EXPECT_EQ(unit->ActiveAddress(), moved);
    char buf[33];
    // GetNewIpAddress returns 1 and fills the 33-byte buffer. The target's own address is updated
    // to match.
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
        CCheckListBox* list = Protocols(sheet);
        ASSERT_NE(list, nullptr);
        // Two entries: the locked TCP/IP entry and EtherTalk, which starts checked.
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetText(0), "TCP/IP");
        EXPECT_FALSE(list->IsEnabled(0));
        EXPECT_EQ(list->GetText(1), "EtherTalk");
        EXPECT_EQ(list->GetCheck(1), BST_CHECKED);
        // A mouse click on the check box unchecks EtherTalk.
        uiinput::ClickCheckBox(*list, 1);
        EXPECT_EQ(list->GetCheck(1), BST_UNCHECKED);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        // With EtherTalk unchecked, Next on TCP/IP goes straight to Finish.
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        EXPECT_EQ(Active(sheet), IDD_WZ_FINISH);
        // The page-id list now holds four pages. Back follows it rather than the tab order.
        EXPECT_EQ(sheet.GetPageIds(), (std::vector<UINT>{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL,
                                                         IDD_WZ_TCPIP, IDD_WZ_FINISH}));
        // The tab before Finish is EtherTalk's; Back follows the list.
        ASSERT_TRUE(sheet.PressButton(PSBTN_BACK));
        EXPECT_EQ(Active(sheet), IDD_WZ_TCPIP);
        ClearLog();
        // Cancel after the log is cleared, so any set sent on cancel would show below.
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    // Nothing written, no reset, GetNewIpAddress returns 0, and the buffer holds the original
    // address.
    EXPECT_TRUE(SetOids().empty());
    EXPECT_EQ(unit->ResetCount(), 0);
    char buf[33];
    EXPECT_EQ(sheet.GetNewIpAddress(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), address);
}

TEST_F(WizardTest, AProtocolOffOnTheUnitIsCheckedByMouseAndTheUnitHoldsIt) {
    // After Finish, the same OID reads back 2, the code the model tests expect for a checked
    // protocol.
    Start(std::string(kUnit) + "value..6.3.5.2.0=1\n", 4);  // EtherTalk off
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
        CCheckListBox* list = Protocols(sheet);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetText(1), "EtherTalk");
        // The entry starts unchecked because the unit reports it off.
        EXPECT_EQ(list->GetCheck(1), BST_UNCHECKED);
        uiinput::ClickCheckBox(*list, 1);
        EXPECT_EQ(list->GetCheck(1), BST_CHECKED);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_ETHERTALK);  // the page of the protocol just switched on
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    // The same poll for the reset as in the Finish test above.
    for (int i = 0; i < 50 && (unit->IsSilent() || unit->ResetCount() == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(unit->ResetCount(), 1);
    auto enabled = unit->Find(".6.3.5.2.0");
    ASSERT_TRUE(enabled.has_value());
    EXPECT_EQ(enabled->m_value.m_integer, 2);
}

TEST_F(WizardTest, ABadPermanentAddressStaysOnThePageAndNothingIsSent) {
    Start(kUnit, 4);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
        // With permanent chosen, the address field is emptied so the page check fails.
        Click(sheet.m_TcpIpDlg, CWzTcpIpModel::IDC_PERMANENT);
        auto* ip =
            dynamic_cast<CIPAddressCtrl*>(sheet.m_TcpIpDlg.GetDlgItem(CWzTcpIpModel::IDC_ADDRESS));
        ip->ClearAddress();
        // Each refusal shows box 3001, answered OK, so every press of Next needs its own
        // expectation.
        m_ui.ExpectBox(3001, IDOK);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        // A refused Next leaves the TCP/IP page active.
        EXPECT_EQ(Active(sheet), IDD_WZ_TCPIP);
        m_ui.ExpectBox(3001, IDOK);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));  // ... as often as it is pressed
        EXPECT_EQ(Active(sheet), IDD_WZ_TCPIP);
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ClearLog();
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    // No set reached the unit through Next, Cancel or Run.
    EXPECT_TRUE(SetOids().empty());
}

// The command's wait window steps aside while the wizard runs; a wait that
// starts inside the wizard brings it back over the wizard, with its Cancel
// taking a click that goes through the window system's modality, and when
// that wait is over it steps aside again until the wizard ends.
TEST_F(WizardTest, AWaitInsideTheRunningWizardShowsTheWaitWindowOverItWithCancelAtHand) {
    // Installs the real wait window. The Uninstall guard resets the view factory when the test
    // leaves, even on an early ASSERT.
    Start(kUnit, 7);
    InstallPleaseWaitWindow();
    struct Uninstall {
        ~Uninstall() { SetPleaseWaitViewFactory({}); }
    } uninstall;
    // A wait dialog for this test only. The target's own is put back at the end.
    CPleaseWaitDlg wait(0, FALSE);
    target.pWaitDlg = &wait;
    // Finds the top-level widget that carries the kStepsAside property, or returns null if there
    // is none.
    auto waitWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->property(kStepsAside).toBool()) return top;
        return static_cast<QWidget*>(nullptr);
    };
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        // As the modal run shows it.
        QWidget* wizard = d.GetWidget();
        // Made application-modal and shown before any wait starts.
        wizard->setWindowModality(Qt::ApplicationModal);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
        QWidget* window = waitWindow();
        ASSERT_NE(window, nullptr);
        // The command's wait, begun before Run, keeps its window hidden while the wizard is up.
        EXPECT_FALSE(window->isVisible()) << "stepped aside for the wizard";
        bool seen = false;
        // Fires 100 ms after the wait's show delay, while WaitForMessage is still waiting. The
        // click goes through the window handle, so modality decides who gets it.
        QTimer::singleShot(CPleaseWaitDlg::kShowDelayMs + 100, [&] {
            seen = true;
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(window->parentWidget(), wizard) << "stands over the wizard";
            EXPECT_TRUE(window->isWindow());
            EXPECT_EQ(QApplication::activeModalWidget(), window)
                << "the wizard takes no input meanwhile";
            auto* cancel = window->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              cancel->mapTo(window, cancel->rect().center()));
        });
        // Waits up to 5000 ms for that message. The timer's Cancel click ends the wait first, so
        // the result is kCancelled.
        EXPECT_EQ(wait.WaitForMessage(WM_APP + 7, 5000), CPleaseWaitDlg::kCancelled);
        // Proves the timer's checks ran during the wait rather than being skipped.
        EXPECT_TRUE(seen);
        EXPECT_FALSE(window->isVisible()) << "aside again while the wizard goes on";
        // Once the inner wait ends, the wizard is the active modal widget again.
        EXPECT_EQ(QApplication::activeModalWidget(), wizard);
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    // Begun before Run, so the window's stepping aside for the wizard and its return afterwards
    // can both be checked.
    wait.Begin();
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    QWidget* window = waitWindow();
    ASSERT_NE(window, nullptr);
    // With the wizard gone, the window shows again for the wait begun at the start, and End hides
    // it.
    EXPECT_TRUE(window->isVisible()) << "back for the command's own wait";
    wait.End();
    EXPECT_FALSE(window->isVisible());
    // Restores the fixture's wait dialog for TearDown.
    target.pWaitDlg = &m_wait;
}

TEST_F(WizardTest, AFailedReadIsReportedAndEndsRun) {
    Start(kUnit, 5);
    std::vector<std::string> reports;
    // Captures each error box's text instead of showing it, and answers 1.
    InstallErrorBoxPresenter([&reports](const ErrorBoxRequest& r) {
        reports.push_back(r.text);
        return 1;
    });
    // The agent stops answering, and both timeouts are set to 10, so the first read fails quickly.
    unit->Agent().SetSilent(true);
    g_nGetTimeout = g_nSetTimeout = 10;
    CWzWizardSheet sheet("Wizard");
    // Run returns 3094 without ever showing the wizard, so no dialog expectation is queued.
    EXPECT_EQ(sheet.Run(&target, 0), 3094);
    RemoveErrorBoxPresenter();
    m_ui.Verify();  // no wizard shown
    ASSERT_EQ(reports.size(), 1u);
    // The single report carries the tag for error 5302 in the application category.
    EXPECT_NE(reports[0].find(ErrorTag(5302, ERRCAT_APP)), std::string::npos) << reports[0];
    char buf[33];
    // After a failed run there is no new address to hand back.
    EXPECT_EQ(sheet.GetNewIpAddress(buf, sizeof buf), 0);
}

// The TCP/IP page takes the keys at the unit's choice, whether Enter or
// Alt+N brought it up: a Space there changes nothing.
TEST_F(WizardTest, TheTcpIpPageOpensOnItsCheckedChoiceByEnterAndByAltN) {
    Start(kUnit, 8);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        // The window must be active for the key clicks to reach its focus widget.
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        auto press = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
            QTest::qWait(250);  // a button's access key clicks after its press shows
        };
        CWzTcpIpDlg& page = sheet.m_TcpIpDlg;
        // Returns the id of the checked radio button between the two ids, or 0 if neither is
        // checked.
        auto checked = [&] {
            return page.GetCheckedRadioButton(CWzTcpIpModel::IDC_PERMANENT,
                                              CWzTcpIpModel::IDC_DYNAMIC);
        };
        struct Step {
            const char* name;
            int key;
            Qt::KeyboardModifiers mods;
        };
        const Step steps[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                              {"Alt+N", Qt::Key_N, Qt::AltModifier}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.name);
            // Goes back to Welcome before each step, so both keys start from the same page.
            // Stopping at 0 as well ends the loop if no page is active.
            while (Active(sheet) != IDD_WZ_WELCOME && Active(sheet) != 0)
                ASSERT_TRUE(sheet.PressButton(PSBTN_BACK));
            // Two presses: Welcome to Protocol, then Protocol to TCP/IP.
            press(s.key, s.mods);
            ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
            press(s.key, s.mods);
            ASSERT_EQ(Active(sheet), IDD_WZ_TCPIP);
            const int choice = checked();
            ASSERT_NE(choice, 0);
            // Focus lands on the radio button the unit's setting checked.
            EXPECT_EQ(QApplication::focusWidget(), page.GetDlgItem(choice)->GetWidget());
            // Space on the focused, already checked radio button must leave the choice as it was.
            press(Qt::Key_Space);
            EXPECT_EQ(checked(), choice);
        }
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ClearLog();
    // Walking the pages by keys and then cancelling sends no set.
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    EXPECT_TRUE(SetOids().empty());
}

// The Welcome page's links are stops of Tab (with their focus mark) that
// Enter opens; the page still opens on Next, and Enter there goes on.
TEST_F(WizardTest, TheWelcomeLinksTakeTabAndEnterOpensTheFocusedOne) {
    Start(kUnit, 9);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
        QWidget* window = d.GetWidget();
        // The page opens with the focus on Next.
        EXPECT_EQ(QApplication::focusWidget(), d.GetDlgItem(ID_WIZNEXT)->GetWidget());
        // Grabs the widget with the keyboard-focus flag on and then off. Different images mean a
        // focus mark is drawn. The flag is set back on afterwards.
        auto marks = [&](QWidget* w) {
            const QImage shown = w->grab().toImage();
            window->setAttribute(Qt::WA_KeyboardFocusChange, false);
            const QImage hidden = w->grab().toImage();
            window->setAttribute(Qt::WA_KeyboardFocusChange, true);
            return shown != hidden;
        };
        QWidget* reg = sheet.m_WelcomeDlg.GetDlgItem(CWzWelcomeDlg::IDC_REGISTER_LINK)->GetWidget();
        QWidget* home = sheet.m_WelcomeDlg.GetDlgItem(CWzWelcomeDlg::IDC_HOME_LINK)->GetWidget();
        // Presses Tab at most six times and reports whether the widget got the focus.
        auto tabTo = [](QWidget* w) {
            for (int i = 0; i < 6 && QApplication::focusWidget() != w; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            return QApplication::focusWidget() == w;
        };
        ASSERT_TRUE(tabTo(reg));
        EXPECT_TRUE(marks(reg));
        // One Tab moves from the registration link to the home link.
        QTest::keyClick(reg, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), home);
        // Enter opens the focused link and leaves the page on Welcome.
        QTest::keyClick(home, Qt::Key_Return);
        EXPECT_EQ(Active(sheet), IDD_WZ_WELCOME);
        // Round to Next, and on by Enter.
        ASSERT_TRUE(tabTo(d.GetDlgItem(ID_WIZNEXT)->GetWidget()));
        // Enter on Next still moves the wizard on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(Active(sheet), IDD_WZ_PROTOCOL);
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    std::vector<std::string> opened;
    // The first argument of each launch, or an empty string when a launch has none.
    for (const auto& l : m_ui.Launches()) opened.push_back(l.args.empty() ? "" : l.args[0]);
    // Only the home link was opened. Tabbing onto the registration link launched nothing.
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.morv.example/"});
}

TEST_F(WizardTest, TheWizardsPagesAndTheMultiUnitDialogLayOutClean) {
    Start(kUnit, 6);
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        // The Welcome page's links: registration, and the home page twice.
        for (int id : {CWzWelcomeDlg::IDC_REGISTER_LINK, CWzWelcomeDlg::IDC_HOME_LINK,
                       CWzWelcomeDlg::IDC_PICTURE}) {
            auto* link = dynamic_cast<CStaticLink*>(sheet.m_WelcomeDlg.GetDlgItem(id));
            ASSERT_NE(link, nullptr) << id;
            // Each of the three controls reports its click as handled.
            EXPECT_TRUE(link->Click());
        }
        layoutwalk::ExpectCleanSheet(static_cast<CPropertySheet&>(d), "Setup wizard");
        ASSERT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    std::vector<std::string> opened;
    for (const auto& l : m_ui.Launches()) opened.push_back(l.args.empty() ? "" : l.args[0]);
    // Three launches in click order; the picture opens the same page as the home link.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://www.morv.example/register",
                                        "https://www.morv.example/", "https://www.morv.example/"}));
    // The dialog fills this list. IDC_TCPIP is passed as the constructor's control id.
    CMultiConfigList list;
    CMultiConfigDlg dlg(&list, CMultiConfigModel::IDC_TCPIP);
    m_ui.ExpectDialog(IDD_MULTI_CONFIG, [&](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Configure Multiple Devices");
        // No group stands taller than its rows: the shorter column's spare
        // height lies below its groups.
        for (QGroupBox* group : d.GetWidget()->findChildren<QGroupBox*>())
            EXPECT_LE(group->height(), group->minimumSizeHint().height())
                << group->title().toStdString();
        // On an 800x600 screen OK lies on the screen, and a click there ends the dialog.
        QWidget* window = d.GetWidget();
        QWidget* ok = d.GetDlgItem(IDOK)->GetWidget();
        // The centre of OK in global coordinates, checked against the screen's available area.
        const QPoint at = ok->mapToGlobal(ok->rect().center());
        EXPECT_TRUE(window->screen()->availableGeometry().contains(at)) << at.x() << "," << at.y();
        // No other widget covers OK at that point.
        EXPECT_EQ(QApplication::widgetAt(at), ok);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->windowHandle()));
        // A real mouse click through the window handle, which makes DoModal return IDOK.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, window->mapFromGlobal(at));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    m_ui.Verify();
}

TEST_F(WizardTest, MultiUnitDialogFillsTheListOnOkAndRefusesAHalfTypedAddress) {
    CMultiConfigList list;
    CMultiConfigDlg dlg(&list, CMultiConfigModel::IDC_TCPIP);
    using M = CMultiConfigModel;
    m_ui.ExpectDialog(IDD_MULTI_CONFIG, [&](CDialog& d) {
        // The control passed to the constructor comes up disabled.
        EXPECT_FALSE(d.GetDlgItem(M::IDC_TCPIP)->IsWindowEnabled());
        auto* netware = dynamic_cast<CButton*>(d.GetDlgItem(M::IDC_NETWARE));
        // The NetWare box starts indeterminate, and one click makes it checked.
        EXPECT_EQ(netware->GetCheck(), static_cast<int>(BST_INDETERMINATE));
        netware->Click();  // once: enable
        EXPECT_EQ(netware->GetCheck(), static_cast<int>(BST_CHECKED));
        // Turning the contact on enables the contact field.
        Click(d, M::IDC_CONTACT_ON);
        EXPECT_TRUE(d.GetDlgItem(M::IDC_CONTACT)->IsWindowEnabled());
        d.SetDlgItemText(M::IDC_CONTACT, "Desk 4");
        auto* mask = dynamic_cast<CIPAddressCtrl*>(d.GetDlgItem(M::IDC_SUBNET_MASK));
        mask->SetAddress(255, 255, 0, 0);
        mask->GetField(3)->clear();
        mask->GetField(2)->clear();
        // OK is refused with box 3001 and the list stays empty, so the dialog stays open.
        m_ui.ExpectBox(3001, IDOK);
        d.GetButton(IDOK)->Click();
        EXPECT_EQ(list.GetCount(), 0);
        // Queued before the Password button is clicked, since the click opens that dialog at once.
        m_ui.ExpectDialog(IDD_CHANGE_PASSWORD, [](CDialog& pw) {
            pw.SetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD, "s3cret");
            pw.SetDlgItemText(CChangePasswordModel::IDC_VERIFY_PASSWORD, "s3cret");
            pw.GetButton(IDOK)->Click();
        });
        Click(d, M::IDC_PASSWORD);
        // A whole mask again, so this OK is accepted and closes the dialog.
        mask->SetAddress(255, 255, 0, 0);
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    m_ui.Verify();
    std::vector<std::string> oids;
    // The list's scalars, in the order OK stored them.
    for (const auto& v : list.Scalars()) oids.push_back(v->GetName().GetText());
    // Exactly these four OIDs, compared in order.
    EXPECT_EQ(oids, (std::vector<std::string>{"0.6.3.2.2.0", "0.6.3.1.4.3.0", "0.6.3.1.4.14.0",
                                              "1.3.6.1.2.1.1.4.0"}));
}

}  // namespace
