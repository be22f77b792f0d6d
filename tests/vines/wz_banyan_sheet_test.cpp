// The setup wizard offscreen on a simulated VINES unit with the Banyan page
// from its factory slot: a print service added through the Print Service
// dialog (its name browsed from the stand-in directory), the user name
// browsed and a password typed twice, then Finish: the unit holds exactly
// that. Editing and removing go through the list's selection. Without the
// client library, or with nobody logged in, the page says so and stays
// read-only.

#include <gtest/gtest.h>

#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/list_ctrl.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"
#include "tests/vines/vines_unit_fixture.h"
#include "vines/print_service_model.h"
#include "vines/wz_banyan_dlg.h"

namespace {

// Registers the SNMP engine environment for this binary as well. gtest owns the pointer, and the
// const global runs the call before any test.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using W = CWzBanyanModel;
using P = CPrintServiceModel;

// Fixture that runs the real Banyan dialog in the wizard. VinesUnitTest restores the factory table
// after each test.
class WzBanyanSheetTest : public VinesUnitTest {
protected:
    void SetUp() override {
        VinesUnitTest::SetUp();
        // This slot is replaced only after the base SetUp has saved the table. TearDown can
        // therefore put the previous slot back.
        ConfigSheetFactories().wzBanyan = [] { return std::make_unique<CWzBanyanDlg>(); };
    }
    // Gives the template id of the active page, or 0 when the sheet has no active page.
    static UINT Active(CWzWizardSheet& sheet) {
        CPropertyPage* p = sheet.GetActivePage();
        return p ? p->GetTemplateId() : 0;
    }
    // Welcome, Protocol and TCP/IP, to the Banyan page.
    static CWzBanyanDlg* ToBanyan(CWzWizardSheet& sheet) {
        // The helper uses EXPECT rather than ASSERT because a gtest ASSERT can only return from a
        // function returning void, and this helper returns a pointer.
        for (UINT id : {IDD_WZ_PROTOCOL, IDD_WZ_TCPIP, IDD_WZ_BANYAN}) {
            EXPECT_TRUE(sheet.PressButton(PSBTN_NEXT));
            EXPECT_EQ(Active(sheet), id);
        }
        // dynamic_cast gives null when the active page is not a CWzBanyanDlg; callers ASSERT_NE on
        // the result.
        return dynamic_cast<CWzBanyanDlg*>(sheet.GetActivePage());
    }
    static CListCtrl* Services(CWzBanyanDlg& page) {
        return dynamic_cast<CListCtrl*>(page.GetDlgItem(W::IDC_SERVICES));
    }
    static bool Enabled(CWzBanyanDlg& page, int id) {
        return page.GetDlgItem(id)->IsWindowEnabled();
    }
    // Picks a name in the StreetTalk name dialog by exact match, checks that the selected-name
    // field followed the click, then presses OK. The ASSERT returns early if the list is missing.
    static void Choose(CDialog& d, const std::string& name) {
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CStreetTalkNameModel::IDC_LIST));
        ASSERT_NE(list, nullptr);
        uiinput::ClickRow(*list, list->FindStringExact(-1, name));
        EXPECT_EQ(d.GetDlgItemText(CStreetTalkNameModel::IDC_SELECTED), name);
        uiinput::ClickButton(*d.GetButton(IDOK));
    }
    // A read-only page: the status text, every entry control disabled, Next
    // passes without a check and Finish writes nothing.
    void ExpectReadOnly(const std::string& status) {
        // ExpectDialog with id 0 takes the wizard sheet's own modal run. Its callback turns the
        // pages and presses Finish while sheet.Run waits.
        CWzWizardSheet sheet("Wizard");
        m_ui.ExpectDialog(0, [&](CDialog&) {
            CWzBanyanDlg* page = ToBanyan(sheet);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->GetDlgItemText(W::IDC_STATUS), status);
            for (int id : {W::IDC_USER_LABEL, W::IDC_USER_NAME, W::IDC_BROWSE, W::IDC_PASSWORD,
                           W::IDC_SERVICES, W::IDC_ADD, W::IDC_EDIT, W::IDC_REMOVE})
                EXPECT_FALSE(Enabled(*page, id)) << id;
            EXPECT_TRUE(Enabled(*page, W::IDC_INTRO));
            EXPECT_EQ(Services(*page)->GetItemCount(), 1);  // the unit's row is shown all the same
            ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
            ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
            EXPECT_NE(sheet.m_FinishDlg.GetSummary().find(std::string(kWzSummarySeparator) +
                                                          "Banyan VINES:  No Changes Detected"),
                      std::string::npos);
            // The log is cleared just before Finish, so Sets sees only what Finish sent.
            ClearLog();
            ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
        });
        EXPECT_EQ(sheet.Run(&target, 0), 0);
        m_ui.Verify();
        // Finish sent no Set at all, and the unit keeps the lowercase user name from its profile.
        EXPECT_TRUE(Sets().empty());
        EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "ps1@sales@acme");
    }
};

