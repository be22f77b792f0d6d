// The NDS page's rules over a simulated unit and the seeded directory: its
// states and their messages, the printer of a port, what the two object
// dialogs' results change, and what Apply writes to the directory.

#include "access/env/nw_binding.h"
#include "netware/nds/nds_page_model.h"
#include "netware/netware_config.h"
#include "res/string_ids_nds.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/nds_test_fixture.h"

using namespace ndstest;
using M = NdsPageModel;

namespace {

// Drives NdsPageModel over a simulated unit and the seeded directory, checking its states, control
// texts, what the object dialogs' results change, and what Apply and SaveToDevice write. Each test
// builds a device profile with Unit, starts the unit and reads its configuration with Start, then
// opens the page with Open in the order the sheet uses. Message boxes are scripted through ui and
// must be expected before the call that raises them. Results are read back from the stored world
// with Values, and client calls are counted in the call log with CallCount. The environment
// registered here with gtest applies to every test in the binary.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Widens each ASCII byte to two bytes, the byte and then a zero, so "PS" becomes P,0,S,0 (UTF-16
// little-endian for ASCII text); an empty input gives an empty string, which Unit stores for an
// unconfigured object.
std::string U16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class NdsPageTest : public SimUnitTest, public NwSimWorld {
protected:
    // SeedNdsWorld only builds the directory in World(); Start calls Seed later, so a test can
    // still add to or replace the world before Start.
    void SetUp() override {
        SetUpWorld();
        SeedNdsWorld(World());
    }
    // A unit of NetWare level `level` in device mode `mode` configured for
    // the directory print server `name`.
    static sim::DeviceProfile Unit(int level, int mode, const std::string& name) {
        // The profile is copied, so these edits touch only this unit; an empty name leaves the
        // name, tree and server values all empty.
        auto p = *sim::FindProfile("matrix-5-6-5-" + std::to_string(level));
        p.values[".6.3.2.4.3.0"] = std::to_string(mode);
        p.values[".6.3.2.4.4.0"] = "PS1";
        p.values[".6.3.2.4.13.0"] = U16(name);
        p.values[".6.3.2.4.14.0"] = name.empty() ? "" : PaddedAcme();
        p.values[".6.3.2.4.15.0"] = name.empty() ? "" : "FS1";
        p.values[".1.5.0"] = "S1234567";  // the serial number
        return p;
    }
    // The order is: seed the world, start the unit, then open the session with both timeouts at
    // 30; config reads the workstation's attached servers before it loads from the device. An
    // ASSERT failure here ends only Start, not the calling test.
    void Start(const sim::DeviceProfile& p) {
        Seed();
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
        config = std::make_unique<CNetWareConfig>();
        ASSERT_EQ(config->ReadAttachedServers(), 0);
        ASSERT_EQ(config->LoadFromDevice(session.get()), 0);
    }
    // The page as the sheet opens it: loaded, shown, active.
    void Open(int port = 0) {
        // Any message box a state raises comes from within these four calls, so tests register it
        // with ui before calling Open.
        ASSERT_EQ(model.Load(config.get(), port), 0);
        model.InitControls();
        model.UpdateControls();
        model.OnSetActive();
    }
    // Reads the queue list control's items in display order.
    std::vector<std::string> Queues() const {
        std::vector<std::string> out;
        for (int i = 0; i < model.m_ctl.Count(M::IDC_QUEUES); ++i)
            out.push_back(model.m_ctl.ItemText(M::IDC_QUEUES, i));
        return out;
    }
    // Collects every stored value of `attribute` on `object` across all trees as "name/number", so
    // a value of kPs1 with number 1 reads "<kPs1>/1".
    std::vector<std::string> Values(const std::string& object, uint32_t attribute) const {
        std::vector<std::string> out;
        for (const auto& t : Stored().trees)
            for (const auto& v : t.values)
                if (v.attribute == attribute && v.object == object)
                    out.push_back(v.name + "/" + std::to_string(v.number));
        return out;
    }
    size_t CallCount(const std::string& ordinal) const {
        size_t n = 0;
        // rfind(prefix, 0) == 0 is a prefix test; the trailing tab keeps a shorter ordinal such as
        // NwOrd6 from counting NwOrd66 lines.
        for (const auto& line : CallLog()) n += line.rfind(ordinal + "\t", 0) == 0;
        return n;
    }

    CScriptedUiHooks ui;
    std::unique_ptr<CSnmpSession> session;
    std::unique_ptr<CNetWareConfig> config;
    NdsPageModel model;
};

// Each row gets a fresh model and unit; box is the message expected while the page opens, 0 for
// none; the two bools are the expected enabled states of the printer and print-server buttons.
TEST_F(NdsPageTest, StatesAndTheirMessages) {
    const struct {
        const char* what;
        int level, mode;
        std::string name;
        int state;
        UINT box;
        bool printerButton, serverButton;
        std::string nameText, printerText;
    } rows[] = {
        {"level 1", 1, 2, kPs1, M::kNoNds, 0, false, false, kPs1, ""},
        {"none configured", 3, 2, "", M::kNotConfigured, 0, false, true, "(not configured)", ""},
        // Buttons stay usable (no set-up error): the port is read and found nowhere.
        {"no such object", 3, 2, "PS9.SALES.ACME", M::kInvalid, IDS_NDS_NOT_VALIDATED, true, true,
         "PS9.SALES.ACME", "Printer Number 1 not found."},
        {"custom, no rights", 3, 2, kPsc, M::kCustom, IDS_NDS_NO_ADMIN_RIGHTS, false, false, kPsc,
         "Cannot Retrieve Printer (custom)"},
        {"standard", 3, 2, kPs1, M::kStandard, 0, true, true, kPs1, "P1.SALES.ACME"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The fixture owns model, so it is destroyed and rebuilt in place to drop the previous
        // row's state; Start likewise replaces session and config.
        model.~NdsPageModel();
        new (&model) NdsPageModel();
        Start(Unit(r.level, r.mode, r.name));
        if (r.box) ui.ExpectBox(r.box, IDOK);
        Open();
        ui.Verify();
        EXPECT_EQ(model.GetState(), r.state);
        EXPECT_EQ(model.m_ctl.IsEnabled(M::IDC_MODIFY_PRINTER), r.printerButton);
        EXPECT_EQ(model.m_ctl.IsEnabled(M::IDC_MODIFY_PRINT_SERVER), r.serverButton);
        EXPECT_EQ(model.m_ctl.Text(M::IDC_NAME), r.nameText);
        EXPECT_EQ(model.m_ctl.Text(M::IDC_PRINTER), r.printerText);
        // Only the not-configured row reports NDS as unconfigured; the level 1 row with a name
        // still counts as configured.
        EXPECT_EQ(config->IsNdsConfigured(), r.state != M::kNotConfigured);
    }
    // The standard object: tree without its padding, the port's queues.
    EXPECT_EQ(model.m_ctl.Text(M::IDC_TREE), "ACME");
    // These checks run after the loop on the last row, the standard one, so the model still holds
    // that unit: mode 2 reads PServer and port 1 lists one queue.
    EXPECT_EQ(model.m_ctl.Text(M::IDC_SERVER), "FS1");
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODE), "PServer");
    EXPECT_EQ(Queues(), std::vector<std::string>{"Q1.SALES.ACME"});
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODIFY_PRINTER), "Modify Port 1 Printer Object");
    EXPECT_EQ(config->HasNdsAdmin(), 1);
}

