// Device list rows through a list control in memory: filter, rows per device
// or per port, sort, automatic widths, column layout and the two exports.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "access/discovery/match_wildcard.h"
#include "access/env/error_report.h"
#include "platform/core/msg_target.h"
#include "platform/registry/test_hooks.h"
#include "res/message_ids.h"
#include "shell/views/view_manager.h"
#include "tests/shell/fake_list_control.h"
#include "tests/shell/test_print_server.h"
#include "tests/shell/views_fixture.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"

namespace {

class DeviceRowsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        root = manager.CreateRootNode();
        manager.SetListControl(&list);
    }

    // A view of that name (Type 6) with the given columns, made current.
    void View(const std::string& name, const std::string& columns,
              const std::string& widths = "Auto") {
        Key(name, VIEW_TYPE_IP, 16);
        Value(name, "Columns", columns);
        Value(name, "ColWidths", widths);
        CViewNode* node =
            manager.AddNode(std::make_unique<CViewNode>(name, VIEW_TYPE_IP, 16, root));
        ASSERT_TRUE(manager.SetCurrentView(node));
        manager.BuildColumns();
    }
    TestPrintServer* Add(std::unique_ptr<TestPrintServer> device) {
        EXPECT_FALSE(device->m_bUnsettable);
        TestPrintServer* raw = device.get();
        manager.GetSettings().GetSearchList()->Add(std::move(device));
        return raw;
    }
    void Filter(int column, std::vector<const char*> values) {
        manager.GetSettings().SetFilterColumn(column);
        manager.GetSettings().AddFilterValue(nullptr, TRUE);
        for (const char* value : values) manager.GetSettings().AddFilterValue(value, FALSE);
    }
    // Texts of one column (by title) in row order.
    std::vector<std::string> Column(const std::string& title) {
        std::vector<std::string> texts;
        const auto titles = list.Titles();
        const auto it = std::find(titles.begin(), titles.end(), title);
        if (it == titles.end()) return {"<no column " + title + ">"};
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, static_cast<int>(it - titles.begin())));
        return texts;
    }

    CViewManager manager;
    FakeListControl list;
    CViewNode* root = nullptr;
};

