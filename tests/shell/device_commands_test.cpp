// The device commands' flows against recording fakes: the views core on a
// list in memory, hand-filled device records that answer as told, and a
// factory whose sheets and dialogs write what was asked of them to a log.
// Each row is one branch of a command; what the command opened, posted,
// reported and left in the record is compared.

#include "shell/commands/device_commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "access/env/access_list.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_target.h"
#include "config/sheet/config_pause.h"
#include "platform/core/msg_target.h"
#include "platform/core/wait.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/command_ids.h"
#include "shell/commands/device_command_factory.h"
#include "shell/views/protocol_search_lists.h"
#include "shell/views/view_manager.h"
#include "tests/shell/fake_list_control.h"
#include "tests/shell/test_print_server.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// The H/W Address text each Unit gets unless a row passes another; the unconfigured rows go past
// the IP5000 report only while this text is non-empty.
constexpr const char* kHw = "00C0FF000001";

// A record that answers as the row says, without a network.
class FakeUnit : public TestPrintServer {
public:
    // Counts every re-read so a row can check one followed a sheet; `answers` sets both the
    // replied flag and the result, so a silent unit reads as not replied and returns -1.
    int Query(BYTE*) override {
        ++queries;
        m_bReplied = answers ? TRUE : FALSE;
        return answers ? 0 : -1;
    }
    // Logs the address asked, then writes it into the record before deciding whether to answer, so
    // on -1 the record holds the new text until the command puts the old one back.
    // `otherUnitAtNew` swaps in another H/W Address, making the answering unit a different one.
    int QueryWithRetry(int, const char* address) override {
        asked.push_back(address ? address : "");
        SetIpAddress(address);
        if (!answersAtNew) return -1;
        if (otherUnitAtNew) CopyField(m_szHwAddress, "00C0FF0000FF");
        m_bConfigured = TRUE;
        return 0;
    }
    // The text is fixed; the port asked for is kept so What's Wrong can be checked for 255, and
    // `statusResult` 2 stands for a cancelled read with no box.
    int GetStatusText(std::string& text, int port) override {
        text = "General Status: Good";
        statusPort = port;
        return statusResult;
    }
    // In these rows format 1 gives an SNMP target, 2 a telnet-only unit, and 0 in a NetWare view
    // the 5046 report; the communities are what `Target` prints after the slash.
    void Set(bool replied, int format, const char* get = "public", const char* set = "private") {
        m_bReplied = replied ? TRUE : FALSE;
        m_nReplyFormat = format;
        CopyField(m_szGetCommunity, get);
        CopyField(m_szSetCommunity, set);
    }

    // `answers` drives `Query`, `answersAtNew` and `otherUnitAtNew` drive `QueryWithRetry`, and
    // the rest record what the command did for the rows to compare.
    bool answers = true;
    bool answersAtNew = true;
    bool otherUnitAtNew = false;
    int statusResult = 0;
    int statusPort = -1;
    int queries = 0;
    std::vector<std::string> asked;
};

// Every sheet and dialog writes a line to one log; results come from the row.
struct FakeFactory : IDeviceCommandFactory {
    // One log in call order for every sheet, dialog and prompt; each row compares the whole
    // vector, so an extra or missing step fails it.
    std::vector<std::string> log;
    // What the community prompt returns: 1 lets the command go on, and the row that sets 2 expects
    // nothing after the "Ask" line.
    int community = 1;
    // Returned alike by `Init`, `ReadStatus` and `ReadDeviceInfo`; the row with 5035 expects the
    // log to end at "Init" with no "Sheet".
    int init = 0;
    int restoreResult = 0;
    // With IDCANCEL the record keeps its old address even though `newAddress` is set.
    INT_PTR sheetResult = IDOK;
    // Read by both the sheet and the wizard; empty makes `GetNewIpAddress` return FALSE, which
    // leaves the unit's address alone.
    std::string newAddress;
    INT_PTR ipDialog = IDOK;
    // The address both IP dialogs give back on OK, so the unconfigured rows expect the sheet to
    // open at 127.0.0.9.
    std::string ipAddress = "127.0.0.9";

