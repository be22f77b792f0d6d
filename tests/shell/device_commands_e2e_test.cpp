// The device commands of the whole program, offscreen, against simulated
// print servers that answer discovery and SNMP: an unconfigured unit found
// by a search is given an address and configured, a configuration is saved
// over an old file and restored into another unit, and Status, Print
// Configuration Sheet, Reset, What's Wrong, Setup Unlisted IP, the reset of
// checked rows and the outside programs each run end to end. A command on
// the row of a unit that has not replied acts on that unit alone.

#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_var.h"
#include "access/ui/please_wait_wnd.h"
#include "config/dialogs/enter_ip_address_model.h"
#include "config/dialogs/reset_dlg_model.h"
#include "config/dialogs/setup_unlisted_ip_model.h"
#include "config/multi/multi_config_model.h"
#include "config/pages/snmp_page.h"
#include "config/pages/snmp_page_model.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/controls/list_header.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/command_ids.h"
#include "res/resource_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"
#include "shell/commands/config_command_factory.h"
#include "shell/commands/device_commands.h"
#include "shell/frame/left_view.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/zedra32_view.h"
#include "sim/agent/agent_ber.h"
#include "sim/mib/device_unit.h"
#include "tests/shell/app_fixture.h"
#include "tests/shell/multi_config_golden.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"
#include "tests/support/stand_in_opener.h"

namespace {

using testsupport::LoopbackAddress;
using testsupport::LoopbackPrefix;

// TCP/IP only: every value of it has a place in a configuration file.
const char* const kTcpIpUnit =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

class DeviceCommandsE2eTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        savedPause = SetConfigPause([this](DWORD ms) { pauses.push_back(ms); });
        // Short waits for the units that are meant not to answer.
        WriteProfileInt("Timeouts", "ResetTimeout", 5);
        WriteProfileInt("Timeouts", "GetTimeout", 100);
        WriteProfileInt("Timeouts", "SetTimeout", 100);
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            errors.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        RemoveErrorBoxPresenter();
        AppTest::TearDown();
        SetConfigPause(savedPause);
        g_nResetTimeout = 40;
    }
    struct UnitSpec {
        std::string name;
        sim::SimFaults faults;
        int ports = 1;
    };
    // Units with the device MIB at hosts 2, 3, ...; the shared socket hears
    // directed broadcasts and multicast. The access list holds their communities.
    void StartUnits(const std::vector<UnitSpec>& units, const char* profileText = kTcpIpUnit) {
        sim::SimFarm::Options options;
        options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase());
        options.sharedAddress = sharedAddress;
        farm = std::make_unique<sim::SimFarm>(options);
        std::string error;
        auto profile = sim::ParseProfile(profileText, &error);
        ASSERT_TRUE(profile.has_value()) << error;
        for (size_t i = 0; i < units.size(); ++i) {
            sim::SimProfile p;
            p.systemName = units[i].name;
            p.ports.resize(static_cast<size_t>(units[i].ports));
            sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(static_cast<int>(i) + 2), p,
                                               sim::SimHwAddress(static_cast<uint32_t>(100 + i)));
            unit.SetFaults(units[i].faults);
            sim::DeviceProfile dp = *profile;
            farm->AttachMib(i, dp).SetResetSilence(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(farm->Start()) << farm->Error();
        WriteProfileString("Access\\IP", "<Default>Get",
                           farm->Mib(0)->ActiveGetCommunity().c_str());
        WriteProfileString("Access\\IP", "<Default>Set",
                           farm->Mib(0)->ActiveSetCommunity().c_str());
    }
    // The program on a TCP/IP view of the block, after its first search.
    void StartProgram(const std::string& columns = "System Name,IP Address,H/W Address") {
        IpView("Lab", {LoopbackPrefix() + "*"}, columns);
        WriteProfileString("General", "CurrentView", "Lab");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitSearchDone());
    }
    CZedra32View& List() { return *Frame().GetListView(); }
    int RowOf(const std::string& name) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 0) == name) return row;
        return -1;
    }
    void Focus(const std::string& name) {
        const int row = RowOf(name);
        ASSERT_GE(row, 0) << name;
        List().SelectItem(row);
    }
    std::vector<std::string> SetOids(sim::CSimDeviceUnit& mib) const {
        std::vector<std::string> oids;
        for (const auto& r : mib.Agent().Requests())
            if (r.m_message.m_pdu == sim::kSetRequest)
                for (const auto& b : r.m_message.m_bindings) oids.push_back(sim::OidText(b.m_oid));
        return oids;
    }
    size_t SetCount(sim::CSimDeviceUnit& mib) const { return SetOids(mib).size(); }
    bool Reported(UINT id) const {
        const std::string text = LoadString(id).value_or("?");
        for (const std::string& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
    static void WaitUntil(const std::function<bool()>& done, DWORD ms = 10000) {
        PumpWait(done, nullptr, ms);
    }

    std::vector<DWORD> pauses;
    std::vector<std::string> errors;
    std::function<void(DWORD)> savedPause;
    // The farm's socket for broadcasts; on loopback it hears every host of
    // the block, also those no unit is at.
    std::string sharedAddress = "0.0.0.0";
};

TEST_F(DeviceCommandsE2eTest, UnconfiguredUnitGetsAnAddressAndItsConfiguration) {
    sim::SimFaults unconfigured;
    unconfigured.reportedAddress = "192.0.2.254";
    StartUnits({{"Fresh", unconfigured}});
    StartProgram();
    Focus("Fresh");
    ASSERT_EQ(List().GetItemText(RowOf("Fresh"), 1), "192.0.2.254");

    const std::string moved = LoopbackAddress(12);
    ui->ExpectDialog(CEnterIpAddressModel::IDD, [&](CDialog& d) {
        d.GetEdit(CEnterIpAddressModel::IDC_ADDRESS)->SetWindowText(moved);
        d.GetButton(IDOK)->Click();
    });
    ui->ExpectDialog(0, [&](CDialog& d) {
        auto& sheet = static_cast<CConfigPropSheet&>(d);
        EXPECT_EQ(sheet.GetWindowText(), "Print Server Configuration - " + moved);
        CSnmpPage* snmp = dynamic_cast<CSnmpPage*>(sheet.m_pSnmpPage.get());
        ASSERT_TRUE(snmp);
        ASSERT_TRUE(sheet.SetActivePage(snmp));
        snmp->SetDlgItemText(CSnmpPageModel::IDC_NAME, "Configured");
        sheet.GetButton(IDOK)->Click();
    });
    ui->ExpectBox(3126, IDOK);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIGURATION));
    ui->Verify();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The sheet wrote to the unit at its new address, and the list shows it there.
    sim::CSimDeviceUnit& mib = *farm->Mib(0);
    EXPECT_EQ(mib.ActiveAddress(), moved);
    EXPECT_FALSE(SetOids(mib).empty());
    int row = -1;
    for (int r = 0; r < List().GetItemCount(); ++r)
        if (List().GetItemText(r, 1) == moved) row = r;
    EXPECT_GE(row, 0) << "listed at its new address";
    EXPECT_EQ(List().GetItemCount(), 1);
}

