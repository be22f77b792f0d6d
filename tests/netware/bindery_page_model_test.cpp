// The NetWare Bindery page and its Create Queue and Queue Output Port
// dialogs without windows, over a simulated unit and the seeded NetWare
// world: the messages per default-server case, the two trees with their item
// data through ">>", Reassign Port, "<<", Create and Delete, the name checks
// and the password question.

#include "access/env/error_report.h"
#include "netware/pages/create_queue_model.h"
#include "netware/pages/netware_bindery_model.h"
#include "netware/pages/netware_name_edit.h"
#include "netware/pages/queue_output_port_model.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/netware/netware_unit_fixture.h"

using namespace nwtest;
using B = CNetWareBinderyModel;

namespace {

// The fixture drives the bindery page model with scripted message boxes. It has no windows; the
// trees and controls are inspected directly.
class BinderyPageTest : public NetWareUnitTest {
protected:
    // The NDS flag is set before LoadFromConfig, so the model reads it while loading. InitControls
    // then fills the controls and UpdateControls sets their enabled state.
    void Open(const sim::DeviceProfile& p, int ndsConfigured = 0) {
        Start(p);
        config = Load();
        config->SetNdsConfigured(ndsConfigured);
        ASSERT_EQ(model.LoadFromConfig(config.get(), 0), 0);
        model.InitControls();
        model.UpdateControls();
    }
    // The walk starts with a null node, which stands for the tree's roots, and matches one text
    // per level. It returns null at the first level where no child has that text.
    static CNwTreeState::Node* Find(CNwTreeState& tree, std::initializer_list<const char*> path) {
        CNwTreeState::Node* node = nullptr;
        for (const char* text : path) {
            node = tree.FindChild(node, text);
            if (!node) return nullptr;
        }
        return node;
    }
    // AllDisabled is true when no control id reports enabled. That includes the case of a model
    // with no control ids at all.
    bool AllDisabled() const {
        for (int id : model.m_ctl.Ids())
            if (model.m_ctl.IsEnabled(id)) return false;
        return true;
    }

