// The wizard's NetWare page model over a simulated unit and the seeded
// world: NDS assignments from an unconfigured unit to Finish and again, the
// Next checks, the summary, Back, and the bindery flow on a PServer unit.

#include <gtest/gtest.h>

#include <QString>

#include "netware/netware_config.h"
#include "netware/wizard/nw_wizard_dialogs.h"
#include "netware/wizard/wz_netware_model.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/user_input.h"
#include "res/string_ids_netware.h"
#include "res/string_ids_nwwizard.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/netware_world.h"
#include "tests/netware/nw_wizard_world.h"

namespace {

// Registers the SNMP engine environment with gtest during static initialization, so it is set up
// once before any test in this binary runs; gtest owns the object from then on.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using Item = CNwTreeSink::Item;
// The print server the wizard makes for an unnamed unit. Once P4 from SALES.ACME is dropped, the
// port tree's root shows it with the tree's name appended: "MORVS1234567_PS.SALES.ACME" + ".ACME".
constexpr const char* kDefaultPs = "MORVS1234567_PS.SALES.ACME";

// Drives CWzNetwareModel directly, with no widgets. Two CNwItemTree objects stand in for the
// page's object and port trees, over a simulated unit and the seeded NetWare world.
class WzNetwareTest : public SimUnitTest, public NwSimWorld {
protected:
    // Only the world is built here. Seeding and starting the unit are left to Start, so each test
    // can choose the unit's profile first.
    void SetUp() override {
        SetUpWorld();
        ndstest::SeedNdsWorld(World());
        wztest::AddWizardObjects(World());
    }
    // A three-port unit; NDS print server `name` (empty: unconfigured).
    static sim::DeviceProfile Unit(const std::string& name, int mode = 2) {
        auto p = *sim::FindProfile("matrix-5-6-5-3");
        p.portCount = 3;
        p.values[".6.3.2.4.3.0"] = std::to_string(mode);
        p.values[".6.3.2.4.4.0"] = "PS1";
        // The name is stored UTF-16 encoded, not as plain octets.
        p.values[".6.3.2.4.13.0"] = wztest::Utf16(name);
        p.values[".6.3.2.4.14.0"] = name.empty() ? "" : ndstest::PaddedAcme();
        p.values[".6.3.2.4.15.0"] = name.empty() ? "" : "FS1";
        p.values[".1.5.0"] = "S1234567";
        return p;
    }
    void Start(const sim::DeviceProfile& p) {
        Seed();
        StartUnitOf(p);
        // Both timeouts are raised before the session opens with the same value of 30.
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
        NewModel();
    }
    // Fresh trees and a fresh model on each call. The first test calls this again to reload from
    // the same session after Apply, as a second wizard run would.
    void NewModel() {
        objects = std::make_unique<CNwItemTree>();
        ports = std::make_unique<CNwItemTree>();
        model = std::make_unique<CWzNetwareModel>();
        // The trees are attached before loading and OnInitDialog; the fixture keeps this order
        // everywhere.
        model->SetTrees(objects.get(), ports.get());
        // An ASSERT inside a void helper returns only from this helper. The calling test carries
        // on with a model that may be partly loaded.
        ASSERT_EQ(model->LoadFromDevice(session.get()), 0);
        model->OnInitDialog();
    }
    // Scans only the direct children, in order, and returns the first whose text matches. It
    // returns nullptr when there is no match.
    Item Find(CNwItemTree& tree, Item parent, const std::string& text) const {
        for (Item c : tree.Children(parent))
            if (tree.GetText(c) == text) return c;
        return nullptr;
    }
    // The user opens a container of the object tree.
    Item Open(Item parent, const std::string& text) {
        Item item = Find(*objects, parent, text);
        EXPECT_NE(item, nullptr) << text;
        if (item) model->OnObjectExpanded(item);
        return item;
    }
    // Opens the tree root's ACME, then SALES, and returns the named printer under SALES.
    Item SalesPrinter(const std::string& name) {
        Item acme = Open(objects->FirstRoot(), "ACME");
        return Find(*objects, Open(acme, "SALES"), name);
    }
    // One line per port under the port tree's root, in the form "Port 1: P4.SALES.ACME.ACME
    // P2.SALES.ACME.ACME". A port with nothing on it reads "Port 2:".
    std::vector<std::string> PortLines() const {
        std::vector<std::string> out;
        for (Item port : ports->Children(ports->FirstRoot())) {
            std::string line = ports->GetText(port) + ":";
            for (Item c : ports->Children(port)) line += " " + ports->GetText(c);
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> Values(const std::string& object, uint32_t attribute) const {
        return wztest::StoredValues(Stored(), object, attribute);
    }
    // Reads a snapshot of the stored world and searches every directory tree for the DN.
    bool HasObject(const std::string& dn) const {
        netsim::World w = Stored();
        for (auto& t : w.trees)
            if (t.Find(dn)) return true;
        return false;
    }

    // Queues expected message boxes and dialogs, each with its answer or handler. Verify checks
    // that every expectation was consumed, and Boxes lists the boxes that were shown.
    CScriptedUiHooks ui;
    std::unique_ptr<CSnmpSession> session;
    std::unique_ptr<CNwItemTree> objects, ports;
    std::unique_ptr<CWzNetwareModel> model;
};

TEST_F(WzNetwareTest, NdsOnAnUnconfiguredUnitToFinishAndAgain) {
    Start(Unit("", 3));
    model->OnNds();  // no tree to verify: no 4821
    EXPECT_TRUE(ui.Boxes().empty());
    EXPECT_EQ(model->GetMode(), CWzNetwareModel::kNds);
    EXPECT_FALSE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_BINDERY));
    EXPECT_EQ(model->m_ctl.Text(CWzNetwareModel::IDC_LEFT_LABEL), "&Available Printer Objects:");
    EXPECT_EQ(ports->GetText(ports->FirstRoot()), "MORVS1234567_PS");
    EXPECT_EQ(PortLines(), (std::vector<std::string>{"Port 1:", "Port 2:", "Port 3:"}));