TEST_F(DeviceCommandsE2eTest, SaveOverAnOldFileAndRestoreIntoAnotherUnit) {
    StartUnits({{"Source", {}}, {"Copy", {}}});
    StartProgram();
    const std::string file = testsupport::ScratchPath("Source.cfg");
    {
        std::ofstream old(file, std::ios::binary);
        old << "[Old]\r\nStale=1\r\n";
    }
    Focus("Source");
    ui->ExpectFileDialog(file);
    ui->ExpectBox(6169, IDYES);
    ui->ExpectDialog(173, IDOK);  // the settings the unit does not tell
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_SAVE_CONFIG));
    ui->Verify();
    ASSERT_EQ(ui->FileDialogs().size(), 1u);
    EXPECT_EQ(ui->FileDialogs()[0].fileName, "Source.cfg");
    EXPECT_EQ(pauses, std::vector<DWORD>{1500});
    char stale[8] = {};
    GetPrivateProfileString("Old", "Stale", "", stale, sizeof stale, file.c_str());
    EXPECT_STREQ(stale, "") << "the old file's contents are gone";
    char name[64] = {};
    GetPrivateProfileString("TCP/IP", (farm->Mib(0)->Enterprise() + ".6.3.1.4.1.0").c_str(), "",
                            name, sizeof name, file.c_str());
    EXPECT_EQ(std::string(name), "<0>" + LoopbackAddress(2));

    // Restore into the other unit: the file's values show in the sheet; OK writes them.
    Focus("Copy");
    const size_t before = SetCount(*farm->Mib(1));
    ui->ExpectFileDialog(file);
    ui->ExpectDialog(0, [&](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Print Server Configuration - " + LoopbackAddress(3));
        d.GetButton(IDCANCEL)->Click();
    });
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESTORE_CONFIG));
    ui->Verify();
    EXPECT_EQ(pauses, (std::vector<DWORD>{1500, 800}));
    EXPECT_EQ(SetCount(*farm->Mib(1)), before) << "Cancel writes nothing";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Cancel pressed in the wait window after the file was read: the restore is
// abandoned, the sheet with the file's values never opens and the unit gets nothing.
TEST_F(DeviceCommandsE2eTest, CancelInTheWaitWindowAbandonsARestore) {
    InstallPleaseWaitWindow();
    StartUnits({{"Source", {}}});
    StartProgram();
    const std::string file = testsupport::ScratchPath("Cancelled.cfg");
    WritePrivateProfileString("SNMP", "1.3.6.1.2.1.1.6.0", "<4>Elsewhere", file.c_str());
    Focus("Source");
    const size_t before = SetCount(*farm->Mib(0));
    bool clicked = false;
    SetConfigPause([&](DWORD ms) {
        pauses.push_back(ms);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Please Wait" && w->isVisible())
                if (auto* cancel = w->findChild<QPushButton*>()) {
                    uiinput::Click(cancel, cancel->rect().center());
                    clicked = true;
                }
    });
    ui->ExpectFileDialog(file);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESTORE_CONFIG));
    ui->Verify();  // no sheet was shown
    EXPECT_TRUE(clicked);
    EXPECT_EQ(pauses, std::vector<DWORD>{800});
    EXPECT_EQ(SetCount(*farm->Mib(0)), before);
    EXPECT_TRUE(errors.empty()) << errors.front();
    app->ExitInstance();
    app.reset();
    SetPleaseWaitViewFactory({});
}

// A restore from a FIFO, a folder or a file the user cannot read is refused
// with a box naming it, before any wait: nothing opens the FIFO to read it (a
// writer that would free a blocked reader never finds one).
TEST_F(DeviceCommandsE2eTest, ARestoreRefusesWhatIsNoReadableFile) {
    StartUnits({{"Source", {}}});
    StartProgram();
    Focus("Source");
    const std::string fifo = testsupport::ScratchPath("pipe.cfg");
    const std::string folder = testsupport::ScratchPath("folder.cfg");
    const std::string locked = testsupport::ScratchPath("locked.cfg");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder);
    WritePrivateProfileString("SNMP", "1.3.6.1.2.1.1.6.0", "<4>Elsewhere", locked.c_str());
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    struct Row {
        std::string path;
        std::string why;
    } rows[] = {{fifo, "not a regular file"},
                {folder, "not a regular file"},
                {locked, std::strerror(EACCES)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        if (row.path == locked && ::geteuid() == 0) {
            std::cerr << "root reads a file of mode 000: the unreadable-file row is skipped\n";
            continue;
        }
        testsupport::FifoReaderWatch watch(fifo);
        ui->ExpectFileDialog(row.path);
        ui->ExpectBox(IDS_FILE_UNREADABLE, IDOK);
        EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESTORE_CONFIG));
        EXPECT_FALSE(watch.Stop());
        ui->Verify();
        ASSERT_FALSE(ui->Boxes().empty());
        EXPECT_EQ(ui->Boxes().back().text,
                  "The file " + row.path + " cannot be read (" + row.why + ").");
        EXPECT_TRUE(pauses.empty()) << "no wait window";
    }
    ::chmod(locked.c_str(), 0600);
}

// The program's own factory opens the setup wizard and the multi-unit dialog;
// cancelled, neither writes to any unit.
TEST_F(DeviceCommandsE2eTest, WizardAndMultipleConfigurationOpenAndCancelWritesNothing) {
    StartUnits({{"Desk", {}}, {"Hall", {}}});
    StartProgram();
    Focus("Desk");
    ui->ExpectDialog(0, [](CDialog& d) {
        auto* wizard = dynamic_cast<CWzWizardSheet*>(&d);
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->PressButton(PSBTN_CANCEL));
    });
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIG_WIZARD));
    ui->Verify();

    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    for (int row = 0; row < List().GetItemCount(); ++row) {
        uiinput::ClickItemCheck(List(), row);
        EXPECT_TRUE(List().GetCheck(row)) << row;
    }
    ui->ExpectDialog(IDD_MULTI_CONFIG, IDCANCEL);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_MULTI_CONFIG));
    ui->Verify();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(SetCount(*farm->Mib(0)), 0u);
    EXPECT_EQ(SetCount(*farm->Mib(1)), 0u);
}

