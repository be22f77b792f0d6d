// View definitions: reading every value with its default, and writing back
// only what changed.

#include "shell/views/view_settings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/views/view_node.h"
#include "tests/shell/views_fixture.h"

namespace {

// Every test starts with a Lab key of type IP and icons 16, and a matching node under the
// in-memory root; top is declared before lab, so the child node is destroyed before its parent.
class ViewSettingsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        Key("Lab", VIEW_TYPE_IP, 16);
        lab = std::make_unique<CViewNode>("Lab", VIEW_TYPE_IP, 16, &top);
    }

    CViewNode top{"Views", VIEW_TYPE_ROOT, 0, nullptr};
    std::unique_ptr<CViewNode> lab;
    CViewSettings settings;
};

// TRUE restarts the walk and FALSE continues it until a null pointer ends it; Entries walks the
// search entries the same way.
std::vector<std::string> Values(CViewSettings& settings) {
    std::vector<std::string> values;
    for (const std::string* v = settings.GetNextFilterValue(TRUE); v;
         v = settings.GetNextFilterValue(FALSE))
        values.push_back(*v);
    return values;
}

std::vector<std::string> Entries(CViewSettings& settings) {
    std::vector<std::string> entries;
    for (const std::string* e = settings.GetNextSearchEntry(TRUE); e;
         e = settings.GetNextSearchEntry(FALSE))
        entries.push_back(*e);
    return entries;
}

// Load succeeds on a key holding only Type and Icons, and the node shares the settings' search
// list. The defaults are no filter, an ascending sort on column 0, only column 0 shown with
// automatic widths, refresh 0, network search on, list build off and no entries.
TEST_F(ViewSettingsTest, AKeyWithOnlyTypeAndIconsLoadsTheDefaults) {
    ASSERT_TRUE(settings.Load(lab.get()));
    EXPECT_EQ("Lab", settings.GetName());
    EXPECT_EQ(lab.get(), settings.GetNode());
    ASSERT_NE(nullptr, settings.GetSearchList());
    EXPECT_EQ(settings.GetSearchList(), lab->GetSearchList());
    EXPECT_EQ(COLUMN_NONE, settings.GetFilterColumn());
    int column = -1;
    BOOL descending = TRUE;
    settings.GetSort(&column, &descending);
    EXPECT_EQ(0, column);
    EXPECT_FALSE(descending);
    EXPECT_EQ(std::vector<int>{0}, settings.GetDisplayedColumns());
    EXPECT_TRUE(settings.AutoWidths(FALSE, FALSE));
    EXPECT_EQ(0, settings.GetRefresh());
    EXPECT_TRUE(settings.GetNetSearchBuild());
    EXPECT_FALSE(settings.GetListBuild());
    EXPECT_TRUE(Entries(settings).empty());
    EXPECT_FALSE(settings.IsModified());
    EXPECT_FALSE(settings.HasPrinterColumns());
    EXPECT_TRUE(settings.HasSystemNameColumn());
}