    static std::string Target(const CSnmpTarget* t) {
        return std::to_string(t->nKind) + " " + t->szAddress + " " + t->szGetCommunity + "/" +
               t->szSetCommunity;
    }

    // Each run object logs into the factory that made it through a reference, so that factory must
    // outlive it; `SetUp` resets the member by assignment, which keeps the same object.
    struct Sheet : IConfigSheetRun {
        FakeFactory& f;
        explicit Sheet(FakeFactory& ff) : f(ff) {}
        // " file" is added only when a file name is passed, which tells the restore path's Init
        // from the plain configuration one.
        int Init(CSnmpTarget* t, int netWare, int port, const char* file) override {
            f.log.push_back("Init " + Target(t) + " nw" + std::to_string(netWare) + " port" +
                            std::to_string(port) + (file ? std::string(" file") : std::string()));
            return f.init;
        }
        int SaveToFile() override {
            f.log.push_back("SaveToFile");
            return 0;
        }
        // Returning `kRestoreCancelled` or `kNothingRestored` makes the command stop here, so
        // "RestoreFromFile" is the last log line.
        int RestoreFromFile() override {
            f.log.push_back("RestoreFromFile");
            return f.restoreResult;
        }
        INT_PTR DoModal() override {
            f.log.push_back("Sheet");
            return f.sheetResult;
        }
        std::string GetNewAddress() const override { return f.newAddress; }
    };
    struct Status : IStatusSheetRun {
        FakeFactory& f;
        explicit Status(FakeFactory& ff) : f(ff) {}
        // The name logged is the record's system name, "Lab/1" in these tests.
        int ReadStatus(CSnmpTarget* t, int port, const char* name, int) override {
            f.log.push_back("ReadStatus " + Target(t) + " port" + std::to_string(port) + " " +
                            name);
            return f.init;
        }
        INT_PTR DoModal() override {
            f.log.push_back("Status");
            return IDOK;
        }
    };
    struct Reset : IResetDlgRun {
        FakeFactory& f;
        explicit Reset(FakeFactory& ff) : f(ff) {}
        int ReadDeviceInfo(CSnmpTarget* t, CSnmpSession* session) override {
            f.log.push_back("ReadDeviceInfo " + Target(t) + (session ? " session" : ""));
            return f.init;
        }
        // Gives IDCANCEL whatever the row, so nothing after the reset dialog is exercised.
        INT_PTR DoModal() override {
            f.log.push_back("Reset");
            return IDCANCEL;
        }
    };
    struct Address : IAddressDlgRun {
        FakeFactory& f;
        explicit Address(FakeFactory& ff) : f(ff) {}
        // Shared by the enter-IP and the set-up-unlisted dialogs; both log "EnterIp", and
        // `ipDialog` decides whether the command goes on.
        INT_PTR DoModal() override {
            f.log.push_back("EnterIp");
            return f.ipDialog;
        }
        std::string GetAddress() const override { return f.ipAddress; }
    };
    struct Wizard : IWizardRun {
        FakeFactory& f;
        explicit Wizard(FakeFactory& ff) : f(ff) {}
        int Run(CSnmpTarget* t, int) override {
            f.log.push_back("Wizard " + Target(t));
            return 0;
        }
        BOOL GetNewIpAddress(std::string& address) override {
            address = f.newAddress;
            return f.newAddress.empty() ? FALSE : TRUE;
        }
    };

