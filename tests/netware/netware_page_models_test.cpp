// The NetWare page, the Advanced NetWare and font-queue dialogs without
// windows, over a simulated unit and the seeded NetWare world: what each
// capability bit and mode leaves visible, the checks on leaving the page at
// their bounds, the copy rules, and Apply's bindery checks.

#include <set>

#include "netware/pages/adv_netware_model.h"
#include "netware/pages/font_queue_models.h"
#include "netware/pages/netware_page_model.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/netware/netware_unit_fixture.h"

using namespace nwtest;
using M = CNetWarePageModel;

namespace {

// Drives the NetWare page model, the Advanced NetWare model and the font queue models without
// windows. Each case starts a simulated unit from a profile and loads its configuration. It then
// sets control state through m_ctl and calls the handlers (OnMode, OnKillActive, OnPortChanged,
// Apply) in the order the page would. Message boxes go through scripted UI hooks: each expected
// box is queued with ExpectBox before the call that raises it, and Verify checks that all of them
// appeared. The SNMP engine environment is registered with gtest before any test runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// Fixture that holds one page model over one loaded configuration, with helpers to open it and to
// read which controls are visible.
class NetWarePageTest : public NetWareUnitTest {
protected:
    // The page's model on a loaded configuration, shown once.
    void Open(const sim::DeviceProfile& p, int port = 0) {
        // Starting the unit has to come first because Load reads the configuration from the
        // running simulated unit.
        Start(p);
        config = Load();
        // The port argument picks which port's settings the page shows first. Loading must succeed
        // before InitControls, so a failure stops the helper here.
        ASSERT_EQ(model.LoadFromConfig(config.get(), port), 0);
        model.InitControls();
        // UpdateControls applies the capability, mode and port rules to the controls that
        // InitControls created; until then, visibility does not reflect the loaded values.
        model.UpdateControls();
    }
    // Returns only the ids from the given list that are visible, so a comparison leaves out
    // controls the list does not name.
    std::set<int> Shown(std::initializer_list<int> ids) const {
        std::set<int> shown;
        for (int id : ids)
            if (model.m_ctl.IsVisible(id)) shown.insert(id);
        return shown;
    }
    // Reads the integer in the given column and port row of the unit's .6.3.2.4.10.1 table. For
    // example, column 4 at port 1 is .6.3.2.4.10.1.4.1.
    int Column(int column, int port) const {
        return unit->Find(".6.3.2.4.10.1." + std::to_string(column) + "." + std::to_string(port))
            ->m_value.m_integer;
    }