TEST_F(NdsPageTest, PortsAndPrinterNumbers) {
    // The page's mode text for this unit reads NPrinter; port 1's printer number on the unit is
    // set to 7, so the printer is looked up under 7.
    auto p = Unit(3, 3, kPs1);  // NPrinter: the device's numbers
    p.values[".6.3.2.4.10.1.3.1"] = "7";
    Start(p);
    Open(99);  // the sheet's port lies beyond the unit's: port 1
    // Port 99 falls back to index 0, which the page labels port 1.
    EXPECT_EQ(model.CurrentPort(), 0);
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODE), "NPrinter");
    EXPECT_EQ(model.m_ctl.Text(M::IDC_PRINTER), "Printer Number 7 not found.");
    EXPECT_TRUE(Queues().empty());
    // A printer the directory lists under the device's number.
    ASSERT_EQ(config->GetPortCount() > 1, true);
    // Selecting the second combo entry and notifying the model moves to index 1, labelled port 2.
    model.m_ctl.SetSel(M::IDC_PORT, 1);
    model.OnPortChanged();
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODIFY_PRINTER), "Modify Port 2 Printer Object");
    // The bindery name follows the directory name in NPrinter mode only once
    // the user changes the NDS objects: a look leaves the unit's.
    std::string name;
    config->GetPrintServerName(name);
    EXPECT_EQ(name, "PS1");
}