// Dialogs are scripted in the order they open: the sheet, then the Print Service dialog opened by
// Add, then its service browser, then the user-name browser opened by the page's Browse.
TEST_F(WzBanyanSheetTest, AddBrowsePasswordThenFinish) {
    SetUpWorld();
    Seed();
    StartVines(2);
    CWzWizardSheet sheet("Print Server Configuration - " + address);
    m_ui.ExpectDialog(0, [&](CDialog&) {
        CWzBanyanDlg* page = ToBanyan(sheet);
        ASSERT_NE(page, nullptr);
        layoutwalk::ExpectCleanLayout(*page, "Banyan page");
        EXPECT_EQ(page->GetDlgItemText(W::IDC_STATUS), "");
        // The page shows the unit's stored value in lowercase until a browse replaces it.
        EXPECT_EQ(page->GetDlgItemText(W::IDC_USER_NAME), "ps1@sales@acme");
        // Confirm stays disabled until a password is typed.
        EXPECT_FALSE(Enabled(*page, W::IDC_CONFIRM));
        CListCtrl* list = Services(*page);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetColumnHeading(0), "VINES Print Service");
        EXPECT_EQ(list->GetColumnHeading(1), "Port #");
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0), "Laser1@Sales@Acme");
        EXPECT_EQ(list->GetItemText(0, 1), "Port 2");
        EXPECT_TRUE(Enabled(*page, W::IDC_ADD));
        // Add opens the Print Service dialog scripted below. The new item lands in the only free
        // row with port 1, since the dialog's port is never changed.
        page->GetButton(W::IDC_ADD)->Click();
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(1, 0), "Laser2@Sales@Acme");
        EXPECT_EQ(list->GetItemText(1, 1), "Port 1");
        EXPECT_FALSE(Enabled(*page, W::IDC_ADD));  // both rows of the unit are used
        // Browse replaces the text with the directory's spelling of the name chosen in the
        // user-name browser.
        page->GetButton(W::IDC_BROWSE)->Click();
        EXPECT_EQ(page->GetDlgItemText(W::IDC_USER_NAME), "PS1@Sales@Acme");
        // Setting the password text enables Confirm, so the page reacts to the edit's change
        // notification.
        page->SetDlgItemText(W::IDC_PASSWORD, "lab1");
        EXPECT_TRUE(Enabled(*page, W::IDC_CONFIRM));
        page->SetDlgItemText(W::IDC_CONFIRM, "lab1");
        // Next checks the login against the directory, which is the single VnsVerifySPassword call
        // counted at the end, and then moves to Finish.
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        EXPECT_NE(summary.find("\r\n=============================\r\nBanyan VINES:\r\nBanyan User "
                               "Name: PS1@Sales@Acme"
                               "\r\nPassword: Has been modified"
                               "\r\nPrint Service assigned to port 2:\r\n\tLaser1@Sales@Acme"
                               "\r\nPrint Service assigned to port 1:\r\n\tLaser2@Sales@Acme"),
                  std::string::npos)
            << summary;
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    // The dialog opened by Add starts with an empty name. Its Browse fills the name from the
    // StreetTalk dialog scripted next.
    m_ui.ExpectDialog(P::IDD, [&](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "Print Service");
        EXPECT_EQ(d.GetDlgItemText(P::IDC_NAME), "");
        d.GetButton(P::IDC_BROWSE)->Click();
        EXPECT_EQ(d.GetDlgItemText(P::IDC_NAME), "Laser2@Sales@Acme");
        d.GetButton(IDOK)->Click();
    });
    m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select Print Service");
        Choose(d, "Laser2@Sales@Acme");
    });
    m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select StreetTalk User Name");
        Choose(d, "PS1@Sales@Acme");
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    // The login with its password last, then the new row only, then the reset.
    auto sets = Sets();
    // Only the new row is sent. The unchanged Laser1 row on port 2 produces no binding.
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(Oids(sets[0]),
              (std::vector<std::string>{Full(".6.3.3.4.1.0"), Full(".6.3.3.4.2.0")}));
    EXPECT_EQ(sets[0].m_message.m_bindings[0].m_value.m_octets, "PS1@Sales@Acme");
    EXPECT_EQ(sets[0].m_message.m_bindings[1].m_value.m_octets, "lab1");
    // Row 1 is addressed as table index 2, both for the name column and for the port column.
    EXPECT_EQ(Oids(sets[1]),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
    EXPECT_EQ(Oids(sets[2]), std::vector<std::string>{Full(".2.2.0")});
    // Polls every 50 ms, at most 60 times, until the unit has reset at least once and answers
    // again. Only then are its values read back.
    WaitForReset();
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "PS1@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "Laser1@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.1")->m_value.m_integer, 2);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "Laser2@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.2")->m_value.m_integer, 1);
    // Next asked the directory about the login.
    EXPECT_EQ(Calls("VnsVerifySPassword").size(), 1u);
}