    // Scripted hooks in place of real message boxes; each case queues the boxes it expects here.
    CScriptedUiHooks ui;
    // Owned by the fixture. The model keeps the pointer passed to LoadFromConfig, and model is
    // declared after config, so model is destroyed first.
    std::unique_ptr<CNetWareConfig> config;
    CNetWarePageModel model;
};

// Every control whose visibility the page's rules decide. Each row's expected set is a subset of
// this list.
constexpr std::initializer_list<int> kRuled = {
    M::IDC_MODE_GROUP,     M::IDC_PSERVER,       M::IDC_NPRINTER,         M::IDC_RPRINTER,
    M::IDC_SCAN_TIME,      M::IDC_PSERVER_GROUP, M::IDC_FONT_DOWNLOAD,    M::IDC_SELECT_FONT_QUEUES,
    M::IDC_FORMS_CHECKING, M::IDC_FORM_NUMBER,   M::IDC_JOB_NOTIFICATION, M::IDC_PRINTER_NUMBER,
    M::IDC_PORT_GROUP,     M::IDC_PORT,          M::IDC_ADVANCED,
};

TEST_F(NetWarePageTest, CapabilitiesModeFlagsAndPortsDecideWhatIsShown) {
    // What mode 2 shows with every capability bit, flags 11 and two ports. IDC_PRINTER_NUMBER is
    // the one ruled control missing, because it belongs to the RPrinter layout.
    const std::set<int> pserver = {M::IDC_MODE_GROUP,
                                   M::IDC_PSERVER,
                                   M::IDC_NPRINTER,
                                   M::IDC_RPRINTER,
                                   M::IDC_SCAN_TIME,
                                   M::IDC_PSERVER_GROUP,
                                   M::IDC_FONT_DOWNLOAD,
                                   M::IDC_SELECT_FONT_QUEUES,
                                   M::IDC_FORMS_CHECKING,
                                   M::IDC_FORM_NUMBER,
                                   M::IDC_JOB_NOTIFICATION,
                                   M::IDC_PORT_GROUP,
                                   M::IDC_PORT,
                                   M::IDC_ADVANCED};
    // Takes the set by value, so each row derives its own copy and the base sets stay unchanged.
    auto without = [](std::set<int> s, std::initializer_list<int> ids) {
        for (int id : ids) s.erase(id);
        return s;
    };
    auto with = [](std::set<int> s, std::initializer_list<int> ids) {
        s.insert(ids);
        return s;
    };
    // In RPrinter the PServer-only settings (scan time, fonts, forms, notification) give way to
    // the printer number.
    const std::set<int> rprinter =
        with(without(pserver, {M::IDC_SCAN_TIME, M::IDC_PSERVER_GROUP, M::IDC_FONT_DOWNLOAD,
                               M::IDC_SELECT_FONT_QUEUES, M::IDC_FORMS_CHECKING, M::IDC_FORM_NUMBER,
                               M::IDC_JOB_NOTIFICATION}),
             {M::IDC_PRINTER_NUMBER});
    // Each row sets mode (the unit's mode value), caps (written to .6.3.2.6.0), flags (written to
    // .6.3.2.4.18.0) and the port count, and lists the controls that should be visible.
    struct Row {
        const char* name;
        int mode;
        unsigned caps;
        int flags;
        int ports;
        std::set<int> shown;
    } rows[] = {
        {"PServer, everything", 2, 0x1FFFFF, 11, 2, pserver},
        {"RPrinter: printer number instead of the PServer settings", 3, 0x1FFFFF, 11, 2, rprinter},
        {"no mode bit", 2, 0x1FFFF7, 11, 2,
         without(pserver, {M::IDC_MODE_GROUP, M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER})},
        {"no scan time bit", 2, 0x1FFFBF, 11, 2,
         without(pserver, {M::IDC_SCAN_TIME, M::IDC_PSERVER_GROUP})},
        {"no font bit", 2, 0x1FFBFF, 11, 2,
         without(pserver, {M::IDC_FONT_DOWNLOAD, M::IDC_SELECT_FONT_QUEUES})},
        {"no forms bit", 2, 0x1FF7FF, 11, 2,
         without(pserver, {M::IDC_FORMS_CHECKING, M::IDC_FORM_NUMBER})},
        {"no notification bit", 2, 0x1FEFFF, 11, 2, without(pserver, {M::IDC_JOB_NOTIFICATION})},
        {"RPrinter without printer numbers: no port group", 3, 0x1FFDFF, 11, 2,
         without(rprinter, {M::IDC_PRINTER_NUMBER, M::IDC_PORT_GROUP, M::IDC_PORT})},
        {"no frame, SAP or signature bit: no Advanced", 2, 0x1DFFFE & ~0x40000u, 11, 2,
         without(pserver, {M::IDC_ADVANCED})},
        {"flags without 0x2: PServer only", 2, 0x1FFFFF, 9, 2,
         without(pserver, {M::IDC_NPRINTER, M::IDC_RPRINTER})},
        {"one port: no port combo", 2, 0x1FFFFF, 11, 1, without(pserver, {M::IDC_PORT})},
    };
    // Each capability mask is 0x1FFFFF with the row's bits cleared. For example, 0x1FFFF7 clears
    // 0x8, 0x1FFFBF clears 0x40, and 0x1FFDFF clears 0x200. The Advanced row is 0x1DFFFE &
    // ~0x40000 = 0x19FFFE, which clears 0x1, 0x20000 and 0x40000 together. Flags 11 is binary 1011
    // and flags 9 is binary 1001, so only 0x2 is dropped.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = Unit(5, r.mode);
        p.values[".6.3.2.6.0"] = std::to_string(r.caps);
        p.values[".6.3.2.4.18.0"] = std::to_string(r.flags);
        p.portCount = r.ports;
        // A fresh model for each row, so no visibility or selection from the previous row carries
        // over.
        model = CNetWarePageModel();
        // Restarts the unit with this row's profile, so the capability, flag and port values are
        // the ones the model loads.
        Open(p);
        EXPECT_EQ(Shown(kRuled), r.shown);
        // The caption follows the mode alone: 2 gives the PServer caption, and any other mode
        // gives the NPrinter/RPrinter one.
        EXPECT_EQ(
            model.m_ctl.Text(M::IDC_PORT_GROUP),
            r.mode == 2 ? "PServer Mode Port Settings" : "NPrinter/RPrinter Mode Port Settings");
        // Fails if a row raised a box that nobody queued.
        ui.Verify();
    }
}