TEST_F(NdsPageTest, OnePortShowsNoPortCombo) {
    auto p = Unit(3, 2, kPs1);
    // With a single port the port combo and its label are hidden, and port 1's printer is still
    // found.
    p.portCount = 1;
    Start(p);
    Open();
    EXPECT_FALSE(model.m_ctl.IsVisible(M::IDC_PORT));
    EXPECT_FALSE(model.m_ctl.IsVisible(M::IDC_PORT_LABEL));
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODIFY_PRINTER), "Modify Port 1 Printer Object");
    EXPECT_EQ(model.m_ctl.Text(M::IDC_PRINTER), "P1.SALES.ACME");
}

// Capability values: 16384 shows only the name; 98304 shows tree and server but hides the name; 0
// hides the whole page.
TEST_F(NdsPageTest, CapabilitiesHideWhatTheUnitLacks) {
    const struct {
        const char* caps;
        bool name, tree, server, pageHidden;
    } rows[] = {
        {"16384", true, false, false, false},  // 0x4000
        {"98304", false, true, true, false},   // 0x8000 | 0x10000
        {"0", false, false, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caps);
        model.~NdsPageModel();
        new (&model) NdsPageModel();
        auto p = Unit(5, 2, "");  // from level 4 the unit reports its capabilities
        p.values[".6.3.2.6.0"] = r.caps;
        Start(p);
        Open();
        EXPECT_EQ(model.m_ctl.IsVisible(M::IDC_NAME), r.name);
        EXPECT_EQ(model.m_ctl.IsVisible(M::IDC_NAME_LABEL), r.name);
        EXPECT_EQ(model.m_ctl.IsVisible(M::IDC_TREE), r.tree);
        EXPECT_EQ(model.m_ctl.IsVisible(M::IDC_SERVER_LABEL), r.server);
        EXPECT_EQ(model.PageHidden(), r.pageHidden);
    }
}

// BinderyNameFrom maps space, '/', ':' and '*' to '_' and cuts a 60-character leaf down to 47
// characters; a plain leaf passes unchanged.
TEST_F(NdsPageTest, BinderyNamesFromDirectoryLeaves) {
    const struct {
        std::string leaf, name;
    } rows[] = {
        {"PS1", "PS1"},
        {"MY PS", "MY_PS"},
        {"A/B:C*D", "A_B_C_D"},
        {std::string(60, 'L'), std::string(47, 'L')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.leaf);
        EXPECT_EQ(M::BinderyNameFrom(r.leaf), r.name);
    }
}

TEST_F(NdsPageTest, RPrinterRefusesBothDialogsAndClearsTheNdsVariables) {
    // A level 3 unit in mode 3 with no object name but with tree and server values, which the page
    // shows as RPrinter.
    auto p = Unit(3, 3, "");
    p.values[".6.3.2.4.14.0"] = PaddedAcme();
    p.values[".6.3.2.4.15.0"] = "FS1";
    Start(p);
    Open();
    EXPECT_EQ(model.m_ctl.Text(M::IDC_MODE), "RPrinter");
    // The box must be scripted before CanModify, which raises it while refusing either dialog.
    ui.ExpectBox(IDS_NDS_RPRINTER_DISABLED, IDOK);
    EXPECT_FALSE(model.CanModify());
    EXPECT_EQ(ui.Boxes().back().text,
              "NDS printing is disabled in RPrinter Mode.\n\nSelect PServer or NPrinter on the "
              "NetWare page to enable..");
    // Apply(false) succeeds; ClearLog empties the log first so it holds only the save's traffic,
    // after which both values the profile set read empty on the unit.
    EXPECT_EQ(model.Apply(false), 0);
    ClearLog();
    ASSERT_EQ(config->SaveToDevice(session.get()), 0);
    EXPECT_EQ(unit->Find(".6.3.2.4.14.0")->m_value.m_octets, "");
    EXPECT_EQ(unit->Find(".6.3.2.4.15.0")->m_value.m_octets, "");
}