    // P4 (it has a queue) on port 1: the print server takes its context.
    Item added = model->OnDrop(SalesPrinter("P4"), true, model->PortItem(0));
    ASSERT_NE(added, nullptr);
    // Dropping P4 changes the print server's context to its own: kDefaultPs + ".ACME".
    EXPECT_EQ(ports->GetText(ports->FirstRoot()), std::string(kDefaultPs) + ".ACME");
    // P2 services no queue: 4829, Cancel keeps it without one.
    ui.ExpectBox(IDS_WZNW_PRINTER_WITHOUT_QUEUE, IDCANCEL);
    // This drop targets the port tree's root, not a port. The lines below show that P2 lands on
    // port 1.
    Item p2 = model->OnDrop(SalesPrinter("P2"), true, ports->FirstRoot());
    ui.Verify();
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(PortLines(),
              (std::vector<std::string>{"Port 1: P4.SALES.ACME.ACME P2.SALES.ACME.ACME",
                                        "Port 2:", "Port 3:"}));
    // Two printers on port 1 make Next refuse with a box. The check fails before the print server
    // is made, so the object is still absent.
    ui.ExpectBox(IDS_WZNW_ONE_PRINTER_PER_PORT, IDOK);
    EXPECT_FALSE(model->OnWizardNext());
    ui.Verify();
    EXPECT_FALSE(HasObject(kDefaultPs));

    // P2 moves to port 2; an OTHER printer on port 3 is from another tree.
    model->OnDrop(p2, false, model->PortItem(1));
    Item otherRoot = Find(*objects, nullptr, "OTHER");
    Item px = Find(*objects, Open(otherRoot, "OTHERORG"), "PX");
    ASSERT_NE(px, nullptr);
    ui.ExpectBox(IDS_WZNW_PRINTER_WITHOUT_QUEUE, IDCANCEL);
    Item pxAdded = model->OnDrop(px, true, model->PortItem(2));
    // The trees check fails only after Next has made the print server, so the object stays even
    // though Next returned false.
    ui.ExpectBox(IDS_WZNW_DIFFERENT_TREES, IDOK);
    EXPECT_FALSE(model->OnWizardNext());
    ui.Verify();
    EXPECT_TRUE(HasObject(kDefaultPs));  // made at Next, kept
    // With PX gone, every port holds at most one printer from one tree, and Next succeeds.
    model->OnRemove(pxAdded, true);
    ASSERT_TRUE(model->OnWizardNext());
    EXPECT_EQ(model->GetChangeSummary(),
              "\r\n=============================\r\nNovell NetWare: \r\nPort 1:\r\n"
              "P4.SALES.ACME.ACME\r\nPort 2:\r\nP2.SALES.ACME.ACME\r\nPort 3:");