TEST_F(DeviceRowsTest, DisplayFilterKeepsRowsWhoseTextMatchesAValue) {
    View("Lab", "System Name,Product Type");
    const char* types[] = {"Alpha100", "beta", "Gamma", "", "B7"};
    for (int i = 0; i < 5; ++i)
        Add(Device(("d" + std::to_string(i)).c_str(), ("10.1.0." + std::to_string(i + 1)).c_str()))
            ->Text(COL_PRODUCT_TYPE, types[i]);
    Add(Device("d5", "10.2.0.1"))->Text(COL_PRODUCT_TYPE, "Other");
    struct Case {
        const char* name;
        int column;
        std::vector<const char*> values;
        std::vector<DWORD> rows;
    } cases[] = {
        {"patterns ignore case", COL_PRODUCT_TYPE, {"A*", "B*"}, {0, 1, 4}},
        {"a filter column without values shows nothing", COL_PRODUCT_TYPE, {}, {}},
        {"a row without text fails every pattern", COL_PRODUCT_TYPE, {"*"}, {0, 1, 2, 4, 5}},
        {"exact values", COL_PRODUCT_TYPE, {"gamma", "Other"}, {2, 5}},
        {"addresses", COL_IP_ADDRESS, {"10.1.*"}, {0, 1, 2, 3, 4}},
        {"no filter", COLUMN_NONE, {}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter(c.column, c.values);
        manager.FillList();
        EXPECT_EQ(c.rows, list.Data());
    }

    // A row rewritten in place goes when the filter now rejects it; a device
    // shown without the filter stays.
    Filter(COL_PRODUCT_TYPE, {"A*"});
    manager.FillList();
    ASSERT_EQ(std::vector<DWORD>{0}, list.Data());
    EXPECT_EQ(0, manager.ShowDeviceRow(1, FALSE, TRUE, 0, -1));
    EXPECT_EQ((std::vector<DWORD>{0, 1}), list.Data());
    EXPECT_EQ(0, manager.ShowDeviceRow(1, FALSE, FALSE, 0, 1));
    EXPECT_EQ(std::vector<DWORD>{0}, list.Data());
    EXPECT_EQ(0,
              manager.AddFoundDeviceRow(manager.GetSettings().GetSearchList()->GetDevice(4), 4, 0));
    EXPECT_EQ(std::vector<DWORD>{0}, list.Data());
}

TEST_F(DeviceRowsTest, UnconfiguredViewLeavesOutConfiguredDevices) {
    View(kUnconfiguredView, "System Name,IP Address");
    Add(Device("set", "10.0.0.5"));
    Add(Device("factory", "192.0.2.254"));
    Add(Device("blank", "0.0.0.0"));
    manager.FillList();
    EXPECT_EQ((std::vector<DWORD>{2, 1}), list.Data());  // by System Name
    EXPECT_EQ(0, manager.ShowDeviceRow(0, TRUE, TRUE, 0, -1));
    EXPECT_EQ((std::vector<DWORD>{2, 1, 0}), list.Data());
    EXPECT_EQ(2, list.GetSelectedItem());
}

TEST_F(DeviceRowsTest, RowsPerDeviceOrPerPrinterPort) {
    View("Lab", "System Name,Port Name,IP Address,Status", "0");
    Add(Device("two", "10.0.0.2", "00A0B1000002"))->Ports(2).Status(0, STATUS_PAPER_OUT, 0);
    Add(Device("one", "10.0.0.1", "00A0B1000001"))->Ports(1).Status(0);
    manager.GetSettings().SetSort(COL_SYSTEM_NAME, TRUE, FALSE);
    manager.FillList();

    EXPECT_EQ((std::vector<std::string>{"System Name", "IP Address", "Status"}), list.Titles());
    // Each list column shows the cells written to its own number, whatever a
    // per-port column left out does to the view's positions.
    for (int column = 0; column < list.GetColumnCount(); ++column)
        EXPECT_EQ(column, list.columns[column].subItem);
    EXPECT_EQ((std::vector<DWORD>{0, 1}), list.Data());
    EXPECT_EQ((std::vector<std::string>{"two", "one"}), Column("System Name"));
    EXPECT_EQ((std::vector<std::string>{"Warning", "Good"}), Column("Status"));
    EXPECT_EQ(LEVEL_WARNING + 5, list.rows[0].image);
    EXPECT_EQ(LEVEL_GOOD + 5, list.rows[1].image);
    EXPECT_EQ(1, list.rows[0].stateImage);

    manager.SetViewByPrinter(TRUE);
    EXPECT_EQ((std::vector<std::string>{"System Name", "Port Name", "IP Address", "Status"}),
              list.Titles());
    EXPECT_EQ((std::vector<DWORD>{0, MakeRowData(0, 1), 1}), list.Data());
    EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P1"}), Column("Port Name"));
    EXPECT_EQ((std::vector<std::string>{"Warning", "Good", "Good"}), Column("Status"));
    EXPECT_EQ(LEVEL_WARNING, list.rows[0].image);
    EXPECT_EQ(LEVEL_GOOD, list.rows[1].image);
    EXPECT_EQ(-1, manager.ShowDeviceRow(1, FALSE, TRUE, 1, -1));  // beyond its port count

    // A per-port column sorts each row by its own port's text, the order the
    // compare callback gives.
    for (BOOL descending : {FALSE, TRUE}) {
        std::vector<DWORD> expected = list.Data();
        manager.GetSettings().SetSort(COL_PORT_NAME, descending, FALSE);
        std::stable_sort(expected.begin(), expected.end(), [](DWORD a, DWORD b) {
            return CViewManager::CompareListItems(a, b, 0) < 0;
        });
        manager.SortByColumn("Port Name", descending);
        EXPECT_EQ(expected, list.Data());
        const std::vector<std::string> names = descending
                                                   ? std::vector<std::string>{"P2", "P1", "P1"}
                                                   : std::vector<std::string>{"P1", "P1", "P2"};
        EXPECT_EQ(names, Column("Port Name"));
    }

    manager.SetViewByPrinter(FALSE);
    EXPECT_EQ((std::vector<DWORD>{0, 1}), list.Data());
}

TEST_F(DeviceRowsTest, RowsPastIndex65535ReachTheirOwnRecords) {
    // Sized just past what 16 bits of index hold; the records are bare.
    constexpr int kCount = 65536 + 64;
    View("Big", "System Name,Port Name");
    char name[16], hw[16];
    for (int index = 0; index < kCount; ++index) {
        std::snprintf(name, sizeof name, "n%05d", index);
        std::snprintf(hw, sizeof hw, "00A0B1%06X", static_cast<unsigned>(index));
        Add(Device(name, "10.0.0.1", hw))->Ports(index == kCount - 1 ? 2 : 1);
    }
    const auto selectedName = [&] {
        CPrintServer* device = manager.SaveSelection();
        return device ? std::string(device->GetColumnText(COL_SYSTEM_NAME)) : "<none>";
    };

    manager.GetSettings().SetSort(COL_SYSTEM_NAME, TRUE, FALSE);
    manager.FillList();
    ASSERT_EQ(kCount, list.GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"n65599", "n65598"}),
              (std::vector<std::string>{list.GetItemText(0, 0), list.GetItemText(1, 0)}));
    list.SelectItem(0);
    EXPECT_EQ("n65599", selectedName());

    // The selection follows its record through a sort and a refill.
    manager.SortByColumn("System Name", FALSE);
    EXPECT_EQ(kCount - 1, list.GetSelectedItem());
    EXPECT_EQ("n65599", selectedName());

    manager.SetViewByPrinter(TRUE);
    ASSERT_EQ(kCount + 1, list.GetItemCount());
    list.SelectItem(kCount);
    EXPECT_EQ("n65599", selectedName());
    EXPECT_EQ(1, RowPort(list.GetItemData(kCount)));
    EXPECT_EQ("P2", list.GetItemText(kCount, 1));
    manager.SortByColumn("System Name", TRUE);
    EXPECT_EQ(1, list.GetSelectedItem());
    EXPECT_EQ("n65599", selectedName());
}

