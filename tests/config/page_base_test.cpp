// The device page base, the control record the page models work on, the
// Change Password dialog and the item check list.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <cstring>

#include "access/discovery/spx_print_server.h"
#include "access/session/snmp_target.h"
#include "config/dialogs/change_password_dlg.h"
#include "config/dialogs/community_dlg.h"
#include "config/dialogs/item_check_list_box.h"
#include "config/sheet/device_page.h"
#include "config/sheet/netware_config_base.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/property_sheet.h"
#include "res/resource_ids.h"

namespace {

// Each id names both a record entry added in the constructor and a dialog row added in
// BuildTemplate.
constexpr int IDC_NAME = 3052, IDC_MODE = 3093, IDC_FLAG = 3045, IDC_OTHER = 3081;

// A page with a model record and a log of the base's calls.
class CRecordingPage : public CDevicePage {
public:
    // The record is filled, then bound, then a change handler is mapped on the name. The handler
    // only logs, so tests can tell whether a program fill or a keystroke fired it.
    CRecordingPage() : CDevicePage(4600) {
        m_ctl.Add(IDC_NAME, CtlKind::Edit);
        m_ctl.Add(IDC_MODE, CtlKind::Combo);
        m_ctl.Add(IDC_FLAG, CtlKind::Check);
        m_ctl.Add(IDC_OTHER, CtlKind::Edit);
        BindControls(&m_ctl);
        MapControl(EN_CHANGE, IDC_NAME, [this] { m_log.push_back("change"); });
    }
    int LoadFromDevice(CSnmpSession*) override { return 0; }
    void InitControls() override {
        m_log.push_back("init");
        m_ctl.SetLimit(IDC_NAME, 8);
        // The mode data is 7, 3, 3. The duplicate 3 lets SelectComboItem show that it returns the
        // first match.
        for (DWORD d : {7u, 3u, 3u}) m_ctl.AddItem(IDC_MODE, "mode " + std::to_string(d), d);
    }
    void UpdateControls() override {
        m_log.push_back("update");
        m_ctl.SetOutside(IDC_NAME, m_deviceName);
        m_ctl.SetSel(IDC_MODE, 1);
    }
    CPageControls m_ctl;
    std::vector<std::string> m_log;
    // Holds the name as raw device bytes ending in 0xE9. The edit displays it as UTF-8, and an
    // untouched edit gives back these same bytes.
    std::string m_deviceName = "Caf\xE9";
    std::string m_written;

protected:
    int LoadGroupsFromFile(const char*) override {
        m_log.push_back("file");
        return 0;
    }
    void CopyControls() override {
        m_log.push_back("copy");
        // Stores the text handed back for the name, so tests can see what Apply would write.
        m_written = m_ctl.Outside(IDC_NAME);
    }
    int ApplyGroups(CSnmpSession&) override {
        m_log.push_back("set");
        return 0;
    }
    void BuildTemplate() override {
        CDialogRows rows(*this);
        rows.AddEdit(IDC_NAME, "&Name:");
        rows.AddCombo(IDC_MODE, "&Mode:");
        rows.AddCheck(IDC_FLAG, "&Flag");
        rows.AddEdit(IDC_OTHER, "&Other:");
    }
};

class PageBaseTest : public ::testing::Test {
protected:
    CScriptedUiHooks m_ui;
};

TEST_F(PageBaseTest, ApplyWritesOnlyForAShownOrRestoredPage) {
    // A session stands for the device; the base never touches it.
    CSnmpSession* session = reinterpret_cast<CSnmpSession*>(&m_ui);
    struct Row {
        const char* name;
        bool shown;
        bool file;
        std::vector<std::string> log;
    };
    // A page that is neither shown nor loaded from a file writes nothing. A file load writes
    // without init or copy. A shown page is filled when it is created and copied back just before
    // the set.
    const Row rows[] = {
        {"never opened, no file", false, false, {}},
        {"file loaded", false, true, {"file", "set"}},
        {"shown", true, false, {"init", "update", "copy", "set"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CRecordingPage page;
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        if (r.shown) {
            ASSERT_TRUE(sheet.Create());
        }
        if (r.file) {
            EXPECT_EQ(page.LoadFromFile("x.cfg"), 0);
        }
        EXPECT_EQ(page.Apply(session), 0);
        EXPECT_EQ(page.m_log, r.log);
        EXPECT_EQ(page.IsInitialized(), r.shown ? 1 : 0);
        EXPECT_EQ(page.GetFileLoadCount(), r.file ? 1 : 0);
    }
}

TEST_F(PageBaseTest, ProgramFillsAreNotEditsAndUntouchedTextGoesBackByteForByte) {
    CRecordingPage page;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    // Shown through the codec; the fill ran no change handler.
    EXPECT_EQ(sheet.GetActivePage(), &page);
    EXPECT_EQ(page.GetDlgItemText(IDC_NAME), "Caf\xC3\xA9");
    EXPECT_EQ(page.m_log, (std::vector<std::string>{"init", "update"}));
    EXPECT_EQ(page.GetComboBox(IDC_MODE)->GetCurSel(), 1);
    // A null session is enough here because this page's ApplyGroups ignores it.
    EXPECT_EQ(page.Apply(nullptr), 0);
    EXPECT_EQ(page.m_written, "Caf\xE9");
    // The program fill counts as no user change, so the original bytes went back unchanged.
    EXPECT_FALSE(page.m_ctl.UserChanged(IDC_NAME));

    // The user's typing notifies and is written as typed, in the code the
    // unit's name was read in.
    auto* edit = static_cast<QLineEdit*>(page.GetDlgItem(IDC_NAME)->GetWidget());
    edit->setFocus();
    edit->end(false);
    edit->insert("s");
    EXPECT_EQ(page.m_log.back(), "change");
    EXPECT_EQ(page.Apply(nullptr), 0);
    // The typed character is appended to the raw device bytes, not to the UTF-8 form that the edit
    // shows.
    EXPECT_EQ(page.m_written, "Caf\xE9s");
    EXPECT_TRUE(page.m_ctl.UserChanged(IDC_NAME));

    // A longer device value than the limit stays whole.
    page.m_deviceName = "a-name-longer-than-eight";
    // UpdateControls changes only the record. PushControls copies it into the widget, and the
    // limit of 8 is not applied to a program fill.
    page.UpdateControls();
    page.PushControls();
    EXPECT_EQ(page.GetDlgItemText(IDC_NAME), "a-name-longer-than-eight");
}

TEST_F(PageBaseTest, SelectComboItemFindsTheFirstMatchOrKeepsTheSelection) {
    CRecordingPage page;
    CPropertySheet sheet("Sheet");
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create());
    CComboBox* combo = page.GetComboBox(IDC_MODE);
    // With data 7, 3, 3, asking for 3 gives index 1, not 2. A missing value returns -1 and leaves
    // the selection at 0, as does a null combo.
    EXPECT_EQ(page.SelectComboItem(combo, 3), 1);
    EXPECT_EQ(page.SelectComboItem(combo, 7), 0);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(page.SelectComboItem(combo, 9), -1);
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(page.SelectComboItem(nullptr, 3), -1);
}

TEST_F(PageBaseTest, ControlRecordItemsStaySortedAndKeepTheSelection) {
    CPageControls c;
    c.Add(1, CtlKind::Combo).sorted = true;
    c.AddItem(1, "10.0.0.9", 4);
    c.AddItem(1, "10.0.0.1", 2);
    // The entries sort by text to .1 then .9, so selection 1 is .9. Inserting .5 at index 1 moves
    // the selection with .9 to 2, and deleting index 0 moves it back to 1.
    c.SetSel(1, 1);
    EXPECT_EQ(c.Text(1), "10.0.0.9");
    c.AddItem(1, "10.0.0.5", 7);
    EXPECT_EQ(c.ItemText(1, 1), "10.0.0.5");
    EXPECT_EQ(c.Sel(1), 2);
    EXPECT_EQ(c.FindData(1, 7), 1);
    c.DeleteItem(1, 0);
    EXPECT_EQ(c.Sel(1), 1);
    EXPECT_EQ(c.SelectData(1, 99), -1);
    EXPECT_EQ(c.Sel(1), 1);
    // No button of the group is set yet, which reads as -1.
    EXPECT_EQ(c.Radio({5, 6, 7}), -1);
    c.SetRadio({5, 6, 7}, 2);
    EXPECT_EQ(c.Radio({5, 6, 7}), 2);
}

// --- Change Password ---------------------------------------------------------

TEST_F(PageBaseTest, ChangePasswordChecksInOrder) {
    struct Row {
        const char* name;
        std::string newPw, verify;
        int min;
        UINT message;
        std::string text;
    };
    // The checks run in order: a mismatch is reported first, then the two-word case, and only then
    // the length. An empty password passes when the minimum is 0.
    const Row rows[] = {
        {"empty with minimum 0", "", "", 0, 0, ""},
        {"differ", "secret", "secreT", 0, 3008, ""},
        {"two words before the length", "a b", "a b", 5, 3009, ""},
        {"too short", "abcd", "abcd", 5, 3015, "The password must be at least 5 characters."},
        {"at the minimum", "abcde", "abcde", 5, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CChangePasswordModel m;
        m.m_nMinLength = r.min;
        m.m_ctl.TypeText(CChangePasswordModel::IDC_NEW_PASSWORD, r.newPw);
        m.m_ctl.TypeText(CChangePasswordModel::IDC_VERIFY_PASSWORD, r.verify);
        const CPageCheck check = m.OnOK();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.text, r.text);
        if (!check.ok()) {
            EXPECT_EQ(check.focus, CChangePasswordModel::IDC_NEW_PASSWORD);
        }
        // The new password is stored even when the check refuses it.
        EXPECT_EQ(m.m_strNewPassword, r.newPw);
    }
}

TEST_F(PageBaseTest, ChangePasswordDialogRefusesThenEndsWithTheNewPassword) {
    CChangePasswordDlg dlg;
    dlg.m_nMaxLength = 24;
    dlg.m_nMinLength = 5;
    // The hook runs this body in place of the user of the modal dialog. A 30-character insert
    // leaves the field empty, while 24 characters fit.
    m_ui.ExpectDialog(IDD_CHANGE_PASSWORD, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(CChangePasswordModel::IDC_OLD_PASSWORD)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(CChangePasswordModel::IDC_OLD_PASSWORD_LABEL)->IsWindowVisible());
        auto* edit = static_cast<QLineEdit*>(
            d.GetDlgItem(CChangePasswordModel::IDC_NEW_PASSWORD)->GetWidget());
        edit->setFocus();
        edit->insert(QString(30, 'x'));  // typed (pasted): cut at 24
        EXPECT_EQ(d.GetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD).size(), 0u);
        edit->insert(QString(24, 'x'));
        EXPECT_EQ(d.GetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD).size(), 24u);
        d.SetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD, "abcd");
        d.SetDlgItemText(CChangePasswordModel::IDC_VERIFY_PASSWORD, "abcd");
        d.GetButton(IDOK)->Click();
        // The refused OK keeps the dialog open, after the queued message box 3015 is answered.
        EXPECT_TRUE(d.ContinueModal());
        d.SetDlgItemText(CChangePasswordModel::IDC_NEW_PASSWORD, "abcde");
        d.SetDlgItemText(CChangePasswordModel::IDC_VERIFY_PASSWORD, "abcde");
        d.GetButton(IDOK)->Click();
    });
    m_ui.ExpectBox(3015, IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetNewPassword(), "abcde");
    m_ui.Verify();
}

