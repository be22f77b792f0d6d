// The wizard's Banyan page and the Print Service dialog without windows, on
// a simulated VINES unit and the stand-in client over the test directory:
// the service list and its buttons, the states of the workstation, the
// checks on Next with their answers, the summary byte for byte, and what
// Apply writes.

#include "vines/wz_banyan_model.h"

#include "tests/vines/vines_model_fixture.h"
#include "vines/print_service_model.h"

namespace {

// Registers the SNMP engine environment for this test binary. gtest takes ownership of the
// pointer. Keeping the result in a const global makes the call run during static initialisation,
// before any test starts.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using W = CWzBanyanModel;

// Fixture for the Banyan page model built on VinesModelTest with CWzBanyanModel as its model type.
// Every test here drives m_model directly, with no window, and reads the controls' state back
// through m_model->m_ctl.
class WzBanyanModelTest : public VinesModelTest<W> {
protected:
    // Read, then the page's first set-up.
    void Open(const std::function<void(sim::DeviceProfile&)>& edit = {}) {
        // Read runs first, with the optional profile edit applied, so that InitDialog fills the
        // controls from the values just read. Calling InitDialog before Read would show an empty
        // page.
        Read(edit);
        m_model->InitDialog();
    }
};

// The seeded unit has one service, Laser1 on port 2, and two rows in all. The test walks the
// enable rules of Add, Edit and Remove while the rows fill and empty again.
TEST_F(WzBanyanModelTest, ServiceListAndButtons) {
    Seed();
    Open();
    ASSERT_EQ(m_model->GetItemCount(), 1);
    EXPECT_EQ(m_model->GetItemName(0), "Laser1@Sales@Acme");
    EXPECT_EQ(m_model->GetItemPortText(0), "Port 2");
    EXPECT_TRUE(m_model->m_ctl.IsEnabled(W::IDC_ADD));
    EXPECT_TRUE(m_model->m_ctl.IsEnabled(W::IDC_EDIT));
    EXPECT_FALSE(m_model->m_ctl.IsEnabled(W::IDC_CONFIRM));
    // After set-up the focus goes to Browse, not to the list or the user-name field.
    EXPECT_EQ(m_model->m_nFocus, W::IDC_BROWSE);
    // A freshly opened page counts as unchanged, which is why Next asks nothing later in the
    // NextChecks test.
    EXPECT_FALSE(m_model->IsChanged());
    // Two rows: a second service fills the free row and Add is done.
    EXPECT_EQ(m_model->AddService("Laser2@Sales@Acme", 1), 1);
    // AddService returns the new item's index. GetItemRow gives the unit row the item took: row 1
    // here, the only free row, with rows counted from 0.
    EXPECT_EQ(m_model->GetItemRow(1), 1);
    EXPECT_FALSE(m_model->m_ctl.IsEnabled(W::IDC_ADD));
    // With both rows in use, a further Add is refused with -1 and the list keeps its two items.
    EXPECT_EQ(m_model->AddService("Laser3@Sales@Acme", 1), -1);
    EXPECT_TRUE(m_model->IsChanged());
    // EditService replaces the name and port of item 1 in place and keeps its row.
    m_model->EditService(1, "Laser3@Sales@Acme", 2);
    EXPECT_EQ(m_model->GetItemName(1), "Laser3@Sales@Acme");
    EXPECT_EQ(m_model->GetItemPortText(1), "Port 2");
    // Removing frees the row; the next Add takes it again.
    m_model->RemoveService(0);
    EXPECT_TRUE(m_model->m_ctl.IsEnabled(W::IDC_ADD));
    // Trace: the list was [Laser1 row 0, Laser3 row 1]. Removing item 0 leaves [Laser3 row 1].
    // Laser4 is then added as item 1 and takes row 0, the row the removal freed.
    EXPECT_EQ(m_model->AddService("Laser4@Sales@Acme", 2), 1);
    EXPECT_EQ(m_model->GetItemRow(1), 0);
    m_model->RemoveService(0);
    m_model->RemoveService(0);
    // With an empty list, Edit and Remove have nothing to act on, while Add is enabled again
    // because both rows are free.
    EXPECT_EQ(m_model->GetItemCount(), 0);
    EXPECT_FALSE(m_model->m_ctl.IsEnabled(W::IDC_EDIT));
    EXPECT_FALSE(m_model->m_ctl.IsEnabled(W::IDC_REMOVE));
    EXPECT_TRUE(m_model->m_ctl.IsEnabled(W::IDC_ADD));
}

TEST_F(WzBanyanModelTest, StatesOfTheWorkstation) {
    const struct {
        const char* name;
        bool library, loggedIn;
        const char* user;
        const char* status;
        UINT box;
        bool enabled;
    } cases[] = {
        {"no library", false, true, "PS1@Sales@Acme",
         "ERROR:  Cannot initialize VINES support (vnserr=0).  Read-Only.", 0, false},
        {"nobody logged in", true, false, "PS1@Sales@Acme",
         "ERROR:  Login to VINES before configuring these settings (vnserr=0).", 0, false},
        {"no rights", true, true, "PS9@Mktg@Acme", "", 5362, false},
        {"administrator", true, true, "PS1@Sales@Acme", "", 0, true},
    };
    // Each case seeds its own directory and starts a unit whose user-name value is c.user. The
    // case also decides whether the library is present and whether anyone is logged in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ".<case name>" suffix gives each case a new folder, so the library reads this case's
        // directory and not the one left by the previous case.
        SetUpWorld(c.loggedIn, std::string(".") + c.name);
        Seed();
        // WithoutLibrary points CORVANE_VNSAPI at a file that does not exist. TearDownWorld at the
        // end of the loop puts the saved path back for the next case.
        if (!c.library) WithoutLibrary();
        // The profile edit sets the value Open reads as the page's user name.
        Open([&](sim::DeviceProfile& p) { p.values[".6.3.3.4.1.0"] = c.user; });
        // Once OnSetActive finds the page read-only, this earlier change must be dropped:
        // IsChanged is expected to be 0 in the disabled cases.
        m_model->OnPasswordChange();  // a change made before the page turned read-only
        // Only the no-rights case scripts a box, answered with OK. Verify fails if the boxes
        // actually shown differ from the ones expected.
        if (c.box) m_ui.ExpectBox(c.box, IDOK);
        m_model->OnSetActive();
        m_ui.Verify();
        // The two error states report through the status text. The no-rights state leaves the text
        // empty and tells the user through the box instead.
        EXPECT_EQ(m_model->m_ctl.Text(W::IDC_STATUS), c.status);
        for (int id :
             {W::IDC_USER_LABEL, W::IDC_BROWSE, W::IDC_PASSWORD, W::IDC_SERVICES, W::IDC_ADD})
            EXPECT_EQ(m_model->m_ctl.IsEnabled(id), c.enabled) << id;
        // The intro stays enabled in every state, including the read-only ones.
        EXPECT_TRUE(m_model->m_ctl.IsEnabled(W::IDC_INTRO));
        // A read-only page is not changed: Next passes without asking, Apply writes nothing.
        EXPECT_EQ(m_model->IsChanged(), c.enabled ? 1 : 0);
        if (!c.enabled) {
            // OnWizardNext returns 0 to let the wizard move on. ClearLog then drops the reads, so
            // RequestCount counts only what Apply sent.
            EXPECT_EQ(m_model->OnWizardNext(), 0);
            ClearLog();
            EXPECT_EQ(m_model->Apply(*m_session), 0);
            EXPECT_EQ(RequestCount(), 0u);
        }
        TearDownWorld();
    }
}