// The titles in the cases map to System Name 0, IP Address 2, Product Type 8, Status 14 and Port
// Name 15. Filter titles match case-sensitively, while the filter values load even when the title
// is unknown.
TEST_F(ViewSettingsTest, ValuesAreParsedAsStored) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> values;
        int filterColumn;
        std::vector<std::string> filterValues;
        int sortColumn;
        BOOL descending;
        std::vector<int> columns;
        BOOL autoWidths;
        std::vector<std::string> entries;
    } cases[] = {
        {"filter values keep an empty middle one",
         {{"Filter", "Product Type"}, {"FilterValue", "a,,b"}},
         8,
         {"a", "", "b"},
         0,
         FALSE,
         {0},
         TRUE,
         {}},
        {"a trailing comma adds nothing",
         {{"Filter", "Status"}, {"FilterValue", "a,"}},
         14,
         {"a"},
         0,
         FALSE,
         {0},
         TRUE,
         {}},
        {"an unknown filter title is no filter",
         {{"Filter", "status"}, {"FilterValue", "Good"}},
         COLUMN_NONE,
         {"Good"},
         0,
         FALSE,
         {0},
         TRUE,
         {}},
        {"< sorts descending", {{"Sort", "<IP Address"}}, COLUMN_NONE, {}, 2, TRUE, {0}, TRUE, {}},
        {"the first character is always dropped",
         {{"Sort", "IP Address"}},
         COLUMN_NONE,
         {},
         COLUMN_NONE,
         FALSE,
         {0},
         TRUE,
         {}},
        {"an unknown column title ends the columns",
         {{"Columns", "System Name,Bogus,IP Address"}},
         COLUMN_NONE,
         {},
         0,
         FALSE,
         {0},
         TRUE,
         {}},
        {"columns in their stored order",
         {{"Columns", "IP Address,Port Name,Status"}, {"ColWidths", "Auto"}},
         COLUMN_NONE,
         {},
         0,
         FALSE,
         {2, 15, 14},
         TRUE,
         {}},
        {"widths 0 are fixed",
         {{"Columns", "IP Address,System Name"}, {"ColWidths", "0"}},
         COLUMN_NONE,
         {},
         0,
         FALSE,
         {2, 0},
         FALSE,
         {}},
        {"entries stop at the first empty one",
         {{"dev0", "10.0.0.5"}, {"dev1", "Multicast<5>"}, {"dev3", "x"}},
         COLUMN_NONE,
         {},
         0,
         FALSE,
         {0},
         TRUE,
         {"10.0.0.5", "Multicast<5>"}},
        {"an empty dev0 hides the rest",
         {{"dev0", ""}, {"dev1", "10.0.0.5"}},
         COLUMN_NONE,
         {},
         0,
         FALSE,
         {0},
         TRUE,
         {}},
    };
    // One settings object loads every case, so each Load must reset what the previous case set;
    // RegDeleteTree must succeed, so the Lab key exists at the start of every case, and it is
    // rebuilt so no value carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ERROR_SUCCESS,
                  RegDeleteTree(HKEY_CURRENT_USER, (std::string(kRoot) + "\\Views\\Lab").c_str()));
        Key("Lab", VIEW_TYPE_IP, 16);
        for (const auto& [name, text] : c.values) Value("Lab", name.c_str(), text);
        ASSERT_TRUE(settings.Load(lab.get()));
        EXPECT_EQ(c.filterColumn, settings.GetFilterColumn());
        EXPECT_EQ(c.filterValues, Values(settings));
        int column = -1;
        BOOL descending = FALSE;
        settings.GetSort(&column, &descending);
        EXPECT_EQ(c.sortColumn, column);
        EXPECT_EQ(c.descending, descending);
        EXPECT_EQ(c.columns, settings.GetDisplayedColumns());
        EXPECT_EQ(c.autoWidths, settings.AutoWidths(FALSE, FALSE));
        EXPECT_EQ(c.entries, Entries(settings));
        // Loading alone never marks the settings modified.
        EXPECT_FALSE(settings.IsModified());
    }
}

// Column widths are kept per column in CSearchList and shared across settings objects, so the
// third column's width is read before anything changes. A width of 1 is not taken and IP Address
// keeps 100; the last column's 90, and later its 66, are never applied.
TEST_F(ViewSettingsTest, ColumnWidthsComeFromTheTextButNeverForTheLastColumn) {
    const int thirdBefore = CSearchList::GetColumnWidth(COL_HW_ADDRESS);
    Value("Lab", "Columns", "System Name,IP Address,H/W Address");
    Value("Lab", "ColWidths", "140,1,90");
    ASSERT_TRUE(settings.Load(lab.get()));
    EXPECT_FALSE(settings.AutoWidths(FALSE, FALSE));
    EXPECT_EQ(140, CSearchList::GetColumnWidth(COL_SYSTEM_NAME));
    EXPECT_EQ(100, CSearchList::GetColumnWidth(COL_IP_ADDRESS));  // 1 is too small to take
    EXPECT_EQ(thirdBefore, CSearchList::GetColumnWidth(COL_HW_ADDRESS));

    // ParseColumns can be called directly. Widths pair with titles by position, and the displayed
    // order follows the titles: IP Address 2, System Name 0, H/W Address 3.
    settings.ParseColumns("IP Address,System Name,H/W Address", "120,77,66");
    EXPECT_EQ(120, CSearchList::GetColumnWidth(COL_IP_ADDRESS));
    EXPECT_EQ(77, CSearchList::GetColumnWidth(COL_SYSTEM_NAME));
    EXPECT_EQ(thirdBefore, CSearchList::GetColumnWidth(COL_HW_ADDRESS));
    EXPECT_EQ((std::vector<int>{2, 0, 3}), settings.GetDisplayedColumns());
}

