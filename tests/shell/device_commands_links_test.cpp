// The device commands of the whole program in a NetWare view, whose units
// are found through the IPX hub and a seeded bindery, and in a serial view,
// whose units sit at the end of virtual COM ports: the target by the view's
// Type (a command reaches the unit over its own link), the commands that
// need an IP address refused, a silent unit reported under its link's
// category, a NetWare product the program does not support, Multiple
// Configuration with its log over IPX, and the Status column of both views.
// Beside them a TCP/IP view, where the three protocols' first-run views show
// each column's cells under its own header.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "access/env/error_report.h"
#include "config/multi/multi_config_model.h"
#include "config/sheet/config_pause.h"
#include "config/wizard/wz_wizard_sheet.h"
#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/serial/comm_port.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/property_sheet.h"
#include "res/command_ids.h"
#include "shell/frame/zedra32_view.h"
#include "shell/views/customize_view_model.h"
#include "shell/views/protocol_search_lists.h"
#include "shell/views/shell_text.h"
#include "shell/views/view_types.h"
#include "sim/agent/agent_ber.h"
#include "sim/links/ipx_link.h"
#include "sim/links/serial_link.h"
#include "sim/mib/device_unit.h"
#include "tests/shell/app_fixture.h"
#include "tests/shell/multi_config_golden.h"
#include "tests/support/nwsim_fixture.h"