// The wizard on a unit found unconfigured: the IP dialog first, then the
// wizard at the unit's new address, whose Finish gives it another one for
// good. The unit runs there, and the list shows it there.
TEST_F(DeviceCommandsE2eTest, WizardOnAnUnconfiguredUnitWritesItsConfiguration) {
    sim::SimFaults unconfigured;
    unconfigured.reportedAddress = "192.0.2.254";
    StartUnits({{"Fresh", unconfigured}});
    StartProgram();
    Focus("Fresh");
    ASSERT_EQ(List().GetItemText(RowOf("Fresh"), 1), "192.0.2.254");
    g_nResetTimeout = 5;

    const std::string moved = LoopbackAddress(12), kept = LoopbackAddress(13);
    ui->ExpectDialog(CEnterIpAddressModel::IDD, [&](CDialog& d) {
        d.GetEdit(CEnterIpAddressModel::IDC_ADDRESS)->SetWindowText(moved);
        d.GetButton(IDOK)->Click();
    });
    ui->ExpectDialog(0, [&](CDialog& d) {
        auto* wizard = dynamic_cast<CWzWizardSheet*>(&d);
        ASSERT_NE(wizard, nullptr);
        EXPECT_EQ(wizard->GetWindowText(), "Print Server Configuration - " + moved);
        ASSERT_TRUE(wizard->PressButton(PSBTN_NEXT));
        ASSERT_TRUE(wizard->PressButton(PSBTN_NEXT));
        ASSERT_EQ(wizard->GetActivePage()->GetTemplateId(), static_cast<UINT>(IDD_WZ_TCPIP));
        CDialog& page = wizard->m_TcpIpDlg;
        dynamic_cast<CButton*>(page.GetDlgItem(CWzTcpIpModel::IDC_PERMANENT))->Click();
        auto* ip = dynamic_cast<CIPAddressCtrl*>(page.GetDlgItem(CWzTcpIpModel::IDC_ADDRESS));
        ASSERT_NE(ip, nullptr);
        unsigned a = 0, b = 0, c = 0, h = 0;
        ASSERT_EQ(std::sscanf(kept.c_str(), "%u.%u.%u.%u", &a, &b, &c, &h), 4);
        ip->SetAddress(static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c),
                       static_cast<BYTE>(h));
        ASSERT_TRUE(wizard->PressButton(PSBTN_NEXT));
        ASSERT_EQ(wizard->GetActivePage()->GetTemplateId(), static_cast<UINT>(IDD_WZ_FINISH));
        ASSERT_TRUE(wizard->PressButton(PSBTN_FINISH));
    });
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIG_WIZARD));
    ui->Verify();
    EXPECT_TRUE(errors.empty()) << errors.front();

    sim::CSimDeviceUnit& mib = *farm->Mib(0);
    WaitUntil([&] { return mib.ResetCount() > 0 && !mib.IsSilent(); });
    EXPECT_EQ(mib.ResetCount(), 1);
    EXPECT_EQ(mib.ActiveAddress(), kept);
    const auto stored = mib.Find(".6.3.1.4.1.0");
    ASSERT_TRUE(stored.has_value());
    const std::string& octets = stored->m_value.m_octets;
    ASSERT_EQ(octets.size(), 4u);
    EXPECT_EQ(std::to_string(static_cast<uint8_t>(octets[0])) + "." +
                  std::to_string(static_cast<uint8_t>(octets[1])) + "." +
                  std::to_string(static_cast<uint8_t>(octets[2])) + "." +
                  std::to_string(static_cast<uint8_t>(octets[3])),
              kept);
    ASSERT_EQ(List().GetItemCount(), 1);
    EXPECT_EQ(List().GetItemText(0, 1), kept);
}

// Three units, the settings one box: A takes them and resets, B refuses the
// access list's community, C offers telnet only.
TEST_F(DeviceCommandsE2eTest, MultipleConfigurationWritesItsLog) {
    sim::SimFaults telnetOnly;
    telnetOnly.formatByte = 2;
    StartUnits({{"A", {}}, {"B", {}}, {"C", telnetOnly}});
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Get").c_str(), "wrong");
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Set").c_str(), "wrong");
    WriteProfileString("Access\\IP", "All", LoopbackAddress(3).c_str());
    StartProgram();
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    Frame().GetWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame().GetWindow()));
    for (int row = 0; row < List().GetItemCount(); ++row) {
        uiinput::ClickItemCheck(List(), row);
        EXPECT_TRUE(List().GetCheck(row)) << row;
    }
    // On a desktop the dialog, the wait window and the boxes leave the focus
    // elsewhere; the command gives it back to the list.
    Frame().GetLeftView()->SetFocus();
    RunMultiConfigAgainstCopy(
        *app, *ui, CMultiConfigModel::IDC_TCPIP,
        "1 configured units are resetting.\nThey are unreachable until reinitialization is "
        "complete.\n\nView the results of the multi-unit configuration?",
        IDYES, "multi_config_log");
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The rows are still checked: both multi-select commands stay at hand.
    Frame().UpdateCommandUI();
    for (UINT id : {ID_DEVICE_MULTI_CONFIG, ID_DEVICE_RESET})
        for (QAction* a : Frame().GetCommands().GetActions(id)) EXPECT_TRUE(a->isEnabled()) << id;

    // A took the setting and was reset once; B and C were not touched.
    const auto timeout = farm->Mib(0)->Find(".6.3.1.4.8.0");
    ASSERT_TRUE(timeout.has_value());
    EXPECT_EQ(timeout->m_value.m_integer, 2);
    WaitUntil([&] { return farm->Mib(0)->ResetCount() > 0; });
    EXPECT_EQ(farm->Mib(0)->ResetCount(), 1);
    EXPECT_EQ(SetCount(*farm->Mib(1)), 0u);
    EXPECT_EQ(SetCount(*farm->Mib(2)), 0u);
}

