// The NDS browse, create and print-server dialogs against the seeded
// directory: what Select Object lists where, the create rules and codes,
// and the print-server dialog's tree, server and password rules.

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "netware/nds/create_nds_object_dlg.h"
#include "netware/nds/nds_print_server_model.h"
#include "netware/nds/select_nds_object_dlg.h"
#include "netware/nds/select_nds_object_model.h"
#include "netware/netware_config.h"
#include "platform/ui/controls/list_ctrl.h"
#include "res/string_ids_nds.h"
#include "res/string_ids_netware.h"
#include "tests/netware/nds_test_fixture.h"

using namespace ndstest;
using Entry = CSelectNdsObjectModel::Entry;
using Sel = CSelectNdsObjectModel;

namespace {

// These cases run the NDS models against the seeded directory, with the same scripted boxes as
// elsewhere.
class NdsDialogsTest : public NdsWorldTest {};

TEST_F(NdsDialogsTest, SelectObjectWalksTheTreeAndListsOneKind) {
    // The model is built for print queues with no starting context, over the padded ACME tree.
    // Start fills both lists; each Entry pairs a text with a number the model sets.
    Sel m(Sel::kQueue, "", PaddedAcme());
    EXPECT_EQ(m.Label(), "&Select Print Queue:");
    EXPECT_EQ(m.Title(), "Select Print Queue");
    m.Start();
    // At the top: containers in class order, no "..", and no queue.
    EXPECT_EQ(m.Contexts(), (std::vector<Entry>{{"ACME", 7}, {"ACME2", 7}, {"US", 8}}));
    // With no queues, the object list holds only a placeholder entry and is disabled.
    EXPECT_EQ(m.Objects(), (std::vector<Entry>{{"...No Print Queues", 11}}));
    EXPECT_FALSE(m.ObjectsEnabled());
    m.OnObjectClick(0);  // the placeholder cannot be chosen
    EXPECT_FALSE(m.OkEnabled());

    // A double-click on context row 0 enters ACME. From then on ".." is row 0 of the contexts.
    m.OnContextDblClk(0);
    EXPECT_EQ(m.Context(), "ACME");
    EXPECT_EQ(m.Contexts(),
              (std::vector<Entry>{{"..", 10}, {"SALES", 3}, {"ENG", 3}, {"WEST", 9}}));
    // Row 1 is SALES, and the new context is built as "SALES.ACME".
    m.OnContextDblClk(1);
    EXPECT_EQ(m.Context(), "SALES.ACME");
    EXPECT_EQ(m.Objects(), (std::vector<Entry>{{"Q1", 1}, {"Q2", 1}}));
    EXPECT_TRUE(m.ObjectsEnabled());
    // Choosing Q2 enables OK, and the full name joins the object to the context.
    m.OnObjectClick(1);
    EXPECT_TRUE(m.OkEnabled());
    EXPECT_EQ(m.FullName(), "Q2.SALES.ACME");
    EXPECT_TRUE(m.OnOK());

    // Each filter refills its own list; ".." stays exactly once.
    m.SetObjectFilter("Q1");
    EXPECT_EQ(m.Objects(), (std::vector<Entry>{{"Q1", 1}}));
    // A context filter that matches nothing leaves only "..". The object list keeps its own
    // filter's result.
    m.SetContextFilter("NONE*");
    EXPECT_EQ(m.Contexts(), (std::vector<Entry>{{"..", 10}}));
    EXPECT_EQ(m.Objects(), (std::vector<Entry>{{"Q1", 1}}));

    // Going up to ACME clears the selection, so OK shows the "none selected" box and returns
    // false.
    m.OnContextDblClk(0);
    EXPECT_EQ(m.Context(), "ACME");
    EXPECT_TRUE(m.Selected().empty());
    ui.ExpectBox(IDS_NDS_NONE_SELECTED, IDOK);
    EXPECT_FALSE(m.OnOK());
    EXPECT_EQ(ui.Boxes().back().text, "No Print Queue was selected.");
}

TEST_F(NdsDialogsTest, SelectObjectKindsAndTheirTexts) {
    const struct {
        int kind;
        const char* context;
        const char* label;
        std::vector<Entry> objects;
    } rows[] = {
        {Sel::kPrinter, "SALES.ACME", "&Select Printer:", {{"P1", 4}, {"P2", 4}, {"P3", 4}}},
        {Sel::kPrinter, "ENG.ACME", "&Select Printer:", {{"...No Printers", 11}}},
        {Sel::kPrintServer, "SALES.ACME", "&Select Print Server:", {{"PS1", 5}, {"PSC", 5}}},
        {Sel::kVolume, "ACME", "&Select Volume:", {{"FS1_SYS", 6}}},
        // Kind 3 starts one level up and lists units and organizations.
        {Sel::kContext, "SALES.ACME", "&Select Context:", {{"SALES", 3}, {"ENG", 3}}},
        {Sel::kContext, "ACME", "&Select Context:", {{"ACME", 7}, {"ACME2", 7}}},
    };
    // Each row starts a model of one kind at one context and compares its label and object list.
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.label) + " at " + r.context);
        Sel m(r.kind, r.context, PaddedAcme());
        m.Start();
        EXPECT_EQ(m.Label(), r.label);
        EXPECT_EQ(m.Objects(), r.objects);
    }
    // An organization right below [Root] is its own full name.
    Sel m(Sel::kContext, "ACME", PaddedAcme());
    m.Start();
    // For contexts starting at ACME, the model starts at "[Root]".
    EXPECT_EQ(m.Context(), "[Root]");
    m.OnObjectClick(0);
    EXPECT_EQ(m.FullName(), "ACME");
}