namespace {

using testsupport::LoopbackAddress;

constexpr uint32_t kNetwork = 0x0000ABCD;

const char* const kUnitProfile =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=1\ntrap_entries=2\nsmtp_entries=1\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

enum class Link { NetWare, Serial };

class DeviceCommandsLinksTest : public AppTest, public NwSimWorld {
protected:
    void SetUp() override {
        ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
        AppTest::SetUp();
        SetUpWorld();
        RegisterProtocolSearchLists();  // as the program's main does
        ipx::InstallIpxProvider();
        ASSERT_EQ(m_hub.Start(LoopbackAddress(1), 0, kNetwork), 0);
        ::setenv(ipx::kHubEnvironment, m_hub.Location().ToText().c_str(), 1);
        World().server("FS1").attach("FS1", "SUPERVISOR");
        savedPause = SetConfigPause([](DWORD) {});
        WriteProfileInt("Timeouts", "GetTimeout", 200);
        WriteProfileInt("Timeouts", "SetTimeout", 200);
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            reports.push_back(r);
            return IDOK;
        });
    }
    void TearDown() override {
        RemoveErrorBoxPresenter();
        AppTest::TearDown();
        ipxLinks.clear();
        serialLinks.clear();
        units.clear();
        for (auto& mib : mibs) mib->Stop();
        mibs.clear();
        for (int n = 1; n <= 9; ++n) serial::SetPortPath(n, "");
        m_hub.Stop();
        ::unsetenv(ipx::kHubEnvironment);
        SetConfigPause(savedPause);
    }

    // The n-th unit: its SNMP side (the device MIB) and its discovery side,
    // which reports the MIB's communities. The agent is the link's.
    sim::SimUnit& Unit(uint32_t n, const std::string& name, sim::SimProfile profile = {}) {
        std::string error;
        auto parsed = sim::ParseProfile(kUnitProfile, &error);
        EXPECT_TRUE(parsed.has_value()) << error;
        mibs.push_back(std::make_unique<sim::CSimDeviceUnit>(
            *parsed, LoopbackAddress(static_cast<int>(20 + n))));
        EXPECT_TRUE(mibs.back()->Start(&error)) << error;
        profile.systemName = name;
        // The address its discovery reply names: a configured unit.
        units.push_back(std::make_unique<sim::SimUnit>(sim::SimHwAddress(n),
                                                       mibs.back()->ActiveAddress(), profile));
        sim::SimSettings settings = units.back()->Configured();
        settings.getCommunity = mibs.back()->ActiveGetCommunity();
        settings.setCommunity = mibs.back()->ActiveSetCommunity();
        units.back()->SetConfigured(settings);
        units.back()->Reset();
        return *units.back();
    }
    sim::SimIpxLink& OnHub(uint32_t n, const std::string& name, sim::SimSpxProfile spx = {},
                           sim::SimProfile profile = {}) {
        sim::SimUnit& unit = Unit(n, name, profile);
        ipxLinks.push_back(
            std::make_unique<sim::SimIpxLink>(unit, spx, mibs.back()->SharedAgent()));
        EXPECT_EQ(ipxLinks.back()->Start(), 0);
        ipxLinks.back()->Register(World());
        return *ipxLinks.back();
    }
    sim::SimSerialLink& OnCom(int n, const std::string& name) {
        sim::SimUnit& unit = Unit(static_cast<uint32_t>(n), name);
        const std::string path = testsupport::ScratchPath("serial.COM" + std::to_string(n));
        serial::SetPortPath(n, path);
        serialLinks.push_back(
            std::make_unique<sim::SimSerialLink>(unit, mibs.back()->SharedAgent()));
        EXPECT_EQ(serialLinks.back()->Start(path), 0);
        return *serialLinks.back();
    }
    // The program on a view of the link's Type listing the entries, after its
    // first search. The units' communities are the access list's entries
    // named by the targets' address texts; its default is wrong.
    void StartProgram(Link link, const std::vector<std::string>& entries,
                      const std::vector<std::string>& accessNames, std::string columns = {}) {
        Seed();
        const bool netWare = link == Link::NetWare;
        const std::string view = netWare ? "Novell" : "Cable";
        Key(view, netWare ? 7 : 8, 16);
        if (columns.empty())
            columns = netWare ? "NW Name,Serial #,Network #,H/W Address"
                              : "System Name,H/W Address,Serial Port";
        Value(view, "Columns", columns);
        if (!sort.empty()) Value(view, "Sort", sort);
        WriteProfileInt(("Views\\" + view).c_str(), "NetSearchBuild", 0);
        WriteProfileInt(("Views\\" + view).c_str(), "ListBuild", 1);
        for (size_t i = 0; i < entries.size(); ++i)
            Value(view, ("dev" + std::to_string(i)).c_str(), entries[i]);
        const char* section = netWare ? "Access\\NW" : "Access\\COM";
        WriteProfileString(section, "<Default>Get", "wrong");
        WriteProfileString(section, "<Default>Set", "wrong");
        std::string all;
        for (const std::string& name : accessNames) {
            WriteProfileString(section, (name + "Get").c_str(),
                               mibs.front()->ActiveGetCommunity().c_str());
            WriteProfileString(section, (name + "Set").c_str(),
                               mibs.front()->ActiveSetCommunity().c_str());
            all += (all.empty() ? "" : ",") + name;
        }
        WriteProfileString(section, "All", all.c_str());
        WriteProfileString("General", "CurrentView", view.c_str());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitSearchDone());
    }
    CZedra32View& List() { return *Frame().GetListView(); }
    // Each row's cells joined by "|", the rows in text order.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int row = 0; row < List().GetItemCount(); ++row) {
            std::string cells;
            for (int column = 0; column < List().GetColumnCount(); ++column)
                cells += (column ? "|" : "") + List().GetItemText(row, column);
            rows.push_back(cells);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    void Focus(int column, const std::string& text) {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, column) == text) {
                List().SelectItem(row);
                return;
            }
        ADD_FAILURE() << text << " is not listed";
    }
    // The variables written, those that came over UDP marked.
    std::vector<std::string> SetOids(sim::CSimDeviceUnit& mib) const {
        std::vector<std::string> oids;
        for (const auto& r : mib.Agent().Requests())
            if (r.m_message.m_pdu == sim::kSetRequest)
                for (const auto& b : r.m_message.m_bindings)
                    oids.push_back(sim::OidText(b.m_oid) +
                                   (r.m_via == sim::AgentTransport::Udp ? " over UDP" : ""));
        return oids;
    }
    // The one report since the last call is message under category.
    void ExpectReport(UINT message, int category) {
        const ErrorReportText expected = ComposeErrorReport(message, category, 0, 0);
        std::string all;
        for (const auto& r : reports) all += "[" + r.caption + ": " + r.text + "] ";
        ASSERT_EQ(reports.size(), 1u) << all;
        EXPECT_EQ(reports[0].text, expected.message);
        EXPECT_EQ(reports[0].caption, expected.title);
        reports.clear();
    }

    ipx::CIpxHub m_hub;
    std::vector<std::unique_ptr<sim::CSimDeviceUnit>> mibs;
    std::vector<std::unique_ptr<sim::SimUnit>> units;
    std::vector<std::unique_ptr<sim::SimIpxLink>> ipxLinks;
    std::vector<std::unique_ptr<sim::SimSerialLink>> serialLinks;
    std::vector<ErrorBoxRequest> reports;
    std::function<void(DWORD)> savedPause;
    std::string sort;  // the view's, when not the default
};