// Each case browses a user, may type a password and its confirmation, scripts the answers to the
// boxes Next shows, and then checks three things: the return value, the focus, and whether the
// password change survives. A return of -1 keeps the wizard on the page with the focus on the
// field to correct; 0 lets it go on.
TEST_F(WzBanyanModelTest, NextChecksWithTheirAnswers) {
    Seed();
    struct Ask {
        UINT id;
        int answer;
    };
    const struct {
        const char* name;
        const char* user;      // set by a browse
        const char* password;  // null: not typed
        const char* confirm;
        std::vector<Ask> boxes;
        int result, focus;
        bool passwordKept;
    } cases[] = {
        {"right password", "PS1@Sales@Acme", "lab1", "lab1", {}, 0, 0, true},
        {"differ, Yes",
         "PS1@Sales@Acme",
         "lab1",
         "lab2",
         {{4846, IDYES}},
         -1,
         W::IDC_PASSWORD,
         true},
        {"differ, No", "PS1@Sales@Acme", "lab1", "lab2", {{4846, IDNO}, {4847, IDOK}}, 0, 0, false},
        {"wrong password, Yes",
         "PS1@Sales@Acme",
         "nope",
         "nope",
         {{5363, IDYES}},
         -1,
         W::IDC_USER_NAME,
         true},
        {"wrong password, No", "PS1@Sales@Acme", "nope", "nope", {{5363, IDNO}}, 0, 0, true},
        {"unknown user, Yes",
         "Nobody@Sales@Acme",
         nullptr,
         nullptr,
         {{5364, IDYES}},
         -1,
         W::IDC_USER_NAME,
         false},
        {"unknown user, No", "Nobody@Sales@Acme", nullptr, nullptr, {{5364, IDNO}}, 0, 0, false},
        {"group not managed",
         "PS9@Mktg@Acme",
         nullptr,
         nullptr,
         {{5362, IDOK}},
         -1,
         W::IDC_USER_NAME,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        m_model->OnSetActive();
        m_model->m_ctl.SetText(W::IDC_USER_NAME, c.user);
        m_model->OnBrowse();  // marks the page changed; no browser installed, so the name stays
        if (c.password) {
            // The model has no window to send the edit's change notification, so the test calls
            // OnPasswordChange by hand between the two fields.
            m_model->m_ctl.TypeText(W::IDC_PASSWORD, c.password);
            m_model->OnPasswordChange();
            m_model->m_ctl.TypeText(W::IDC_CONFIRM, c.confirm);
        }
        // Boxes are queued in the order Next shows them. In "differ, No" a second box follows the
        // answer No.
        for (const auto& b : c.boxes) m_ui.ExpectBox(b.id, b.answer);
        EXPECT_EQ(m_model->OnWizardNext(), c.result);
        m_ui.Verify();
        EXPECT_EQ(m_model->m_nFocus, c.focus);
        // passwordKept is false where No dropped a mismatched password or where nothing was typed.
        // The summary line must appear exactly when IsPasswordChanged holds.
        EXPECT_EQ(m_model->IsPasswordChanged() != 0, c.passwordKept);
        EXPECT_EQ(
            m_model->GetChangeSummary().find("Password: Has been modified") != std::string::npos,
            c.passwordKept);
    }
    // Nothing changed: no checks at all.
    Open();
    m_model->OnSetActive();
    // The test compares against the number of boxes seen so far, not against zero, because the
    // cases above already showed boxes.
    const size_t boxes = m_ui.Boxes().size();
    EXPECT_EQ(m_model->OnWizardNext(), 0);
    EXPECT_EQ(m_ui.Boxes().size(), boxes);
}

TEST_F(WzBanyanModelTest, SummaryAndApply) {
    Seed();
    // Opening alone gives the no-changes summary, and an Apply that sends no request.
    Open();
    EXPECT_EQ(m_model->GetChangeSummary(),
              "\r\n=============================\r\nBanyan VINES:  No Changes Detected");
    ClearLog();
    EXPECT_EQ(m_model->Apply(*m_session), 0);
    EXPECT_EQ(RequestCount(), 0u);
    m_model->OnSetActive();
    m_model->m_ctl.SetText(W::IDC_USER_NAME, "PS1@Sales@Acme");
    m_model->OnBrowse();
    m_model->m_ctl.TypeText(W::IDC_PASSWORD, "lab1");
    m_model->OnPasswordChange();
    m_model->m_ctl.TypeText(W::IDC_CONFIRM, "lab1");
    // Laser2 takes the free row, row 1, on port 1. The summary lists the services in row order, so
    // the existing Laser1 on port 2 comes first.
    m_model->AddService("Laser2@Sales@Acme", 1);
    EXPECT_EQ(
        m_model->GetChangeSummary(),
        "\r\n=============================\r\nBanyan VINES:\r\nBanyan User Name: PS1@Sales@Acme"
        "\r\nPassword: Has been modified"
        "\r\nPrint Service assigned to port 2:\r\n\tLaser1@Sales@Acme"
        "\r\nPrint Service assigned to port 1:\r\n\tLaser2@Sales@Acme");
    // Next passes without a box: the two fields match, and lab1 is PS1's password in the seeded
    // directory.
    EXPECT_EQ(m_model->OnWizardNext(), 0);
    ClearLog();
    ASSERT_EQ(m_model->Apply(*m_session), 0);
    EXPECT_EQ(unit->Find(".6.3.3.4.1.0")->m_value.m_octets, "PS1@Sales@Acme");
    // Row 1 is addressed as table index 2. The name and port columns of that index now hold Laser2
    // and port 1.
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.2")->m_value.m_octets, "Laser2@Sales@Acme");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.2")->m_value.m_integer, 1);
    // The first request after ClearLog carries the login, with the password binding last.
    EXPECT_EQ(Oids(Log()[0]).back(), Full(".6.3.3.4.2.0"));
    EXPECT_EQ(Log()[0].m_message.m_bindings.back().m_value.m_octets, "lab1");
    // A removed row goes back as a free row on port 1.
    m_model->RemoveService(0);
    // Item 0 held Laser1 in row 0. Applying again writes table index 1 with an empty name and port
    // 1.
    ASSERT_EQ(m_model->Apply(*m_session), 0);
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.2.1")->m_value.m_octets, "");
    EXPECT_EQ(unit->Find(".6.3.3.4.4.1.3.1")->m_value.m_integer, 1);
}