TEST_F(PageBaseTest, ChangePasswordShowsTheOldFieldWhenAsked) {
    CChangePasswordDlg dlg;
    // With the old field shown and no minimum length, an empty new password is accepted.
    dlg.m_bShowOld = 1;
    m_ui.ExpectDialog(IDD_CHANGE_PASSWORD, [](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(CChangePasswordModel::IDC_OLD_PASSWORD)->IsWindowVisible());
        EXPECT_TRUE(d.GetDlgItem(CChangePasswordModel::IDC_OLD_PASSWORD_LABEL)->IsWindowVisible());
        d.SetDlgItemText(CChangePasswordModel::IDC_OLD_PASSWORD, "old");
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetOldPassword(), "old");
    EXPECT_EQ(dlg.GetNewPassword(), "");
}

// --- Item check list -----------------------------------------------------------

class CListDlg : public CDialog {
public:
    CListDlg() : CDialog(4601) {}
    CItemCheckListBox* m_pList = nullptr;

protected:
    void BuildTemplate() override {
        // The dialog takes ownership through AddControl, and m_pList keeps a plain pointer to the
        // list.
        auto list = std::make_unique<CItemCheckListBox>();
        m_pList = list.get();
        AddControl(3095, std::move(list), new QListWidget(GetWidget()));
    }
};