    // The log is cleared so that SetOids below covers only what Apply sends.
    ClearLog();
    const size_t boxes = ui.Boxes().size();
    ASSERT_EQ(model->Apply(session.get()), 0);
    // The box count taken before Apply must not grow: Apply shows nothing.
    EXPECT_EQ(ui.Boxes().size(), boxes);
    // Each printer's value is "<print server>/<port>/0". P4 on port 1 gives ".../1/0" and P2 on
    // port 2 gives ".../2/0".
    EXPECT_EQ(Values("P4.SALES.ACME", 22),
              (std::vector<std::string>{std::string(kDefaultPs) + "/1/0"}));
    EXPECT_EQ(Values("P2.SALES.ACME", 22),
              (std::vector<std::string>{std::string(kDefaultPs) + "/2/0"}));
    EXPECT_EQ(model->Config().NdsModified(0), 1);
    const auto sets = SetOids();
    for (const char* suffix : {".6.3.2.4.3.0", ".6.3.2.4.13.0", ".6.3.2.4.14.0", ".6.3.2.4.15.0"})
        EXPECT_NE(std::find(sets.begin(), sets.end(), Full(suffix)), sets.end()) << suffix;
    // A separate config reads back what Apply wrote to the unit. The name is kDefaultPs without
    // the ".ACME" shown in the tree. The mode reads 2, although the unit started at 3.
    CNetWareConfig read;
    ASSERT_EQ(read.LoadFromDevice(session.get()), 0);
    std::string name, tree, server;
    read.GetNdsPrintServer(name);
    read.GetNdsTree(tree);
    read.GetNdsFileServer(server);
    EXPECT_EQ(name, kDefaultPs);
    EXPECT_EQ(tree, ndstest::PaddedAcme());
    EXPECT_EQ(server, "FS1");
    EXPECT_EQ(read.GetMode(), 2);