    // The target is logged as the command filled it before asking, so the line shows which
    // communities it took from the access list.
    int AskCommunities(const CPrintServer*, CSnmpTarget* t) override {
        log.push_back("Ask " + Target(t));
        return community;
    }
    std::unique_ptr<IConfigSheetRun> CreateConfigSheet(const std::string& caption) override {
        log.push_back("ConfigSheet " + caption);
        return std::make_unique<Sheet>(*this);
    }
    // Made without a log line; a wizard run shows only its "Wizard" line after the prompt.
    std::unique_ptr<IWizardRun> CreateWizard(const std::string&) override {
        return std::make_unique<Wizard>(*this);
    }
    std::unique_ptr<IStatusSheetRun> CreateStatusSheet(const std::string& caption) override {
        log.push_back("StatusSheet " + caption);
        return std::make_unique<Status>(*this);
    }
    std::unique_ptr<IResetDlgRun> CreateResetDlg() override {
        return std::make_unique<Reset>(*this);
    }
    std::unique_ptr<IAddressDlgRun> CreateEnterIpAddressDlg(CPleaseWaitDlg*,
                                                            const std::string&) override {
        return std::make_unique<Address>(*this);
    }
    std::unique_ptr<IAddressDlgRun> CreateSetupUnlistedIpDlg(CPleaseWaitDlg*) override {
        return std::make_unique<Address>(*this);
    }
    std::unique_ptr<IMultiConfigRun> CreateMultiConfig() override { return nullptr; }
    std::unique_ptr<IMultiConfigLogRun> CreateMultiConfigLog() override { return nullptr; }
};

// Collects what the commands post to the main window.
class FrameStub : public CMsgTarget {
public:
    // Keeps only WM_COMMAND ids, so `Posted` sees the commands a branch hands to the main window
    // and nothing else.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(wParam));
        return 0;
    }
    std::vector<UINT> commands;
};

class DeviceCommandsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        RegisterProtocolSearchLists();
        // Each row calls `TearDown` then `SetUp`, so every counter and log is cleared here rather
        // than relying on a new fixture.
        stops = 0;
        errors.clear();
        pauses.clear();
        // Reset by assignment, so the reference the commands object is given below keeps pointing
        // at this member.
        factory = FakeFactory();
        frame.commands.clear();
        // The default GET/SET communities for the IP section; `access.Load` reads them back, which
        // is where "public/private" in every target comes from.
        WriteProfileString(kAccessSectionIp, "<Default>Get", "public");
        WriteProfileString(kAccessSectionIp, "<Default>Set", "private");
        manager = std::make_unique<CViewManager>();
        list = FakeListControl();
        root = manager->CreateRootNode();
        manager->SetListControl(&list);
        // Pauses are recorded instead of waited; the old hook is kept and put back in `TearDown`.
        savedPause = SetConfigPause([this](DWORD ms) { pauses.push_back(ms); });
        // Each error box is kept as text and answered OK; `Reports` turns the texts into tags.
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            errors.push_back(r.text);
            return IDOK;
        });
        access.Load(kAccessSectionIp, TRUE);
        CDeviceCommands::Host host;
        host.views = manager.get();
        host.access = &access;
        host.wait = &wait;
        // Commands posted to this window are what `FrameStub` collects.
        host.mainFrame = frame.GetSafeHwnd();
        // Every configuration row expects exactly one call per command.
        host.stopStep = [this] { ++stops; };
        // Reports no multiple selection, so each command acts on the one focused unit.
        host.multiSelect = [] { return FALSE; };
        commands = std::make_unique<CDeviceCommands>(host, factory);
    }
    void TearDown() override {
        // The commands object is destroyed first, as it was handed a raw pointer to the manager.
        commands.reset();
        manager.reset();
        RemoveErrorBoxPresenter();
        SetConfigPause(savedPause);
        // Puts the enterprise OID back to its default so the next test builds its keys from the
        // usual value.
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        ViewsTest::TearDown();
    }
    // A current view of the Type with one focused unit in it.
    FakeUnit& Unit(DWORD type, const char* address, const char* hw = kHw) {
        // The view is named after its Type, e.g. "V6", and its registry key and columns are
        // written before the node is added and made current.
        const std::string name = "V" + std::to_string(type);
        Key(name, static_cast<long long>(type), 16);
        Value(name, "Columns", "System Name,IP Address,H/W Address");
        CViewNode* node = manager->AddNode(std::make_unique<CViewNode>(name, type, 16, root));
        EXPECT_TRUE(manager->SetCurrentView(node));
        manager->BuildColumns();
        auto device = std::make_unique<FakeUnit>();
        // "Lab/1" is the name that shows in captions and in the status log line.
        device->Text(COL_SYSTEM_NAME, "Lab/1").Address(address).Text(COL_HW_ADDRESS, hw);
        // Starts each unit replied, in format 1, with the default communities.
        device->Set(true, 1);
        FakeUnit* raw = device.get();
        // The search list owns the record; the returned reference stays good while the manager
        // lives, which `TearDown` ends.
        manager->GetSettings().GetSearchList()->Add(std::move(device));
        manager->FillList();
        // Row 0 is the only row, so the unit is the focused one every command acts on.
        list.SelectItem(0);
        return *raw;
    }
    std::vector<UINT> Posted() {
        // The predicate never holds, so the pump runs its whole limit of 20 and lets the posted
        // messages reach the frame first.
        PumpWait([] { return false; }, nullptr, 20);
        return frame.commands;
    }
    // The error reports, as their tags ("IP5018").
    std::vector<std::string> Reports() const {
        std::vector<std::string> tags;
        for (const std::string& e : errors) {
            // Takes the text between the last '(' and the ')' after it, e.g. "... (IP5018)" gives
            // "IP5018"; a text with no '(' is kept whole.
            const size_t open = e.rfind('(');
            tags.push_back(
                open == std::string::npos ? e : e.substr(open + 1, e.find(')', open) - open - 1));
        }
        return tags;
    }
    std::vector<UINT> BoxIds() const {
        std::vector<UINT> ids;
        // The string ids of the message boxes the scripted hooks showed, in order.
        for (const auto& b : ui.Boxes()) ids.push_back(b.stringId);
        return ids;
    }

    CScriptedUiHooks ui;
    std::unique_ptr<CViewManager> manager;
    FakeListControl list;
    CViewNode* root = nullptr;
    CAccessList access;
    // `TargetsByViewType` expects every built target to point at this dialog.
    CPleaseWaitDlg wait{0, TRUE};
    FrameStub frame;
    FakeFactory factory;
    std::unique_ptr<CDeviceCommands> commands;
    std::vector<DWORD> pauses;
    std::vector<std::string> errors;
    std::function<void(DWORD)> savedPause;
    int stops = 0;
};