TEST_F(DeviceCommandsE2eTest, StatusPrintConfigurationSheetResetAndWhatsWrong) {
    StartUnits({{"Desk", {}}});
    StartProgram();
    Focus("Desk");
    sim::CSimDeviceUnit& mib = *farm->Mib(0);

    ui->ExpectDialog(0, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText().rfind("Status - ", 0), 0u);
        d.GetButton(IDOK)->Click();  // "Close"
    });
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_STATUS));
    ui->Verify();

    // Print Configuration Sheet: the command variable set to 2.
    ui->ExpectBox(6084, IDYES);
    ui->ExpectBox(6085, IDOK);
    mib.Agent().ClearRequests();
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_PRINT_CONFIG_SHEET));
    ui->Verify();
    EXPECT_EQ(SetOids(mib), std::vector<std::string>{mib.Enterprise() + ".2.3.0"});
    ui->ExpectBox(6084, IDNO);
    mib.Agent().ClearRequests();
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_PRINT_CONFIG_SHEET));
    EXPECT_TRUE(SetOids(mib).empty());

    ui->ExpectDialog(CResetDlgModel::IDD, IDCANCEL);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESET));
    ui->Verify();

    // What's Wrong: the unit's status explanation under its name and address.
    CPrintServer* device = app->GetViewManager().GetSelectedDevice();
    ASSERT_TRUE(device);
    std::string expected;
    ASSERT_EQ(device->GetStatusText(expected, 255), 0);
    ui->ExpectBoxText(expected, IDOK);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_WHATS_WRONG));
    ui->Verify();
    ASSERT_FALSE(ui->Boxes().empty());
    EXPECT_EQ(ui->Boxes().back().caption, "Desk - " + LoopbackAddress(2));

    // A silent unit: one re-read, then 5018 and nothing opened.
    sim::SimFaults silent;
    silent.silent = true;
    farm->Unit(0).SetFaults(silent);
    device->Query(nullptr);
    ASSERT_FALSE(device->HasReplied());
    const size_t dialogs = ui->Dialogs().size();
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_STATUS));
    EXPECT_TRUE(Reported(5018));
    EXPECT_EQ(ui->Dialogs().size(), dialogs);
}

// Rows of records that have not replied, neither at the top of the list:
// Alpha and Beta (two ports each) answer, the unit at host 4 answers with a
// cut reply, nothing answers at host 9. Sorted by address, also by printer.
class ChosenRowTest : public DeviceCommandsE2eTest {
protected:
    void StartLab() {
        // The units hear only what is sent to them.
        sharedAddress.clear();
        sim::SimFaults cut;
        cut.replyLength = 60;
        StartUnits({{"Alpha", {}, 2}, {"Beta", {}, 2}, {"", cut}});
        IpView("Lab",
               {LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(4), LoopbackAddress(9)});
        WriteProfileString("Views\\Lab", "Sort", ">IP Address");
        WriteProfileString("General", "CurrentView", "Lab");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitSearchDone());
    }
    // The row of the address and port (by item data), -1 when none.
    int RowAt(const std::string& address, int port = 0) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 1) == address &&
                RowPort(static_cast<DWORD>(List().GetItemData(row))) == port)
                return row;
        return -1;
    }
    std::string SelectedAddress() {
        const int row = List().GetFocusedItem();
        return row < 0 ? std::string("(none)") : List().GetItemText(row, 1);
    }
    void ClearLogs() {
        for (size_t i = 0; i < farm->Size(); ++i) {
            farm->Unit(i).ClearRequests();
            farm->Mib(i)->Agent().ClearRequests();
        }
    }
    // The units other than the one at the address that heard anything.
    std::vector<std::string> OthersHeard(const std::string& address) {
        std::vector<std::string> heard;
        for (size_t i = 0; i < farm->Size(); ++i) {
            const std::string at = LoopbackAddress(static_cast<int>(i) + 2);
            if (at != address &&
                (!farm->Unit(i).Requests().empty() || !farm->Mib(i)->Agent().Requests().empty()))
                heard.push_back(at);
        }
        return heard;
    }
};

// Each single-unit command on such a row acts on that row's record: one
// re-read, then "Cannot communicate", nothing opened, no other unit asked,
// and the row stays selected. What's Wrong tells the record's own state.
TEST_F(ChosenRowTest, ACommandOnARowThatHasNotRepliedActsOnItsOwnRecord) {
    StartLab();
    const std::string file = testsupport::ScratchPath("Kept.cfg");
    WritePrivateProfileString("Old", "Kept", "1", file.c_str());
    const std::string saved = testsupport::ScratchPath("Silent.cfg");
    struct Command {
        UINT id;
        const char* name;
        std::function<void()> script;  // the dialogs before the unit is asked
    } commands[] = {
        {ID_DEVICE_CONFIGURATION, "Configuration", {}},
        {ID_DEVICE_STATUS, "Status", {}},
        {ID_DEVICE_CONFIG_WIZARD, "Wizard", {}},
        {ID_DEVICE_PRINT_CONFIG_SHEET, "Print Configuration Sheet", {}},
        {ID_DEVICE_RESET, "Reset", {}},
        {ID_DEVICE_SAVE_CONFIG, "Save Configuration", [&] { ui->ExpectFileDialog(saved); }},
        {ID_DEVICE_RESTORE_CONFIG, "Restore Configuration", [&] { ui->ExpectFileDialog(file); }},
    };
    for (bool byPrinter : {false, true}) {
        if (byPrinter) {
            ui->ExpectBox(IDS_NO_PRINTER_COLUMNS, IDNO);
            EXPECT_TRUE(Frame().OnCommand(ID_VIEW_BY_PRINTER));
            ui->Verify();
            ASSERT_EQ(List().GetItemCount(), 6);
        }
        for (int host : {9, 4}) {
            const std::string address = LoopbackAddress(host);
            for (const Command& c : commands) {
                SCOPED_TRACE(std::string(c.name) + " on " + address +
                             (byPrinter ? " by printer" : ""));
                const int row = RowAt(address);
                ASSERT_GE(row, 2) << "the row is not at the top";
                uiinput::ClickItem(List(), row);
                ASSERT_EQ(SelectedAddress(), address);
                ClearLogs();
                errors.clear();
                const size_t dialogs = ui->Dialogs().size();
                if (c.script) c.script();
                EXPECT_TRUE(app->OnCommand(c.id));
                ui->Verify();
                EXPECT_EQ(errors.size(), 1u);
                EXPECT_TRUE(Reported(IDS_ERR_CANNOT_COMMUNICATE));
                EXPECT_EQ(ui->Dialogs().size(), dialogs) << "nothing opens";
                EXPECT_EQ(OthersHeard(address), std::vector<std::string>{});
                if (host == 4) {
                    EXPECT_FALSE(farm->Unit(2).Requests().empty()) << "the record was asked again";
                }
                EXPECT_EQ(SelectedAddress(), address);
            }
            EXPECT_FALSE(std::filesystem::exists(saved)) << "nothing saved";
            char kept[4] = {};
            GetPrivateProfileString("Old", "Kept", "", kept, sizeof kept, file.c_str());
            EXPECT_STREQ(kept, "1");

            // What's Wrong asks the record itself and tells under its own address.
            SCOPED_TRACE("What's Wrong on " + address);
            uiinput::ClickItem(List(), RowAt(address));
            ClearLogs();
            ui->ExpectBoxText(LoadString(IDS_ERR_CANNOT_COMMUNICATE).value_or("?"), IDOK);
            EXPECT_TRUE(app->OnCommand(ID_DEVICE_WHATS_WRONG));
            ui->Verify();
            ASSERT_FALSE(ui->Boxes().empty());
            EXPECT_EQ(ui->Boxes().back().caption, " - " + address);
            EXPECT_EQ(OthersHeard(address), std::vector<std::string>{});
            EXPECT_EQ(SelectedAddress(), address);
        }
    }
    for (int unit : {0, 1}) EXPECT_EQ(farm->Mib(static_cast<size_t>(unit))->ResetCount(), 0);
}