// The same commands over both links: Print Configuration Sheet writes over
// the view's link, What's Wrong is titled by the view's Type, Enter IP
// Address and Setup Unlisted IP are refused, and a unit that has gone
// silent gets 5018 under the link's category from Configuration.
TEST_F(DeviceCommandsLinksTest, CommandsReachTheUnitOverTheViewsLink) {
    struct Row {
        Link link;
        const char* name;
        int category;
    } rows[] = {
        {Link::NetWare, "NetWare view over the IPX hub", ERRCAT_VINES},
        {Link::Serial, "serial view over COM1", ERRCAT_SERIAL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string title;
        std::function<void()> silence;
        if (row.link == Link::NetWare) {
            // No NW name of its own: tag and serial number.
            sim::SimIpxLink& link = OnHub(1, "Attic");
            StartProgram(row.link, {"1"}, {"0000ABCD-001122000001"});
            Focus(0, "QKP1");
            title = "QKP1 - 001122000001";
            silence = [&link] { link.Stop(); };
        } else {
            sim::SimSerialLink& link = OnCom(1, "Cellar");
            StartProgram(row.link, {"COM1"}, {"COM1"});
            Focus(0, "Cellar");
            title = "Cellar - COM1";
            silence = [&link] { link.Stop(); };
        }
        sim::CSimDeviceUnit& mib = *mibs.back();
        CPrintServer* device = app->GetViewManager().GetSelectedDevice();
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->HasReplied());

        ui->ExpectBox(6084, IDYES);
        ui->ExpectBox(6085, IDOK);
        mib.Agent().ClearRequests();
        EXPECT_TRUE(app->OnCommand(ID_DEVICE_PRINT_CONFIG_SHEET));
        ui->Verify();
        EXPECT_EQ(SetOids(mib), std::vector<std::string>{mib.Enterprise() + ".2.3.0"});

        std::string text;
        ASSERT_EQ(device->GetStatusText(text, 255), 0);
        ui->ExpectBoxText(text, IDOK);
        EXPECT_TRUE(app->OnCommand(ID_DEVICE_WHATS_WRONG));
        ui->Verify();
        EXPECT_EQ(ui->Boxes().back().caption, title);

        for (UINT id : {ID_DEVICE_ENTER_IP, ID_DEVICE_SETUP_UNLISTED_IP}) {
            ui->ExpectBox(5025, IDOK);
            EXPECT_TRUE(app->OnCommand(id));
            ui->Verify();
        }

        silence();
        device->Query(nullptr);
        ASSERT_FALSE(device->HasReplied());
        const size_t dialogs = ui->Dialogs().size();
        EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIGURATION));
        ExpectReport(5018, row.category);
        EXPECT_EQ(ui->Dialogs().size(), dialogs) << "nothing opened";

        app->ExitInstance();
        app.reset();
        ipxLinks.clear();
        serialLinks.clear();
        units.clear();
        mibs.clear();
    }
}