TEST_F(PageBaseTest, CheckListAddItemSetsDataCheckAndEnabledState) {
    CItemCheckListBox detached;
    // A list with no widget returns LB_ERR. The arguments after the text are the item data, the
    // enabled state and the check.
    EXPECT_EQ(detached.AddItem("Off-line", 2, TRUE, 1), LB_ERR);  // no list to take it

    CListDlg dlg;
    ASSERT_TRUE(dlg.Create());
    CItemCheckListBox& list = *dlg.m_pList;
    EXPECT_EQ(list.AddItem("On-line", 1, TRUE, 0), 0);
    EXPECT_EQ(list.AddItem("Printer Error", 0x8000, FALSE, 1), 1);
    EXPECT_EQ(list.GetItemData(1), 0x8000u);
    EXPECT_EQ(list.GetCheck(0), BST_UNCHECKED);
    EXPECT_EQ(list.GetCheck(1), BST_CHECKED);
    EXPECT_TRUE(list.IsEnabled(0));
    EXPECT_FALSE(list.IsEnabled(1));
}

TEST_F(PageBaseTest, NullNetWareConfigReadsAndSavesNothing) {
    CNullNetWareConfig c;
    EXPECT_EQ(c.GetNetWareLevel(), 255);
    EXPECT_EQ(c.GetCapabilities(), 0u);
    EXPECT_EQ(c.ReadAttachedServers(), 0);
    EXPECT_EQ(c.SaveToDevice(nullptr), 0);
    EXPECT_EQ(c.SaveToFile("x.cfg", "pw"), 0);
    EXPECT_EQ(c.QueuesModified(1), 0);
    EXPECT_EQ(c.NdsModified(1), 0);
    EXPECT_EQ(c.IsClientUsed(), 0);
    std::string name = "x";
    // It returns 3332 and clears the name. The medium kind is the only value that is kept.
    EXPECT_EQ(c.GetServerName(name, 0), 3332);
    EXPECT_EQ(name, "");
    c.SetMediumKind(2);
    EXPECT_EQ(c.GetMediumKind(), 2);
    EXPECT_NE(dynamic_cast<CNullNetWareConfig*>(CreateNetWareConfig().get()), nullptr);
}