// The selected row stays on its record and port through a refresh, a sort and
// View by Printer, whether the record replied or not.
TEST_F(ChosenRowTest, TheSelectionStaysOnItsRecordThroughRefreshAndSort) {
    StartLab();
    ui->ExpectBox(IDS_NO_PRINTER_COLUMNS, IDNO);
    EXPECT_TRUE(Frame().OnCommand(ID_VIEW_BY_PRINTER));
    ui->Verify();
    struct Pick {
        int host, port;
    } picks[] = {{9, 0}, {4, 0}, {3, 1}};
    for (const Pick& pick : picks) {
        const std::string address = LoopbackAddress(pick.host);
        SCOPED_TRACE(address + " port " + std::to_string(pick.port));
        uiinput::ClickItem(List(), RowAt(address, pick.port));
        auto selected = [&] {
            const int row = List().GetFocusedItem();
            return row >= 0 && row == RowAt(address, pick.port);
        };
        ASSERT_TRUE(selected());
        EXPECT_TRUE(app->OnCommand(ID_VIEW_REFRESH_LIST));
        ASSERT_TRUE(WaitSearchDone());
        EXPECT_TRUE(selected()) << "after a refresh: " << SelectedAddress();
        CListHeader* header = List().GetHeaderCtrl();
        ASSERT_TRUE(header);
        const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        EXPECT_TRUE(selected()) << "after a sort: " << SelectedAddress();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        EXPECT_TRUE(selected()) << "after the sort back: " << SelectedAddress();
    }
    // Out of by-printer mode the record's one row keeps the selection.
    EXPECT_TRUE(Frame().OnCommand(ID_VIEW_BY_PRINTER));
    EXPECT_EQ(SelectedAddress(), LoopbackAddress(3));
    ui->ExpectBox(IDS_NO_PRINTER_COLUMNS, IDNO);
    EXPECT_TRUE(Frame().OnCommand(ID_VIEW_BY_PRINTER));
    ui->Verify();
    EXPECT_EQ(SelectedAddress(), LoopbackAddress(3));
}

TEST_F(DeviceCommandsE2eTest, SetupUnlistedIpListsTheUnitItReached) {
    StartUnits({{"Shelf", {}}});
    StartProgram();
    struct Row {
        const char* name;
        const char* serial;
        bool multicast;
        int host;
        bool found;
    } rows[] = {
        {"directed broadcast", "100", false, 13, true},
        {"multicast", "100", true, 14, true},
        {"no unit with that serial number: 5018, the dialog again", "999", false, 15, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        errors.clear();
        auto script = [&](CDialog& d) {
            d.GetEdit(CSetupUnlistedIpModel::IDC_SERIAL_NUMBER)->SetWindowText(row.serial);
            d.GetEdit(CSetupUnlistedIpModel::IDC_IP_ADDRESS)
                ->SetWindowText(LoopbackAddress(row.host));
            d.GetButton(CSetupUnlistedIpModel::IDC_NEXT)->Click();
            if (row.multicast) d.GetButton(CSetupUnlistedIpModel::IDC_MULTICAST)->Click();
            d.GetButton(IDOK)->Click();
        };
        ui->ExpectDialog(CSetupUnlistedIpModel::IDD, script);
        if (!row.found) ui->ExpectDialog(CSetupUnlistedIpModel::IDD, IDCANCEL);
        g_nResetTimeout = row.found ? 5 : 1;
        EXPECT_TRUE(app->OnCommand(ID_DEVICE_SETUP_UNLISTED_IP));
        ui->Verify();
        EXPECT_EQ(Reported(5018), !row.found);
        if (row.found) {
            EXPECT_EQ(farm->Mib(0)->ActiveAddress(), LoopbackAddress(row.host));
            const int focused = List().GetFocusedItem();
            ASSERT_GE(focused, 0);
            EXPECT_EQ(List().GetItemText(focused, 1), LoopbackAddress(row.host));
        }
    }
}

TEST_F(DeviceCommandsE2eTest, ResetOfCheckedRows) {
    sim::SimFaults telnetOnly;
    telnetOnly.formatByte = 2;
    StartUnits({{"A", {}}, {"B", {}}, {"C", telnetOnly}, {"D", {}}});
    // B refuses the access list's communities; D reads with its GET one but
    // drops the Set, whose community it does not have.
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Get").c_str(), "wrong");
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Set").c_str(), "wrong");
    WriteProfileString("Access\\IP", (LoopbackAddress(5) + "Get").c_str(),
                       farm->Mib(3)->ActiveGetCommunity().c_str());
    WriteProfileString("Access\\IP", (LoopbackAddress(5) + "Set").c_str(), "wrong");
    WriteProfileString("Access\\IP", "All",
                       (LoopbackAddress(3) + "," + LoopbackAddress(5)).c_str());
    StartProgram();
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    for (const char* name : {"A", "B", "C", "D"}) uiinput::ClickItemCheck(List(), RowOf(name));
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_TRUE(List().GetCheck(RowOf(name))) << name;

    ui->ExpectBox(6151, IDYES);
    ui->ExpectBox(6152, IDOK);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESET));
    ui->Verify();
    const auto boxes = ui->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Reset the 4 selected devices now?");
    EXPECT_EQ(
        boxes[1].text,
        "Reset Summary:\n\n\t4 list items selected.\n\t3 devices received reset commands.\n\t2 "
        "errors "
        "detected.\n\nResetting devices will be unreachable until reinitialization is complete.");
    EXPECT_EQ(farm->Mib(0)->ResetCount(), 1);
    EXPECT_EQ(farm->Mib(1)->ResetCount(), 0);
    EXPECT_EQ(farm->Mib(2)->ResetCount(), 0);
    EXPECT_EQ(farm->Mib(3)->ResetCount(), 0);

    // One checked row: the single-device command, out of multi-select mode.
    for (const char* name : {"B", "C", "D"}) uiinput::ClickItemCheck(List(), RowOf(name));
    for (const char* name : {"B", "C", "D"}) EXPECT_FALSE(List().GetCheck(RowOf(name))) << name;
    ui->ExpectBox(5039, IDOK);
    ui->ExpectDialog(CResetDlgModel::IDD, IDCANCEL);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_RESET));
    WaitUntil([&] { return ui->Dialogs().size() == 1; }, 5000);
    ui->Verify();
    EXPECT_FALSE(Frame().IsMultiSelect());
}