TEST_F(NdsDialogsTest, SelectObjectChangeContextAndErrors) {
    Sel m(Sel::kQueue, "SALES.ACME", PaddedAcme());
    m.Start();
    // ChangeContext moves to another organization and lists only its queues.
    m.ChangeContext("SALES.ACME2");
    EXPECT_EQ(m.Context(), "SALES.ACME2");
    EXPECT_EQ(m.Objects(), (std::vector<Entry>{{"Q1", 1}}));
    m.OnObjectClick(0);
    EXPECT_EQ(m.FullName(), "Q1.SALES.ACME2");

    // An invalid context shows a box that quotes it and keeps the old context. LastError holds
    // -610.
    ui.ExpectBox(IDS_NDS_CONTEXT_CHANGE_FAILED, IDOK);
    m.ChangeContext("A..B");
    EXPECT_EQ(ui.Boxes().back().text, "Error changing to context:\n\t\tA..B");
    EXPECT_EQ(m.Context(), "SALES.ACME2");
    EXPECT_EQ(m.LastError(), -610);

    // A listing the directory refuses: the box, and the dialog stays usable.
    World().fault("NwOrd46", 1, -634);
    Seed();
    // The failed listing shows its code in the box. LastError keeps -634, and a later filter
    // change still refills the objects.
    ui.ExpectBoxText("NDS error = -634", IDOK);
    Sel failing(Sel::kQueue, "SALES.ACME", PaddedAcme());
    failing.Start();
    EXPECT_EQ(failing.LastError(), -634);
    failing.SetObjectFilter("*");
    EXPECT_EQ(failing.Objects(), (std::vector<Entry>{{"Q1", 1}, {"Q2", 1}}));
}

// The dialog from the keyboard alone: the labels' letters reach the lists,
// Enter opens a context, an arrow chooses an object and Enter takes it.
TEST_F(NdsDialogsTest, SelectObjectFromTheKeyboard) {
    CSelectNdsObjectDlg dlg(Sel::kQueue, "", PaddedAcme());
    // A real dialog is created and made active, so QApplication::focusWidget is inside it when
    // keys are sent.
    ASSERT_TRUE(dlg.Create());
    QWidget* window = dlg.GetWidget();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* contexts = dlg.ContextList()->GetCurrentView();
    QWidget* objects = dlg.ObjectList()->GetCurrentView();
    // Every key goes to whatever widget holds the focus, as a user's keystroke would.
    auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    auto shown = [&](int id) { return dlg.GetDlgItemText(id); };

    press(Qt::Key_T, Qt::AltModifier);  // "Con&texts:"
    ASSERT_EQ(QApplication::focusWidget(), contexts);
    press(Qt::Key_Down);  // with nothing selected: the first row, ACME
    press(Qt::Key_Return);
    EXPECT_EQ(shown(CSelectNdsObjectDlg::IDC_CONTEXT), "ACME");
    EXPECT_TRUE(window->isVisible());  // Enter opened the context and pressed no OK
    press(Qt::Key_Down);
    press(Qt::Key_Down);  // "..", then SALES
    press(Qt::Key_Return);
    EXPECT_EQ(shown(CSelectNdsObjectDlg::IDC_CONTEXT), "SALES.ACME");
    // Entering a context clears the selection, so OK is disabled again.
    EXPECT_TRUE(shown(CSelectNdsObjectDlg::IDC_SELECTED).empty());
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());

    press(Qt::Key_S, Qt::AltModifier);  // "&Select Print Queue:"
    ASSERT_EQ(QApplication::focusWidget(), objects);
    press(Qt::Key_Down);
    // Moving onto an object fills the selected-name field and enables OK.
    EXPECT_EQ(shown(CSelectNdsObjectDlg::IDC_SELECTED), "Q1");
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    press(Qt::Key_Down);
    EXPECT_EQ(shown(CSelectNdsObjectDlg::IDC_SELECTED), "Q2");
    press(Qt::Key_Return);
    // Enter with an object chosen closes the dialog. The wait allows up to 2000 ms for it to hide.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    EXPECT_EQ(dlg.GetFullName(), "Q2.SALES.ACME");
    dlg.DestroyWindow();
}