TEST_F(DeviceCommandsTest, ConfigurationDriverBranches) {
    const std::string lo = testsupport::LoopbackAddress(2);
    struct Row {
        const char* name;
        DWORD type;
        const char* address;
        std::function<void(FakeUnit&, FakeFactory&)> setup;
        std::vector<std::string> log;
        std::vector<std::string> reports;
        std::vector<UINT> posted;
        std::string addressAfter;
    };
    // The configuration sheet's caption is this text followed by the unit's address.
    const std::string caption = "ConfigSheet Print Server Configuration - ";
    const Row rows[] = {
        {"configured unit: sheet with the access list's communities",
         6,
         "127.0.0.5",
         {},
         {"Ask 2 127.0.0.5 public/private", caption + "127.0.0.5",
          "Init 2 127.0.0.5 public/private nw0 port0", "Sheet"},
         {},
         {},
         "127.0.0.5"},
        {"OK gives the record the sheet's new address",
         6,
         "127.0.0.5",
         [](FakeUnit&, FakeFactory& f) { f.newAddress = "127.0.0.6"; },
         {"Ask 2 127.0.0.5 public/private", caption + "127.0.0.5",
          "Init 2 127.0.0.5 public/private nw0 port0", "Sheet"},
         {},
         {},
         "127.0.0.6"},
        {"Cancel keeps the address",
         6,
         "127.0.0.5",
         [](FakeUnit&, FakeFactory& f) {
             // A new address from the sheet must not be taken when the sheet is cancelled.
             f.newAddress = "127.0.0.6";
             f.sheetResult = IDCANCEL;
         },
         {"Ask 2 127.0.0.5 public/private", caption + "127.0.0.5",
          "Init 2 127.0.0.5 public/private nw0 port0", "Sheet"},
         {},
         {},
         "127.0.0.5"},
        {"silent after one re-read: 5018, nothing opened",
         6,
         "127.0.0.5",
         [](FakeUnit& u, FakeFactory&) {
             // Marked as not replied and silent on the re-read, so the command reports without
             // opening anything.
             u.Set(false, 1);
             u.answers = false;
         },
         {},
         {"IP5018"},
         {},
         "127.0.0.5"},
        {"silent in a NetWare view reports under category 8",
         7,
         "127.0.0.5",
         [](FakeUnit& u, FakeFactory&) {
             u.Set(false, 1);
             u.answers = false;
         },
         {},
         {"VNS5018"},
         {},
         "127.0.0.5"},
        {"silent in a serial view reports under category 6",
         8,
         "127.0.0.5",
         [](FakeUnit& u, FakeFactory&) {
             u.Set(false, 1);
             u.answers = false;
         },
         {},
         {"CM5018"},
         {},
         "127.0.0.5"},
        {"telnet-only unit posts Telnet",
         6,
         "127.0.0.5",
         [](FakeUnit& u, FakeFactory&) { u.Set(true, 2); },
         {},
         {},
         {ID_TOOLS_TELNET},
         "127.0.0.5"},
        {"NetWare format 0 is not supported",
         7,
         "127.0.0.5",
         [](FakeUnit& u, FakeFactory&) { u.Set(true, 0); },
         {},
         {"VNS5046"},
         {},
         "127.0.0.5"},
        {"community prompt cancelled",
         6,
         "127.0.0.5",
         [](FakeUnit&, FakeFactory& f) { f.community = 2; },
         {"Ask 2 127.0.0.5 public/private"},
         {},
         {},
         "127.0.0.5"},
        {"Init fails: no sheet, the unit is re-read",
         6,
         "127.0.0.5",
         [](FakeUnit&, FakeFactory& f) { f.init = 5035; },
         {"Ask 2 127.0.0.5 public/private", caption + "127.0.0.5",
          "Init 2 127.0.0.5 public/private nw0 port0"},
         {},
         {},
         "127.0.0.5"},
        {"unconfigured: the IP dialog, then the sheet at the new address",
         6,
         "192.0.2.254",
         {},
         {"EnterIp", "Ask 2 127.0.0.9 public/private", caption + "127.0.0.9",
          "Init 2 127.0.0.9 public/private nw0 port0", "Sheet"},
         {},
         {},
         "127.0.0.9"},
        {"unconfigured, dialog cancelled",
         6,
         "0.0.0.0",
         [](FakeUnit&, FakeFactory& f) { f.ipDialog = IDCANCEL; },
         {"EnterIp"},
         {},
         {},
         "0.0.0.0"},
        {"unconfigured, silent at the new address: old text back, 5018",
         6,
         "192.0.2.254",
         [](FakeUnit& u, FakeFactory&) { u.answersAtNew = false; },
         {"EnterIp"},
         {"IP5018"},
         {},
         "192.0.2.254"},
        {"another unit at the new address does not take the record",
         6,
         "192.0.2.254",
         [](FakeUnit& u, FakeFactory&) { u.otherUnitAtNew = true; },
         {"EnterIp"},
         {"IP5018"},
         {},
         "192.0.2.254"},
        {"unconfigured without a hardware address: 5000",
         6,
         "192.0.2.254",
         [](FakeUnit& u, FakeFactory&) { u.Text(COL_HW_ADDRESS, ""); },
         {},
         {"IP5000"},
         {},
         "192.0.2.254"},
    };
    // Each row starts from a fresh fixture; the `SetUp` before the test and the `TearDown` after
    // it keep the calls paired.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        FakeUnit& unit = Unit(row.type, row.address);
        if (row.setup) row.setup(unit, factory);
        ASSERT_TRUE(commands->OnCommand(ID_DEVICE_CONFIGURATION));
        // Exactly one stop step per command, whatever branch it took.
        EXPECT_EQ(stops, 1);
        EXPECT_EQ(factory.log, row.log);
        EXPECT_EQ(Reports(), row.reports);
        EXPECT_EQ(Posted(), row.posted);
        EXPECT_STREQ(unit.GetIpAddress(), row.addressAfter.c_str());
        // A sheet that was made is followed by a re-read of the unit.
        const bool sheet = std::any_of(row.log.begin(), row.log.end(), [](const std::string& line) {
            return line.rfind("Init", 0) == 0;
        });
        if (sheet) {
            EXPECT_GE(unit.queries, 1);
        }
    }
}