    // The scripted hooks answer each expected box with the given button. Verify fails if an
    // expected box was not shown.
    CScriptedUiHooks ui;
    std::unique_ptr<CNetWareConfig> config;
    CNetWareBinderyModel model;
};

TEST_F(BinderyPageTest, SetActiveMessagesPerDefaultServerAndMode) {
    // row0 and ndsName are written into the unit's reported values before the page loads. message
    // 0 means no box is expected, and selectionAfter is the mode selection the config must hold
    // after OnSetActive.
    struct Row {
        const char* name;
        const char* row0;
        int level, mode;
        const char* ndsName;
        int ndsConfigured;
        UINT message;
        const char* text;
        bool disabled;
        int selectionAfter;
    } rows[] = {
        {"attached default", "FS1", 5, 2, "", 0, 0, "", false, 0},
        {"known but not attached", "FS3", 5, 2, "", 0, 5326,
         "You must be a supervisor on FS3 to change these settings.", true, 0},
        {"unknown", "FSX", 5, 2, "", 0, 5327,
         "The default file server is set as FSX, which cannot be located.  You need to change this "
         "value.",
         false, 0},
        {"NPrinter with NDS", "FS1", 5, 3, "CN=PS1", 1, 5346,
         "Bindery printing is disabled in NPrinter Mode.\n\nSelect PServer or RPrinter on the "
         "NetWare page to enable "
         "bindery printing.",
         true, 1},
        {"NPrinter without NDS becomes RPrinter", "FS1", 5, 3, "CN=PS1", 0, 0, "", false, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = Unit(r.level, r.mode);
        p.values[".6.3.2.4.9.1.2.1"] = r.row0;
        p.values[".6.3.2.4.13.0"] = r.ndsName;
        // A fresh model per row keeps trees and control state from the previous row out of the
        // next one.
        model = CNetWareBinderyModel();
        Open(p, r.ndsConfigured);
        if (r.ndsConfigured == 0 && r.mode == 3)
            config->SetModeSelection(1);  // as the NetWare page leaves it
        // The box is expected only in rows that name a message, so an unexpected box in the other
        // rows is caught by Verify.
        if (r.message) ui.ExpectBox(r.message, IDOK);
        model.OnSetActive();
        ui.Verify();
        if (r.message) {
            EXPECT_EQ(ui.Boxes().back().text, r.text);
        }
        EXPECT_EQ(AllDisabled(), r.disabled);
        // In the NPrinter-with-NDS row the selection ends at 1. Without NDS it ends at 2, after
        // being set to 1 just above.
        EXPECT_EQ(config->GetModeSelection(), r.selectionAfter);
        // In the not-attached case the page must also leave both trees empty, not just disabled.
        if (r.message == 5326) {
            EXPECT_TRUE(model.m_available.Roots().empty() && model.m_selected.Roots().empty());
        }
    }
}

// A value of "2" at this key brings box 5351. Unlike the supervisor case, the page stays enabled
// afterwards.
TEST_F(BinderyPageTest, JetAdminMarkGivesItsWarning) {
    auto p = Unit(3, 2);
    p.values[".6.3.2.4.20.0"] = "2";
    Open(p);
    ui.ExpectBox(5351, IDOK);
    model.OnSetActive();
    ui.Verify();
    EXPECT_FALSE(AllDisabled());
}

class NoConnectionTest : public BinderyPageTest {
protected:
    // The world is built by hand instead of seeded: FS1 holds a queue, but no connection to it
    // exists.
    void SetUp() override {
        SetUpWorld();
        World().server("FS1").queue("Q1");  // nothing attached
    }
};

TEST_F(NoConnectionTest, NoAttachedServerDisablesThePage) {
    Open(Unit(5, 2));
    ui.ExpectBox(5326, IDOK);
    model.OnSetActive();
    ui.Verify();
    EXPECT_EQ(ui.Boxes().back().text,
              "You must be a supervisor on any file server to change these settings.");
    EXPECT_TRUE(AllDisabled());
    EXPECT_EQ(model.m_ctl.Count(B::IDC_SERVER), 1);  // "<No Bindery Printing>" alone
    // Apply on the disabled page still succeeds.
    EXPECT_EQ(model.Apply(), 0);
}

TEST_F(BinderyPageTest, TreesCarryTheirItemDataThroughAssignReassignAndRemove) {
    // The routing file assigns FS1's Q1 to port 2 before the page loads, which puts Q1 under "Port
    // 2" in the selected tree.
    World().file(std::string(kFolder1) + "/ROUTING", RoutingRecord("FS1", "Q1", 2));
    auto p = Unit(5, 2);
    // With three ports, the port list and the selected tree each show Port 1 to Port 3.
    p.portCount = 3;
    Open(p);
    EXPECT_EQ(model.m_ctl.ItemText(B::IDC_SERVER, model.m_nServerSel), "FS1");
    EXPECT_EQ(model.m_ctl.ItemText(B::IDC_SERVER, 2), "<No Bindery Printing>");
    EXPECT_EQ(model.m_ctl.ItemText(B::IDC_PORT, 2), "Port3");
    // Each line is the node text, then "@" and its item data in eight hex digits, indented two
    // spaces per level. These item data values are compared exactly through every later step.
    EXPECT_EQ(model.m_available.Lines(),
              (std::vector<std::string>{"FS1@02000000", "  Q1@03000000", "  Q2@03000000",
                                        "  Q3@03000000", "  Q4@03000000", "  FONTQ@03000000",
                                        "FS2@02000100", "  Q1@03000000", "  Q2@03000000"}));
    EXPECT_EQ(model.m_selected.Lines(),
              (std::vector<std::string>{"Port 1@01000000", "  FS1@02000000", "    Q3@03000001",
                                        "Port 2@01010000", "  FS1@02000000", "    Q1@03000000",
                                        "Port 3@01020000"}));

    // ">>" Q2 of FS2 to port 3: a new server node under port 3.
    model.m_available.Select(Find(model.m_available, {"FS2", "Q2"}));
    // A queue selected in the available tree enables ">>".
    model.OnAvailableSelChanged();
    EXPECT_TRUE(model.m_ctl.IsEnabled(B::IDC_ADD));
    model.m_selected.Select(Find(model.m_selected, {"Port 3"}));
    // Port 3 is stored zero-based as 2. The queue gets a new FS2 node under Port 3, and the
    // config's entry (1, 0) moves to port 2 and is counted as modified.
    model.OnAdd();
    EXPECT_EQ(model.m_nPort, 2);
    EXPECT_EQ(model.m_selected.Lines().back(), "    Q2@03000100");
    EXPECT_EQ(model.m_selected.Lines()[7], "  FS2@02000100");
    EXPECT_EQ(config->GetQueueEntry(1, 0)->GetPort(), 2);
    EXPECT_EQ(config->QueuesModified(0), 1);
    // The same queue again under the same port and server changes nothing.
    const unsigned version = model.m_selected.Version();
    model.m_available.Select(Find(model.m_available, {"FS2", "Q2"}));
    model.OnAdd();
    EXPECT_EQ(model.m_selected.Version(), version);

    // Reassign Q1 from port 2 to port 3: its server node moves with it.
    model.m_selected.Select(Find(model.m_selected, {"Port 2", "FS1", "Q1"}));
    // A selected queue in the selected tree enables Reassign.
    model.OnSelectedSelChanged();
    EXPECT_TRUE(model.m_ctl.IsEnabled(B::IDC_REASSIGN));
    int port = -1;
    // BeginReassign reports the queue's current port zero-based, so Port 2 gives 1.
    ASSERT_TRUE(model.BeginReassign(port));
    EXPECT_EQ(port, 1);
    // The dialog's list is zero-based as well. Choosing index 2, "Port 3", is what OnOK hands back
    // through m_nPort.
    CQueueOutputPortModel dlg(port, config->GetPortCount());
    dlg.InitControls();
    EXPECT_EQ(dlg.m_ctl.ItemText(CQueueOutputPortModel::IDC_PORTS, 2), "Port 3");
    EXPECT_EQ(dlg.m_ctl.Sel(CQueueOutputPortModel::IDC_PORTS), 1);
    dlg.m_ctl.SetSel(CQueueOutputPortModel::IDC_PORTS, 2);
    dlg.OnOK();
    model.FinishReassign(dlg.m_nPort);
    // Port 2 is left empty. FS1 and Q1 are appended under Port 3, after the FS2 node already
    // there.
    EXPECT_EQ(model.m_selected.Lines(),
              (std::vector<std::string>{"Port 1@01000000", "  FS1@02000000", "    Q3@03000001",
                                        "Port 2@01010000", "Port 3@01020000", "  FS2@02000100",
                                        "    Q2@03000100", "  FS1@02000000", "    Q1@03000000"}));
    // The selection follows the moved queue, so a "<<" right after acts on Q1.
    EXPECT_EQ(model.m_selected.Selected(), Find(model.m_selected, {"Port 3", "FS1", "Q1"}));
    EXPECT_EQ(config->GetQueueEntry(0, 0)->GetPort(), 2);

    // "<<" Q1: unserviced, its server node goes, the grandparent is selected.
    model.OnRemove();
    EXPECT_EQ(config->GetQueueEntry(0, 0)->IsServiced(), 0);
    EXPECT_EQ(Find(model.m_selected, {"Port 3", "FS1"}), nullptr);
    EXPECT_EQ(model.m_selected.Selected(), Find(model.m_selected, {"Port 3"}));
    // With a port node selected, Remove has nothing to act on.
    EXPECT_FALSE(model.m_ctl.IsEnabled(B::IDC_REMOVE));

    std::string report;
    // The report has one block per server, with CR-LF line ends and a tab before each port line.
    // Q1 is no longer in it after the remove.
    config->FormatQueueReport(report);
    EXPECT_EQ(report,
              "\r\nQueues On Server:  FS1\r\n\tPort 1: Q3\r\n\r\nQueues On Server:  FS2\r\n\tPort "
              "3: Q2\r\n");
    ui.Verify();
}

// ">>" past the list's limit leaves no node that stands for nothing.
TEST_F(BinderyPageTest, AnAssignmentTheListRefusesAddsNoNode) {
    Open(Unit(5, 2));
    int s = 0, q = 0;
    // The loop counts from the current total, so the serviced list ends at exactly 32. For
    // example, with 2 already serviced it assigns N2 through N31.
    for (int i = config->GetAssignments().GetTotalServiced(); i < 32; ++i)
        ASSERT_EQ(config->AssignQueue("FS1", "N" + std::to_string(i), s, q), 0);
    model.m_available.Select(Find(model.m_available, {"FS2", "Q1"}));
    model.m_selected.Select(Find(model.m_selected, {"Port 2"}));
    const auto before = model.m_selected.Lines();
    // The add is refused at the limit. Both the tree lines and the modified count stay as they
    // were.
    model.OnAdd();
    EXPECT_EQ(model.m_selected.Lines(), before);
    EXPECT_EQ(config->QueuesModified(0), 0);
}

// Deleting an assigned queue from the bindery also ends its assignments, so
// the next save does not fail on a queue that is gone.
TEST_F(BinderyPageTest, DeleteRemovesTheQueueAndItsAssignments) {
    World().file(std::string(kFolder1) + "/ROUTING", RoutingRecord("FS1", "Q1", 2));
    Open(Unit(5, 2));
    model.m_available.Select(Find(model.m_available, {"FS1", "Q1"}));
    model.OnAvailableSelChanged();
    ASSERT_TRUE(model.m_ctl.IsEnabled(B::IDC_DELETE));

    // Cancelling the confirmation leaves the queue in the store.
    ui.ExpectBox(3014, IDCANCEL);
    model.OnDelete();
    EXPECT_NE(Stored().FindServer("FS1")->Find("Q1", kQueue), nullptr);

    ui.ExpectBox(3014, IDOK);
    model.OnDelete();
    ui.Verify();
    // The confirmation is an OK/Cancel box with a warning icon.
    EXPECT_EQ(ui.Boxes().back().type, static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(Stored().FindServer("FS1")->Find("Q1", kQueue), nullptr);
    EXPECT_EQ(Find(model.m_available, {"FS1", "Q1"}), nullptr);
    // The Port 2 server node goes together with its only queue, and the assignment ends in the
    // config.
    EXPECT_EQ(Find(model.m_selected, {"Port 2", "FS1"}), nullptr);
    EXPECT_EQ(config->GetAssignments().IsServicedOn("FS1", "Q1"), 0);
    // Apply after the delete succeeds, because no assignment names the removed queue.
    EXPECT_EQ(model.Apply(), 0);
}

TEST_F(BinderyPageTest, NoBinderyPrintingEmptiesTheTreesAndDisablesTheQueues) {
    Open(Unit(5, 2));
    // The last entry of the server list is the no-bindery-printing entry.
    model.m_ctl.SetSel(B::IDC_SERVER, model.m_ctl.Count(B::IDC_SERVER) - 1);
    model.OnServerChanged();
    // The string is preset to "x", so reading back an empty string shows the server was really
    // cleared.
    std::string server = "x";
    config->GetDefaultFileServer(server);
    EXPECT_EQ(server, "");
    EXPECT_TRUE(model.m_available.Roots().empty() && model.m_selected.Roots().empty());
    for (int id : {B::IDC_QUEUES_GROUP, B::IDC_PORT, B::IDC_AVAILABLE, B::IDC_SELECTED,
                   B::IDC_CREATE, B::IDC_REASSIGN})
        EXPECT_FALSE(model.m_ctl.IsEnabled(id)) << id;
    // The print-server name stays editable even with no bindery server.
    EXPECT_TRUE(model.m_ctl.IsEnabled(B::IDC_NAME));
    // A server again after none: the trees come back.
    model.m_ctl.SetSel(B::IDC_SERVER, 1);
    model.OnServerChanged();
    config->GetDefaultFileServer(server);
    EXPECT_EQ(server, "FS2");
    EXPECT_FALSE(model.m_available.Roots().empty());
    EXPECT_TRUE(model.m_ctl.IsEnabled(B::IDC_CREATE));
}

TEST_F(BinderyPageTest, PrintServerNameChecksAndTheNameEditsKeys) {
    Open(Unit(5, 2));
    struct Row {
        const char* name;
        bool refused;
    } names[] = {{"PS1", false}, {"PS_2", false}, {"a b", true}, {"a*b", true},
                 {"a\"b", true}, {"a\\b", true},  {"x:y", true}, {"", false}};
    for (const Row& r : names) {
        SCOPED_TRACE(r.name);
        model.m_ctl.TypeText(B::IDC_NAME, r.name);
        const CPageCheck check = model.OnKillActive();
        // A refused name yields message 3007 and puts the focus back on the name edit.
        EXPECT_EQ(check.message, r.refused ? 3007u : 0u);
        if (r.refused) {
            EXPECT_EQ(check.focus, B::IDC_NAME);
        }
    }
    using K = CNetWareNameEdit::Key;
    // Each of these characters is refused as a key.
    for (char c : std::string("/\\<>[]?,*+=|:;\""))
        EXPECT_EQ(CNetWareNameEdit::Classify(static_cast<UINT>(c)), K::Refuse) << c;
    // A space is turned into an underscore. Letters, "_", "-", backspace (8) and 0xE9 pass
    // unchanged.
    EXPECT_EQ(CNetWareNameEdit::Classify(' '), K::Underscore);
    for (UINT c : {UINT{'A'}, UINT{'_'}, UINT{'-'}, UINT{8}, UINT{0xE9}})
        EXPECT_EQ(CNetWareNameEdit::Classify(c), K::Pass) << c;

    // An untouched name goes back as the device's bytes.
    Open(Unit(5, 2));
    // Apply on an untouched name leaves the print-server-changed flag at 0.
    ASSERT_EQ(model.Apply(), 0);
    EXPECT_EQ(config->GetPrintServerChanged(), 0);
    // A typed name is stored by Apply and read back as given.
    model.m_ctl.TypeText(B::IDC_NAME, "PS2");
    ASSERT_EQ(model.Apply(), 0);
    std::string name;
    config->GetPrintServerName(name);
    EXPECT_EQ(name, "PS2");
}

TEST_F(BinderyPageTest, APasswordSharedWithTheNdsPrintServerIsAskedFor) {
    // With NDS configured, setting the password asks box 5366. IDNO leaves the password unchanged,
    // and IDYES marks it changed.
    Open(Unit(5, 2), 1);
    ui.ExpectBox(5366, IDNO);
    model.OnPassword("secret");
    EXPECT_EQ(config->PasswordChanged(), 0);
    ui.ExpectBox(5366, IDYES);
    model.OnPassword("secret");
    EXPECT_EQ(config->PasswordChanged(), 1);
    ui.Verify();
    config->SetNdsConfigured(0);
    // No box is expected here; the new password is stored directly.
    model.OnPassword("other");  // no question without NDS
    std::string password;
    config->GetPassword(password);
    EXPECT_EQ(password, "other");
}

TEST_F(BinderyPageTest, CreateQueueMakesItOrStaysOpenWithTheReport) {
    Open(Unit(5, 2));
    std::vector<std::string> reports;
    // The presenter records each report's text and answers IDOK instead of showing a box. It stays
    // installed until RemoveErrorBoxPresenter.
    InstallErrorBoxPresenter([&](const ErrorBoxRequest& r) {
        reports.push_back(r.text);
        return IDOK;
    });
    // With false the dialog lists two servers; with true it lists one.
    CCreateQueueModel all(config.get(), false);
    all.InitControls();
    EXPECT_EQ(all.m_ctl.Count(CCreateQueueModel::IDC_SERVER), 2);
    all.m_ctl.TypeText(CCreateQueueModel::IDC_QUEUE_NAME, "NEWQ");
    EXPECT_TRUE(all.OnOK());
    EXPECT_NE(Stored().FindServer("FS1")->Find("NEWQ", kQueue), nullptr);
    // OnQueueCreated puts the new queue under its server in the available tree and selects it.
    model.OnQueueCreated(all.m_strServerName, all.m_strQueueName);
    EXPECT_EQ(model.m_available.Selected(), Find(model.m_available, {"FS1", "NEWQ"}));
    EXPECT_EQ(model.m_available.Selected()->data, 0x03000000u);

    // A name the server holds already is refused; the dialog stays open.
    CCreateQueueModel again(config.get(), true);
    again.InitControls();
    EXPECT_EQ(again.m_ctl.Count(CCreateQueueModel::IDC_SERVER), 1);
    again.m_ctl.TypeText(CCreateQueueModel::IDC_QUEUE_NAME, "NEWQ");
    EXPECT_FALSE(again.OnOK());
    // And a server without a connection.
    CCreateQueueModel unknown(config.get(), false);
    // FSX has no connection, so the dialog reports a connection error and stays open.
    unknown.m_ctl.AddItem(CCreateQueueModel::IDC_SERVER, "FSX");
    unknown.m_ctl.SetSel(CCreateQueueModel::IDC_SERVER, 0);
    unknown.m_ctl.TypeText(CCreateQueueModel::IDC_QUEUE_NAME, "Q9");
    EXPECT_FALSE(unknown.OnOK());
    RemoveErrorBoxPresenter();
    // Exactly two reports were recorded: the existing name and the missing connection. Each one
    // starts with its own text, checked with rfind at 0, and contains its IP code.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("Error creating the queue.", 0), 0u) << reports[0];
    EXPECT_NE(reports[0].find("IP5328,NW"), std::string::npos) << reports[0];
    EXPECT_EQ(reports[1].rfind("Error getting a file server connection.", 0), 0u) << reports[1];
    EXPECT_NE(reports[1].find("IP5344,NW"), std::string::npos) << reports[1];
}

}  // namespace