TEST_F(ViewSettingsTest, SaveWritesOnlyTheDirtyParts) {
    Value("Lab", "Columns", "System Name");
    Value("Lab", "Sort", ">System Name");
    Value("Lab", "Filter", "Status");
    Value("Lab", "FilterValue", "Good");
    Value("Lab", "dev0", "10.0.0.1");
    Value("Lab", "dev1", "10.0.0.2");
    Value("Lab", "dev2", "10.0.0.3");
    ASSERT_TRUE(settings.Load(lab.get()));

    // Changes that are no change, and the sort direction alone, mark nothing.
    settings.SetRefresh(0);
    settings.SetNetSearchBuild(TRUE);
    settings.SetFilterColumn(14);
    // With FALSE as the last argument, SetSort writes nothing at once; the sort test below shows
    // that TRUE writes Sort immediately.
    settings.SetSort(0, TRUE, FALSE);
    settings.SetIconAndParent(16, &top);
    EXPECT_FALSE(settings.IsModified());
    settings.AutoWidths(TRUE, FALSE);
    EXPECT_FALSE(settings.IsModified());
    std::string before = Dump();
    // Save still writes ColWidths as "0" after AutoWidths(TRUE, FALSE). Removing that value lets
    // the comparison show that Save wrote nothing else, so the sort direction was not saved.
    settings.Save();
    EXPECT_EQ("0", Read("Lab", "ColWidths"));
    WriteProfileString("Views\\Lab", "ColWidths", nullptr);
    EXPECT_EQ(before, Dump());

    // The entries went from three to one: dev1 and dev2 go.
    settings.AddSearchEntry("10.9.9.9", TRUE);
    EXPECT_TRUE(settings.IsSearchModified());
    settings.Save();
    EXPECT_EQ("10.9.9.9", Read("Lab", "dev0"));
    EXPECT_EQ("<none>", Read("Lab", "dev1"));
    EXPECT_EQ("<none>", Read("Lab", "dev2"));
    EXPECT_EQ("System Name", Read("Lab", "Columns"));  // untouched
    EXPECT_FALSE(settings.IsModified());

    // No filter deletes both filter values.
    settings.SetFilterColumn(COLUMN_NONE);
    settings.Save();
    EXPECT_EQ("<none>", Read("Lab", "Filter"));
    EXPECT_EQ("<none>", Read("Lab", "FilterValue"));
}