TEST_F(DeviceCommandsTest, SaveAndRestoreRunTheDriverWithTheFile) {
    FakeUnit& unit = Unit(6, "127.0.0.5");
    // The '/' and the space become '_' in the suggested name, "Lab_1_x.cfg".
    unit.Text(COL_SYSTEM_NAME, "Lab/1 x");
    const std::string old = testsupport::ScratchPath("old.cfg");
    // The file must exist so the overwrite question, box 6169, is asked.
    WritePrivateProfileString("x", "y", "z", old.c_str());

    // An existing file and No: nothing is written, no sheet made.
    ui.ExpectFileDialog(old);
    // With No nothing is written, no sheet is made and no pause taken.
    ui.ExpectBox(6169, IDNO);
    commands->OnSaveConfiguration();
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    EXPECT_EQ(ui.FileDialogs()[0].fileName, "Lab_1_x.cfg");
    EXPECT_EQ(ui.FileDialogs()[0].title, "Save Configuration to File");
    EXPECT_EQ(ui.FileDialogs()[0].filter, "Configuration Files|*.cfg|All Files|*.*||");
    EXPECT_TRUE(factory.log.empty());

    ui.ExpectFileDialog(old);
    ui.ExpectBox(6169, IDYES);
    commands->OnSaveConfiguration();
    EXPECT_EQ(factory.log.back(), "SaveToFile");
    // A save that goes through adds one pause of 1500.
    EXPECT_EQ(pauses, (std::vector<DWORD>{1500}));

    // Restore: the file's values go into the sheet, which then opens.
    factory.log.clear();
    ui.ExpectFileDialog(old);
    commands->OnRestoreConfiguration();
    EXPECT_EQ(
        factory.log,
        (std::vector<std::string>{
            "Ask 2 127.0.0.5 public/private", "ConfigSheet Print Server Configuration - 127.0.0.5",
            "Init 2 127.0.0.5 public/private nw0 port0 file", "RestoreFromFile", "Sheet"}));
    // A restore that reaches the sheet adds a pause of 800 after the save's 1500.
    EXPECT_EQ(pauses, (std::vector<DWORD>{1500, 800}));

    // Cancelled in the wait window: no pause, no sheet. A file with nothing
    // for the unit (the sheet told so): no sheet either.
    for (int result : {IConfigSheetRun::kRestoreCancelled, IConfigSheetRun::kNothingRestored}) {
        SCOPED_TRACE(result);
        factory.log.clear();
        factory.restoreResult = result;
        ui.ExpectFileDialog(old);
        commands->OnRestoreConfiguration();
        EXPECT_EQ(factory.log.back(), "RestoreFromFile");
        EXPECT_EQ(pauses, (std::vector<DWORD>{1500, 800}));
    }
}