TEST_F(NdsPageTest, AnotherPrintServerEmptiesTheChosenPrinters) {
    Start(Unit(3, 2, kPs1));
    Open();
    // Choosing P2 marks port index 0 changed, shows it at once, and flags the config's port 0 as
    // NDS-modified.
    model.OnPrinterChosen("P2.SALES.ACME", 1);
    EXPECT_TRUE(model.Ports()[0].changed);
    EXPECT_EQ(model.m_ctl.Text(M::IDC_PRINTER), "P2.SALES.ACME");
    EXPECT_EQ(config->NdsModified(0), 1);

    // A name the unit cannot hold is refused and nothing is taken.
    ui.ExpectBox(IDS_NDS_NAME_TOO_LONG, IDOK);
    // A 300-character leaf is too long for the unit: the box shows, the print server stays
    // unchanged and port 0 keeps its changed printer.
    model.OnPrintServerChosen(std::string(300, 'X') + ".SALES.ACME", "FS1", PaddedAcme(), false, "",
                              "");
    EXPECT_FALSE(model.PrintServerChanged());
    EXPECT_TRUE(model.Ports()[0].changed);

    // The right seen on PS1 stays recorded (the dialog checked the new object).
    ui.ExpectBox(IDS_NDS_SNAPIN_OBJECT, IDOK);
    // Switching to kPsc raises the snap-in box, drops port 0's chosen printer and its changed
    // flag, and the config takes kPsc as its NDS print server.
    model.OnPrintServerChosen(kPsc, "FS1", PaddedAcme(), false, "", "");
    EXPECT_TRUE(model.PrintServerChanged());
    EXPECT_FALSE(model.Ports()[0].changed);
    EXPECT_TRUE(model.Ports()[0].chosen.empty());
    std::string name;
    config->GetNdsPrintServer(name);
    EXPECT_EQ(name, kPsc);
}

// P2 then P3 on the same port: previous keeps the printer found at load, P1, not the intermediate
// P2, so Apply(true) clears attribute 22 on P1, P2 never gains it, and P3 gets kPs1 with number 1.
TEST_F(NdsPageTest, APortChangedTwiceDetachesThePrinterFoundFirst) {
    Start(Unit(3, 2, kPs1));
    Open();
    ASSERT_EQ(model.m_ctl.Text(M::IDC_PRINTER), "P1.SALES.ACME");
    model.OnPrinterChosen("P2.SALES.ACME", 1);
    model.OnPrinterChosen("P3.SALES.ACME", 1);
    EXPECT_EQ(model.Ports()[0].previous, "P1.SALES.ACME");
    EXPECT_EQ(model.Apply(true), 0);
    EXPECT_TRUE(Values("P1.SALES.ACME", 22).empty());
    EXPECT_TRUE(Values("P2.SALES.ACME", 22).empty());
    EXPECT_EQ(Values("P3.SALES.ACME", 22), std::vector<std::string>{std::string(kPs1) + "/1"});
}

TEST_F(NdsPageTest, PasswordGoesOldThenNewAndAFailureStopsTheSave) {
    Start(Unit(3, 2, kPs1));
    Open();
    // Wrong old password: 5383, Apply fails and nothing is sent twice.
    model.OnPrintServerChosen(kPs1, "FS1", PaddedAcme(), true, "fresh", "wrong");
    ui.ExpectBox(IDS_NDS_PASSWORD_FAILED, IDOK);
    EXPECT_EQ(model.Apply(true), -672);
    EXPECT_EQ(ui.Boxes().back().text, "There was an error setting the NDS password (4294966624).");
    EXPECT_EQ(CallCount("NwOrd66"), 1u);

    // A second model on the same config, opened in the sheet's order, with the right old password:
    // Apply succeeds, only "fresh" then checks, and config stores it.
    NdsPageModel retry;
    ASSERT_EQ(retry.Load(config.get(), 0), 0);
    retry.InitControls();
    retry.UpdateControls();
    retry.OnSetActive();
    retry.OnPrintServerChosen(kPs1, "FS1", PaddedAcme(), true, "fresh", kPs1Password);
    EXPECT_EQ(retry.Apply(true), 0);
    EXPECT_EQ(NwCheckPrintServerPassword(retry.Context(), kPs1, "fresh", 0), 0);
    EXPECT_NE(NwCheckPrintServerPassword(retry.Context(), kPs1, kPs1Password, 0), 0);
    std::string password;
    config->GetPassword(password);
    EXPECT_EQ(password, "fresh");
}

TEST_F(NdsPageTest, ABinderyOnlyWorkstationShowsStateTwo) {
    // Replacing the builder drops the seeded directory; the new world has only bindery server FS1
    // with queue Q1, attached as SUPERVISOR. A level 2 unit with no name then reads as not
    // configured with no error recorded.
    m_builder = std::make_unique<netsim::NetSimBuilder>(m_root);
    World().server("FS1").queue("Q1").attach("FS1", "SUPERVISOR");
    Start(Unit(2, 2, ""));
    Open();
    EXPECT_EQ(model.GetState(), M::kNotConfigured);
    EXPECT_EQ(model.LastError(), 0);
}

}  // namespace
