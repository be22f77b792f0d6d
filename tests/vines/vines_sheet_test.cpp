// The configuration sheet offscreen on a simulated VINES unit with the
// VINES page from its factory slot: a user name browsed from the stand-in
// directory, a password and a print-service row, then OK, leave exactly that
// on the unit; without the client library a saved file (with the VINES
// password typed at the save) restores into a second unit and OK sends it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <optional>

#include "config/sheet/config_prop_sheet.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"
#include "tests/support/scratch.h"
#include "tests/vines/vines_unit_fixture.h"
#include "vines/vines_page.h"

namespace {

// gtest owns the environment and sets it up once, before any test here runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using M = CVinesPageModel;

class VinesSheetTest : public VinesUnitTest {
protected:
    // The VINES factory slot is filled after the world is set up, so every sheet built in these
    // tests gets a CVinesPage.
    void SetUp() override {
        VinesUnitTest::SetUp();
        SetUpWorld();
        ConfigSheetFactories().vines = [] { return std::make_unique<CVinesPage>(); };
    }
    // The first page that is a CVinesPage, or null when the sheet has none.
    static CVinesPage* VinesPage(CConfigPropSheet& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* p = dynamic_cast<CVinesPage*>(sheet.GetPage(i))) return p;
        return nullptr;
    }
    // The Set that carried oid.
    std::optional<sim::AgentRequest> SetWith(const std::string& oid) const {
        // The first Set in the log with a binding for oid; nullopt when no Set carried it.
        for (const auto& r : Sets())
            for (const auto& o : Oids(r))
                if (o == oid) return r;
        return std::nullopt;
    }
};