// Save Configuration onto a FIFO or a link to a device: told at once, before
// the unit is asked anything, and the name is left as it was.
TEST_F(DeviceCommandsTest, SaveConfigurationOntoAFifoOrDeviceIsRefusedAtOnce) {
    Unit(6, "127.0.0.5");
    const std::string dir = testsupport::ScratchPath("save-special");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/unit.cfg", link = dir + "/device.cfg";
    const std::string device = testsupport::DeviceForTest(dir, "null");
    ASSERT_FALSE(device.empty());
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::symlink(device.c_str(), link.c_str()));
    // The watch is set on the FIFO in both rounds, so the link round checks the FIFO too; `Stop`
    // returning false means no write to it was seen.
    for (const std::string& path : {fifo, link}) {
        SCOPED_TRACE(path);
        factory.log.clear();
        testsupport::FifoWriterWatch watch(fifo);
        ui.ExpectFileDialog(path);
        // The box must come before the unit is asked anything, so the factory log stays empty.
        ui.ExpectBoxText("The configuration could not be written to " + path +
                             " (not a regular file). A file that was there before is left as "
                             "it was.",
                         IDOK);
        commands->OnSaveConfiguration();
        ui.Verify();
        EXPECT_TRUE(factory.log.empty());
        EXPECT_FALSE(watch.Stop());
    }
    struct stat st {};
    // `lstat` looks at the entries themselves: the FIFO is still a FIFO and the link still a link.
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(0, ::lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(DeviceCommandsTest, RestoreIntoAnUnconfiguredUnitAsksForAnAddressUnlessTheFileGivesOne) {
    struct Row {
        const char* name;
        const char* value;  // the file's IP address entry; null for none
        bool dialog;
    } rows[] = {
        {"a real address in the file", "<0>10.1.2.3", false},
        {"the factory address", "<0>192.0.2.254", true},
        {"no address", "<0>0.0.0.0", true},
        {"no entry", nullptr, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Unit(6, "192.0.2.254");
        const std::string file = testsupport::ScratchPath("restore.cfg");
        // Removed first so an entry written for an earlier row does not carry over.
        std::remove(file.c_str());
        const std::string key = g_strEnterpriseOid + ".6.3.1.4.1.0";
        // The "no entry" row writes an unrelated key, so the file exists and has a TCP/IP section
        // but no address entry.
        WritePrivateProfileString("TCP/IP", row.value ? key.c_str() : "other",
                                  row.value ? row.value : "1", file.c_str());
        ui.ExpectFileDialog(file);
        commands->OnRestoreConfiguration();
        EXPECT_EQ(!factory.log.empty() && factory.log[0] == "EnterIp", row.dialog);
    }
}

TEST_F(DeviceCommandsTest, StatusResetAndWhatsWrong) {
    FakeUnit& unit = Unit(6, "127.0.0.5");
    commands->OnStatus();
    // GET community only, so the prompt asks for that one alone.
    EXPECT_EQ(factory.log,
              (std::vector<std::string>{"Ask 2 127.0.0.5 public/", "StatusSheet Status - 127.0.0.5",
                                        "ReadStatus 2 127.0.0.5 public/ port0 Lab/1", "Status"}));

    factory.log.clear();
    commands->OnReset();
    EXPECT_EQ(factory.log, (std::vector<std::string>{
                               "Ask 2 127.0.0.5 public/private",
                               "ReadDeviceInfo 2 127.0.0.5 public/private session", "Reset"}));

    // What's Wrong: the title by the view's Type, the status of all ports.
    ui.ExpectBoxText("General Status: Good", IDOK);
    // The caption is the system name and address, and the unit is asked for port 255.
    commands->OnWhatsWrong();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "Lab/1 - 127.0.0.5");
    EXPECT_EQ(unit.statusPort, 255);
    // Cancelled: no box.
    unit.statusResult = 2;
    commands->OnWhatsWrong();
    EXPECT_EQ(ui.Boxes().size(), 1u);

    // Unconfigured: Status and Print Configuration Sheet open the configuration instead; Reset
    // refuses.
    unit.Address("0.0.0.0");
    factory.log.clear();
    commands->OnStatus();
    commands->OnPrintConfigurationSheet();
    commands->OnReset();
    EXPECT_TRUE(factory.log.empty());
    // Status and Print Configuration Sheet each post the configuration command; Reset reports
    // IP5027 instead.
    EXPECT_EQ(Posted(), (std::vector<UINT>{ID_DEVICE_CONFIGURATION, ID_DEVICE_CONFIGURATION}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"IP5027"}));

    // A telnet-only unit: each of them posts Telnet.
    unit.Address("127.0.0.5");
    unit.Set(true, 2);
    // `Posted` returns everything collected so far, so the earlier posts are cleared first.
    frame.commands.clear();
    commands->OnStatus();
    commands->OnPrintConfigurationSheet();
    commands->OnReset();
    commands->OnConfigurationWizard();
    EXPECT_TRUE(factory.log.empty());
    // All four commands, the wizard too, post Telnet and open nothing.
    EXPECT_EQ(Posted(), std::vector<UINT>(4, ID_TOOLS_TELNET));
}