// SetColumn places a title at a display position, and AddFilterValue with TRUE starts the value
// list. Sort is saved with < for descending, and the empty middle filter value is kept as an empty
// field between commas.
TEST_F(ViewSettingsTest, EverySavedPartReadsBackAsItWasSet) {
    ASSERT_TRUE(settings.Load(lab.get()));
    settings.SetColumn(0, "IP Address");
    settings.SetColumn(1, "Printer ID");
    settings.SetColumn(2, "Status");
    settings.SetNetSearchBuild(FALSE);
    settings.SetListBuild(TRUE);
    settings.AddSearchEntry("10.1.2.*", TRUE);
    settings.AddSearchEntry("File<addresses.txt>", FALSE);
    settings.SetRefresh(95);
    settings.SetSort(COL_SUBNET_MASK, TRUE, FALSE);
    settings.SetFilterColumn(COL_PRODUCT_TYPE);
    settings.AddFilterValue("A*", TRUE);
    settings.AddFilterValue("", FALSE);
    settings.AddFilterValue("B*", FALSE);
    EXPECT_TRUE(settings.IsModified());
    settings.Save();
    EXPECT_EQ("IP Address,Printer ID,Status", Read("Lab", "Columns"));
    EXPECT_EQ("<Subnet Mask", Read("Lab", "Sort"));
    EXPECT_EQ("A*,,B*", Read("Lab", "FilterValue"));

    CViewSettings again;
    ASSERT_TRUE(again.Load(lab.get()));
    // Printer ID reads back as column 17, which makes HasPrinterColumns true, and without System
    // Name HasSystemNameColumn is false.
    EXPECT_EQ((std::vector<int>{2, 17, 14}), again.GetDisplayedColumns());
    EXPECT_TRUE(again.HasPrinterColumns());
    EXPECT_FALSE(again.HasSystemNameColumn());
    EXPECT_FALSE(again.GetNetSearchBuild());
    EXPECT_TRUE(again.GetListBuild());
    EXPECT_EQ((std::vector<std::string>{"10.1.2.*", "File<addresses.txt>"}), Entries(again));
    EXPECT_EQ(95, again.GetRefresh());
    int column = 0;
    BOOL descending = FALSE;
    again.GetSort(&column, &descending);
    EXPECT_EQ(COL_SUBNET_MASK, column);
    EXPECT_TRUE(descending);
    EXPECT_EQ(COL_PRODUCT_TYPE, again.GetFilterColumn());
    // The trailing value was not empty, so all three come back.
    EXPECT_EQ((std::vector<std::string>{"A*", "", "B*"}), Values(again));

    // GetSearchSettings gathers the build flags, the two entries and a column mask, which is
    // compared against a fixed value.
    const CSearchSettings search = again.GetSearchSettings();
    EXPECT_FALSE(search.m_bNetSearchBuild);
    EXPECT_TRUE(search.m_bListBuild);
    EXPECT_EQ(2u, search.m_searchList.size());
    EXPECT_EQ(0x4u | 0x20000u | 0x4800u, search.m_dwColumns);
}

TEST_F(ViewSettingsTest, SortSavedAtOnceAndIconAndFolderAppliedBySave) {
    Key("Folder", VIEW_TYPE_FOLDER, 0);
    CViewNode folder("Folder", VIEW_TYPE_FOLDER, 0, &top);
    ASSERT_TRUE(settings.Load(lab.get()));
    // TRUE as the last argument writes Sort at once, before any Save; > marks ascending.
    settings.SetSort(COL_IP_ADDRESS, FALSE, TRUE);
    EXPECT_EQ(">IP Address", Read("Lab", "Sort"));

    // SetIconAndParent only marks the change. Save then moves the key under Folder and updates the
    // node's path, and it stores the full icon value 0x130013 while GetIcons gives its low half,
    // 19. The Sort value moves with the key.
    settings.SetIconAndParent(0x130013, &folder);
    EXPECT_TRUE(settings.IsModified());
    settings.Save();
    EXPECT_EQ("Views\\Folder\\Lab", lab->GetPath());
    EXPECT_EQ(19u, lab->GetIcons());
    EXPECT_EQ("<missing>", Dump("Views\\Lab"));
    ScopedKey key(AfxGetAppProfile().GetSectionKey("Views\\Folder\\Lab"));
    DWORD icons = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryDword(key, "Icons", &icons));
    EXPECT_EQ(0x130013u, icons);
    EXPECT_EQ(">IP Address", Read("Folder\\Lab", "Sort"));
}

// Folders, VIEW_TYPE_IPX_BROADCAST and type 12 get no search list: Load fails and attaches none,
// though the name is still taken.
TEST_F(ViewSettingsTest, FoldersAndTypesWithoutASearchListCannotBeLoaded) {
    for (DWORD type : {VIEW_TYPE_FOLDER, VIEW_TYPE_IPX_BROADCAST, DWORD{12}}) {
        SCOPED_TRACE(type);
        CViewNode node("Odd", type, 0, &top);
        EXPECT_FALSE(settings.Load(&node));
        EXPECT_EQ(nullptr, node.GetSearchList());
        EXPECT_EQ("Odd", settings.GetName());
        // The node is a loop local built as a child of top, so it is removed before it is
        // destroyed, and top keeps no pointer to it.
        top.RemoveChild(&node);
    }
}

}  // namespace