TEST_F(NdsDialogsTest, CreateButtonWaitsForEveryEdit) {
    using C = CCreateNdsObjectModel;
    const struct {
        C::Kind kind;
        const char *context, *name, *volume;
        bool can;
    } rows[] = {
        {C::kPrinter, "SALES.ACME", "P9", "", true},
        {C::kPrinter, "", "P9", "", false},
        {C::kPrinter, "SALES.ACME", "", "", false},
        {C::kPrintServer, "SALES.ACME", "PS9", "", true},
        {C::kPrintQueue, "SALES.ACME", "Q9", "", false},
        {C::kPrintQueue, "SALES.ACME", "Q9", "FS1_SYS.ACME", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + r.context + "/" + r.name + "/" + r.volume);
        C m(r.kind, r.context, PaddedAcme());
        m.m_strName = r.name;
        m.m_strVolume = r.volume;
        EXPECT_EQ(m.CanCreate(), r.can);
    }
}

TEST_F(NdsDialogsTest, CreateMakesTheObjectOrKeepsTheDialogWithItsName) {
    using C = CCreateNdsObjectModel;
    {
        C m(C::kPrinter, "SALES.ACME", PaddedAcme());
        m.m_strName = "P9";
        EXPECT_EQ(m.Create(), 0);
        EXPECT_TRUE(HasObject("P9.SALES.ACME", "Printer"));
        EXPECT_EQ(m.FullName(), "P9.SALES.ACME");
    }
    {
        C m(C::kPrintServer, "SALES.ACME", PaddedAcme());
        m.m_strName = "PS9";
        EXPECT_EQ(m.Create(), 0);
        EXPECT_EQ(m.m_strFullName, "PS9.SALES.ACME");
        EXPECT_TRUE(HasObject("PS9.SALES.ACME", "Print Server"));
    }
    {
        C m(C::kPrintQueue, "SALES.ACME", PaddedAcme());
        m.m_strName = "Q9";
        m.m_strVolume = "FS1_SYS.ACME";
        EXPECT_EQ(m.Create(), 0);
        EXPECT_TRUE(HasObject("Q9.SALES.ACME", "Queue"));
    }
    // A 200-character context with a 63-character name must be refused as too long (-353).
    const std::string longContext(200, 'C');
    const struct {
        C::Kind kind;
        std::string context, name;
        int code;
        UINT message;
    } rows[] = {
        {C::kPrinter, "SALES.ACME", "P1", -606, IDS_NDS_OBJECT_EXISTS},
        {C::kPrintServer, "SALES.ACME", "PS1", -606, IDS_NDS_OBJECT_EXISTS},
        {C::kPrinter, "SALES.ACME", "A..B", -610, IDS_NW_INVALID_NAME},
        {C::kPrinter, longContext, std::string(63, 'N'), -353, IDS_NDS_NAME_TOO_LONG},
        {C::kPrinter, "NOWHERE.ACME", "P9", -601, IDS_NW_CANNOT_CREATE_OBJECT},
    };
    // Each failure returns its code, shows its box, and keeps the typed name so the dialog can
    // stay open.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name + "." + r.context.substr(0, 20));
        C m(r.kind, r.context, PaddedAcme());
        m.m_strName = r.name;
        ui.ExpectBox(r.message, IDOK);
        EXPECT_EQ(m.Create(), r.code);
        EXPECT_EQ(m.m_strName, r.name);
        ui.Verify();
    }
    // No context to work in: 5367 before anything is tried.
    World().fault("NwOrd16", 1, -1);
    Seed();
    // NwOrd50 calls are counted before and after, to show that Create stops before making any of
    // them.
    const size_t creates = Calls("NwOrd50").size();
    C m(C::kPrinter, "SALES.ACME", PaddedAcme());
    m.m_strName = "P8";
    ui.ExpectBox(IDS_NW_CANNOT_CREATE_OBJECT, IDOK);
    EXPECT_NE(m.Create(), 0);
    EXPECT_EQ(Calls("NwOrd50").size(), creates);
}