TEST_F(DeviceCommandsTest, WizardTakesTheAddressOnlyWhenItGaveOne) {
    FakeUnit& unit = Unit(6, "127.0.0.5");
    // `newAddress` is empty here, so the wizard gives no address and the unit keeps its own.
    commands->OnConfigurationWizard();
    EXPECT_EQ(factory.log, (std::vector<std::string>{"Ask 2 127.0.0.5 public/private",
                                                     "Wizard 2 127.0.0.5 public/private"}));
    EXPECT_STREQ(unit.GetIpAddress(), "127.0.0.5");
    factory.newAddress = "127.0.0.7";
    commands->OnConfigurationWizard();
    EXPECT_STREQ(unit.GetIpAddress(), "127.0.0.7");
}

TEST_F(DeviceCommandsTest, EnterIpAddress) {
    struct Row {
        const char* name;
        DWORD type;
        const char* hw;
        bool answers;
        std::vector<UINT> boxes;
        std::vector<std::string> reports;
        std::string after;
    } rows[] = {
        {"the unit answers at its new address", 6, kHw, true, {}, {}, "127.0.0.9"},
        {"silent: the old text back and 5018", 6, kHw, false, {}, {"IP5018"}, "192.0.2.254"},
        {"no hardware address", 6, "", true, {}, {"IP5000"}, "192.0.2.254"},
        {"a NetWare view", 7, kHw, true, {5025}, {}, "192.0.2.254"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        FakeUnit& unit = Unit(row.type, "192.0.2.254", row.hw);
        unit.answersAtNew = row.answers;
        // The box ids a row expects are scripted before the call, answered OK.
        for (UINT id : row.boxes) ui.ExpectBox(id, IDOK);
        commands->OnEnterIpAddress();
        EXPECT_EQ(BoxIds(), row.boxes);
        EXPECT_EQ(Reports(), row.reports);
        EXPECT_STREQ(unit.GetIpAddress(), row.after.c_str());
    }
}

TEST_F(DeviceCommandsTest, TargetsByViewType) {
    struct Row {
        DWORD type;
        int format;
        int rc;
        const char* target;
    } rows[] = {
        {6, 1, 0, "2 127.0.0.5 public/private"},
        {6, 2, kTargetNoSnmp, ""},
        {7, 1, 0, "6 -00C0FF000001 public/private"},
        {8, 1, 0, "0  public/private"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        TearDown();
        SetUp();
        FakeUnit& unit = Unit(row.type, "127.0.0.5");
        unit.Set(true, row.format);
        CSnmpTarget target;
        // Format 2 returns `kTargetNoSnmp` and the target is not compared; a NetWare view gives
        // kind 6 with "-" and the H/W Address, a serial view kind 0 with no address.
        EXPECT_EQ(commands->BuildTarget(target, &unit), row.rc);
        if (row.rc == 0) {
            EXPECT_EQ(FakeFactory::Target(&target), row.target);
            // Every target that was built carries the host's wait dialog.
            EXPECT_EQ(target.pWaitDlg, &wait);
        }
    }
}

}  // namespace