// A print service the directory names in Windows-1252: the Print Service
// dialog, the page's list and the summary show its text, Finish sends the
// directory's octets.
TEST_F(WzBanyanSheetTest, APickedPrintServiceKeepsItsOctets) {
    // The first string is what the directory holds and what Finish must send. The second is the
    // text the dialogs, the list and the summary show.
    const std::string octets =
                          "Dr\xFC"
                          "ck@Sales@Acme",
                      shown =
                          "Dr\xC3\xBC"
                          "ck@Sales@Acme";
    SetUpWorld();
    // The service is added before Seed writes the directory, so the browser lists it beside the
    // seeded services.
    Directory().service(octets);
    Seed();
    StartVines(4);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog&) {
        CWzBanyanDlg* page = ToBanyan(sheet);
        ASSERT_NE(page, nullptr);
        CListCtrl* list = Services(*page);
        ASSERT_NE(list, nullptr);
        // The new item takes the free row and keeps port 1, which is why the summary below names
        // port 1.
        uiinput::ClickButton(*page->GetButton(W::IDC_ADD));
        ASSERT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(1, 0), shown);
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        EXPECT_NE(summary.find("\r\nPrint Service assigned to port 1:\r\n\t" + shown),
                  std::string::npos)
            << summary;
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    m_ui.ExpectDialog(P::IDD, [&](CDialog& d) {
        uiinput::ClickButton(*d.GetButton(P::IDC_BROWSE));
        EXPECT_EQ(d.GetDlgItemText(P::IDC_NAME), shown);
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    // Choose finds the list row by its shown text, not by the directory's octets.
    m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [&](CDialog& d) { Choose(d, shown); });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    // Every binding of every Set is scanned, because the row's name may travel in any request.
    // sent proves the binding was found at all.
    bool sent = false;
    for (const auto& set : Sets())
        for (const auto& b : set.m_message.m_bindings)
            if (sim::OidText(b.m_oid) == Full(".6.3.3.4.4.1.2.2")) {
                sent = true;
                EXPECT_EQ(b.m_value.m_octets, octets);
            }
    EXPECT_TRUE(sent);
}