// The constructor takes a name, a port counted from 1, and the number of ports. With port 0 and 3
// ports, the combo holds three entries and selects the first.
TEST(PrintServiceModel, PortsAndNames) {
    CPrintServiceModel none("", 0, 3, nullptr);
    none.InitDialog();
    EXPECT_EQ(none.m_ctl.Count(CPrintServiceModel::IDC_PORT), 3);
    EXPECT_EQ(none.m_ctl.Sel(CPrintServiceModel::IDC_PORT), 0);
    const struct {
        const char* name;
        std::string text;
        bool ok;
    } rows[] = {{"empty", "", false},
                {"invalid", "Laser@Sales", false},
                {"special character", "La*ser@Sales@Acme", false},
                {"65 characters", std::string(57, 'a') + "@Sales@A", false},
                {"valid", "Laser2@Sales@Acme", true}};
    // Every row is typed into the same dialog and checked with OnOK. Each rejected name gives
    // message 3129 with the focus on the name field. The "65 characters" row is 57 letters plus
    // "@Sales@A", which is 8 characters.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        none.m_ctl.TypeText(CPrintServiceModel::IDC_NAME, row.text);
        CPageCheck check = none.OnOK();
        EXPECT_EQ(check.ok(), row.ok);
        if (!row.ok) {
            EXPECT_EQ(check.message, 3129u);
            EXPECT_EQ(check.focus, CPrintServiceModel::IDC_NAME);
        }
    }
    // The valid row came last, so the dialog keeps its name. Selection 0 gives port 1, because the
    // port equals the selection plus 1.
    EXPECT_EQ(none.GetName(), "Laser2@Sales@Acme");
    EXPECT_EQ(none.GetPort(), 1);
    CPrintServiceModel edit("Laser1@Sales@Acme", 3, 3, nullptr);
    edit.InitDialog();
    // Port 3 opens as selection 2. Choosing selection 1 then gives port 2 once OK accepts.
    EXPECT_EQ(edit.m_ctl.Sel(CPrintServiceModel::IDC_PORT), 2);
    EXPECT_EQ(edit.m_ctl.Text(CPrintServiceModel::IDC_NAME), "Laser1@Sales@Acme");
    edit.m_ctl.SetSel(CPrintServiceModel::IDC_PORT, 1);
    ASSERT_TRUE(edit.OnOK().ok());
    EXPECT_EQ(edit.GetPort(), 2);
    // A unit without ports: nothing to choose, port 1 rather than the list's error value.
    CPrintServiceModel noPorts("", 0, 0, nullptr);
    noPorts.InitDialog();
    noPorts.m_ctl.TypeText(CPrintServiceModel::IDC_NAME, "Laser2@Sales@Acme");
    // OnOK still accepts a valid name even though no port can be selected.
    ASSERT_TRUE(noPorts.OnOK().ok());
    EXPECT_EQ(noPorts.GetPort(), 1);
}

}  // namespace