void TypeChar(QWidget* e, const QString& c) {
    // The event carries the character as its text, so the line edit inserts it whatever the key
    // code is.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, c);
    QApplication::sendEvent(e, &press);
}

TEST_F(NdsDialogsTest, CreateDialogTakesSixtyThreeCharactersAndEnablesCreate) {
    CCreatePrinterDlg dlg("", PaddedAcme());
    ASSERT_TRUE(dlg.Create());
    dlg.GetWidget()->show();
    auto* name =
        static_cast<QLineEdit*>(dlg.GetDlgItem(CCreateNdsObjectModel::IDC_NAME)->GetWidget());
    QWidget* create = dlg.GetDlgItem(IDOK)->GetWidget();
    EXPECT_FALSE(create->isEnabled());
    // Sixty-four characters are typed, and the edit keeps 63.
    for (int i = 0; i < 64; ++i) TypeChar(name, "n");
    EXPECT_EQ(name->text().size(), 63);
    EXPECT_FALSE(create->isEnabled());  // no context yet
    // Setting a context with a name present enables Create, and clearing the name disables it
    // again.
    dlg.SetDlgItemText(CCreateNdsObjectModel::IDC_CONTEXT, "SALES.ACME");
    EXPECT_TRUE(create->isEnabled());
    dlg.SetDlgItemText(CCreateNdsObjectModel::IDC_NAME, "");
    EXPECT_FALSE(create->isEnabled());
    dlg.DestroyWindow();
}

// --- Print-server object dialog ------------------------------------------------

class NdsPrintServerModelTest : public NdsWorldTest {
protected:
    // Each print-server model in these cases works on this config.
    CNetWareConfig config;
};

TEST_F(NdsPrintServerModelTest, StartKeepsTheConfiguredServerAndTreeChangeTakesTheListing) {
    CNdsPrintServerModel m(&config);
    m.m_strName = kPs1;
    m.m_strServer = "FS7";
    m.m_strTree = "ACME";  // short: equals the scans' padded form
    // The configured server FS7 is kept and appears in the server list after FS1.
    ASSERT_TRUE(m.Start());
    std::string other = "OTHER";
    // The second tree's name is padded to 32 characters with "_", as the scan reports it.
    other.resize(32, '_');
    EXPECT_EQ(m.m_trees, (std::vector<std::string>{PaddedAcme(), other}));
    EXPECT_EQ(m.m_strServer, "FS7");
    EXPECT_EQ(m.m_servers, (std::vector<std::string>{"FS1", "FS7"}));
    // The context already had that tree: nothing was set.
    for (const auto& call : Calls("NwOrd38"))
        EXPECT_EQ(call.find(",11,"), std::string::npos) << call;

    // Changing the tree takes that tree's server list, picks its first server, and resets the name
    // to "(not configured)".
    m.OnTreeChanged(other);
    EXPECT_EQ(m.m_servers, (std::vector<std::string>{"FS9"}));
    EXPECT_EQ(m.m_strServer, "FS9");
    EXPECT_EQ(m.m_strName, "(not configured)");

    // Nothing configured: the first tree and its first server.
    CNdsPrintServerModel empty(&config);
    ASSERT_TRUE(empty.Start());
    EXPECT_EQ(empty.m_strTree, PaddedAcme());
    EXPECT_EQ(empty.m_strServer, "FS1");
    EXPECT_EQ(empty.m_strName, "(not configured)");
    // The browse context for the first tree is "ACME".
    EXPECT_EQ(empty.GetBrowseContext(), "ACME");
}

