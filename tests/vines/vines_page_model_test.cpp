// The VINES page's rules on a simulated unit and the stand-in VINES client
// over the test directory: what the page shows and allows in each state of
// the workstation (no library, nobody logged in, no rights, no list, an
// administrator), the checks on leaving with every question's answers, what
// goes into the group, and the StreetTalk name rule.

#include "vines/vines_page_model.h"

#include "access/nw_groups/vines_group.h"
#include "platform/core/text_codec.h"
#include "tests/vines/vines_model_fixture.h"
#include "vines/street_talk_name.h"

namespace {

// gtest takes ownership of the environment and sets it up before any test in this binary runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using M = CVinesPageModel;

// A valid name has exactly three non-empty parts joined by '@' and no special characters; blanks
// inside parts are allowed, and the empty name is accepted.
TEST(StreetTalkName, ValidNames) {
    const struct {
        const char* name;
        bool valid;
    } rows[] = {
        {"", true},          {"a@b@c", true},    {"PS1@Sales@Acme", true}, {"a b@c d@e", true},
        {"@b@c", false},     {"a@@c", false},    {"a@b@", false},          {"a@b", false},
        {"a@b@c@d", false},  {"abc", false},     {"a*@b@c", false},        {"a@b@c:", false},
        {"a@b\\x@c", false}, {"a@b@c=d", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsValidStreetTalkName(row.name), row.valid);
    }
    // Each character listed here is special, while '@', letters, digits, blank and the punctuation
    // in the next list are not.
    for (unsigned char c : std::string("\"$&'*/\\[]`?:<>="))
        EXPECT_TRUE(IsStreetTalkSpecial(c)) << c;
    for (unsigned char c : std::string("@aZ09 .-_#!%")) EXPECT_FALSE(IsStreetTalkSpecial(c)) << c;
}

class VinesPageModelTest : public VinesModelTest<M> {
protected:
    // Read, then the controls set up.
    void Open(const std::function<void(sim::DeviceProfile&)>& edit = {}) {
        // Read asserts that the load succeeded; InitControls then sets up the controls from the
        // model's data.
        Read(edit);
        m_model->InitControls();
    }
    // Three rows. Row 1 keeps whatever port the profile already has, and rows 2 and 3 are put on
    // ports 1 and 2. Row 3's name is misspelt, so the directory does not know it, and the leaving
    // checks depend on that.
    static void ThreeRows(sim::DeviceProfile& p) {
        p.vinesServices = 3;
        p.values[".6.3.3.4.1.0"] = "PS1@Sales@Acme";
        p.values[".6.3.3.4.4.1.2.1"] = "Laser1@Sales@Acme";
        p.values[".6.3.3.4.4.1.2.2"] = "Laser2@Sales@Acme";
        p.values[".6.3.3.4.4.1.2.3"] = "Lasr3@Sales@Acme";
        p.values[".6.3.3.4.4.1.3.2"] = "1";
        p.values[".6.3.3.4.4.1.3.3"] = "2";
    }
    // True only when every control the model knows has the given state, and trivially true when it
    // knows none.
    bool AllEnabled(bool enabled) const {
        for (int id : m_model->m_ctl.Ids())
            if (m_model->m_ctl.IsEnabled(id) != enabled) return false;
        return true;
    }
};

TEST_F(VinesPageModelTest, RowsAndPortsFollowTheUnit) {
    Seed();
    const struct {
        const char* name;
        int rows, ports;
    } cases[] = {
        {"two rows, two ports", 2, 2}, {"six rows, three ports", 6, 3}, {"one port", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 1's port value is removed from the profile for these cases.
        Open([&](sim::DeviceProfile& p) {
            p.vinesServices = c.rows;
            p.portCount = c.ports;
            p.values.erase(".6.3.3.4.4.1.3.1");
        });
        // Rows at or past c.rows are hidden. Port lists show only when there is more than one
        // port, but every list is filled with one entry per port either way.
        for (int r = 0; r < M::kRows; ++r) {
            EXPECT_EQ(m_model->m_ctl.IsVisible(M::kNameEdits[r]), r < c.rows) << r;
            EXPECT_EQ(m_model->m_ctl.IsVisible(M::kBrowseButtons[r]), r < c.rows) << r;
            EXPECT_EQ(m_model->m_ctl.IsVisible(M::kPortLists[r]), r < c.rows && c.ports > 1) << r;
            EXPECT_EQ(m_model->m_ctl.Count(M::kPortLists[r]), c.ports);
        }
        EXPECT_EQ(m_model->m_ctl.IsVisible(M::IDC_PORT_LABEL), c.ports > 1);
        // Ports are numbered from 1: with three ports, index 2 reads "3" and carries 3 as its
        // data.
        EXPECT_EQ(m_model->m_ctl.ItemText(M::kPortLists[0], c.ports - 1), std::to_string(c.ports));
        EXPECT_EQ(m_model->m_ctl.ItemData(M::kPortLists[0], c.ports - 1),
                  static_cast<DWORD_PTR>(c.ports));
    }
}

// For each state: whether the library loads, whether someone is logged in, the user name the unit
// holds, the box expected on UpdateControls (0 for none) with its text, whether the page is
// editable, and whether the browse buttons show.
TEST_F(VinesPageModelTest, StatesOfTheWorkstation) {
    const struct {
        const char* name;
        bool library, loggedIn;
        const char* user;
        UINT box;  // 0: none
        const char* text;
        bool editable, browse;
    } cases[] = {
        {"no library", false, true, "PS9@Mktg@Acme", 0, "", true, false},
        {"nobody logged in", true, false, "PS1@Sales@Acme", 5365,
         "Login to VINES before configuring these settings (vnserr=0).", false, true},
        {"no rights", true, true, "PS9@Mktg@Acme", 5362,
         "You must be authorized to manage PS9@Mktg@Acme to change these settings (vnserr=0).",
         false, true},
        {"no list for the group", true, true, "Dev@Eng@Acme", 5362,
         "You must be authorized to manage Dev@Eng@Acme to change these settings (vnserr=1001).",
         false, true},
        {"administrator", true, true, "PS1@Sales@Acme", 0, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per case, logged in or not, with the case name as a suffix.
        SetUpWorld(c.loggedIn, std::string(".") + c.name);
        Seed();
        // This must come before Open, so that the model reads the unit without a library.
        if (!c.library) WithoutLibrary();
        Open([&](sim::DeviceProfile& p) { p.values[".6.3.3.4.1.0"] = c.user; });
        EXPECT_EQ(m_model->IsLibraryLoaded(), c.library);
        if (c.box) m_ui.ExpectBox(c.box, IDOK);
        // The state boxes come from UpdateControls, not from the read.
        m_model->UpdateControls();
        m_ui.Verify();
        if (c.box) {
            ASSERT_FALSE(m_ui.Boxes().empty());
            EXPECT_EQ(m_ui.Boxes().back().text, c.text);
        }
        EXPECT_EQ(m_model->IsEditable(), c.editable ? 1 : 0);
        EXPECT_TRUE(AllEnabled(c.editable));
        // Only the rights box sends focus to the user name; the login box leaves focus at 0.
        EXPECT_EQ(m_model->m_nFocus, c.box == 5362 ? M::IDC_USER_NAME : 0);
        EXPECT_EQ(m_model->m_ctl.IsVisible(M::IDC_BROWSE_USER), c.browse);
        EXPECT_EQ(m_model->m_ctl.IsVisible(M::kBrowseButtons[1]), c.browse);
        EXPECT_EQ(m_model->m_ctl.Text(M::IDC_USER_NAME), c.user);
        // Row 1 on port 2; the free row's port 0 selects nothing.
        EXPECT_EQ(m_model->m_ctl.Text(M::kNameEdits[0]), "Laser1@Sales@Acme");
        EXPECT_EQ(m_model->m_ctl.Sel(M::kPortLists[0]), 1);
        EXPECT_EQ(m_model->m_ctl.Sel(M::kPortLists[1]), -1);
        // Without the library nothing is checked; a read-only page is left freely.
        m_model->m_ctl.TypeText(M::IDC_USER_NAME, "not a name");
        // Validate checks names only when the library is loaded and the page is editable. Then a
        // bad user name shows box 3129 and returns the user name's id; otherwise it returns 0 and
        // leaving is allowed.
        if (c.library && c.editable) m_ui.ExpectBox(3129, IDOK);
        EXPECT_EQ(m_model->Validate(), c.library && c.editable ? M::IDC_USER_NAME : 0);
        // This case's world goes before the next case's SetUpWorld, and the scripted boxes are
        // checked after it.
        TearDownWorld();
        m_ui.Verify();
    }
}

TEST_F(VinesPageModelTest, LeavingChecksNamesPasswordAndRights) {
    Seed();
    struct Ask {
        UINT id;
        int answer;
    };
    // Each case gives the boxes in the order Validate shows them, with the answer for each, and
    // the control id Validate returns (0 lets the page be left). Ids 3119 and 3120 are the edits
    // of rows 2 and 3.
    const struct {
        const char* name;
        const char* user;
        const char* password;  // null: unchanged
        const char* row3;      // null: as the unit has it (misspelt)
        std::vector<Ask> boxes;
        int focus;
    } cases[] = {
        {"row 3 misspelt, Yes", "PS1@Sales@Acme", nullptr, nullptr, {{5364, IDYES}}, 3120},
        {"row 3 misspelt, No", "PS1@Sales@Acme", nullptr, nullptr, {{5364, IDNO}}, 0},
        {"all names exist", "PS1@Sales@Acme", nullptr, "Laser3@Sales@Acme", {}, 0},
        {"right password", "PS1@Sales@Acme", "lab1", "Laser3@Sales@Acme", {}, 0},
        {"wrong password, Yes",
         "PS1@Sales@Acme",
         "nope",
         nullptr,
         {{5363, IDYES}},
         M::IDC_USER_NAME},
        {"wrong password, No", "PS1@Sales@Acme", "nope", "Laser3@Sales@Acme", {{5363, IDNO}}, 0},
        {"invalid user name", "PS1@Sales", nullptr, nullptr, {{3129, IDOK}}, M::IDC_USER_NAME},
        {"pasted special character",
         "PS1@Sales@Ac*me",
         nullptr,
         nullptr,
         {{3129, IDOK}},
         M::IDC_USER_NAME},
        {"unknown user, Yes",
         "Nobody@Sales@Acme",
         nullptr,
         nullptr,
         {{5364, IDYES}},
         M::IDC_USER_NAME},
        {"unknown user, No, then row 3",
         "Nobody@Sales@Acme",
         nullptr,
         nullptr,
         {{5364, IDNO}, {5364, IDNO}},
         0},
        {"user of a group not managed",
         "PS9@Mktg@Acme",
         nullptr,
         nullptr,
         {{5362, IDOK}},
         M::IDC_USER_NAME},
        {"invalid row 2", "PS1@Sales@Acme", nullptr, nullptr, {{3129, IDOK}}, 3119},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case re-reads the unit, so every case starts from the ThreeRows values and no edit
        // carries over.
        Open(ThreeRows);
        m_model->UpdateControls();
        m_ui.Verify();
        m_model->m_ctl.TypeText(M::IDC_USER_NAME, c.user);
        if (c.password) m_model->SetNewPassword(c.password);
        if (c.row3) m_model->m_ctl.TypeText(3120, c.row3);
        if (std::string(c.name) == "invalid row 2") m_model->m_ctl.TypeText(3119, "Laser2@@Acme");
        for (const auto& b : c.boxes) m_ui.ExpectBox(b.id, b.answer);
        EXPECT_EQ(m_model->Validate(), c.focus);
        m_ui.Verify();
        const auto boxes = m_ui.Boxes();
        // The box text is checked for the cases whose last box concerns the misspelt row 3.
        if (!c.boxes.empty() && c.boxes.back().id == 5364 &&
            std::string(c.name).find("row 3") != std::string::npos) {
            EXPECT_EQ(
                boxes.back().text,
                "The StreetTalk name Lasr3@Sales@Acme does not exist (vnserr=1001).  Modify name?");
        }
        if (c.boxes.size() == 1 && c.boxes[0].id == 5363) {
            EXPECT_EQ(boxes.back().text,
                      "The password is incorrect for PS1@Sales@Acme (vnserr=1003).  Modify?");
        }
    }
}

TEST_F(VinesPageModelTest, StoringKeepsUnchosenPortsAndOutsideBytes) {
    Seed();
    // Row 3's port of 7 is beyond the unit's two ports, and row 2's name is longer than a row edit
    // is expected to hold.
    Open([](sim::DeviceProfile& p) {
        ThreeRows(p);
        p.values[".6.3.3.4.4.1.3.3"] = "7";  // beyond the unit's two ports
        p.values[".6.3.3.4.4.1.2.2"] = std::string(70, 'n') + "@Sales@Acme";
    });
    m_model->UpdateControls();
    // A stored port with no entry in the list selects nothing.
    EXPECT_EQ(m_model->m_ctl.Sel(M::kPortLists[2]), -1);
    m_model->m_ctl.TypeText(M::kNameEdits[0], "Laser4@Sales@Acme");
    // Index 0 of the list is port 1, which the group then reports for row 0.
    m_model->m_ctl.SetSel(M::kPortLists[0], 0);
    m_model->SetNewPassword("lab1");
    m_model->CopyControls();
    CVinesGroup& g = m_model->m_group;
    std::string name;
    int port = 0;
    ASSERT_EQ(g.GetServiceName(0, name), 0);
    EXPECT_EQ(name, "Laser4@Sales@Acme");
    ASSERT_EQ(g.GetServicePort(0, port), 0);
    EXPECT_EQ(port, 1);
    // The unselected port of 7 is kept in the group as it was read, not cleared.
    ASSERT_EQ(g.GetServicePort(2, port), 0);
    EXPECT_EQ(port, 7);
    // The long name from the unit stays whole and is not written back.
    EXPECT_FALSE(g.GetServiceTable()->IsModified(2));
    EXPECT_FALSE(g.GetServiceTable()->IsModified(5));
    EXPECT_TRUE(g.IsPasswordPending());
    ClearLog();
    // Only what changed goes out: the password alone in one Set, then row 1's name and port in
    // another. Rows 2 and 3 send nothing.
    ASSERT_EQ(g.SetModified(*m_session), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Oids(log[0]), std::vector<std::string>{Full(".6.3.3.4.2.0")});
    EXPECT_EQ(Oids(log[1]),
              (std::vector<std::string>{Full(".6.3.3.4.4.1.2.1"), Full(".6.3.3.4.4.1.3.1")}));
}

// With nobody logged in, the page is read-only, so a typed user name is not copied into the group.
TEST_F(VinesPageModelTest, ReadOnlyPageStoresNothing) {
    SetUpWorld(false, ".nobody");
    Seed();
    Open();
    m_ui.ExpectBox(5365, IDOK);
    m_model->UpdateControls();
    m_model->m_ctl.TypeText(M::IDC_USER_NAME, "PS1@Sales@Acme");
    m_model->CopyControls();
    EXPECT_FALSE(m_model->m_group.IsModified(CVinesGroup::kUserName));
}

}  // namespace

// Service names the unit holds as octets that are no plain StreetTalk text:
// left alone, they are not held to the name rule and not written back; the
// client's question and a user name it does not know quote them as text.
TEST_F(VinesPageModelTest, NamesOfOtherOctetsLeftAloneAreNeitherCheckedNorWritten) {
    // Each row puts its octets in row 1 and corrects row 3, so the only question Validate can ask
    // is about row 1.
    Seed();
    const struct {
        const char* name;
        std::string octets;
    } rows[] = {
        {"NUL", std::string("Laser\0@Sales@Acme", 17)},
        {"01", "Laser\x01@Sales@Acme"},
        {"7F", "Laser\x7F@Sales@Acme"},
        {"Windows-1252",
         "Dr\xFC"
         "cker 1@Sales@Acme"},
        {"broken UTF-8", "\xC3\x28@Sales@Acme"},
        {"blank and star", "50 53 FC*"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Open([&](sim::DeviceProfile& p) {
            ThreeRows(p);
            p.values[".6.3.3.4.4.1.2.1"] = row.octets;
            p.values[".6.3.3.4.4.1.2.3"] = "Laser3@Sales@Acme";
        });
        m_model->UpdateControls();
        // The edit shows the octets converted by the same codec, so this is the text to look for.
        const std::string shown = textcodec::OutsideToUtf8(row.octets);
        EXPECT_EQ(m_model->m_ctl.Text(M::kNameEdits[0]), shown);
        m_ui.ExpectBox(5364, IDNO);  // no such name: modify? (no "Invalid StreetTalk Name.")
        // These names are not held to the name rule, so there is no 3129 box; the directory's 5364
        // question comes instead, and answering No allows leaving.
        EXPECT_EQ(m_model->Validate(), 0);
        m_ui.Verify();
        ASSERT_FALSE(m_ui.Boxes().empty());
        // The box is searched for the text before any NUL: for the NUL row that is "Laser", and
        // for the others find gives npos and the whole text is used.
        EXPECT_NE(m_ui.Boxes().back().text.find(shown.substr(0, shown.find('\0'))),
                  std::string::npos)
            << m_ui.Boxes().back().text;
        // Names left untouched are not marked modified, so they are not written back as converted
        // text.
        m_model->CopyControls();
        EXPECT_FALSE(m_model->m_group.GetServiceTable()->IsModified(0));
        EXPECT_FALSE(m_model->m_group.IsModified(CVinesGroup::kUserName));
    }
    // A user name with non-ASCII and control octets in a group not managed: the rights box quotes
    // it as UTF-8, with the 0x01 byte kept.
    Open([](sim::DeviceProfile& p) {
        ThreeRows(p);
        p.values[".6.3.3.4.1.0"] = "PS\xFC\x01@Mktg@Acme";  // a group not managed
    });
    m_ui.ExpectBox(5362, IDOK);
    m_model->UpdateControls();
    m_ui.Verify();
    ASSERT_FALSE(m_ui.Boxes().empty());
    EXPECT_NE(m_ui.Boxes().back().text.find("PS\xC3\xBC\x01@Mktg@Acme"), std::string::npos)
        << m_ui.Boxes().back().text;
}