TEST_F(DeviceRowsTest, SortOrdersRowsWithEmptyTextsFirstAndStableTies) {
    View("Lab", "System Name,IP Address,Product Type");
    Add(Device("Zeta", "10.0.0.10"));
    Add(Device("alpha", "10.0.0.9"));
    Add(Device("Zeta", "10.0.0.2"));
    Add(Device("", "10.0.0.1"));
    Add(Device("", ""));
    Add(Device("mid", "not an address"));
    struct Case {
        const char* title;
        BOOL descending;
        std::vector<DWORD> rows;
    } cases[] = {
        {"System Name", FALSE, {3, 4, 0, 2, 1, 5}},
        {"System Name", TRUE, {3, 4, 5, 1, 0, 2}},
        {"IP Address", FALSE, {4, 3, 2, 1, 0, 5}},
        {"IP Address", TRUE, {4, 5, 0, 1, 2, 3}},
        // Every text empty: equal rows keep the order they had.
        {"Product Type", TRUE, {4, 5, 0, 1, 2, 3}},
        {"Product Type", FALSE, {4, 5, 0, 1, 2, 3}},
        {"no such column", FALSE, {4, 5, 0, 1, 2, 3}},
        {"System Name", FALSE, {3, 4, 0, 2, 1, 5}},
    };
    manager.FillList();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.descending ? " descending" : " ascending"));
        manager.SortByColumn(c.title, c.descending);
        EXPECT_EQ(c.rows, list.Data());
    }

    // Whatever the column and direction, the compare is a strict weak order:
    // antisymmetric and 0 for a row against itself.
    for (int column = 0; column < 20; ++column) {
        for (BOOL descending : {FALSE, TRUE}) {
            manager.GetSettings().SetSort(column, descending, FALSE);
            for (DWORD a = 0; a < 6; ++a) {
                EXPECT_EQ(0, CViewManager::CompareListItems(a, a, 0));
                for (DWORD b = 0; b < 6; ++b) {
                    SCOPED_TRACE("column " + std::to_string(column) + " rows " + std::to_string(a) +
                                 "," + std::to_string(b));
                    const int ab = CViewManager::CompareListItems(a, b, 0);
                    const int ba = CViewManager::CompareListItems(b, a, 0);
                    EXPECT_EQ((ab > 0) - (ab < 0), (ba < 0) - (ba > 0));
                }
            }
        }
    }
}

// A fill hands the rows over already in their sort order, read with their
// texts: the order must be the one the compare gives to the rows in record
// order, by device and by printer port, for every column and direction, and
// each row keeps its own record's texts.
TEST_F(DeviceRowsTest, FillPutsRowsInTheCompareOrderWithTheirOwnTexts) {
    View("Lab", "System Name,IP Address,Port Name,Status,Serial #", "0");
    struct Unit {
        const char* name;
        const char* address;
        int ports;
        DWORD status;
    } units[] = {
        {"Zeta", "10.0.0.10", 2, 0},
        {"alpha", "10.0.0.9", 1, STATUS_PAPER_OUT},
        {"Zeta", "010.0.0.1", 3, 0},  // octal first part: 8.0.0.1
        {"", "10.0.0.1", 1, STATUS_NO_RESPONSE},
        {"mid", "not an address", 2, 0},
        {"beta", "", 1, 0},
        {"gamma", "10.0.0.256", 1, 0},
        {"delta", "10.1", 2, 0},
        {"eta", "255.255.255.255", 1, 0},
        {"theta", "0x0A.0.0.3", 1, 0},
        {"iota", "10.0.0.09", 1, 0},
        {"kappa", "1.2.3.4 ", 1, 0},
    };
    std::vector<std::string> names;
    for (const Unit& unit : units) {
        Add(Device(unit.name, unit.address))->Ports(unit.ports).Status(0, unit.status);
        names.push_back(unit.name);
    }
    for (BOOL byPrinter : {FALSE, TRUE}) {
        manager.SetViewByPrinter(byPrinter);
        for (int column :
             {COL_SYSTEM_NAME, COL_IP_ADDRESS, COL_PORT_NAME, COL_STATUS, COL_SERIAL_NUMBER}) {
            for (BOOL descending : {FALSE, TRUE}) {
                SCOPED_TRACE("column " + std::to_string(column) + (descending ? " down" : " up") +
                             (byPrinter ? " by printer" : ""));
                manager.GetSettings().SetSort(column, descending, FALSE);
                manager.FillList();
                std::vector<DWORD> expected = list.Data();
                std::sort(expected.begin(), expected.end(), [](DWORD a, DWORD b) {
                    return std::make_pair(RowDeviceIndex(a), RowPort(a)) <
                           std::make_pair(RowDeviceIndex(b), RowPort(b));
                });
                std::stable_sort(expected.begin(), expected.end(), [](DWORD a, DWORD b) {
                    return CViewManager::CompareListItems(a, b, 0) < 0;
                });
                EXPECT_EQ(expected, list.Data());
                const std::vector<std::string> shown = Column("System Name");
                for (int row = 0; row < list.GetItemCount(); ++row)
                    EXPECT_EQ(names[RowDeviceIndex(list.GetItemData(row))], shown[row]);
            }
        }
    }
}