TEST_F(DeviceCommandsE2eTest, OutsidePrograms) {
    StartUnits({{"Net", {}}});
    StartProgram();
    Focus("Net");
    EXPECT_TRUE(app->OnCommand(ID_TOOLS_TELNET));
    EXPECT_TRUE(app->OnCommand(ID_TOOLS_HTTP));
    EXPECT_TRUE(app->OnCommand(ID_TOOLS_EMAIL_SUPPORT));
    auto launches = ui->Launches();
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].args, (std::vector<std::string>{"x-terminal-emulator", "-e", "telnet",
                                                          LoopbackAddress(2)}));
    EXPECT_EQ(launches[1].args, std::vector<std::string>{"http://" + LoopbackAddress(2)});
    EXPECT_EQ(launches[2].args,
              std::vector<std::string>{"mailto:" + CDeviceCommands::SupportAddress() +
                                       "?subject=Corvane%20Support&body=%0D%0A"});
    // Openers that fail get their messages.
    ui->SetLaunchResult(false);
    ui->ExpectBox(5031, IDOK);
    app->OnCommand(ID_TOOLS_HTTP);
    ui->ExpectBoxText(
        "Unable to launch e-mail application.\n\nPlease send comments, bug reports or feature "
        "requests to\n" +
            CDeviceCommands::SupportAddress() + " with the subject \"Corvane Feedback\"",
        IDOK);
    app->OnCommand(ID_TOOLS_EMAIL_SUPPORT);
    ui->Verify();
    ui->SetLaunchResult(true);

    // The alert utility already runs under its NetWare title: raised, nothing started.
    ui->SetRunningWindows({{"Pingwatch for NetWare  Morv Group, Inc. Morv Wireless", "x"}});
    const size_t started = ui->Launches().size();
    app->OnCommand(ID_TOOLS_ALERT_UTILITY);
    EXPECT_EQ(ui->RaisedWindows().size(), 1u);
    EXPECT_EQ(ui->Launches().size(), started);

    // Not running: chosen in the file dialog, started, remembered.
    ui->SetRunningWindows({});
    const std::string program = testsupport::ScratchPath("alert/pwatch");
    std::filesystem::create_directories(testsupport::ScratchPath("alert"));
    std::ofstream(program) << "#!/bin/sh\n";
    ui->ExpectFileDialog(program);
    app->OnCommand(ID_TOOLS_ALERT_UTILITY);
    ui->Verify();
    ASSERT_EQ(ui->FileDialogs().size(), 1u);
    EXPECT_EQ(ui->FileDialogs().back().fileName, "pwatch*.exe");
    EXPECT_EQ(ui->FileDialogs().back().filter, "Pwatch32 | pwatch*.exe||");
    EXPECT_EQ(ui->Launches().back().args, std::vector<std::string>{program});
    EXPECT_EQ(GetProfileString("Tools", "AlertPath", ""), program);
    app->OnCommand(ID_TOOLS_ALERT_UTILITY);
    EXPECT_EQ(ui->FileDialogs().size(), 1u) << "started from the remembered path";
    EXPECT_EQ(ui->Launches().back().args, std::vector<std::string>{program});
    // A chosen program that does not start: 5055.
    ui->SetLaunchResult(false);
    ui->ExpectFileDialog(program);
    app->OnCommand(ID_TOOLS_ALERT_UTILITY);
    ui->Verify();
    EXPECT_TRUE(Reported(5055));
}

// The multi-unit settings and log as the command drives them: the settings
// switch the unit's connection timeout on (a setting, so the unit then
// needs a reset), and a unit named in silenceAfter goes silent once written.
struct MultiFactory : CConfigCommandFactory {
    using CConfigCommandFactory::CConfigCommandFactory;
    struct Settings : IMultiConfigRun {
        MultiFactory& f;
        explicit Settings(MultiFactory& ff) : f(ff) {}
        INT_PTR RunDialog(int box) override {
            f.lines.push_back("dialog " + std::to_string(box));
            return IDOK;
        }
        int GetCount() const override { return 1; }
        int Apply(CSnmpSession& session, int port) override {
            CSnmpVar timeout((g_strEnterpriseOid + ".6.3.1.4.8.0").c_str());
            timeout.SetInt(2);
            int status = 0, index = 0;
            const int rc = session.Set(&timeout, 1, status, index);
            const std::string at = session.GetTarget()->szAddress;
            if (f.silenceAfter) f.silenceAfter(at);
            f.lines.push_back("apply " + at + " " + std::to_string(port));
            return rc;
        }
    };
    struct Log : IMultiConfigLogRun {
        MultiFactory& f;
        explicit Log(MultiFactory& ff) : f(ff) {}
        void Open() override { f.lines.push_back("open"); }
        void WriteResult(const std::string& address, int port, int code, BOOL tcpIp) override {
            f.lines.push_back(address + " " + std::to_string(port) + " " + std::to_string(code) +
                              (tcpIp ? " tcp" : ""));
        }
        void Close(int units, int errors) override {
            f.lines.push_back("close " + std::to_string(units) + " " + std::to_string(errors));
        }
        void OfferToView(int resetting) override {
            f.lines.push_back("offer " + std::to_string(resetting));
        }
    };
    std::unique_ptr<IMultiConfigRun> CreateMultiConfig() override {
        return std::make_unique<Settings>(*this);
    }
    std::unique_ptr<IMultiConfigLogRun> CreateMultiConfigLog() override {
        return std::make_unique<Log>(*this);
    }