    // A second run finds both printers and moves P2 to port 3: one value left.
    NewModel();
    model->OnNds();
    EXPECT_EQ(ui.Boxes().size(), boxes);
    EXPECT_EQ(PortLines(), (std::vector<std::string>{"Port 1: P4.SALES.ACME.ACME",
                                                     "Port 2: P2.SALES.ACME.ACME", "Port 3:"}));
    // Port 2's first child is P2, which is moved to port 3.
    model->OnDrop(ports->GetChild(model->PortItem(1)), false, model->PortItem(2));
    ASSERT_TRUE(model->OnWizardNext());
    ASSERT_EQ(model->Apply(session.get()), 0);
    // P2's value is replaced, not added to: one entry with port 3.
    EXPECT_EQ(Values("P2.SALES.ACME", 22),
              (std::vector<std::string>{std::string(kDefaultPs) + "/3/0"}));
    EXPECT_EQ(Values("P4.SALES.ACME", 22),
              (std::vector<std::string>{std::string(kDefaultPs) + "/1/0"}));
}

// Port 1's PCL font queue column naming the file server is the RPrinter
// server's variable too: NDS Finish clears it in one binding of one Set.
TEST_F(WzNetwareTest, NdsFinishSendsTheSharedVariableOnce) {
    // Port 1's column .6.3.2.4.10.1.5.1 starts as "FS1" on an otherwise unconfigured unit.
    auto p = Unit("", 3);
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";
    Start(p);
    model->OnNds();
    ASSERT_NE(model->OnDrop(SalesPrinter("P4"), true, model->PortItem(0)), nullptr);
    ASSERT_TRUE(model->OnWizardNext());
    ClearLog();
    ASSERT_EQ(model->Apply(session.get()), 0);
    const auto sets = SetOids();
    // The OID must appear exactly once among the Set bindings, and the unit must hold an empty
    // value afterwards.
    EXPECT_EQ(std::count(sets.begin(), sets.end(), Full(".6.3.2.4.10.1.5.1")), 1);
    EXPECT_EQ(unit->Find(".6.3.2.4.10.1.5.1")->m_value.m_octets, "");
}

TEST_F(WzNetwareTest, PrintServerPrintersOutsideThePortsAreKeptButNotShown) {
    // The unit names PS1 with tree and file server, so OnNds loads its existing assignments.
    Start(Unit(ndstest::kPs1));
    model->OnNds();
    // PS1 lists P1 as 1, P5 as 2 and P9 as 9 (three ports).
    EXPECT_EQ(PortLines(), (std::vector<std::string>{"Port 1: P1.SALES.ACME.ACME",
                                                     "Port 2: P5.SALES.ACME.ACME", "Port 3:"}));
    // The root shows PS1's full DN with the tree name as its last part.
    EXPECT_EQ(ports->GetText(ports->FirstRoot()), "PS1.SALES.ACME.ACME");
    // Contexts are not printers; the tree's root takes nothing.
    Item acme = Find(*objects, objects->FirstRoot(), "ACME");
    ui.ExpectBox(IDS_WZNW_CONTEXT_DROPPED, IDOK);
    // A container dropped on a port is refused with a box and returns nullptr.
    EXPECT_EQ(model->OnDrop(acme, true, model->PortItem(2)), nullptr);
    ui.ExpectBox(IDS_WZNW_ROOT_NOT_LEGAL, IDOK);
    EXPECT_EQ(model->OnCreate(objects->FirstRoot()), nullptr);
    Item p1 = Find(*objects, Open(Open(objects->FirstRoot(), "ACME"), "SALES"), "P1");
    ui.ExpectBox(IDS_WZNW_NOT_A_CONTAINER, IDOK);
    // Create on a printer shows the not-a-container box. OnObjectInsert on the same item, the
    // keyboard's path, is silent.
    EXPECT_EQ(model->OnCreate(p1), nullptr);
    EXPECT_EQ(model->OnObjectInsert(p1), nullptr);  // Insert on a printer: no box, no dialog
    ui.Verify();
    // The refused drop left port 3 empty.
    EXPECT_EQ(PortLines()[2], "Port 3:");

    // The Edit button follows the port tree's root; the dialog renames it.
    model->OnPortSelection(model->PortItem(0));
    EXPECT_FALSE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_EDIT_NAME));
    model->OnPortSelection(ports->FirstRoot());
    EXPECT_TRUE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_EDIT_NAME));
    // The dialog splits the root's DN into the name, PS1, and the context, SALES.ACME.ACME. Only
    // the name is changed.
    ui.ExpectDialog(CEditPrintServerNameDlg::IDD, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CEditPrintServerNameModel::IDC_NAME), "PS1");
        EXPECT_EQ(d.GetDlgItemText(CEditPrintServerNameModel::IDC_CONTEXT), "SALES.ACME.ACME");
        d.SetDlgItemText(CEditPrintServerNameModel::IDC_NAME, "PSX");
        d.GetButton(IDOK)->Click();
    });
    model->OnEditPrintServerName(ports->FirstRoot());
    ui.Verify();
    // The new name keeps the old context, and the model's name follows the tree.
    EXPECT_EQ(ports->GetText(ports->FirstRoot()), "PSX.SALES.ACME.ACME");
    EXPECT_EQ(model->GetPrintServerName(), "PSX.SALES.ACME.ACME");
}

TEST_F(WzNetwareTest, NoChangeWritesNothingAndBackResets) {
    Start(Unit(""));
    // With nothing chosen the summary reports no changes, and Apply sends no request at all.
    EXPECT_EQ(model->GetChangeSummary(),
              "\r\n=============================\r\nNetWare Changes:  No Changes Detected");
    ClearLog();
    EXPECT_EQ(model->Apply(session.get()), 0);
    EXPECT_EQ(RequestCount(), 0u);

    model->OnNds();
    // Back after NDS empties both trees and puts the mode buttons, the object tree and the
    // instructions back as they were before a mode was chosen.
    model->OnWizardBack();
    EXPECT_EQ(objects->FirstRoot(), nullptr);
    EXPECT_EQ(ports->FirstRoot(), nullptr);
    EXPECT_TRUE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_NDS));
    EXPECT_TRUE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_BINDERY));
    EXPECT_FALSE(model->m_ctl.IsEnabled(CWzNetwareModel::IDC_OBJECT_TREE));
    EXPECT_EQ(model->m_ctl.Text(CWzNetwareModel::IDC_INSTRUCTIONS),
              "Please select \"NDS\" to configure for NDS Printer Objects or \"Bindery\" to "
              "configure for bindery queues. ");
}

}  // namespace