// The community prompt offers the target's community selected: what the user
// types replaces it, at the GET prompt and at the SET prompt alike.
TEST_F(PageBaseTest, TheCommunityPromptIsTypedOver) {
    class CReported : public CSpxPrintServer {
    public:
        CReported() : CSpxPrintServer(nullptr) {
            std::strcpy(m_szGetCommunity, "public");
            std::strcpy(m_szSetCommunity, "private");
            m_nReplyFormat = 1;
        }
    } device;
    CSnmpTarget target;
    // The target holds a community different from the device's, so each prompt shows this text
    // selected.
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "vorkat");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "vorkat");
    CScriptedUiHooks ui;
    auto typeOver = [](const char* typed) {
        return [typed](CDialog& d) {
            QWidget* window = d.GetWidget();
            window->show();
            window->activateWindow();
            // The check waits for activation, since Qt gives keyboard focus only to an active
            // window. Return then triggers the default OK, once for the GET prompt and once for
            // the SET prompt.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            auto* edit =
                qobject_cast<QLineEdit*>(d.GetDlgItem(CCommunityDlg::IDC_COMMUNITY)->GetWidget());
            ASSERT_EQ(window->focusWidget(), edit);
            EXPECT_EQ(edit->selectedText().toStdString(), "vorkat");
            QTest::keyClicks(window->focusWidget(), typed);
            QTest::keyClick(window->focusWidget(), Qt::Key_Return);  // OK is the default button
        };
    };
    ui.ExpectDialog(IDD_INVALID_COMMUNITY, typeOver("public"));
    ui.ExpectDialog(IDD_INVALID_COMMUNITY, typeOver("private"));
    EXPECT_EQ(CCommunityDlg::AskCommunities(&device, &target), CCommunityPrompt::kConfirmed);
    ui.Verify();  // no prompt repeated
    EXPECT_STREQ(target.szGetCommunity, "public");
    EXPECT_STREQ(target.szSetCommunity, "private");
}

}  // namespace