    std::vector<std::string> lines;
    std::function<void(const std::string&)> silenceAfter;
};

TEST_F(DeviceCommandsE2eTest, MultipleConfigurationOverCheckedRows) {
    sim::SimFaults telnetOnly;
    telnetOnly.formatByte = 2;
    StartUnits({{"A", {}, 2}, {"B", {}, 1}, {"C", telnetOnly, 1}, {"D", {}, 1}, {"E", {}, 1}});
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Get").c_str(), "wrong");
    WriteProfileString("Access\\IP", (LoopbackAddress(3) + "Set").c_str(), "wrong");
    WriteProfileString("Access\\IP", "All", LoopbackAddress(3).c_str());
    StartProgram("System Name,IP Address,Port #");
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_BY_PRINTER));
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    // Both rows of A, one of each other unit.
    for (int row = 0; row < List().GetItemCount(); ++row)
        if (List().GetItemText(row, 0) == "A" || List().GetItemText(row, 2) == "1")
            uiinput::ClickItemCheck(List(), row);
    // D stops answering after the search; E once its settings are written.
    farm->Mib(3)->Agent().SetStandingFault(sim::AgentFault::Of(sim::FaultKind::Drop));

    MultiFactory factory(&Frame());
    factory.silenceAfter = [&](const std::string& at) {
        if (at == LoopbackAddress(6))
            farm->Mib(4)->Agent().SetStandingFault(sim::AgentFault::Of(sim::FaultKind::Drop));
    };
    CDeviceCommands::Host host;
    host.views = &app->GetViewManager();
    host.access = &app->GetAccessList();
    host.wait = app->GetWaitDlg();
    host.mainFrame = Frame().GetSafeHwnd();
    host.stopStep = [this] { app->StopStep(); };
    host.multiSelect = [this] { return Frame().IsMultiSelect(); };
    CDeviceCommands commands(host, factory);
    commands.OnMultipleConfiguration();

    const std::string a = LoopbackAddress(2), b = LoopbackAddress(3), c = LoopbackAddress(4),
                      d = LoopbackAddress(5), e = LoopbackAddress(6);
    // By printer the port is the row's, 1-based; the list is sorted by name.
    EXPECT_EQ(factory.lines,
              (std::vector<std::string>{"dialog 1012", "open", "apply " + a + " 1", a + " 1 0 tcp",
                                        "apply " + a + " 2", a + " 2 0 tcp", b + " 1 3325 tcp",
                                        c + " 1 3326 tcp", "apply " + d + " 1", d + " 1 3094 tcp",
                                        "apply " + e + " 1", e + " 1 0 tcp",
                                        // Written, but its state could not be read back.
                                        e + " 1 3327 tcp", "close 6 4", "offer 1"}));
    // A was reset once, though two of its rows were checked.
    WaitUntil([&] { return farm->Mib(0)->ResetCount() > 0; });
    EXPECT_EQ(farm->Mib(0)->ResetCount(), 1);
    EXPECT_EQ(farm->Mib(1)->ResetCount(), 0);
}

// The keyboard alone reaches the device commands: a menu opened by Alt+letter
// does not take the focus from the list, and a sheet closed by Esc gives it
// back, so its accelerator opens it again.
class DeviceKeysTest : public DeviceCommandsE2eTest {
protected:
    void StartActive() {
        StartProgram();
        ASSERT_TRUE(uiinput::Activate(Frame().GetWindow()));
    }
    // A key as the user presses it: to the open menu, else the focus widget.
    static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (!QApplication::activePopupWidget() && !QApplication::focusWidget()) {
            ADD_FAILURE() << "no widget has the focus for key " << key;
            return;
        }
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, mods);
        QCoreApplication::processEvents();
    }
    bool ListHasFocus() {
        QWidget* focus = QApplication::focusWidget();
        QWidget* list = List().GetWidget();
        return focus && (focus == list || list->isAncestorOf(focus));
    }
    // The sheet shows, takes the focus and is closed by Esc.
    void ExpectSheetClosedByEsc(const std::string& titleStart) {
        ui->ExpectDialog(0, [titleStart](CDialog& d) {
            EXPECT_EQ(d.GetWindowText().rfind(titleStart, 0), 0u) << d.GetWindowText();
            ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
            Press(Qt::Key_Escape);
        });
    }
    // The enabled state of the commands in the popup that is open.
    static std::vector<std::pair<UINT, bool>> OpenMenuStates(const std::vector<UINT>& ids) {
        std::vector<std::pair<UINT, bool>> out;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return out;
        for (UINT id : ids)
            for (QAction* a : menu->actions())
                if (CommandIdOf(a) == id) out.emplace_back(id, a->isEnabled());
        return out;
    }
    static std::vector<std::pair<UINT, bool>> All(const std::vector<UINT>& ids, bool on) {
        std::vector<std::pair<UINT, bool>> out;
        for (UINT id : ids) out.emplace_back(id, on);
        return out;
    }
};

TEST_F(DeviceKeysTest, ClickedRowThenAltLetterMenuAndSheetAccelerators) {
    StartUnits({{"Desk", {}}, {"Hall", {}}});
    StartActive();
    uiinput::ClickItem(List(), RowOf("Hall"));
    ASSERT_TRUE(ListHasFocus());
    const std::vector<UINT> device = {ID_DEVICE_CONFIGURATION, ID_DEVICE_STATUS,
                                      ID_DEVICE_WHATS_WRONG,   ID_DEVICE_PRINT_CONFIG_SHEET,
                                      ID_DEVICE_RESET,         ID_DEVICE_CONFIG_WIZARD,
                                      ID_DEVICE_SAVE_CONFIG,   ID_DEVICE_RESTORE_CONFIG};

    // Alt+D opens the Device menu with the row's commands; Enter runs the first.
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(OpenMenuStates(device), All(device, true));
    ExpectSheetClosedByEsc("Print Server Configuration - " + LoopbackAddress(3));
    Press(Qt::Key_Return);
    ui->Verify();

    // Each sheet closed by Esc leaves the list with the focus: the toolbar's
    // buttons stay enabled and the accelerators open the sheets again.
    struct Step {
        Qt::Key key;
        const char* title;
    } steps[] = {{Qt::Key_C, "Print Server Configuration - "},
                 {Qt::Key_S, "Status - "},
                 {Qt::Key_C, "Print Server Configuration - "}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title);
        EXPECT_TRUE(ListHasFocus());
        Frame().UpdateCommandUI();
        for (QAction* a : Frame().GetCommands().GetActions(ID_DEVICE_STATUS))
            EXPECT_TRUE(a->isEnabled());
        ExpectSheetClosedByEsc(step.title);
        Press(step.key, Qt::AltModifier);
        ui->Verify();
    }
    EXPECT_TRUE(ListHasFocus());
}