namespace {

// Bindery flow on a unit whose print server PS1 reads FS1's ROUTING file. The third argument of
// RoutingRecord is the port: both Q1 and Q3 start on port 1.
class WzBinderyTest : public SimUnitTest, public NwSimWorld {
protected:
    void SetUp() override {
        SetUpWorld();
        nwtest::SeedNetWareWorld(World());
        World().file(std::string(nwtest::kFolder1) + "/ROUTING",
                     nwtest::RoutingRecord("FS1", "Q1", 1) + nwtest::RoutingRecord("FS1", "Q3", 1));
    }
    // Seed runs here, after any world additions a test makes before calling Start, so those
    // additions reach the simulation.
    void Start() {
        auto p = *sim::FindProfile("matrix-5-6-5-5");
        p.portCount = 3;
        p.values[".6.3.2.4.4.0"] = "PS1";
        p.values[".6.3.2.4.3.0"] = "2";
        p.netwareServers = 1;
        p.values[".6.3.2.4.9.1.2.1"] = "FS1";
        Seed();
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
        // The groups take the unit's enterprise prefix when they are made.
        m_model = std::make_unique<CWzNetwareModel>();
        m_model->SetTrees(&objects, &ports);
        ASSERT_EQ(m_model->LoadFromDevice(session.get()), 0);
        m_model->OnInitDialog();
    }
    Item Find(CNwItemTree& tree, Item parent, const std::string& text) const {
        for (Item c : tree.Children(parent))
            if (tree.GetText(c) == text) return c;
        return nullptr;
    }
    std::vector<std::string> PortLines() const {
        std::vector<std::string> out;
        // The root here is GetChild(nullptr). Ports hold file servers, which hold queues, and each
        // queue is written as "Q1@FS1".
        for (Item port : ports.Children(ports.GetChild(nullptr))) {
            std::string line = ports.GetText(port) + ":";
            for (Item s : ports.Children(port))
                for (Item q : ports.Children(s))
                    line += " " + ports.GetText(q) + "@" + ports.GetText(s);
            out.push_back(line);
        }
        return out;
    }
    // Names of the members of the queue's Q_SERVERS property on FS1 in the stored world. The
    // result is empty when the property is absent; the queue itself must exist.
    std::vector<std::string> QueueServers(const std::string& queue) const {
        netsim::World w = Stored();
        netsim::Server* s = w.FindServer("FS1");
        std::vector<std::string> names;
        if (auto* prop = s->Find(queue, nwtest::kQueue)->FindProperty("Q_SERVERS"))
            for (uint32_t id : prop->members) names.push_back(s->Find(id)->name);
        return names;
    }