// Scan time is accepted from 1 to 255, and a number of 256 is refused. Form number is checked only
// while forms checking is on, and printer number only in RPrinter. A field the mode hides is not
// checked.
TEST_F(NetWarePageTest, LeavingThePageChecksEachFieldAtItsBounds) {
    // A message of 0 means the page may be left. Otherwise message is the refusal shown and focus
    // is the control that gets the cursor.
    struct Row {
        const char* name;
        int selection;
        const char* scan;
        int forms;
        const char* form;
        const char* printer;
        UINT message;
        int focus;
    } rows[] = {
        {"all in range", M::kPServer, "1", 1, "255", "7", 0, 0},
        {"scan time 255", M::kPServer, "255", 0, "0", "0", 0, 0},
        {"scan time 0", M::kPServer, "0", 0, "0", "0", 3189, M::IDC_SCAN_TIME},
        {"scan time 256", M::kPServer, "256", 0, "0", "0", 3189, M::IDC_SCAN_TIME},
        {"scan time empty", M::kPServer, "", 0, "0", "0", 3189, M::IDC_SCAN_TIME},
        {"form number 256 with forms checking", M::kPServer, "40", 1, "256", "0", 3190,
         M::IDC_FORM_NUMBER},
        {"form number 256 without forms checking", M::kPServer, "40", 0, "256", "0", 0, 0},
        {"printer number 256 in RPrinter", M::kRPrinter, "40", 0, "0", "256", 3191,
         M::IDC_PRINTER_NUMBER},
        {"printer number 255 in RPrinter", M::kRPrinter, "40", 0, "0", "255", 0, 0},
        {"printer number 256 in PServer is not shown", M::kPServer, "40", 0, "0", "256", 0, 0},
        {"scan time 0 in RPrinter is not shown", M::kRPrinter, "0", 0, "0", "1", 0, 0},
    };
    // One page serves every row. Each row rewrites all four fields and the mode, so only the mode
    // switch carries over between rows.
    Open(Unit(5, 2));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        model.m_ctl.SetRadio({M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER}, r.selection);
        // Switching to NPrinter raises box 5380, so it is queued for any row that selects
        // NPrinter.
        if (r.selection == M::kNPrinter) ui.ExpectBox(5380, IDOK);
        // OnMode reapplies visibility for the chosen mode, which decides which fields OnKillActive
        // checks.
        model.OnMode();
        model.m_ctl.TypeText(M::IDC_SCAN_TIME, r.scan);
        model.m_ctl.SetCheck(M::IDC_FORMS_CHECKING, r.forms);
        model.m_ctl.TypeText(M::IDC_FORM_NUMBER, r.form);
        model.m_ctl.TypeText(M::IDC_PRINTER_NUMBER, r.printer);
        // CPageCheck carries the refusal message and the control to focus. ok() is true when
        // nothing was refused.
        const CPageCheck check = model.OnKillActive();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.focus, r.focus);
        EXPECT_EQ(model.m_ctl.Text(M::IDC_SCAN_TIME), r.scan);  // the value is kept
    }
    ui.Verify();
}