// A COM port with nothing at its end, listed last when sorted by port: a
// command on its row acts on that port, and the units of the other rows
// hear nothing; the row stays selected.
TEST_F(DeviceCommandsLinksTest, ACommandOnTheRowOfASilentPortActsOnThatPort) {
    OnCom(1, "Cellar");
    OnCom(3, "Attic");
    serial::SetPortPath(5, testsupport::ScratchPath("serial.nothing5"));
    sort = ">Serial Port";
    StartProgram(Link::Serial, {"COM1", "COM3", "COM5"}, {"COM1", "COM3"},
                 "System Name,Serial Port");
    auto rowOfCom5 = [this] {
        for (int row = 0; row < List().GetItemCount(); ++row)
            if (List().GetItemText(row, 1) == "COM5") return row;
        return -1;
    };
    ASSERT_EQ(rowOfCom5(), 2);
    uiinput::ClickItem(List(), 2);
    auto heard = [this] {
        size_t n = 0;
        for (auto& mib : mibs) n += mib->Agent().Requests().size();
        return n;
    };
    for (auto& mib : mibs) mib->Agent().ClearRequests();

    ui->ExpectBoxText(ShellText(5018), IDOK);
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_WHATS_WRONG));
    ui->Verify();
    ASSERT_FALSE(ui->Boxes().empty());
    EXPECT_EQ(ui->Boxes().back().caption, " - COM5");
    const struct {
        UINT id;
        int category;
    } commands[] = {{ID_DEVICE_CONFIGURATION, ERRCAT_SERIAL},
                    {ID_DEVICE_STATUS, ERRCAT_APP},
                    {ID_DEVICE_RESET, ERRCAT_APP}};
    for (const auto& c : commands) {
        SCOPED_TRACE(c.id);
        const size_t dialogs = ui->Dialogs().size();
        EXPECT_TRUE(app->OnCommand(c.id));
        ExpectReport(5018, c.category);
        EXPECT_EQ(ui->Dialogs().size(), dialogs) << "nothing opened";
    }
    EXPECT_EQ(heard(), 0u) << "a unit of another row was asked";
    EXPECT_EQ(List().GetFocusedItem(), rowOfCom5());
}

// The Status column of a serial view: the level word of each answering
// unit, and that of No Response (Error with the default masks) for a COM
// port with nothing at its end, as TCP/IP rows show them.
TEST_F(DeviceCommandsLinksTest, SerialRowsShowTheirStatus) {
    OnCom(1, "Cellar");
    serial::SetPortPath(2, testsupport::ScratchPath("serial.nothing2"));
    OnCom(3, "Attic");
    StartProgram(Link::Serial, {"COM1", "COM2", "COM3"}, {"COM1"},
                 "Serial Port,System Name,Status");
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"COM1|Cellar|Good", "COM2||Error", "COM3|Attic|Good"}));
}

// The Status column of a NetWare view over the hub: Good while the units
// answer; once they are silent, a fresh search lists each under its tag and
// serial number, with the status of No Response.
TEST_F(DeviceCommandsLinksTest, NetWareRowsShowTheirStatus) {
    for (uint32_t n : {1u, 2u, 3u}) OnHub(n, "Unit" + std::to_string(n));
    StartProgram(Link::NetWare, {"1", "2", "3"}, {}, "NW Name,Serial #,Status");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"QKP1|1|Good", "QKP2|2|Good", "QKP3|3|Good"}));
    for (auto& link : ipxLinks) link->Stop();
    PostMessage(Frame().GetSafeHwnd(), WM_COMMAND, ID_VIEW_REFRESH_LIST);
    ASSERT_TRUE(WaitSearchDone());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"QKP1|1|Error", "QKP2|2|Error", "QKP3|3|Error"}));
}

// What the list draws: each row's cells by the header title drawn above
// them (hidden sections left out).
std::vector<std::map<std::string, std::string>> ShownCells(CListCtrl& list) {
    std::vector<std::map<std::string, std::string>> rows;
    QAbstractItemView* view = list.GetCurrentView();
    auto* tree = qobject_cast<QTreeView*>(view);
    if (!tree) {
        ADD_FAILURE() << "the list is not in the Details style";
        return rows;
    }
    QAbstractItemModel* model = tree->model();
    QHeaderView* header = tree->header();
    for (int row = 0; row < model->rowCount(); ++row) {
        std::map<std::string, std::string> cells;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (header->isSectionHidden(section)) continue;
            const std::string title =
                model->headerData(section, Qt::Horizontal).toString().toStdString();
            cells[title] = model->index(row, section).data().toString().toStdString();
        }
        rows.push_back(cells);
    }
    return rows;
}