TEST_F(NdsPrintServerModelTest, PasswordNeedsConsentWhenBinderyShares) {
    // Mode 2 with a default file server means a bindery print server shares the password, so
    // consent is asked.
    config.SetMode(2);
    config.SetDefaultFileServer("FS1");
    CNdsPrintServerModel m(&config);
    ui.ExpectBox(IDS_NW_PASSWORD_BOTH, IDNO);
    // IDNO returns false and stores nothing; IDYES stores the change and keeps the old password.
    EXPECT_FALSE(m.OnPasswordEntered("new", "old"));
    EXPECT_EQ(m.m_bPasswordChanged, 0);
    EXPECT_TRUE(m.m_strNewPassword.empty());
    ui.ExpectBox(IDS_NW_PASSWORD_BOTH, IDYES);
    EXPECT_TRUE(m.OnPasswordEntered("new", "old"));
    EXPECT_EQ(m.m_bPasswordChanged, 1);
    EXPECT_EQ(m.m_strOldPassword, "old");
    // RPrinter: no bindery print server shares it.
    config.SetMode(3);
    CNdsPrintServerModel r(&config);
    // No box is expected in mode 3, and the password is taken at once.
    EXPECT_TRUE(r.OnPasswordEntered("n2", "o2"));
}

TEST_F(NdsPrintServerModelTest, OkChecksInOrderAndKeepsTheDialogOpen) {
    // PS2 is added to the directory before seeding, for the admin-rights row.
    World().dirPrintServer("PS2.SALES.ACME");
    Seed();
    const std::string none = "(not configured)";
    // The rows follow the order of the checks: server, then tree, then validation, then admin
    // rights. The last row passes every check.
    const struct {
        std::string name, server, tree;
        UINT message;
        std::string text;
    } rows[] = {
        {kPs1, none, "ACME", IDS_NDS_NONE_SELECTED, "No Server was selected."},
        {kPs1, "FS1", none, IDS_NDS_NONE_SELECTED, "No Tree was selected."},
        {"PS9.SALES.ACME", "FS1", "ACME", IDS_NDS_NOT_VALIDATED,
         "The object \"PS9.SALES.ACME\" could not be validated."},
        {kPsc, "FS1", "ACME", IDS_NDS_NOT_VALIDATED,
         "The object \"PSC.SALES.ACME\" could not be validated."},
        {"PS2.SALES.ACME", "FS1", "ACME", IDS_NDS_NO_ADMIN_RIGHTS,
         "Cannot modify the NDS configuration for object \"PS2.SALES.ACME\".  User \"ADMIN.ACME\" "
         "does not have Admin rights (check NDS connections)."},
        {kPs1, "FS1", "ACME", 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name + "/" + r.server + "/" + r.tree);
        CNdsPrintServerModel m(&config);
        m.m_strName = r.name;
        m.m_strServer = "FS1";
        m.m_strTree = "ACME";
        // Start runs with a valid server and tree. The row's values are put in only afterwards, so
        // OnOK is the step that checks them.
        ASSERT_TRUE(m.Start());
        m.m_strServer = r.server;
        m.m_strTree = r.tree;
        if (r.message) ui.ExpectBox(r.message, IDOK);
        // OnOK returns true only in the row without a message. Every row keeps the name, so the
        // dialog can stay open with it.
        EXPECT_EQ(m.OnOK(), r.message == 0);
        if (r.message) {
            EXPECT_EQ(ui.Boxes().back().text, r.text);
        }
        EXPECT_EQ(m.m_strName, r.name);
        ui.Verify();
    }
    // No name: unconfigure only when the user says so.
    CNdsPrintServerModel m(&config);
    ASSERT_TRUE(m.Start());
    // With no name, OnOK asks whether to unconfigure. IDNO keeps the dialog open; IDYES clears the
    // name, server and tree.
    ui.ExpectBox(IDS_NDS_UNCONFIGURE, IDNO);
    EXPECT_FALSE(m.OnOK());
    ui.ExpectBox(IDS_NDS_UNCONFIGURE, IDYES);
    EXPECT_TRUE(m.OnOK());
    EXPECT_EQ(m.m_strName + m.m_strServer + m.m_strTree, "");
}

}  // namespace