    CScriptedUiHooks ui;
    std::unique_ptr<CSnmpSession> session;
    CNwItemTree objects, ports;
    std::unique_ptr<CWzNetwareModel> m_model;
};

TEST_F(WzBinderyTest, QueuesMoveBetweenPortsAndFinishWritesRouting) {
    Start();
    m_model->OnBindery();
    EXPECT_EQ(m_model->GetMode(), CWzNetwareModel::kBindery);
    EXPECT_EQ(ports.GetText(ports.FirstRoot()), "PS1@FS1");
    EXPECT_EQ(PortLines(),
              (std::vector<std::string>{"Port 1: Q1@FS1 Q3@FS1", "Port 2:", "Port 3:"}));

    Item fs1 = Find(objects, nullptr, "FS1");
    ASSERT_NE(m_model->OnDrop(Find(objects, fs1, "Q4"), true, m_model->PortItem(1)), nullptr);
    // Onto a port that services it already: nothing changes.
    EXPECT_EQ(m_model->OnDrop(Find(objects, fs1, "Q4"), true, m_model->PortItem(1)), nullptr);
    // Q1 sits under port 1's FS1 item and is moved to port 3. Q3 is then removed outright.
    Item q1 = Find(ports, Find(ports, m_model->PortItem(0), "FS1"), "Q1");
    ASSERT_NE(m_model->OnDrop(q1, false, m_model->PortItem(2)), nullptr);
    m_model->OnRemove(Find(ports, Find(ports, m_model->PortItem(0), "FS1"), "Q3"), true);
    EXPECT_EQ(PortLines(),
              (std::vector<std::string>{"Port 1:", "Port 2: Q4@FS1", "Port 3: Q1@FS1"}));

    ASSERT_TRUE(m_model->OnWizardNext());
    EXPECT_EQ(m_model->GetChangeSummary(),
              "\r\n=============================\r\nNovell NetWare: \r\nPort 1:\r\nPort 2:\r\n"
              "Q4 on FS1\r\nPort 3:\r\nQ1 on FS1");
    // ROUTING is rewritten with each queue's new port: Q1 on port 3 and Q4 on port 2. Q3 has no
    // record.
    ASSERT_EQ(m_model->Apply(session.get()), 0);
    EXPECT_EQ(testsupport::ReadBytes(
                  Path(std::string("servers/FS1/volumes/") + nwtest::kFolder1 + "/ROUTING")),
              nwtest::RoutingRecord("FS1", "Q1", 3) + nwtest::RoutingRecord("FS1", "Q4", 2));
    // The removed queue loses PS1 from Q_SERVERS, and the added Q4 gains it.
    EXPECT_EQ(QueueServers("Q3"), std::vector<std::string>{});
    EXPECT_EQ(QueueServers("Q4"), std::vector<std::string>{"PS1"});
    EXPECT_EQ(QueueServers("Q1"), std::vector<std::string>{"PS1"});
}

// A queue typed into Create Bindery Queue is made in the ANSI code page the
// bindery's other clients read, and ROUTING gives the print server those
// octets.
TEST_F(WzBinderyTest, ACreatedQueueGoesToTheBinderyInTheAnsiCodePage) {
    // The octets the bindery is expected to hold for the name typed below as UTF-8.
    const std::string made =
        "F\xE4"
        "cher";
    Start();
    m_model->OnBindery();
    Item fs1 = Find(objects, nullptr, "FS1");
    ASSERT_NE(fs1, nullptr);
    ui.ExpectDialog(CAddQueueDlg::IDD, [](CDialog& d) {
        QWidget* name = d.GetDlgItem(CAddQueueModel::IDC_QUEUE)->GetWidget();
        name->setFocus();
        uiinput::TypeText(name, QString::fromUtf8("F\xC3\xA4"
                                                  "cher"));
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    m_model->OnCreate(fs1);
    ui.Verify();
    fs1 = Find(objects, nullptr, "FS1");
    Item queue = Find(objects, fs1, made);
    ASSERT_NE(queue, nullptr);
    // The created queue is found again under FS1 and dropped on port 2, which its ROUTING record
    // must carry.
    ASSERT_NE(m_model->OnDrop(queue, true, m_model->PortItem(1)), nullptr);
    ASSERT_TRUE(m_model->OnWizardNext());
    ASSERT_EQ(m_model->Apply(session.get()), 0);
    EXPECT_NE(Stored().FindServer("FS1")->Find(made, nwtest::kQueue), nullptr);
    EXPECT_EQ(QueueServers(made), std::vector<std::string>{"PS1"});
    EXPECT_NE(testsupport::ReadBytes(
                  Path(std::string("servers/FS1/volumes/") + nwtest::kFolder1 + "/ROUTING"))
                  .find(nwtest::RoutingRecord("FS1", made, 2)),
              std::string::npos);
}

// A print server picked from the bindery keeps its octets (Windows-1252
// "PS\xC9\xE9" reads "PS\u00C9\u00E9"): the edit shows the name, and
// Finish writes those octets to the unit and makes no new object.
TEST_F(WzBinderyTest, APickedPrintServerKeepsItsOctetsToTheUnit) {
    // Added to FS1 before Start so that Seed includes it next to PS1.
    const std::string picked = "PS\xC9\xE9";
    World().server("FS1").printServer(picked, 0x34);
    Start();
    m_model->OnBindery();
    // Selecting the root enables Edit, as in the NDS test.
    m_model->OnPortSelection(ports.FirstRoot());
    ui.ExpectDialog(CEditPrintServerNameDlg::IDD, [&](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(CEditPrintServerNameModel::IDC_NAME), "PS1");
        ui.ExpectDialog(CSelectVolumeDlg::IDD, [&](CDialog& v) {
            // The volume dialog is reused to choose a print server and carries this title.
            EXPECT_EQ(v.GetWindowText(), "Please choose a Print Server");
            CTreeCtrl& tree = *static_cast<CSelectVolumeDlg&>(v).GetTree();
            HTREEITEM item = nullptr;
            // Walks every file server, then its children, and stops at the first item whose text
            // matches.
            for (HTREEITEM fs = tree.GetRootItem(); fs && !item; fs = tree.GetNextSiblingItem(fs))
                for (HTREEITEM c = tree.GetChildItem(fs); c && !item;
                     c = tree.GetNextSiblingItem(c))
                    if (tree.GetItemText(c) == "PS\u00C9\u00E9") item = c;
            ASSERT_NE(item, nullptr);
            tree.EnsureVisible(item);
            uiinput::ClickTreeItem(tree, item);
            uiinput::ClickButton(*v.GetButton(IDOK));
        });
        uiinput::ClickButton(*d.GetDlgItem(CEditPrintServerNameModel::IDC_BROWSE_NAME));
        EXPECT_EQ(d.GetDlgItemText(CEditPrintServerNameModel::IDC_NAME), "PS\u00C9\u00E9");
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    m_model->OnEditPrintServerName(ports.FirstRoot());
    ui.Verify();
    EXPECT_EQ(ports.GetText(ports.FirstRoot()), picked + "@FS1");
    // Marks where the log stands before Next, so the checks below see only calls made by Next and
    // Apply.
    const size_t calls = CallLog().size();
    ASSERT_TRUE(m_model->OnWizardNext());
    ASSERT_EQ(m_model->Apply(session.get()), 0);
    EXPECT_EQ(unit->Find(".6.3.2.4.4.0")->m_value.m_octets, picked);
    const auto log = CallLog();
    for (size_t i = calls; i < log.size(); ++i)
        EXPECT_NE(log[i].rfind("NwOrd32\t", 0), 0u) << log[i];
    // Q1 keeps PS1 and gains the picked server as a second member.
    EXPECT_EQ(QueueServers("Q1"), (std::vector<std::string>{"PS1", picked}));
}

// The bindery page of the wizard looked at (Edit Print Server Name left by
// Cancel), then Next and Finish: no Set, no writing call into the world.
TEST_F(WzBinderyTest, ALookAtTheBinderyPageWritesNothing) {
    Start();
    m_model->OnBindery();
    ui.ExpectDialog(CEditPrintServerNameDlg::IDD, IDCANCEL);
    m_model->OnEditPrintServerName(ports.FirstRoot());
    ui.Verify();
    ClearLog();
    const size_t calls = CallLog().size();
    ASSERT_TRUE(m_model->OnWizardNext());
    ASSERT_EQ(m_model->Apply(session.get()), 0);
    // No SNMP Set is sent to the unit.
    for (const auto& r : Log()) EXPECT_NE(r.m_message.m_pdu, sim::kSetRequest);
    const auto log = CallLog();
    for (size_t i = calls; i < log.size(); ++i) {
        // The call's name is the text before the first tab of its log line.
        const std::string call = log[i].substr(0, log[i].find('\t'));
        for (const char* writing :
             {"NwOrd18", "NwOrd20", "NwOrd22", "NwOrd26", "NwOrd29", "NwOrd32"})
            EXPECT_NE(call, writing) << log[i];
        if (call == "nwsim_access") {
            // nwsim_access lines must not contain ",2\t".
            EXPECT_EQ(log[i].find(",2\t"), std::string::npos) << log[i];
        }
    }
}

TEST_F(WzBinderyTest, MoreThanEightQueuesOnAPortKeepThePage) {
    // Q5 to Q9 are added before Start so that Seed includes them.
    for (int i = 5; i <= 9; ++i) World().server("FS1").queue("Q" + std::to_string(i));
    Start();
    m_model->OnBindery();
    Item fs1 = Find(objects, nullptr, "FS1");
    // Every queue under FS1 is dropped on port 1. The ASSERT below makes sure the count really
    // exceeds eight before Next is tried.
    for (Item q : objects.Children(fs1)) m_model->OnDrop(q, true, m_model->PortItem(0));
    ASSERT_GT(ports.Children(Find(ports, m_model->PortItem(0), "FS1")).size(), 8u);
    ui.ExpectBox(IDS_WZNW_QUEUE_LIMITS, IDOK);
    EXPECT_FALSE(m_model->OnWizardNext());
    ui.Verify();
}

}  // namespace