// Switching to NPrinter raises box 5380. Switching to RPrinter while NDS is configured raises
// 5379, and leaving the page then clears the NDS names.
TEST_F(NetWarePageTest, ModeWarningsAndRPrinterDropsTheNdsNames) {
    Open(Unit(5, 2));  // Q1 and Q3 on FS1 are serviced
    ui.ExpectBox(5380, IDOK);
    model.m_ctl.SetRadio({M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER}, M::kNPrinter);
    model.OnMode();
    // NPrinter is stored as mode 3. The radio choice is kept apart in the mode selection, so
    // NPrinter and RPrinter can share a mode value.
    EXPECT_EQ(config->GetMode(), 3);
    EXPECT_EQ(config->GetModeSelection(), M::kNPrinter);
    ui.Verify();

    // Makes NDS look configured, so that the switch to RPrinter below has NDS settings to drop.
    config->SetNdsTree("TREE");
    config->SetNdsPrintServer("CN=PS1.O=LAB");
    config->SetNdsFileServer("FS1");
    config->SetNdsConfigured(1);
    ui.ExpectBox(5379, IDOK);
    model.m_ctl.SetRadio({M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER}, M::kRPrinter);
    model.OnMode();
    ui.Verify();
    // The names are checked only after the page is left; OnKillActive must accept the RPrinter
    // values first.
    ASSERT_TRUE(model.OnKillActive().ok());
    // Seeded with "x", so a getter that left its argument untouched would show up as a failure
    // instead of passing as empty.
    std::string tree = "x", name = "x", server = "x";
    config->GetNdsTree(tree);
    config->GetNdsPrintServer(name);
    config->GetNdsFileServer(server);
    // Concatenating the three strings checks that all three are empty in one comparison.
    EXPECT_EQ(tree + name + server, "");
    EXPECT_EQ(config->IsNdsConfigured(), 0);
}

// A stored scan time of 0 is shown as 40. A server's name in port 1's PCL column is read as no
// queue, while the PostScript column next to it loads as it is.
TEST_F(NetWarePageTest, ScanTimeZeroShowsFortyAndAFileServerInPortOnesPclColumnShowsEmpty) {
    auto p = Unit(5, 2);
    // The unit's queue scan time. A value of 0 triggers the shown default.
    p.values[".6.3.2.4.6.0"] = "0";
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";
    p.values[".6.3.2.4.10.1.6.1"] = "PSQ";
    Open(p);
    EXPECT_EQ(model.m_ctl.Text(M::IDC_SCAN_TIME), "40");
    EXPECT_EQ(model.m_strPclQueue, "");
    EXPECT_EQ(model.m_strPostScriptQueue, "PSQ");
    // The font queue list holds two entries per port, PCL then PostScript. Port 0's PostScript
    // queue is at index 1, and port 1's is at index 3, as the dialog case below confirms.
    EXPECT_EQ(config->GetFontQueues(), (std::vector<std::string>{"", "PSQ", "", ""}));
}

// A print server that services no queue is saved as mode 1, even though the unit starts in mode 2.
TEST_F(NetWarePageTest, NothingConfiguredIsSavedAsModeOne) {
    auto p = Unit(5, 2);
    // A print server name that no queue in the seeded world lists as a server.
    p.values[".6.3.2.4.4.0"] = "PS9";  // services no queue anywhere
    Open(p);
    ASSERT_EQ(config->HasQueues(), 0);
    ASSERT_EQ(model.Apply(), 0);
    EXPECT_EQ(config->GetMode(), 1);
    // Clears what was logged before, so the save that follows starts from an empty log.
    ClearLog();
    ASSERT_EQ(config->SaveToDevice(session.get()), 0);
    // Mode 1 reaches the unit itself, not only the configuration object.
    EXPECT_EQ(unit->Find(".6.3.2.4.3.0")->m_value.m_integer, 1);

    // A printer number on any port keeps PServer.
    model.m_ctl.TypeText(M::IDC_PRINTER_NUMBER, "4");
    // Apply works the mode out again on every call. The printer number typed since the first call
    // moves the result from 1 back to 2.
    ASSERT_EQ(model.Apply(), 0);
    EXPECT_EQ(config->GetMode(), 2);
}