TEST_F(DeviceRowsTest, NamesShowAsThePagesReadThem) {
    // A sysName that is not UTF-8 reads as Windows-1252, on the pages and in
    // the list alike, whether the list is filled or a search adds the row.
    View("Lab", "System Name,IP Address", "0");
    Add(Device("N\xFC\x01m", "10.0.0.1"));
    Add(Device("Caf\xC3\xA9", "10.0.0.2"));
    const std::vector<std::string> shown = {"Caf\xC3\xA9", "N\xC3\xBC\x01m"};
    auto names = [&] {
        std::vector<std::string> texts = Column("System Name");
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    manager.FillList();
    EXPECT_EQ(shown, names());
    list.DeleteAllItems();
    for (int index : {0, 1})
        EXPECT_EQ(0, manager.AddFoundDeviceRow(
                         manager.GetSettings().GetSearchList()->GetDevice(index), index, 0));
    EXPECT_EQ(shown, names());
}

// A long list is read in runs, some by a worker thread, and its keys sorted
// by their first bytes past what all texts share: every row must still be
// there once, in the compare's order, with its own record's texts, and the
// widths must count the texts of every run. The names share long beginnings,
// end inside one another, repeat, and differ only far in.
TEST_F(DeviceRowsTest, LongFillKeepsEveryRowInTheCompareOrderWithItsOwnTexts) {
    View("Lab", "System Name,IP Address,Port Name");
    constexpr int kRecords = 12000;
    const std::string longest = "Print server with the longest name of them all";
    std::vector<std::string> names;
    for (int i = 0; i < kRecords; ++i) {
        const std::string n = std::to_string(i);
        const std::string forms[] = {
            "Print server " + std::to_string((i * 7919) % kRecords),
            "Print server",
            "",
            std::string("Print server 00000000-") + static_cast<char>('C' - i % 3),
            "Print server " + std::to_string(i % 50),
            "Print server \xC3\x9Cnit " + std::to_string(i % 7),
            "print server " + n,
            "Print server 00000000",
        };
        names.push_back(i == kRecords - 3 ? longest : forms[i % 8]);
        const std::string address = i % 13 == 0 ? std::string()
                                                : "10." + std::to_string(i % 7) + "." +
                                                      std::to_string((i * 37) % 256) + "." +
                                                      std::to_string(i % 251 + 1);
        Add(Device(names.back().c_str(), address.c_str()))->Ports(1 + i % 3);
    }
    struct Case {
        const char* name;
        BOOL byPrinter;
        int column;
        BOOL descending;
        const char* filter;
    } cases[] = {
        {"names up", FALSE, COL_SYSTEM_NAME, FALSE, nullptr},
        {"names down", FALSE, COL_SYSTEM_NAME, TRUE, nullptr},
        {"addresses up", FALSE, COL_IP_ADDRESS, FALSE, nullptr},
        {"no sort", FALSE, COLUMN_NONE, FALSE, nullptr},
        {"filtered names", FALSE, COL_SYSTEM_NAME, FALSE, "PRINT SERVER 1*"},
        {"ports down by printer", TRUE, COL_PORT_NAME, TRUE, nullptr},
        {"names up by printer", TRUE, COL_SYSTEM_NAME, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager.SetViewByPrinter(c.byPrinter);
        manager.GetSettings().SetFilterColumn(COLUMN_NONE);
        manager.GetSettings().ClearFilterValues();
        if (c.filter) Filter(COL_SYSTEM_NAME, {c.filter});
        manager.GetSettings().SetSort(c.column, c.descending, FALSE);
        manager.FillList();
        // The rows in record and port order, then as the compare sorts them.
        std::vector<DWORD> expected;
        for (int i = 0; i < kRecords; ++i) {
            if (c.filter && MatchWildcard(names[i], c.filter) != 0) continue;
            for (int port = 0; port < (c.byPrinter ? 1 + i % 3 : 1); ++port)
                expected.push_back(MakeRowData(i, port));
        }
        std::stable_sort(expected.begin(), expected.end(), [](DWORD a, DWORD b) {
            return CViewManager::CompareListItems(a, b, 0) < 0;
        });
        ASSERT_EQ(expected, list.Data());
        const std::vector<std::string> shown = Column("System Name");
        const std::vector<std::string> ports = Column("Port Name");
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const DWORD data = list.GetItemData(row);
            ASSERT_EQ(names[RowDeviceIndex(data)], shown[row]) << "row " << row;
            if (c.byPrinter) {
                ASSERT_EQ("P" + std::to_string(RowPort(data) + 1), ports[row]);
            }
        }
        // The longest name is among the last records, which the worker reads
        // when there is one.
        if (!c.filter) {
            EXPECT_EQ(static_cast<int>(longest.size()) * FakeListControl::kPixelsPerByte + 28,
                      list.GetColumnWidth(0));
        }
    }
}

TEST_F(DeviceRowsTest, CompareIpTextComparesAddressesAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"10.0.0.9", "10.0.0.10", -1},     {"10.0.1.0", "10.0.0.255", 1},
        {"192.168.0.1", "192.168.0.1", 0}, {"not an address", "255.255.255.254", 1},
        {"", "255.255.255.255", 0},        {"9.255.255.255", "10.0.0.0", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(c.result, CompareIpText(c.a, c.b));
    }
}