// A view made as a user makes the first one: the first-run wizard's
// automatic view of each protocol, whose columns end in Port Status. Modify
// View then adds the Status column (and, for the serial view, COM2 and
// COM4), and Refresh lists the units again. Under each header the list draws
// that column's own values: a status word in every Status cell, the ports
// under Serial Port.
TEST_F(DeviceCommandsLinksTest, EveryColumnShowsItsOwnValuesUnderItsHeader) {
    struct Row {
        DWORD type;
        const char* name;
        std::string keyColumn;                      // a column whose cells are known
        std::map<std::string, std::string> status;  // its cell, every row: the Status cell
    } rows[] = {
        // COM4 has nothing at its end: No Response, shown as Error.
        {VIEW_TYPE_SERIAL,
         "Cable",
         "Serial Port",
         {{"COM1", "Good"}, {"COM2", "Good"}, {"COM4", "Error"}}},
        {VIEW_TYPE_NETWARE, "Novell", "NW Name", {{"QKP1", "Good"}, {"QKP2", "Good"}}},
        {VIEW_TYPE_IP, "Office", "System Name", {{"Alpha", "Good"}, {"Beta", "Good"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.type == VIEW_TYPE_SERIAL) {
            OnCom(1, "Cellar");
            OnCom(2, "Attic");
            serial::SetPortPath(4, testsupport::ScratchPath("serial.nothing4"));
        } else if (row.type == VIEW_TYPE_NETWARE) {
            OnHub(1, "Unit1");
            OnHub(2, "Unit2");
        } else {
            auto profile = sim::FindProfile("full");
            ASSERT_TRUE(profile.has_value());
            sim::SimFarm::Options options;
            options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase());
            farm = std::make_unique<sim::SimFarm>(options);
            for (const char* name : {"Alpha", "Beta"}) {
                sim::SimProfile unit;
                unit.systemName = name;
                farm->AddUnit(LoopbackAddress(static_cast<int>(farm->Size()) + 2), unit);
                farm->AttachMib(farm->Size() - 1, *profile);
            }
            ASSERT_TRUE(farm->Start()) << farm->Error();
        }
        Seed();
        const std::string get = row.type == VIEW_TYPE_IP ? farm->Mib(0)->ActiveGetCommunity()
                                                         : mibs.front()->ActiveGetCommunity();
        for (const char* section : {"Access\\IP", "Access\\NW", "Access\\COM"})
            WriteProfileString(section, "<Default>Get", get.c_str());

        // No view yet: the program starts with the wizard.
        ui->ExpectDialog(3700, [&](CDialog& d) {
            auto& sheet = static_cast<CPropertySheet&>(d);
            uiinput::ClickButton(*d.GetDlgItem(ID_WIZNEXT));
            CDialog& page = *sheet.GetActivePage();
            ASSERT_EQ(page.GetTemplateId(), static_cast<UINT>(IDD_VIEW_NEW));
            QTest::keyClicks(page.GetDlgItem(3791)->GetWidget(), row.name);
            CComboBox& protocols = *page.GetComboBox(3709);
            const int protocol =
                protocols.FindStringExact(-1, ShellText(FindViewType(row.type)->nameId));
            ASSERT_GE(protocol, 0);
            uiinput::ChooseComboItem(protocols, protocol);
            ASSERT_EQ(protocols.GetCurSel(), protocol);
            uiinput::ClickButton(*page.GetDlgItem(3789));  // with the default settings
            uiinput::ClickButton(*d.GetDlgItem(ID_WIZFINISH));
        });
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitSearchDone());
        ui->Verify();

        // Modify View: the Status column at the end, after Port Status.
        ui->ExpectDialog(3700, [&](CDialog& d) {
            auto& sheet = static_cast<CPropertySheet&>(d);
            ASSERT_EQ(sheet.GetActivePage()->GetTemplateId(), static_cast<UINT>(IDD_VIEW_FILTERS));
            if (row.type == VIEW_TYPE_SERIAL) {
                CDialog& filters = *sheet.GetActivePage();
                for (int port : {1, 3}) {  // COM2, COM4
                    uiinput::ChooseComboItem(*filters.GetComboBox(3797), port);
                    uiinput::ClickButton(*filters.GetDlgItem(3724));
                }
                ASSERT_EQ(filters.GetListBox(3731)->GetCount(), 3);
            }
            QTest::keyClick(sheet.GetActivePage()->GetWidget(), Qt::Key_Tab, Qt::ControlModifier);
            CDialog& columns = *sheet.GetActivePage();
            ASSERT_EQ(columns.GetTemplateId(), static_cast<UINT>(IDD_VIEW_COLUMNS));
            CListBox& available = *columns.GetListBox(3720);
            const int status = available.FindStringExact(-1, "Status");
            ASSERT_GE(status, 0);
            uiinput::ClickRow(available, status);
            uiinput::ClickButton(*columns.GetDlgItem(3722));
            CListBox& shown = *columns.GetListBox(3721);
            ASSERT_EQ(shown.GetText(shown.GetCount() - 1), "Status");
            EXPECT_EQ(shown.GetText(shown.GetCount() - 2), "Port Status");
            uiinput::ClickButton(*d.GetDlgItem(IDOK));
        });
        EXPECT_TRUE(app->OnCommand(ID_VIEW_MODIFY_CURRENT));
        ui->Verify();
        PostMessage(Frame().GetSafeHwnd(), WM_COMMAND, ID_VIEW_REFRESH_LIST);
        ASSERT_TRUE(WaitSearchDone());

        CListCtrl& list = List();
        CSearchList* search = app->GetViewManager().GetSettings().GetSearchList();
        ASSERT_NE(search, nullptr);
        const auto shown = ShownCells(list);
        ASSERT_EQ(shown.size(), row.status.size());
        std::set<std::string> keys;
        for (size_t r = 0; r < shown.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            const std::map<std::string, std::string>& cells = shown[r];
            ASSERT_EQ(cells.count("Status"), 1u);
            ASSERT_EQ(cells.count("Port Status"), 0u) << "a printer column outside View by Printer";
            ASSERT_EQ(cells.count(row.keyColumn), 1u);
            const std::string key = cells.at(row.keyColumn);
            keys.insert(key);
            EXPECT_EQ(cells.at("Status"),
                      row.status.count(key) ? row.status.at(key) : "<not listed>")
                << key;
            // Every column under its own title: the row's device's text.
            const CPrintServer* device = search->GetDevice(
                RowDeviceIndex(static_cast<DWORD>(list.GetItemData(static_cast<int>(r)))));
            ASSERT_NE(device, nullptr);
            for (const auto& [title, text] : cells) {
                const char* own = device->GetColumnText(CSearchList::GetColumnIndex(title));
                EXPECT_EQ(text, own ? own : "") << title;
            }
        }
        EXPECT_EQ(keys.size(), row.status.size()) << "a row listed twice";

        app->ExitInstance();
        app.reset();
        if (farm) farm->Stop();
        farm.reset();
        ipxLinks.clear();
        serialLinks.clear();
        units.clear();
        for (auto& mib : mibs) mib->Stop();
        mibs.clear();
        // The next row starts with no view again.
        ASSERT_EQ(RegDeleteTree(HKEY_CURRENT_USER, (std::string(kRoot) + "\\Views").c_str()),
                  ERROR_SUCCESS);
    }
}