// Apply looks the font queue up in the bindery before it copies anything. A name that is not a
// queue is refused with box 5329, and the unit's settings stay as they were read.
TEST_F(NetWarePageTest, ApplyChecksTheFontQueuesInTheBinderyFirst) {
    struct Row {
        const char* name;
        const char* pcl;
        // 0 means Apply accepts the queue. Otherwise result is the message Apply shows, and also
        // the value it returns.
        UINT result;
    } rows[] = {
        {"not a queue", "NOSUCHQ", 5329},
        {"a queue of the default server", "FONTQ", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = Unit(5, 2);
        p.values[".6.3.2.4.10.1.4.1"] = "2";  // font download on
        p.values[".6.3.2.4.10.1.5.1"] = r.pcl;
        model = CNetWarePageModel();
        Open(p);
        // A changed scan time gives a visible sign of whether Apply copied the page's values. 30
        // is the value the unit was read with.
        model.m_ctl.TypeText(M::IDC_SCAN_TIME, "77");
        // The refusal box is queued only for the row that expects one, so Verify would catch a box
        // on the accepted row.
        if (r.result) ui.ExpectBox(r.result, IDOK);
        EXPECT_EQ(model.Apply(), static_cast<int>(r.result));
        ui.Verify();
        int scan = 0;
        config->GetQueueScanTime(scan);
        EXPECT_EQ(scan, r.result ? 30 : 77);  // nothing copied after a refusal
        // Stored() gives the bindery as saved. On acceptance, FONTQ gains a Q_SERVERS member;
        // after a refusal it must not.
        netsim::World w = Stored();
        auto* q = w.FindServer("FS1")->Find("FONTQ", kQueue);
        ASSERT_NE(q, nullptr);
        auto* servers = q->FindProperty("Q_SERVERS");
        EXPECT_EQ(servers != nullptr && !servers->members.empty(), r.result == 0);
    }
    // The first recorded box comes from the first row, the refused NOSUCHQ.
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(
        ui.Boxes()[0].text,
        "The queue NOSUCHQ is not a valid font queue.  A new queue needs to be selected or font "
        "downloading needs to be disabled.");
}

// NPrinter without NDS admin rights cannot save its mode, but the scan time
// and the Advanced values still go to the device.
TEST_F(NetWarePageTest, ApplyWithoutTheRightsForTheModeStillCopiesTheUnitsSettings) {
    // The unit starts in mode 3. Setting NDS as configured before choosing NPrinter keeps the mode
    // from being saved, as the comment above says.
    Open(Unit(5, 3));
    config->SetNdsConfigured(1);
    model.m_ctl.SetRadio({M::IDC_PSERVER, M::IDC_NPRINTER, M::IDC_RPRINTER}, M::kNPrinter);
    model.OnMode();
    model.m_ctl.TypeText(M::IDC_SCAN_TIME, "12");
    model.m_ctl.SetCheck(M::IDC_JOB_NOTIFICATION, 1);
    // Sets the frame format directly, as the Advanced dialog would, to show that Advanced values
    // are still copied.
    model.m_nFrameFormat = 4;
    ASSERT_EQ(model.Apply(), 0);
    int scan = 0, frame = 0, notify = 0;
    config->GetQueueScanTime(scan);
    config->GetFrameFormat(frame);
    config->GetPortGroup(0)->GetJobNotification(notify);
    EXPECT_EQ(scan, 12);
    EXPECT_EQ(frame, 4);
    EXPECT_EQ(notify, 1);  // per-port values stay as read
    ui.Verify();
}

// Changing port first checks the page and copies the old port's controls into that port's group,
// then loads the new port's values. If the check refuses, the port selection is put back.
TEST_F(NetWarePageTest, PortChangeCopiesTheOldPortOrStaysWhenRefused) {
    Open(Unit(5, 2));
    model.m_ctl.SetCheck(M::IDC_JOB_NOTIFICATION, 1);
    model.m_ctl.SetSel(M::IDC_PORT, 1);
    // The job notification check set above belongs to port 0 and is copied there before port 1
    // loads.
    ASSERT_TRUE(model.OnPortChanged().ok());
    EXPECT_EQ(model.m_nPort, 1);
    int notify = 0;
    config->GetPortGroup(0)->GetJobNotification(notify);
    // A checked job notification is stored as 2 in the port group.
    EXPECT_EQ(notify, 2);
    EXPECT_EQ(model.m_ctl.Check(M::IDC_JOB_NOTIFICATION), 0);  // port 2's own value

    // 300 is above the scan time limit of 255, so the next port change is refused with the scan
    // time message.
    model.m_ctl.TypeText(M::IDC_SCAN_TIME, "300");
    model.m_ctl.SetSel(M::IDC_PORT, 0);
    EXPECT_EQ(model.OnPortChanged().message, 3189u);
    EXPECT_EQ(model.m_nPort, 1);
    // The combo is reset to the port still shown, so it does not show port 0 with port 1's values.
    EXPECT_EQ(model.m_ctl.Sel(M::IDC_PORT), 1);
}

// LoadFromConfig with port 5 on a two-port unit falls back to port 0, and the combo then shows
// port 0 as well.
TEST_F(NetWarePageTest, APortTheNetWareListLacksIsPortOne) {
    auto p = Unit(5, 2);
    p.portCount = 2;
    Start(p);
    config = Load();
    ASSERT_EQ(model.LoadFromConfig(config.get(), 5), 0);
    EXPECT_EQ(model.m_nPort, 0);
    model.InitControls();
    model.UpdateControls();
    EXPECT_EQ(model.m_ctl.Sel(M::IDC_PORT), 0);
}

// The pick dialog lists the default server's queues after a leading <NONE>, with Q2 (passed last)
// left out. An empty current name selects <NONE>, and OK on <NONE> returns an empty name.
TEST_F(NetWarePageTest, FontQueueDialogsPickFromTheDefaultServer) {
    Open(Unit(5, 2));
    CSelectFontQueueModel pick(config.get(), "FS1", "", "Q2");
    pick.InitControls();
    std::vector<std::string> listed;
    for (int i = 0; i < pick.m_ctl.Count(CSelectFontQueueModel::IDC_QUEUES); ++i)
        listed.push_back(pick.m_ctl.ItemText(CSelectFontQueueModel::IDC_QUEUES, i));
    EXPECT_EQ(listed, (std::vector<std::string>{"<NONE>", "FONTQ", "Q1", "Q3", "Q4"}));
    EXPECT_EQ(pick.m_ctl.Sel(CSelectFontQueueModel::IDC_QUEUES), 0);
    EXPECT_EQ(pick.m_ctl.Text(CSelectFontQueueModel::IDC_QUEUES_LABEL),
              "&Queues Available on FS1 (default server)");
    pick.OnOK();
    EXPECT_EQ(pick.m_strSelected, "");
    // Q3 as the current queue preselects it, so OK with no other action returns Q3.
    CSelectFontQueueModel again(config.get(), "FS1", "Q3", "");
    again.InitControls();
    again.OnOK();
    EXPECT_EQ(again.m_strSelected, "Q3");

    // A font download dialog for port 1. TakePostScript writes into the configuration right away,
    // at index 1*2+1 = 3.
    CFontDownloadQueuesModel fonts(config.get(), 1, "", "");
    fonts.InitControls();
    fonts.TakePostScript("FONTQ");
    EXPECT_EQ(config->GetFontQueues()[3], "FONTQ");
    EXPECT_EQ(fonts.m_ctl.Text(CFontDownloadQueuesModel::IDC_POSTSCRIPT), "FONTQ");
    // Marks the font queues as changed, so they are saved later.
    EXPECT_EQ(config->FontQueuesModified(0), 1);

    // Emptying both queues unchecks font download.
    model.m_ctl.SetCheck(M::IDC_FONT_DOWNLOAD, 1);
    // With both the PCL and PostScript names empty, there is nothing to download, so the page
    // unchecks the box and disables the button that opens the queue dialog.
    model.TakeFontQueues("", "");
    EXPECT_EQ(model.m_ctl.Check(M::IDC_FONT_DOWNLOAD), 0);
    EXPECT_FALSE(model.m_ctl.IsEnabled(M::IDC_SELECT_FONT_QUEUES));
}

// The frame list depends on the medium: Ethernet (1) offers frames 1 to 5, and Token Ring (2)
// offers 1, 6 and 7. Level 1 hides signature, checksum and SAP, and level 2 hides SAP. With only
// 0x20000 set, frame format and packet signature are hidden, while checksum and SAP stay visible.
TEST(AdvNetWareModel, FrameFormatsByMediumAndWhatTheLevelOffers) {
    using A = CAdvNetWareModel;
    struct Row {
        const char* name;
        int medium, level;
        DWORD caps;
        std::vector<DWORD> frames;
        bool signature, checksum, sap, frame;
    } rows[] = {
        {"Ethernet level 5", 1, 5, 0x1FFFFF, {1, 2, 3, 4, 5}, true, true, true, true},
        {"Token Ring level 2", 2, 2, 0x1FFFFF, {1, 6, 7}, true, true, false, true},
        {"level 1", 1, 1, 0x1FFFFF, {1, 2, 3, 4, 5}, false, false, false, true},
        {"no frame or signature bit", 1, 5, 0x20000, {1, 2, 3, 4, 5}, false, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        A dlg;
        dlg.m_nMediumKind = r.medium;
        dlg.m_nLevel = r.level;
        dlg.m_dwCapabilities = r.caps;
        // Starts on the last frame the medium offers, so the initial selection is always in the
        // list.
        dlg.m_nFrameFormat = static_cast<int>(r.frames.back());
        // The starting packet signature value. It stays 3 wherever the signature combo is not set.
        dlg.m_nPacketSignature = 3;
        dlg.InitControls();
        std::vector<DWORD> frames;
        for (int i = 0; i < dlg.m_ctl.Count(A::IDC_FRAME_FORMAT); ++i)
            frames.push_back(static_cast<DWORD>(dlg.m_ctl.ItemData(A::IDC_FRAME_FORMAT, i)));
        EXPECT_EQ(frames, r.frames);
        EXPECT_EQ(dlg.m_ctl.IsVisible(A::IDC_PACKET_SIGNATURE), r.signature);
        EXPECT_EQ(dlg.m_ctl.IsVisible(A::IDC_CHECKSUM), r.checksum);
        EXPECT_EQ(dlg.m_ctl.IsVisible(A::IDC_SAP), r.sap);
        EXPECT_EQ(dlg.m_ctl.IsVisible(A::IDC_FRAME_FORMAT), r.frame);
        // Selecting index 0 saves ItemData 1. Signature index 3 saves as 4, one above the index.
        // At level 1 the signature combo is hidden and not set, so the value stays 3.
        dlg.m_ctl.SetSel(A::IDC_FRAME_FORMAT, 0);
        if (r.level > 1) dlg.m_ctl.SetSel(A::IDC_PACKET_SIGNATURE, 3);
        dlg.OnOK();
        EXPECT_EQ(dlg.m_nFrameFormat, 1);
        EXPECT_EQ(dlg.m_nPacketSignature, r.level > 1 ? 4 : 3);
    }
}

}  // namespace