TEST_F(VinesSheetTest, BrowsePasswordAndRowThenOk) {
    Seed();
    StartVines(2);
    CConfigPropSheet sheet("Print Server Configuration");
    // Init reads the unit; ClearLog below keeps those reads out of the Sets the test checks.
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    // Scripts are run in the order the dialogs open: this one for the sheet itself, then the name
    // picker, then the password dialog, then box 3126 after OK.
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        EXPECT_TRUE(page->GetDlgItem(M::IDC_BROWSE_USER)->IsWindowVisible());
        EXPECT_FALSE(page->GetDlgItem(M::kNameEdits[2])->IsWindowVisible());
        // The user name is shown as the unit holds it, in lower case.
        EXPECT_EQ(page->GetDlgItemText(M::IDC_USER_NAME), "ps1@sales@acme");
        layoutwalk::ExpectCleanLayout(*page, "VINES page");
        // Typed characters a name cannot hold beep and go nowhere; others land.
        for (char ch : {'*', ':', 'x'}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
            QCoreApplication::sendEvent(page->GetDlgItem(M::kNameEdits[1])->GetWidget(), &press);
        }
        EXPECT_EQ(page->GetDlgItemText(M::kNameEdits[1]), "x");
        EXPECT_EQ(m_ui.Beeps(), (std::vector<UINT>{MB_ICONINFORMATION, MB_ICONINFORMATION}));
        page->GetButton(M::IDC_BROWSE_USER)->Click();
        EXPECT_EQ(page->GetDlgItemText(M::IDC_USER_NAME), "PS1@Sales@Acme");
        // The password button opens the change-password dialog scripted below. The password typed
        // there goes out in the same Set as the user name.
        page->GetButton(M::IDC_PASSWORD)->Click();
        page->SetDlgItemText(M::kNameEdits[1], "Laser2@Sales@Acme");
        auto* ports = dynamic_cast<CComboBox*>(page->GetDlgItem(M::kPortLists[1]));
        ASSERT_NE(ports, nullptr);
        // List index 0 is port 1, which the unit shows after the reset.
        uiinput::ChooseComboItem(*ports, 0);
        EXPECT_EQ(ports->GetCurSel(), 0);
        sheet.GetButton(IDOK)->Click();
    });
    // The picker opened from the user browse button lists the four directory users and titles
    // itself for user names.
    m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Select StreetTalk User Name");
        layoutwalk::ExpectCleanLayout(d, "Select StreetTalk Name");
        auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CStreetTalkNameModel::IDC_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 4);
        // The pick starts in the list, and each label has a letter of its own.
        EXPECT_EQ(d.GetWidget()->focusWidget(), list->GetWidget());
        std::vector<QKeySequence> letters;
        // QKeySequence::mnemonic gives the '&' letter of a label's text. A buddied label without
        // one gives an empty sequence, so two such labels would also count as a clash.
        for (QLabel* label : d.GetWidget()->findChildren<QLabel*>())
            if (label->buddy()) letters.push_back(QKeySequence::mnemonic(label->text()));
        for (size_t i = 0; i < letters.size(); ++i)
            for (size_t j = i + 1; j < letters.size(); ++j)
                EXPECT_NE(letters[i], letters[j]) << letters[i].toString().toStdString();
        uiinput::ClickRow(*list, list->FindStringExact(-1, "PS1@Sales@Acme"));
        EXPECT_EQ(d.GetDlgItemText(CStreetTalkNameModel::IDC_SELECTED), "PS1@Sales@Acme");
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    m_ui.ExpectDialog(IDD_CHANGE_PASSWORD, [](CDialog& d) {
        // Both fields get the same text, and that text is what the Set carries as the password.
        d.SetDlgItemText(3114, "lab1");
        d.SetDlgItemText(3115, "lab1");
        d.GetButton(IDOK)->Click();
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // The login with its password last, then the row; then the reset.
    auto sets = Sets();
    // The Sets are the login (user name and password, in that order), then row 2's name and port,
    // then the reset.
    ASSERT_GE(sets.size(), 3u);
    EXPECT_EQ(Oids(sets[0]),
              (std::vector<std::string>{Full(".6.3.3.4.1.0"), Full(".6.3.3.4.2.0")}));
    EXPECT_EQ(sets[0].m_message.m_bindings[1].m_value.m_octets, "lab1");
    EXPECT_EQ(Oids(sets[1]),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
    EXPECT_EQ(Oids(sets[2]), std::vector<std::string>{Full(".2.2.0")});
    WaitForReset();
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "PS1@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "Laser2@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.2")->m_value.m_integer, 1);
    // Row 1 was not touched and still holds what the unit had.
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "Laser1@Sales@Acme");
    // The checks asked the directory.
    EXPECT_FALSE(Calls("VnsVerifySPassword").empty());
}

// Names the directory does not know: OK asks about each once, saves, and
// the sheet closes; nothing is asked after the save.
TEST_F(VinesSheetTest, OkAsksAboutUnknownNamesOnceAndCloses) {
    Seed();
    const struct {
        const char* name;
        const char* typed;  // into row 2, or null
    } rows[] = {{"left alone", nullptr}, {"row 2 typed", "Gone3@Sales@Acme"}};
    // Each row of the table starts its own unit, numbered from 3.
    int host = 3;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartVines(host++, [](sim::DeviceProfile& p) {
            // The user name and both service rows name things the directory does not know.
            p.values[".6.3.3.4.1.0"] = "Ghost@Sales@Acme";
            p.values[".6.3.3.4.4.1.2.1"] = "Gone1@Sales@Acme";
            p.values[".6.3.3.4.4.1.2.2"] = "Gone2@Sales@Acme";
        });
        CConfigPropSheet sheet("Print Server Configuration");
        ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
        CVinesPage* page = VinesPage(sheet);
        ASSERT_NE(page, nullptr);
        ClearLog();
        // m_ui keeps boxes from earlier rows, so only the boxes after this index belong to this
        // case.
        const size_t before = m_ui.Boxes().size();
        m_ui.ExpectDialog(0, [&](CDialog&) {
            ASSERT_TRUE(sheet.SetActivePage(page));
            if (row.typed) {
                QWidget* edit = page->GetDlgItem(M::kNameEdits[1])->GetWidget();
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(edit, row.typed);
                ASSERT_EQ(page->GetDlgItemText(M::kNameEdits[1]), row.typed);
            }
            // Answering No to each keeps the names. Only a typed change leads to the save box
            // 3126; with nothing typed, nothing is sent.
            for (int i = 0; i < 3; ++i)
                m_ui.ExpectBox(5364, IDNO);  // user, row 1, row 2: keep them
            if (row.typed) m_ui.ExpectBox(3126, IDOK);
            uiinput::ClickButton(*sheet.GetButton(IDOK));
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        m_ui.Verify();
        std::vector<UINT> asked;
        const auto boxes = m_ui.Boxes();
        for (size_t i = before; i < boxes.size(); ++i) asked.push_back(boxes[i].stringId);
        std::vector<UINT> expected(3, 5364u);
        if (row.typed) expected.push_back(3126);
        EXPECT_EQ(asked, expected);
        if (!row.typed) {
            // Nothing was changed, so no Set went out at all, not even a reset.
            EXPECT_TRUE(Sets().empty());
            continue;
        }
        auto sets = Sets();
        ASSERT_EQ(sets.size(), 2u);
        // The free row typed into prints on port 1.
        EXPECT_EQ(Oids(sets[0]),
                  (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
        EXPECT_EQ(Oids(sets[1]), std::vector<std::string>{Full(".2.2.0")});
        WaitForReset();
        EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, row.typed);
        // One reset, even though three questions were asked and answered.
        EXPECT_EQ(unit->ResetCount(), 1);
    }
}

// A one-port unit shows no port lists; a print service typed into its free
// row prints on port 1, the one entry of the row's list.
TEST_F(VinesSheetTest, AServiceInAFreeRowOfAOnePortUnitGetsPortOne) {
    Seed();
    // A one-port unit with row 1 already on port 1.
    StartVines(7, [](sim::DeviceProfile& p) {
        p.portCount = 1;
        p.values[".6.3.3.4.4.1.3.1"] = "1";
    });
    CConfigPropSheet sheet("Print Server Configuration");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        // A one-port unit hides the port lists, so row 2's port can only come from the list's
        // single entry.
        EXPECT_FALSE(page->GetDlgItem(M::kPortLists[1])->IsWindowVisible());
        QWidget* edit = page->GetDlgItem(M::kNameEdits[1])->GetWidget();
        // Ctrl+A selects the edit's current text, so the typed name replaces it instead of being
        // appended.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "Laser2@Sales@Acme");
        m_ui.ExpectBox(3126, IDOK);
        uiinput::ClickButton(*sheet.GetButton(IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    auto row = SetWith(Full(".6.3.3.4.4.1.2.2"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(Oids(*row),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
    WaitForReset();
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "Laser2@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.2")->m_value.m_integer, 1);
}

// A print service whose name the directory holds in Windows-1252 is listed
// as its text and, picked, goes to the unit as the directory's octets: the
// check before the save finds it, so nothing is asked about it.
TEST_F(VinesSheetTest, APrintServicePickedFromTheListKeepsItsOctets) {
    // The directory's octets in the single-byte code page, and the UTF-8 text the list and edit
    // are expected to show for them.
    const std::string octets =
                          "Dr\xFC"
                          "ck@Sales@Acme",
                      shown =
                          "Dr\xC3\xBC"
                          "ck@Sales@Acme";
    // The name must be in the directory before Seed, so that the picker lists it.
    Directory().service(octets);
    Seed();
    StartVines(8);
    CConfigPropSheet sheet("Print Server Configuration");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        // This is registered before the browse click, so the picker that the click opens runs this
        // script.
        m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [&](CDialog& d) {
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CStreetTalkNameModel::IDC_LIST));
            ASSERT_NE(list, nullptr);
            const int row = list->FindStringExact(-1, shown);
            ASSERT_GE(row, 0);
            uiinput::ClickRow(*list, row);
            EXPECT_EQ(d.GetDlgItemText(CStreetTalkNameModel::IDC_SELECTED), shown);
            uiinput::ClickButton(*d.GetButton(IDOK));
        });
        uiinput::ClickButton(*page->GetButton(M::kBrowseButtons[0]));
        EXPECT_EQ(page->GetDlgItemText(M::kNameEdits[0]), shown);
        m_ui.ExpectBox(3126, IDOK);
        uiinput::ClickButton(*sheet.GetButton(IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // No 5364 box: the check before the save asked the directory with the original octets and
    // found the name.
    for (const auto& box : m_ui.Boxes()) EXPECT_NE(box.stringId, 5364u) << box.text;
    auto row = SetWith(Full(".6.3.3.4.4.1.2.1"));
    ASSERT_TRUE(row.has_value());
    // Only the name goes out, because row 1 already had a port and that port was not changed.
    EXPECT_EQ(Oids(*row), std::vector<std::string>{Full(".6.3.3.4.4.1.2.1")});
    EXPECT_EQ(row->m_message.m_bindings[0].m_value.m_octets, octets);
}

// A free row of a two-port unit selects no port; a service put there by
// "..." prints on port 1, the first of the row's list.
TEST_F(VinesSheetTest, AServicePickedIntoAFreeRowOfATwoPortUnitGetsPortOne) {
    Seed();
    StartVines(9);
    CConfigPropSheet sheet("Print Server Configuration");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        auto* ports = dynamic_cast<CComboBox*>(page->GetDlgItem(M::kPortLists[1]));
        ASSERT_NE(ports, nullptr);
        // The free row's list starts with nothing selected.
        EXPECT_EQ(ports->GetCurSel(), -1);
        m_ui.ExpectDialog(CStreetTalkNameModel::IDD, [](CDialog& d) {
            auto* list = dynamic_cast<CListBox*>(d.GetDlgItem(CStreetTalkNameModel::IDC_LIST));
            ASSERT_NE(list, nullptr);
            uiinput::ClickRow(*list, list->FindStringExact(-1, "Laser3@Sales@Acme"));
            uiinput::ClickButton(*d.GetButton(IDOK));
        });
        uiinput::ClickButton(*page->GetButton(M::kBrowseButtons[1]));
        m_ui.ExpectBox(3126, IDOK);
        uiinput::ClickButton(*sheet.GetButton(IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    auto row = SetWith(Full(".6.3.3.4.4.1.2.2"));
    ASSERT_TRUE(row.has_value());
    ASSERT_EQ(Oids(*row),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.2"), Full(".6.3.3.4.4.1.3.2")}));
    // The service picked into the free row gets port 1, the first entry of the row's list.
    EXPECT_EQ(row->m_message.m_bindings[1].m_value.m_integer, 1);
}

// Names typed over ASCII ones go out in the directory's code page: other
// VINES clients read them so, and the directory finds them.
TEST_F(VinesSheetTest, TypedNamesGoOutInTheAnsiCodePage) {
    // The directory holds the user and the service in the single-byte code page, and the typed
    // UTF-8 names below must match them.
    Directory().user("J\xF6rg@Sales@Acme").service("S\xE4tze@Sales@Acme");
    Seed();
    StartVines(10);
    CConfigPropSheet sheet("Print Server Configuration");
    ASSERT_EQ(sheet.Init(&target, 0, 0), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        const struct {
            int edit;
            const char* typed;
        } typing[] = {{M::IDC_USER_NAME, "J\xC3\xB6rg@Sales@Acme"},
                      {M::kNameEdits[0], "S\xC3\xA4tze@Sales@Acme"}};
        for (const auto& t : typing) {
            QWidget* edit = page->GetDlgItem(t.edit)->GetWidget();
            // Select-all first, so the typed name replaces the unit's.
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            uiinput::TypeText(edit, QString::fromUtf8(t.typed));
            ASSERT_EQ(page->GetDlgItemText(t.edit), t.typed);
        }
        m_ui.ExpectBox(3126, IDOK);
        uiinput::ClickButton(*sheet.GetButton(IDOK));
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // No 5364 box: the directory found both typed names, so they were checked in its code page.
    for (const auto& box : m_ui.Boxes()) EXPECT_NE(box.stringId, 5364u) << box.text;
    const struct {
        const char* oid;
        std::string octets;
    } sent[] = {{".6.3.3.4.1.0", "J\xF6rg@Sales@Acme"},
                {".6.3.3.4.4.1.2.1", "S\xE4tze@Sales@Acme"}};
    for (const auto& e : sent) {
        SCOPED_TRACE(e.oid);
        auto set = SetWith(Full(e.oid));
        ASSERT_TRUE(set.has_value());
        // Only the binding for this oid is compared; a Set may carry others, such as the password.
        for (const auto& b : set->m_message.m_bindings)
            if (sim::OidText(b.m_oid) == Full(e.oid)) {
                EXPECT_EQ(b.m_value.m_octets, e.octets);
            }
    }
}

TEST_F(VinesSheetTest, WithoutTheLibrarySaveRestoreAndFreeText) {
    // Without the library there is no browsing and no name check, and names are free text.
    WithoutLibrary();
    StartVines(5);
    const std::string file = FreshFile("vines.cfg");
    {
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
        // Saving asks for the password, which the sheet does not read from the unit; the value
        // typed into 1204 is what the file stores.
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [](CDialog& d) {
            d.SetDlgItemText(1204, "lab1");
            d.GetButton(IDOK)->Click();
        });
        EXPECT_EQ(sheet.SaveToFile(), 0);
        m_ui.Verify();
    }
    // The password is stored under the VINES section, keyed by its full OID, in the form written
    // here.
    EXPECT_EQ(ReadPrivateProfileString("VINES", Full(".6.3.3.4.2.0").c_str(), "none", file.c_str()),
              "<4>lab1");
    unit->Stop();
    // The second unit holds a different user name, so the value checked after OK can only have
    // come from the file.
    StartVines(6, [](sim::DeviceProfile& p) { p.values[".6.3.3.4.1.0"] = "other@x@y"; });
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 0, 0, file.c_str()), 0);
    EXPECT_EQ(sheet.RestoreFromFile(), 0);
    CVinesPage* page = VinesPage(sheet);
    ASSERT_NE(page, nullptr);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog&) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        // Without the library there is no browse button.
        EXPECT_FALSE(page->GetDlgItem(M::IDC_BROWSE_USER)->IsWindowVisible());
        EXPECT_EQ(page->GetDlgItemText(M::IDC_USER_NAME), "ps1@sales@acme");  // from the file
        // Text that breaks the name rule is accepted, because nothing checks it without the
        // library.
        page->SetDlgItemText(M::kNameEdits[1], "any text, unchecked");
        sheet.GetButton(IDOK)->Click();
    });
    m_ui.ExpectBox(3126, IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    m_ui.Verify();
    // The file's user name with the password typed at the save (the TCP/IP
    // page's values from the first unit go too, in their own Set).
    auto login = SetWith(Full(".6.3.3.4.1.0"));
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(Oids(*login), (std::vector<std::string>{Full(".6.3.3.4.1.0"), Full(".6.3.3.4.2.0")}));
    EXPECT_EQ(login->m_message.m_bindings[1].m_value.m_octets, "lab1");
    WaitForReset();
    // The file's user name replaced the second unit's own.
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "ps1@sales@acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "any text, unchecked");
}

}  // namespace