TEST_F(DeviceRowsTest, AutomaticWidthsFollowTitlesAndTexts) {
    // Fixed widths stay as the view has them, whatever the texts.
    View("Fixed", "System Name,IP Address", "123,0");
    Add(Device("a-much-longer-name", "10.0.0.9"));
    manager.FillList();
    EXPECT_EQ(123, list.GetColumnWidth(0));
    EXPECT_EQ(100, list.GetColumnWidth(1));

    View("Lab", "System Name,IP Address");
    Add(Device("alpha", "10.0.0.10"));
    Add(Device("a-much-longer-name", "10.0.0.9"));
    manager.FillList();
    const int px = FakeListControl::kPixelsPerByte;
    // The first column: its text plus 28; the others: the title plus 12 unless
    // a text plus 12 is wider.
    EXPECT_EQ(18 * px + 28, list.GetColumnWidth(0));
    EXPECT_EQ(10 * px + 12, list.GetColumnWidth(1));
    EXPECT_EQ(18 * px + 28, list.listModeWidth);

    Add(Device("b", "255.255.255.255"));
    manager.FillList();
    EXPECT_EQ(15 * px + 12, list.GetColumnWidth(1));
}

TEST_F(DeviceRowsTest, SavedColumnLayoutIsWhatTheHeaderShowsAndKeepsHiddenPortColumns) {
    View("Lab", "System Name,Port Name,IP Address,Status", "150,110,90,0");
    Add(Device("one", "10.0.0.1"))->Status(0);
    manager.FillList();
    ASSERT_EQ((std::vector<std::string>{"System Name", "IP Address", "Status"}), list.Titles());
    EXPECT_EQ(150, list.GetColumnWidth(0));
    EXPECT_EQ(90, list.GetColumnWidth(1));

    // The user widens IP Address and drags Status before it.
    list.SetColumnWidth(1, 95);
    list.order = {0, 2, 1};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager.SaveColumnLayout(2);
        EXPECT_EQ("System Name,Port Name,Status,IP Address", Read("Lab", "Columns"));
        EXPECT_EQ("150,110,80,95", Read("Lab", "ColWidths"));
    }
    EXPECT_EQ((std::vector<int>{0, 15, 14, 2}), manager.GetSettings().GetDisplayedColumns());

    // Refilled after the first column moved, every cell is still under its title.
    list.order = {1, 0, 2};
    manager.SaveColumnLayout(0);
    EXPECT_EQ("IP Address,Port Name,System Name,Status", Read("Lab", "Columns"));
    EXPECT_EQ("95,110,150,80", Read("Lab", "ColWidths"));
    EXPECT_EQ(std::vector<std::string>{"one"}, Column("System Name"));
    EXPECT_EQ(std::vector<std::string>{"10.0.0.1"}, Column("IP Address"));

    // Loaded again, the view shows the layout that was saved.
    ASSERT_TRUE(manager.SetCurrentView(manager.GetCurrentView()));
    manager.BuildColumns();
    EXPECT_EQ((std::vector<std::string>{"IP Address", "System Name", "Status"}), list.Titles());
    EXPECT_EQ(95, list.GetColumnWidth(0));
    EXPECT_EQ(150, list.GetColumnWidth(1));
    EXPECT_EQ(80, list.GetColumnWidth(2));

    View("Auto", "System Name,IP Address");
    list.order = {1, 0};
    manager.SaveColumnLayout(1);
    EXPECT_EQ("IP Address,System Name", Read("Auto", "Columns"));
    EXPECT_EQ("Auto", Read("Auto", "ColWidths"));
}