// A NetWare unit of a product the program does not support (reply format 0):
// Configuration says so under the NetWare link's category and opens nothing.
TEST_F(DeviceCommandsLinksTest, UnsupportedNetWareProductIsRefused) {
    sim::SimProfile old;
    old.datecode = "953912";
    old.productType = "EtherPrinta";
    OnHub(2, "Basement", {.format = 0, .productNumber = 1100}, old);
    StartProgram(Link::NetWare, {"2"}, {"0000ABCD-001122000002"});
    Focus(0, "QKP2");
    CPrintServer* device = app->GetViewManager().GetSelectedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->GetReplyFormat(), 0);
    mibs.back()->Agent().ClearRequests();
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIGURATION));
    ExpectReport(5046, ERRCAT_VINES);
    EXPECT_TRUE(ui->Dialogs().empty());
    EXPECT_TRUE(mibs.back()->Agent().Requests().empty());
}

// Multiple Configuration in a NetWare view: the NetWare box locked, the
// setting written over IPX to the unit whose communities the access list
// knows, the other logged with 3325; the log in the layout of views other
// than TCP/IP, against its hand-written copy.
TEST_F(DeviceCommandsLinksTest, MultipleConfigurationOverIpxWritesItsLog) {
    OnHub(3, "Front");
    OnHub(4, "Back");
    StartProgram(Link::NetWare, {"3", "4"}, {"0000ABCD-001122000003"});
    ASSERT_EQ(List().GetItemCount(), 2);
    ASSERT_TRUE(Frame().OnCommand(ID_VIEW_MULTI_SELECT));
    for (int row = 0; row < List().GetItemCount(); ++row) {
        uiinput::ClickItemCheck(List(), row);
        EXPECT_TRUE(List().GetCheck(row)) << row;
    }
    for (auto& mib : mibs) mib->Agent().ClearRequests();
    RunMultiConfigAgainstCopy(
        *app, *ui, CMultiConfigModel::IDC_NETWARE,
        "1 configured units are resetting.\nThey are unreachable until reinitialization is "
        "complete.\n\nView the results of the multi-unit configuration?",
        IDNO, "multi_config_log_netware");
    EXPECT_TRUE(reports.empty());
    // The setting, then the reset, both over IPX.
    const std::string prefix = mibs[0]->Enterprise();
    EXPECT_EQ(SetOids(*mibs[0]),
              (std::vector<std::string>{prefix + ".6.3.1.4.8.0", prefix + ".2.2.0"}));
    EXPECT_TRUE(SetOids(*mibs[1]).empty());
}

