// The search list's held records and the static column table.

#include <gtest/gtest.h>

#include "access/discovery/ip_print_server.h"
#include "access/discovery/ip_search_list.h"
#include "tests/access/reply_builder.h"

namespace {

// Records made with the same lastHwByte differ only in whether they are marked replied, which is
// what AddUnique's duplicate rule looks at.
std::unique_ptr<CPrintServer> Record(CPleaseWaitDlg& wait, uint8_t lastHwByte, bool replied) {
    testreply::Reply in;
    in.hw[5] = lastHwByte;
    auto record = std::make_unique<CIpPrintServer>(&wait);
    const auto bytes = testreply::Build(in);
    if (replied) {
        record->ParseDiscoveryReply(bytes.data(), bytes.size());
    } else {
        record->ParseReply(bytes.data(), bytes.size());  // read, but not marked replied
    }
    return record;
}

}  // namespace

// AddUnique returns the new index, or -1 for null or a duplicate of a replied record: the
// unreplied record goes to 0, a replied one with the same address still goes to 1, a third with
// that address is dropped because 1 has replied, and a new address takes 2.
TEST(SearchList, AddUniqueDropsOnlyDuplicatesOfRepliedRecords) {
    CIpSearchList list(0);
    CPleaseWaitDlg& wait = list.GetWaitDlg();
    EXPECT_EQ(list.GetDevice(0), nullptr);
    EXPECT_EQ(list.AddUnique(Record(wait, 1, false)), 0);
    EXPECT_EQ(list.AddUnique(Record(wait, 1, true)), 1);   // the first had not replied
    EXPECT_EQ(list.AddUnique(Record(wait, 1, true)), -1);  // the second had
    EXPECT_EQ(list.AddUnique(Record(wait, 2, true)), 2);
    EXPECT_EQ(list.AddUnique(nullptr), -1);
    EXPECT_EQ(list.GetSize(), 3);
    // The default hardware bytes 00 11 22 0A 0B with the last byte 02 read as uppercase hex
    // without separators.
    EXPECT_STREQ(list.GetDevice(2)->GetColumnText(COL_HW_ADDRESS), "0011220A0B02");
    EXPECT_EQ(list.GetDevice(3), nullptr);
    EXPECT_EQ(list.GetDevice(-1), nullptr);
    // Held records are found by any column without a query.
    EXPECT_EQ(list.FindOrAdd("0011220A0B02"), 2);
    EXPECT_EQ(list.FindOrAdd("FrontDesk"), 0);
    EXPECT_EQ(list.FindOrAdd("not-an-address"), -1);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetProtocol(), 6);
}

// Checks each column's title both ways, its width, filter and sort kinds and mask bit; only the
// last five columns, 15 to 19, are printer columns.
TEST(SearchList, ColumnTable) {
    CIpSearchList list(0);
    struct Row {
        int index;
        const char* title;
        int width;
        int filterKind;
        int sortKind;
        DWORD bits;
        bool printer;
    } rows[] = {
        {0, "System Name", 140, 0, 0, 0x1, false},
        {1, "NW Name", 150, 0, 0, 0x2, false},
        {2, "IP Address", 100, 0, 1, 0x4, false},
        {3, "H/W Address", 100, 0, 0, 0x8, false},
        {4, "Serial #", 70, 0, 0, 0x10, false},
        {5, "Serial Port", 60, 0, 0, 0x20, false},
        {6, "Subnet Mask", 100, 0, 1, 0x40, false},
        {7, "Default Gateway", 100, 0, 1, 0x80, false},
        {8, "Product Type", 120, 1, 0, 0x100, false},
        {9, "Product #", 60, 1, 0, 0x200, false},
        {10, "Datecode", 60, 0, 0, 0x400, false},
        {11, "Network #", 140, 0, 0, 0x800, false},
        {12, "File Server or Tree", 140, 1, 0, 0x1000, false},
        {13, "Mode", 140, 2, 0, 0x2000, false},
        {14, "Status", 80, 2, 0, 0x4800, false},
        {15, "Port Name", 110, 0, 0, 0x8000, true},
        {16, "Port Status", 180, 1, 0, 0x10000, true},
        {17, "Printer ID", 150, 1, 0, 0x20000, true},
        {18, "Printer Display", 140, 1, 0, 0x40000, true},
        {19, "Port #", 40, 0, 0, 0x80000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const CColumnInfo* info = CSearchList::GetColumnInfo(row.index);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(CSearchList::GetColumnName(row.index), row.title);
        EXPECT_EQ(CSearchList::GetColumnIndex(row.title), row.index);
        EXPECT_EQ(info->m_nWidth, row.width);
        EXPECT_EQ(info->m_nFilterKind, row.filterKind);
        EXPECT_EQ(info->m_nSortKind, row.sortKind);
        EXPECT_EQ(info->m_dwBits, row.bits);
        EXPECT_EQ(CSearchList::IsPrinterColumn(row.index), row.printer);
        // Every column reports the same auto width, 10.
        EXPECT_EQ(CSearchList::GetAutoWidth(row.index), 10);
    }
    EXPECT_EQ(CSearchList::GetColumnInfo(13)->m_fixedValues,
              (std::vector<std::string>{"RPrinter", "PServer", "Unknown"}));
    EXPECT_EQ(CSearchList::GetColumnInfo(14)->m_fixedValues,
              (std::vector<std::string>{"Good", "Warning", "Error"}));
    // Title lookup is case-sensitive, so "status" is not found; 255 is the not-found index, and
    // index 20 lies past the table.
    EXPECT_EQ(CSearchList::GetColumnIndex("status"), 255);
    EXPECT_EQ(CSearchList::GetColumnIndex(""), 255);
    EXPECT_EQ(CSearchList::GetColumnInfo(20), nullptr);
    EXPECT_FALSE(CSearchList::IsPrinterColumn(20));
    // Widths are static and shared by all lists, so the default 100 is put back for later tests.
    CSearchList::SetColumnWidth(3, 222);
    EXPECT_EQ(CSearchList::GetColumnWidth(3), 222);
    CSearchList::SetColumnWidth(3, 100);
}