// Edit takes the selected item (Cancel keeps it); Remove empties its row,
// which goes to the unit as a free row on port 1.
TEST_F(WzBanyanSheetTest, EditThenRemove) {
    SetUpWorld();
    Seed();
    StartVines(3);
    CWzWizardSheet sheet("Wizard");
    m_ui.ExpectDialog(0, [&](CDialog&) {
        CWzBanyanDlg* page = ToBanyan(sheet);
        ASSERT_NE(page, nullptr);
        CListCtrl* list = Services(*page);
        ASSERT_NE(list, nullptr);
        // An item must be selected first, because Edit and Remove act on the selected item.
        uiinput::ClickItem(*list, 0);
        page->GetButton(W::IDC_EDIT)->Click();  // Cancel: nothing changes
        EXPECT_EQ(list->GetItemText(0, 1), "Port 2");
        // This Edit opens the second scripted dialog, which moves the item to port 1.
        page->GetButton(W::IDC_EDIT)->Click();  // port 1 now
        EXPECT_EQ(list->GetItemText(0, 0), "Laser1@Sales@Acme");
        EXPECT_EQ(list->GetItemText(0, 1), "Port 1");
        // The item is still selected after the edit, so Remove acts on it.
        EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 0);
        page->GetButton(W::IDC_REMOVE)->Click();
        EXPECT_EQ(list->GetItemCount(), 0);
        EXPECT_FALSE(Enabled(*page, W::IDC_EDIT));
        EXPECT_FALSE(Enabled(*page, W::IDC_REMOVE));
        EXPECT_TRUE(Enabled(*page, W::IDC_ADD));
        ASSERT_TRUE(sheet.PressButton(PSBTN_NEXT));
        ASSERT_EQ(Active(sheet), IDD_WZ_FINISH);
        const std::string& summary = sheet.m_FinishDlg.GetSummary();
        // After the removal the summary shows the unchanged lowercase user name and no service
        // lines, with the next separator right after.
        EXPECT_NE(summary.find("Banyan VINES:\r\nBanyan User Name: ps1@sales@acme\r\n=="),
                  std::string::npos)
            << summary;
        ClearLog();
        ASSERT_TRUE(sheet.PressButton(PSBTN_FINISH));
    });
    // The first Edit's dialog is cancelled, so the item keeps port 2.
    m_ui.ExpectDialog(P::IDD, IDCANCEL);
    m_ui.ExpectDialog(P::IDD, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(P::IDC_NAME), "Laser1@Sales@Acme");
        auto* ports = dynamic_cast<CComboBox*>(d.GetDlgItem(P::IDC_PORT));
        ASSERT_NE(ports, nullptr);
        // The dialog opens on port 2 as selection 1. Choosing selection 0 gives port 1.
        EXPECT_EQ(ports->GetCurSel(), 1);
        uiinput::ChooseComboItem(*ports, 0);
        d.GetButton(IDOK)->Click();
    });
    EXPECT_EQ(sheet.Run(&target, 0), 0);
    m_ui.Verify();
    auto sets = Sets();
    ASSERT_FALSE(sets.empty());
    // Row 2 was free on port 0: the wizard writes free rows as port 1.
    EXPECT_EQ(Oids(sets[0]),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.1"), Full(".6.3.3.4.4.1.3.1"),
                                        Full(".6.3.3.4.4.1.3.2")}));
    WaitForReset();
    // Row 1 was emptied and sent as port 1. Row 2's port was written as 1 as well. The user name
    // was never browsed, so it stays as it was.
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.1")->m_value.m_integer, 1);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.2")->m_value.m_integer, 1);
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "ps1@sales@acme");
}

// CORVANE_VNSAPI now names a file that does not exist. TearDown's call to TearDownWorld restores
// the saved path afterwards.
TEST_F(WzBanyanSheetTest, WithoutTheLibraryThePageIsReadOnly) {
    SetUpWorld();
    Seed();
    WithoutLibrary();
    StartVines(4);
    ExpectReadOnly("ERROR:  Cannot initialize VINES support (vnserr=0).  Read-Only.");
}

// SetUpWorld(false) seeds the same directory but skips the login.
TEST_F(WzBanyanSheetTest, NobodyLoggedInThePageIsReadOnly) {
    SetUpWorld(false);
    Seed();
    StartVines(5);
    ExpectReadOnly("ERROR:  Login to VINES before configuring these settings (vnserr=0).");
}

}  // namespace