// The program as it opens, at its default size, once the first search has
// filled the list: every cell, pane and bar control shows whole, also a
// short view name in the status bar and the search animation at the end of
// the menu row.
TEST_F(DeviceCommandsE2eTest, TheMainWindowShowsItsTextsWholeAsTheFirstSearchFillsIt) {
    StartUnits({{"Net", {}}, {"A much longer system name", {}}});
    IpView("LAB", {LoopbackPrefix() + "*"}, "System Name,IP Address,H/W Address");
    WriteProfileString("General", "CurrentView", "LAB");
    ASSERT_TRUE(Start());
    // Each row as it arrives fits its columns, not only once the search ends.
    bool started = false;
    int seen = 0;
    std::vector<std::string> whileSearching;
    ASSERT_EQ(PumpWait(
                  [&] {
                      started = started || Frame().IsSearching();
                      if (Frame().IsSearching() && List().GetItemCount() != seen) {
                          seen = List().GetItemCount();
                          for (std::string& p : layoutwalk::FindCutTexts(Frame().GetWindow()))
                              whileSearching.push_back(std::to_string(seen) + " rows: " + p);
                      }
                      return started && !Frame().IsSearching();
                  },
                  nullptr, 30000),
              WaitOutcome::Arrived);
    EXPECT_GT(seen, 0) << "rows arrived while searching";
    for (const std::string& p : whileSearching) ADD_FAILURE() << p;
    Pump(100);
    ASSERT_EQ(List().GetItemCount(), 2);
    QWidget* window = Frame().GetWindow();
    EXPECT_EQ(window->width(), 620);
    for (const std::string& p : layoutwalk::FindCutTexts(window)) ADD_FAILURE() << p;
}

// The desktop's handler may take seconds to say that it could not open a
// page (xdg-open asks the desktop first). Each entry point returns at once,
// shows the wait cursor meanwhile and tells the user when the answer comes;
// F1's answer comes after 4 s.
TEST_F(DeviceKeysTest, EveryLaunchTellsAFailureWhenItComes) {
    StartUnits({{"Net", {}}});
    StartActive();
    Focus("Net");
    std::filesystem::create_directories(
        std::filesystem::path(app->GetHelpFilePath()).parent_path());
    testsupport::WriteBytes(app->GetHelpFilePath(), "<html></html>");
    testsupport::CLateOpener opener(0.3);
    ui->PassLaunch(true);
    ui->PassHelp(true);
    const std::string noHelp =
        "Help could not be opened. Open its page by hand:\n\n" + app->GetHelpFilePath();
    const std::string noMail =
        "Unable to launch e-mail application.\n\nPlease send comments, bug reports or feature "
        "requests to\n" +
        CDeviceCommands::SupportAddress() + " with the subject \"Corvane Feedback\"";
    struct Row {
        const char* name;
        double delay;
        std::function<void()> run;
        std::function<void()> expect;
    } rows[] = {
        {"F1 in the main window", 4, [] { Press(Qt::Key_F1); },
         [&] { ui->ExpectBoxText(noHelp, IDOK); }},
        {"F1 in About", 0.3,
         [&] {
             ui->ExpectDialog(IDD_ABOUT, [](CDialog& d) {
                 ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
                 Press(Qt::Key_F1);
                 d.EndDialog(IDOK);
             });
             app->OnCommand(ID_APP_ABOUT);
         },
         [&] { ui->ExpectBoxText(noHelp, IDOK); }},
        {"HTTP Session", 0.3, [&] { app->OnCommand(ID_TOOLS_HTTP); },
         [&] { ui->ExpectBox(5031, IDOK); }},
        {"E-Mail Support", 0.3, [&] { app->OnCommand(ID_TOOLS_EMAIL_SUPPORT); },
         [&] { ui->ExpectBoxText(noMail, IDOK); }},
        {"Online Product Registration", 0.3, [&] { app->OnCommand(ID_HELP_REGISTRATION); },
         [&] { ui->ExpectBox(5031, IDOK); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opener.SetDelay(row.delay);
        const int starts = opener.Starts();
        const size_t boxes = ui->Boxes().size();
        row.run();
        ui->Verify();  // no box yet: the window went on
        EXPECT_EQ(ui->Boxes().size(), boxes);
        EXPECT_TRUE(CWaitCursor::IsShown());
        row.expect();
        WaitUntil([&] { return ui->Boxes().size() > boxes; }, 10000);
        ui->Verify();
        EXPECT_EQ(opener.Starts(), starts + 1);
        EXPECT_FALSE(CWaitCursor::IsShown());
    }
    ui->PassLaunch(false);
    ui->PassHelp(false);
}

TEST_F(DeviceKeysTest, MultiSelectMenuOpenedTwiceKeepsItsCommands) {
    StartUnits({{"Desk", {}}, {"Hall", {}}});
    StartActive();
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    uiinput::ClickItem(List(), RowOf("Desk"));
    ASSERT_TRUE(ListHasFocus());
    const std::vector<UINT> multi = {ID_DEVICE_RESET, ID_DEVICE_MULTI_CONFIG};
    // Opened, closed with Esc (the bar stays in its keyboard mode), opened
    // again with Alt+D, then left with Esc twice and opened once more.
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(OpenMenuStates(multi), All(multi, true));
    Press(Qt::Key_Escape);
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(OpenMenuStates(multi), All(multi, true));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(ListHasFocus());
    Press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(OpenMenuStates(multi), All(multi, true));
    Press(Qt::Key_Escape);
    Press(Qt::Key_Escape);
}

}  // namespace
