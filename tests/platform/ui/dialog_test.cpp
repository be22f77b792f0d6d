/*
 * Tests the dialog layer through CTestDlg. The modeless tests cover text, checks, radio groups and
 * integers read and written by control id, plus enable and show state, which actions send
 * WM_COMMAND, posted messages, and combo and list item data. Their fixture creates the dialog
 * without showing it and clears the commands logged during creation. The modal tests first queue
 * on a CScriptedUiHooks object the dialogs, message boxes and results they expect, then call
 * DoModal. Each queued script runs inside the modal loop against the live dialog. The hooks record
 * beeps and help requests, and report unexpected or leftover dialogs as nonfatal gtest failures.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

#include "platform/core/message_queue.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/platform/ui/test_dialog.h"

namespace {

// Sends only a key press with no text, which suits navigation and control keys.
void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

void TypeA(QWidget* w) {
    // The event carries "a" as text so an edit inserts it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w, &press);
}

// A modeless dialog made for the test and torn down with it.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dlg.Create());
        m_dlg.m_commands.clear();  // the edits' EN_CHANGE from OnInitDialog's data exchange
    }
    // Declared before m_dlg, so the hooks exist before the dialog is created.
    CScriptedUiHooks m_ui;
    CTestDlg m_dlg;
};

TEST_F(DialogTest, TextAndCheckStatesRoundTripById) {
    EXPECT_EQ(m_dlg.m_inits, 1);
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NAME), "initial");  // DDX loaded it in OnInitDialog
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_FLAG), 1u);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_C);

    // The bytes set are the bytes read back.
    m_dlg.SetDlgItemText(IDC_NAME,
                         "Gr\xc3\xbc\xc3\x9f"
                         "e");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NAME),
              "Gr\xc3\xbc\xc3\x9f"
              "e");
    // DDV_MaxChars limited the edit to 8 for typing; the program's text stays whole.
    m_dlg.SetDlgItemText(IDC_NAME, "123456789");
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NAME), "123456789");
    m_dlg.SetDlgItemText(IDC_NOTES, "one\r\ntwo");  // multi-line edits keep CR LF
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NOTES), "one\r\ntwo");
    // A label's text keeps its '&' as stored.
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_NAME_LABEL), "&Name:");
    // An unknown id gives empty text and a null control.
    EXPECT_EQ(m_dlg.GetDlgItemText(9999), "");
    EXPECT_EQ(m_dlg.GetDlgItem(9999), nullptr);

    m_dlg.CheckDlgButton(IDC_FLAG, BST_UNCHECKED);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_FLAG), BST_UNCHECKED);
    m_dlg.CheckDlgButton(IDC_TRISTATE, BST_INDETERMINATE);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_TRISTATE), BST_INDETERMINATE);
    m_dlg.CheckDlgButton(IDC_TRISTATE, BST_CHECKED);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_TRISTATE), BST_CHECKED);

    // CheckRadioButton checks B and clears every other button in the range, including C.
    m_dlg.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_B);
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_RADIO_C), BST_UNCHECKED);
    m_dlg.CheckDlgButton(IDC_RADIO_B, BST_UNCHECKED);  // the framework may clear a group
    // GetCheckedRadioButton returns 0 when no button in the range is checked.
    EXPECT_EQ(m_dlg.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), 0);
}

TEST_F(DialogTest, IntegersWithTheTranslatedFlag) {
    struct Case {
        const char* text;
        BOOL bSigned;
        BOOL ok;
        UINT value;
    };
    // Signed parsing accepts surrounding spaces and the full int32 range; unsigned parsing accepts
    // the full uint32 range and rejects '-'. Trailing letters, an inner space, empty text, a lone
    // '-' and a leading '+' all fail. Every failure returns 0 with ok FALSE.
    const Case cases[] = {
        {"42", TRUE, TRUE, 42},
        {"  -17  ", TRUE, TRUE, static_cast<UINT>(-17)},
        {"2147483647", TRUE, TRUE, 2147483647u},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"2147483648", TRUE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"-1", FALSE, FALSE, 0},
        {"12abc", TRUE, FALSE, 0},
        {"1 2", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"+5", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        m_dlg.SetDlgItemText(IDC_COUNT, c.text);
        // ok starts at 2, neither TRUE nor FALSE, so a call that never writes it fails either
        // expectation.
        BOOL ok = 2;
        EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_COUNT, &ok, c.bSigned), c.value) << '"' << c.text << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    }
    m_dlg.SetDlgItemInt(IDC_COUNT, static_cast<UINT>(-5));
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "-5");
    m_dlg.SetDlgItemInt(IDC_COUNT, static_cast<UINT>(-5), FALSE);
    // Unsigned formatting of static_cast<UINT>(-5) gives 2^32 − 5 = 4294967291; the default signed
    // form gives "-5".
    EXPECT_EQ(m_dlg.GetDlgItemText(IDC_COUNT), "4294967291");
    BOOL ok = TRUE;
    // An unknown id gives 0 and sets ok to FALSE.
    EXPECT_EQ(m_dlg.GetDlgItemInt(9999, &ok), 0u);
    EXPECT_EQ(ok, FALSE);
}

TEST_F(DialogTest, EnableAndShowAreEachControlsOwnState) {
    // The dialog itself is hidden: a control's state is still its own.
    EXPECT_FALSE(m_dlg.IsWindowVisible());
    CWnd* name = m_dlg.GetDlgItem(IDC_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->IsWindowEnabled());
    EXPECT_FALSE(m_dlg.EnableDlgItem(IDC_NAME, FALSE));  // was enabled
    EXPECT_FALSE(name->IsWindowEnabled());
    EXPECT_TRUE(name->EnableWindow(TRUE));  // was disabled
    EXPECT_TRUE(name->IsWindowEnabled());

    // ShowDlgItem returns the previous visibility, whereas EnableDlgItem returns FALSE when the
    // control was enabled.
    EXPECT_TRUE(m_dlg.ShowDlgItem(IDC_ADD, SW_HIDE));  // was visible
    EXPECT_FALSE(m_dlg.GetDlgItem(IDC_ADD)->IsWindowVisible());
    EXPECT_FALSE(m_dlg.ShowDlgItem(IDC_ADD, SW_SHOW));
    EXPECT_TRUE(m_dlg.GetDlgItem(IDC_ADD)->IsWindowVisible());

    m_dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(m_dlg.IsWindowVisible());
    m_dlg.ShowWindow(SW_HIDE);
    EXPECT_FALSE(m_dlg.IsWindowVisible());
}

TEST_F(DialogTest, UserActionsNotifyThroughWindowProc) {
    using C = CTestDlg::Command;
    CButton* add = m_dlg.GetButton(IDC_ADD);
    add->Click();
    // m_lastControl records the handle of the control that sent the command.
    EXPECT_EQ(m_dlg.m_lastControl, add->GetSafeHwnd());
    m_dlg.CheckDlgButton(IDC_FLAG, BST_CHECKED);  // programmatic: no notification
    m_dlg.GetButton(IDC_FLAG)->Click();           // the user's click toggles, then notifies
    EXPECT_EQ(m_dlg.IsDlgButtonChecked(IDC_FLAG), BST_UNCHECKED);
    m_dlg.SetDlgItemText(IDC_NAME, "abc");          // an edit's change notifies either way
    m_dlg.GetComboBox(IDC_PROTOCOL)->SetCurSel(0);  // programmatic: silent
    // Key_Down moves the selection from 0 to 1 and notifies; the result is checked below.
    Key(m_dlg.GetDlgItem(IDC_PROTOCOL)->GetWidget(), Qt::Key_Down);  // the user picks the next
    m_dlg.GetListBox(IDC_ENTRIES)->SetCurSel(0);
    Key(m_dlg.GetDlgItem(IDC_ENTRIES)->GetWidget(), Qt::Key_Down);
    m_dlg.EnableDlgItem(IDC_ADD, FALSE);
    add->Click();  // disabled: nothing

    // Exactly these five commands, in this order; none of the programmatic calls added one.
    std::vector<C> expected = {{IDC_ADD, BN_CLICKED},
                               {IDC_FLAG, BN_CLICKED},
                               {IDC_NAME, EN_CHANGE},
                               {IDC_PROTOCOL, CBN_SELCHANGE},
                               {IDC_ENTRIES, LBN_SELCHANGE}};
    EXPECT_EQ(m_dlg.m_commands, expected);
    // Add was clicked twice, but only the enabled click reached the handler.
    EXPECT_EQ(m_dlg.m_adds, 1);  // the mapped handler ran
    EXPECT_EQ(m_dlg.GetComboBox(IDC_PROTOCOL)->GetCurSel(), 1);
    EXPECT_EQ(m_dlg.GetListBox(IDC_ENTRIES)->GetCurSel(), 1);
}

TEST_F(DialogTest, PostedMessagesReachWindowProcOnTheUiThread) {
    ASSERT_TRUE(PostMessage(m_dlg.GetSafeHwnd(), WM_APP + 1, 7, 9));
    ASSERT_TRUE(PostMessage(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_ADD, BN_CLICKED), 0));
    // Posted messages wait in the queue until PumpMessages runs.
    EXPECT_TRUE(m_dlg.m_messages.empty());  // not before the pump
    PumpMessages();
    // m_messages holds only WM_APP + 1, while the posted WM_COMMAND reached the Add handler.
    EXPECT_EQ(m_dlg.m_messages, std::vector<UINT>{WM_APP + 1});
    EXPECT_EQ(m_dlg.m_adds, 1);
}

TEST_F(DialogTest, ComboAndListItemsKeepTheirData) {
    CComboBox* combo = m_dlg.GetComboBox(IDC_PROTOCOL);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);  // adding items selects nothing
    combo->ResetContent();
    // Sorting ignores case, so the order is NetWare, serial Port, TCP/IP, although plain ASCII
    // order would put 's' last.
    combo->SetSorted(true);
    for (const char* t : {"serial Port", "TCP/IP", "NetWare"})
        combo->SetItemData(combo->AddString(t), 6);
    EXPECT_EQ(combo->GetLBText(0), "NetWare");
    EXPECT_EQ(combo->GetLBText(2), "TCP/IP");
    combo->SetItemData(2, 0xABCD);
    EXPECT_EQ(combo->GetItemData(2), 0xABCDu);
    EXPECT_EQ(combo->GetItemData(3), static_cast<DWORD_PTR>(CB_ERR));
    // Exact search ignores case.
    EXPECT_EQ(combo->FindStringExact(-1, "tcp/ip"), 2);
    // A search that starts after index 2 wraps round to index 0.
    EXPECT_EQ(combo->FindStringExact(2, "netware"), 0);  // wraps round
    // SelectString matches the prefix "ser" and selects index 1.
    EXPECT_EQ(combo->SelectString(-1, "ser"), 1);
    EXPECT_EQ(combo->GetCurSel(), 1);
    // An out-of-range SetCurSel returns CB_ERR and clears the selection.
    EXPECT_EQ(combo->SetCurSel(7), CB_ERR);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR);
    // DeleteString returns the number of items left.
    EXPECT_EQ(combo->DeleteString(0), 2);

    CListBox* list = m_dlg.GetListBox(IDC_ENTRIES);
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    // Inserting at 1 pushes the item that was there to index 2.
    EXPECT_EQ(list->InsertString(1, "mid"), 1);
    EXPECT_EQ(list->GetText(2), "10.1.*");
    list->SetItemData(1, 77);
    EXPECT_EQ(list->SetCurSel(1), 1);
    EXPECT_EQ(list->GetItemData(list->GetCurSel()), 77u);
    EXPECT_EQ(list->DeleteString(5), LB_ERR);
    EXPECT_TRUE(m_dlg.m_commands.empty());  // none of this notified
}

// --- Modal runs under the scripted hook ----------------------------------

TEST(ModalDialog, OkRunsDataExchangeAndTheResultComesBack) {
    CScriptedUiHooks ui;
    CTestDlg dlg;
    // The script runs inside DoModal, against the dialog built from IDD_TEST.
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        // "5" comes from m_count through data exchange in OnInitDialog.
        EXPECT_EQ(d.GetDlgItemText(IDC_COUNT), "5");
        d.SetDlgItemText(IDC_NAME, "changed");
        d.SetDlgItemText(IDC_COUNT, "not a number");
        d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_A);
        d.GetButton(IDOK)->Click();  // refused: the box below, the dialog stays
        // The refused OK left the modal loop running.
        EXPECT_TRUE(d.ContinueModal());
        d.SetDlgItemText(IDC_COUNT, "101");
        d.GetButton(IDOK)->Click();  // out of range
        d.SetDlgItemText(IDC_COUNT, " 12 ");
        // Surrounding spaces are accepted, so the third OK succeeds.
        d.GetButton(IDOK)->Click();
    });
    // The boxes are expected in this order, each answered with IDOK.
    ui.ExpectBoxText("Please enter an integer.", IDOK);
    ui.ExpectBoxText("Please enter an integer between 0 and 100.", IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Every OK click is counted, including the two refused by validation.
    EXPECT_EQ(dlg.m_oks, 3);
    EXPECT_EQ(dlg.m_name, "changed");
    EXPECT_EQ(dlg.m_count, 12);
    // m_radio is 0 for IDC_RADIO_A, the first button of the group.
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.GetDlgItem(IDC_NAME), nullptr);  // the window is gone after DoModal

    // A second run builds fresh controls and starts from the members.
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "changed");
        EXPECT_EQ(d.GetListBox(IDC_ENTRIES)->GetCount(), 2);
        d.SetDlgItemText(IDC_NAME, "dropped");
        d.GetButton(IDCANCEL)->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_inits, 2);
    // Cancel skips saving, so m_name keeps the value from the first run.
    EXPECT_EQ(dlg.m_name, "changed");
}

// An OnInitDialog that leaves the focus to the dialog gives it to the first
// control, a single-line edit with its text selected; one that chose its own
// focus keeps it.
TEST(ModalDialog, TheFirstEditOpensWithItsTextSelectedUnlessTheDialogChoseTheFocus) {
    class COwnFocusDlg : public CTestDlg {
        // Returning FALSE after setting focus tells the framework that the dialog chose the focus
        // itself.
        BOOL OnInitDialog() override {
            CTestDlg::OnInitDialog();
            GetDlgItem(IDC_FLAG)->SetFocus();
            return FALSE;
        }
    };
    CScriptedUiHooks ui;
    CTestDlg dlg;
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        auto* name = qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_NAME)->GetWidget());
        EXPECT_EQ(d.GetWidget()->focusWidget(), name);
        EXPECT_EQ(name->selectedText().toStdString(), "initial");
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(name, &key);
        // The typed "x" replaces the selected "initial".
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "x");
        d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    COwnFocusDlg own;
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        EXPECT_EQ(d.GetWidget()->focusWidget(), d.GetDlgItem(IDC_FLAG)->GetWidget());
        EXPECT_FALSE(
            qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_NAME)->GetWidget())->hasSelectedText());
        d.EndDialog(IDCANCEL);
    });
    own.DoModal();
    // Verify checks that every queued script was used.
    ui.Verify();
}

TEST(ModalDialog, EscapeAndCloseMeanCancelUnlessCancelIsDisabled) {
    CScriptedUiHooks ui;
    CTestDlg dlg;
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        d.EnableDlgItem(IDCANCEL, FALSE);
        // With Cancel disabled, Escape and WM_CLOSE each beep instead of ending the dialog.
        Key(d.GetWidget(), Qt::Key_Escape);
        SendMessage(d.GetSafeHwnd(), WM_CLOSE);
        EXPECT_TRUE(d.ContinueModal());
        d.EnableDlgItem(IDCANCEL, TRUE);
        // With Cancel enabled again, Escape ends the run with IDCANCEL.
        Key(d.GetWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ui.Beeps().size(), 2u);  // once for Escape, once for the close
    // Exactly one IDCANCEL BN_CLICKED was logged: from the Escape pressed while Cancel was
    // enabled.
    auto cancels = std::count(dlg.m_commands.begin(), dlg.m_commands.end(),
                              CTestDlg::Command{IDCANCEL, BN_CLICKED});
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(dlg.m_oks, 0);
}

TEST(ModalDialog, PressingAButtonByIdAndAskingForHelp) {
    CScriptedUiHooks ui;
    CTestDlg dlg;
    // Queuing a button id presses that button, so OK's handler runs once.
    ui.ExpectDialog(IDD_TEST, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_oks, 1);

    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        // F1 sends a HELP_CONTEXT request whose data is the dialog's template id.
        Key(d.GetWidget(), Qt::Key_F1);
        d.EndDialog(77);
    });
    EXPECT_EQ(dlg.DoModal(), 77);
    ASSERT_EQ(ui.HelpRequests().size(), 1u);
    EXPECT_EQ(ui.HelpRequests()[0].command, HELP_CONTEXT);
    EXPECT_EQ(ui.HelpRequests()[0].data, IDD_TEST);
}

TEST(ModalDialog, OwnerTakesNoInputWhileItsDialogRuns) {
    CScriptedUiHooks ui;
    // A separate modeless dialog owns the modal one, so the test can check that the owner is
    // disabled during the run.
    CTestDlg owner(nullptr, 4000);
    ASSERT_TRUE(owner.Create());
    CTestDlg dlg(&owner);
    QWidget* ownerEdit = owner.GetDlgItem(IDC_NOTES)->GetWidget();
    ui.ExpectDialog(IDD_TEST, [&](CDialog& d) {
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_TRUE(d.IsWindowEnabled());
        // The modal dialog's widget is parented to the owner's widget.
        EXPECT_EQ(d.GetWidget()->parentWidget(), owner.GetWidget());
        TypeA(ownerEdit);  // swallowed: the owner takes no input
        TypeA(d.GetDlgItem(IDC_NOTES)->GetWidget());
        EXPECT_EQ(d.GetDlgItemText(IDC_NOTES), "a");
        d.EndDialog(IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // When DoModal returns, the owner is enabled again and takes typing.
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(owner.GetDlgItemText(IDC_NOTES), "");
    TypeA(ownerEdit);
    EXPECT_EQ(owner.GetDlgItemText(IDC_NOTES), "a");
}

// A progress window marked to step aside is not left behind a modal dialog:
// hidden while the dialog runs, back afterwards, unless the program hid it
// meanwhile.
TEST(ModalDialog, AWindowThatStepsAsideIsHiddenWhileADialogRuns) {
    CScriptedUiHooks ui;
    for (bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "hidden during the run" : "left alone");
        CTestDlg progress(nullptr, 4001);
        ASSERT_TRUE(progress.Create());
        // kStepsAside marks this window to be hidden while a modal dialog runs; the plain window
        // has no mark.
        progress.GetWidget()->setProperty(kStepsAside, true);
        progress.ShowWindow(SW_SHOW);
        CTestDlg plain(nullptr, 4002);
        ASSERT_TRUE(plain.Create());
        plain.ShowWindow(SW_SHOW);
        CTestDlg dlg;
        ui.ExpectDialog(IDD_TEST, [&](CDialog& d) {
            EXPECT_FALSE(progress.IsWindowVisible());
            EXPECT_TRUE(plain.IsWindowVisible());
            if (hiddenMeanwhile) progress.ShowWindow(SW_HIDE);
            d.EndDialog(IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // The progress window is visible again only if the program did not hide it during the run.
        EXPECT_EQ(progress.IsWindowVisible() != FALSE, !hiddenMeanwhile);
        EXPECT_TRUE(plain.IsWindowVisible());
    }
}

TEST(ModalDialog, ScriptedHookFailsOnWhatTheTestDidNotExpect) {
    CScriptedUiHooks ui;
    CTestDlg dlg;
    INT_PTR r = 0;
    // With nothing queued, the hooks report the dialog and DoModal returns IDCANCEL.
    EXPECT_NONFATAL_FAILURE(r = dlg.DoModal(), "unexpected dialog 4242");
    EXPECT_EQ(r, IDCANCEL);

    // A script that leaves the dialog open is a failure, and the run ends with IDCANCEL.
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) { d.SetDlgItemText(IDC_NAME, "x"); });
    EXPECT_NONFATAL_FAILURE(r = dlg.DoModal(), "dialog 4242 is still open after its script");
    EXPECT_EQ(r, IDCANCEL);

    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedUiHooks inner;  // nested: installs over the outer one and puts it back
            inner.ExpectDialog(IDD_TEST, IDOK);
            inner.ExpectDialog(IDD_TEST, IDCANCEL);
            r = dlg.DoModal();
        },
        "expected dialog 4242 never came");
    // The inner hooks used the first expectation, so r is IDOK; the unused second one fails when
    // the inner hooks go out of scope.
    EXPECT_EQ(r, IDOK);

    // Pressing a disabled OK does nothing, so the dialog stays open: a failure.
    ui.ExpectDialog(IDD_TEST, [](CDialog& d) {
        d.EnableDlgItem(IDOK, FALSE);
        d.GetButton(IDOK)->Click();
    });
    EXPECT_NONFATAL_FAILURE(r = dlg.DoModal(), "still open");
    // m_oks is 1 from the nested run's OK; the disabled click added nothing.
    EXPECT_EQ(dlg.m_oks, 1);
}

}  // namespace