std::string Expected(const std::string& name) {
    std::ifstream in(std::string(CORVANE_TEST_DATA) + "/" + name + "/expected.txt",
                     std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(DeviceRowsTest, ListExportMatchesTheExpectedFiles) {
    View("Lab", "System Name,IP Address,H/W Address");
    const std::string path = testsupport::ScratchPath("list.txt");
    ASSERT_EQ(0, manager.SaveListToFile(path));
    EXPECT_EQ(Expected("views_list_export_empty"), testsupport::ReadBytes(path));

    Add(Device("Second floor print server by the stairs", "10.0.0.9", "00A0B1C2D3E5"));
    Add(Device("Lab printer", "10.0.0.12", "00A0B1C2D3E4"));
    manager.FillList();
    ASSERT_EQ(0, manager.SaveListToFile(path));
    EXPECT_EQ(Expected("views_list_export"), testsupport::ReadBytes(path));
}

TEST_F(DeviceRowsTest, IpExportWritesEachConfiguredAddressOnce) {
    View("Lab", "IP Address,Port Name");
    manager.GetSettings().SetSort(COL_IP_ADDRESS, TRUE, FALSE);
    Add(Device("a", "10.0.0.1"));
    Add(Device("b", "192.0.2.254"));
    Add(Device("c", "10.0.0.7"))->Ports(2);
    Add(Device("d", "0.0.0.0"));
    Add(Device("e", "10.0.0.12"));
    Add(Device("f", "10.0.0.8"))->Ports(3);
    manager.SetViewByPrinter(TRUE);
    ASSERT_EQ(9, list.GetItemCount());
    const std::string path = testsupport::ScratchPath("addresses.txt");
    ASSERT_EQ(0, manager.SaveIpAddresses(path));
    EXPECT_EQ(Expected("views_ip_export"), testsupport::ReadBytes(path));
}

// Both exports report 5024 (in the Windows and the program's category) for a
// file that cannot be made; onto a FIFO they return at once (the FIFO never
// opened to write), onto a link to a device too; a write that fails midway
// (a full disk) leaves the file that was there, whole.
TEST_F(DeviceRowsTest, ExportToAFileThatCannotBeOpenedIsReported) {
    View("Lab", "IP Address");
    Add(Device("a", "10.0.0.1"));
    manager.FillList();
    std::vector<ErrorBoxRequest> boxes;
    InstallErrorBoxPresenter([&](const ErrorBoxRequest& box) {
        boxes.push_back(box);
        return 1;
    });
    const std::string dir = testsupport::ScratchPath("exports");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string fifo = dir + "/list.fifo", link = dir + "/to-device.txt";
    const std::string old = dir + "/old.txt";
    const std::string device = testsupport::DeviceForTest(dir, "null");
    ASSERT_FALSE(device.empty());
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    ASSERT_EQ(0, ::symlink(device.c_str(), link.c_str()));
    struct Row {
        const char* name;
        std::string path;
        long long fault;  // bytes before a full disk, -1 none
    };
    const Row rows[] = {{"no such folder", dir + "/no-such-folder/list.txt", -1},
                        {"fifo", fifo, -1},
                        {"link to a device", link, -1},
                        {"full disk", old, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.clear();
        for (bool list : {true, false}) {
            testsupport::WriteBytes(old, "earlier export\r\n");
            testsupport::FifoWriterWatch watch(fifo);
            FileWriteFaultForTest(r.fault);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(-1, list ? manager.SaveListToFile(r.path) : manager.SaveIpAddresses(r.path));
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
            FileWriteFaultForTest(-1);
            EXPECT_FALSE(watch.Stop());
            EXPECT_EQ("earlier export\r\n", testsupport::ReadBytes(old));
        }
        ASSERT_EQ(2u, boxes.size());
        for (const ErrorBoxRequest& box : boxes)
            EXPECT_NE(std::string::npos, box.text.find("Cannot open the requested file."));
        EXPECT_NE(boxes[0].caption, boxes[1].caption);  // Windows and program categories
    }
    RemoveErrorBoxPresenter();
    struct stat st {};
    ASSERT_EQ(0, ::lstat(fifo.c_str(), &st));
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(0, ::lstat(link.c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(0, ::stat(device.c_str(), &st));
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

class LevelTarget : public CMsgTarget {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override {
        if (message == UM_STATUSLEVEL) levels.push_back(static_cast<int>(wParam));
        return 0;
    }
    std::vector<int> levels;
};

TEST_F(DeviceRowsTest, FillListTellsTheWorstListedStatusAndKeepsTheSelection) {
    LevelTarget frame;
    manager.SetMainFrame(frame.GetSafeHwnd());
    View("Lab", "System Name,Status");
    Add(Device("good", "10.0.0.1", "00A0B1000001"))->Status(0);
    Add(Device("error", "10.0.0.2", "00A0B1000002"))->Status(STATUS_NO_RESPONSE);
    Add(Device("warn", "10.0.0.3", "00A0B1000003"))->Status(STATUS_OFFLINE);
    manager.FillList();
    Filter(COL_SYSTEM_NAME, {"g*", "w*"});
    manager.FillList();
    manager.GetSettings().SetColumn(1, "IP Address");
    manager.FillList();
    EXPECT_EQ((std::vector<int>{LEVEL_ERROR, LEVEL_WARNING, LEVEL_GOOD}), frame.levels);

    list.SelectItem(1);
    EXPECT_EQ("warn", std::string(manager.SaveSelection()->GetColumnText(COL_SYSTEM_NAME)));
    manager.GetSettings().SetSort(COL_SYSTEM_NAME, TRUE, FALSE);
    manager.FillList();
    EXPECT_EQ(0, list.GetSelectedItem());
    EXPECT_EQ(2u, list.GetItemData(0));
    EXPECT_TRUE(manager.RestoreSelection());
}

}  // namespace

namespace {

// The unit at the address, with its H/W Address (none for a unit that did
// not answer, as a new search lists it).
struct Listed {
    const char* address;
    const char* hw;
};

class ChoiceTest : public DeviceRowsTest {
protected:
    void SetUp() override {
        DeviceRowsTest::SetUp();
        View("Lab", "System Name,IP Address");
        manager.GetSettings().SetSort(COL_IP_ADDRESS, FALSE, FALSE);
    }
    // What a search found: the records it holds, in the order given.
    void Found(const std::vector<Listed>& units) {
        // As a refresh does: the rows go before the records.
        manager.DeleteRows();
        CSearchList* records = manager.GetSettings().GetSearchList();
        records->RemoveAll();
        for (const Listed& unit : units) {
            auto device = Device(*unit.hw ? "named" : "", unit.address, unit.hw);
            if (*unit.hw) device->Status(0);
            records->Add(std::move(device));
        }
        manager.FillList();
    }
    // The user selects the row of the address, as a click does.
    void Click(const std::string& address) {
        list.SelectItem(RowOf(address));
        manager.OnUserSelection();
    }
    int RowOf(const std::string& address) {
        const std::vector<std::string> addresses = Column("IP Address");
        const auto at = std::find(addresses.begin(), addresses.end(), address);
        return at == addresses.end() ? -1 : static_cast<int>(at - addresses.begin());
    }
    std::string Selected() {
        const int row = list.GetSelectedItem();
        return row < 0 ? "(none)" : list.GetItemText(row, 1);
    }
    // The address and H/W Address of what a command would act on, or why none.
    std::string Chosen() {
        BOOL moved = FALSE;
        const CPrintServer* device = manager.GetChosenDevice(&moved);
        if (moved) return "(moved)";
        if (!device) return "(none)";
        return std::string(device->GetColumnText(COL_IP_ADDRESS)) + "/" +
               device->GetColumnText(COL_HW_ADDRESS);
    }
};

// A new search lists the chosen unit again in another state: its row is
// selected whatever changed, and a command goes to it; when its row is gone
// row 0 stands in, and a command goes nowhere.
TEST_F(ChoiceTest, TheChosenUnitKeepsItsRowThroughANewSearch) {
    const std::vector<Listed> before = {
        {"10.0.0.2", "00A0B1000002"}, {"10.0.0.3", "00A0B1000003"}, {"10.0.0.22", "00A0B1000022"}};
    struct Case {
        const char* name;
        std::string chosen;
        std::vector<Listed> after;
        std::string selected, command;
    } cases[] = {
        {"gone silent",
         "10.0.0.22",
         {{"10.0.0.2", "00A0B1000002"}, {"10.0.0.3", "00A0B1000003"}, {"10.0.0.22", ""}},
         "10.0.0.22",
         "10.0.0.22/"},
        {"back with another MAC",
         "10.0.0.22",
         {{"10.0.0.22", "00A0B10000FF"}, {"10.0.0.2", "00A0B1000002"}},
         "10.0.0.22",
         "10.0.0.22/00A0B10000FF"},
        {"at another address",
         "10.0.0.22",
         {{"10.0.0.2", "00A0B1000002"}, {"10.0.0.23", "00A0B1000022"}},
         "10.0.0.23",
         "10.0.0.23/00A0B1000022"},
        {"its MAC elsewhere, its address listed",
         "10.0.0.22",
         {{"10.0.0.22", ""}, {"10.0.0.23", "00A0B1000022"}},
         "10.0.0.22",
         "10.0.0.22/"},
        {"gone",
         "10.0.0.22",
         {{"10.0.0.3", "00A0B1000003"}, {"10.0.0.2", "00A0B1000002"}},
         "10.0.0.2",
         "(moved)"},
        {"another unit at the factory address",
         "192.0.2.254",
         {{"10.0.0.2", "00A0B1000002"}, {"192.0.2.254", "00A0B10000EE"}},
         "10.0.0.2",
         "(moved)"},
        {"its own at the factory address among others",
         "192.0.2.254",
         {{"192.0.2.254", "00A0B10000EE"}, {"192.0.2.254", "00A0B1000054"}},
         "192.0.2.254",
         "192.0.2.254/00A0B1000054"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Listed> first = before;
        first.push_back({"192.0.2.254", "00A0B1000054"});
        Found(first);
        Click(c.chosen);
        ASSERT_EQ(Selected(), c.chosen);
        Found(c.after);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Chosen(), c.command);
        if (c.command == "(moved)") {
            // The stand-in is not taken for the user's choice by a later fill.
            manager.SaveSelection();
            manager.FillList();
            EXPECT_EQ(Chosen(), "(moved)");
            // Once the user picks it, it is his.
            Click(Selected());
            EXPECT_EQ(Chosen(), "10.0.0.2/00A0B1000002");
        }
    }
}

// Ticked rows stay ticked on their units through a new search, the silent
// and the renumbered one too; a unit that is gone takes its tick with it.
TEST_F(ChoiceTest, TicksStayOnTheirUnitsThroughANewSearch) {
    Found({{"10.0.0.2", "00A0B1000002"},
           {"10.0.0.3", "00A0B1000003"},
           {"10.0.0.4", "00A0B1000004"},
           {"10.0.0.22", "00A0B1000022"}});
    for (const char* address : {"10.0.0.3", "10.0.0.4", "10.0.0.22"})
        list.SetCheck(RowOf(address), TRUE);
    auto ticked = [&] {
        std::vector<std::string> addresses;
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetCheck(row)) addresses.push_back(list.GetItemText(row, 1));
        return addresses;
    };
    Found({{"10.0.0.22", ""}, {"10.0.0.2", "00A0B1000002"}, {"10.0.0.7", "00A0B1000003"}});
    EXPECT_EQ(ticked(), (std::vector<std::string>{"10.0.0.7", "10.0.0.22"}));
    // A refill that is stopped halfway, then searched again: the ticks kept
    // before it stand.
    manager.DeleteRows();
    manager.GetSettings().GetSearchList()->RemoveAll();
    Found({{"10.0.0.2", "00A0B1000002"}, {"10.0.0.22", "00A0B1000022"}});
    EXPECT_EQ(ticked(), (std::vector<std::string>{"10.0.0.22"}));
}

// While the records stay, the chosen record is its place: a re-read that
// empties its texts keeps it, and a row picked during a fill is the one the
// end of the fill selects.
TEST_F(ChoiceTest, TheChosenRecordIsItsPlaceAndTheLastRowTheUserPicked) {
    Found({{"10.0.0.2", "00A0B1000002"}, {"10.0.0.22", "00A0B1000022"}});
    Click("10.0.0.22");
    auto* device =
        static_cast<TestPrintServer*>(manager.GetSettings().GetSearchList()->GetDevice(1));
    device->Text(COL_HW_ADDRESS, "").Text(COL_IP_ADDRESS, "10.0.0.1");
    manager.FillList();
    EXPECT_EQ(Selected(), "10.0.0.1");
    EXPECT_EQ(Chosen(), "10.0.0.1/");

    // A fill under way: the rows come one by one, and the user picks one.
    CSearchList* records = manager.GetSettings().GetSearchList();
    records->RemoveAll();
    list.DeleteAllItems();
    for (const char* address : {"10.0.0.5", "10.0.0.6"}) {
        CPrintServer* found = records->GetDevice(records->Add(Device("", address, "")));
        manager.AddFoundDeviceRow(found, records->GetSize() - 1, 0);
    }
    Click("10.0.0.6");
    const int added = records->Add(Device("", "10.0.0.1", "00A0B1000022"));
    manager.AddFoundDeviceRow(records->GetDevice(added), added, 0);
    manager.SortList();
    EXPECT_TRUE(manager.RestoreSelection());
    EXPECT_EQ(Selected(), "10.0.0.6");
    EXPECT_EQ(Chosen(), "10.0.0.6/");

    // Another view without that unit starts on its first row, which is the
    // one a command then acts on.
    View("Other", "System Name,IP Address");
    Found({{"10.0.0.8", "00A0B1000008"}});
    EXPECT_EQ(Selected(), "10.0.0.8");
    EXPECT_EQ(Chosen(), "10.0.0.8/00A0B1000008");
}

}  // namespace