// A TCP/IP unit reachable over UDP only, while the IPX hub and the NetWare
// stand-ins are in use beside units on the hub that answer discovery too (as
// psim starts them, every protocol in their MIB): the wizard reads the unit
// over UDP with the communities it reported, and asks for none.
TEST_F(DeviceCommandsLinksTest, WizardOnAUdpUnitBesideTheHub) {
    // psim's own device MIB: every protocol, NetWare and VINES included.
    auto profile = sim::FindProfile("full");
    ASSERT_TRUE(profile.has_value());
    sim::SimFarm::Options options;
    options.port = static_cast<uint16_t>(testsupport::LoopbackPortBase());
    options.sharedAddress = "";
    sim::SimFarm onHub(options);
    for (int host : {2, 3}) {
        sim::SimProfile p;
        p.systemName = "psim-" + std::to_string(host - 1);
        onHub.AddUnit(LoopbackAddress(host), p);
        onHub.AttachMib(onHub.Size() - 1, *profile);
    }
    ASSERT_TRUE(onHub.Start()) << onHub.Error();
    for (size_t n = 0; n < onHub.Size(); ++n) {
        ipxLinks.push_back(std::make_unique<sim::SimIpxLink>(onHub.Unit(n), sim::SimSpxProfile{},
                                                             onHub.Mib(n)->SharedAgent()));
        ASSERT_EQ(ipxLinks.back()->Start(), 0);
        ipxLinks.back()->Register(World());
    }
    farm = std::make_unique<sim::SimFarm>(options);
    sim::SimProfile desk;
    desk.systemName = "psim-1";
    farm->AddUnit(LoopbackAddress(10), desk, sim::SimHwAddress(200));
    sim::CSimDeviceUnit& mib = farm->AttachMib(0, *profile);
    ASSERT_TRUE(farm->Start()) << farm->Error();
    WriteProfileString("Access\\IP", "<Default>Get", mib.ActiveGetCommunity().c_str());
    WriteProfileString("Access\\IP", "<Default>Set", mib.ActiveSetCommunity().c_str());

    Seed();
    IpView("Lab", {LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(10)});
    WriteProfileString("General", "CurrentView", "Lab");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitSearchDone());
    Focus(1, LoopbackAddress(10));

    ui->ExpectDialog(0, [](CDialog& d) {
        auto* wizard = dynamic_cast<CWzWizardSheet*>(&d);
        ASSERT_NE(wizard, nullptr);
        EXPECT_TRUE(wizard->PressButton(PSBTN_CANCEL));
    });
    EXPECT_TRUE(app->OnCommand(ID_DEVICE_CONFIG_WIZARD));
    ui->Verify();
    std::string all;
    for (const auto& r : reports) all += "[" + r.caption + ": " + r.text + "] ";
    EXPECT_TRUE(reports.empty()) << all;
    size_t udp = 0;
    for (const auto& r : mib.Agent().Requests()) udp += r.m_via == sim::AgentTransport::Udp;
    EXPECT_GT(udp, 0u) << "the wizard read nothing over UDP";
    ipxLinks.clear();
    onHub.Stop();
}

}  // namespace
