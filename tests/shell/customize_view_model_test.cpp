// The customize-view sheet's pages without a window: New View's checks and
// automatic views, the Filters and Columns rules, the General minutes, and
// the sheet's OK and view switch, against a scratch registry.

#include "shell/views/customize_view_model.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "access/discovery/ip_search_list.h"
#include "access/discovery/search_list.h"
#include "access/env/network_info.h"
#include "shell/views/search_list_factory.h"
#include "shell/views/view_dialog_models.h"
#include "shell/views/view_manager.h"
#include "tests/platform/registry/store_faults.h"
#include "tests/shell/views_fixture.h"

namespace {

std::unique_ptr<CSearchList> AnyList(HWND frame) {
    return std::make_unique<CIpSearchList>(frame);
}

class CustomizeViewTest : public ViewsTest {
protected:
    // Base SetUp runs first. The root node has to exist before Node() or any model asks the
    // manager for GetRootNode.
    void SetUp() override {
        ViewsTest::SetUp();
        SetSearchListFactory(VIEW_TYPE_NETWARE, AnyList);
        SetSearchListFactory(VIEW_TYPE_SERIAL, AnyList);
        manager.CreateRootNode();
    }
    // SetSearchListFactory is a free function, so the registrations made in SetUp would outlive
    // this fixture. They are cleared here, before the base TearDown.
    void TearDown() override {
        SetSearchListFactory(VIEW_TYPE_NETWARE, nullptr);
        SetSearchListFactory(VIEW_TYPE_SERIAL, nullptr);
        ViewsTest::TearDown();
    }
    // Adds a node under parent, or under the root when parent is null, and saves its type and
    // icons so the store holds a key for it. The manager keeps the node, and the returned pointer
    // is used for as long as the manager lives. Icon 16 is the default for plain views.
    CViewNode* Node(const std::string& name, DWORD type, CViewNode* parent = nullptr,
                    DWORD icon = 16) {
        CViewNode* node = manager.AddNode(
            std::make_unique<CViewNode>(name, type, icon, parent ? parent : manager.GetRootNode()));
        node->SaveTypeAndIcons();
        return node;
    }
    // Matches names exactly, case included, over the host's live nodes, and returns the first hit.
    // A nullptr result is how tests check that a refused change made no node, or that a replaced
    // node is gone.
    CViewNode* Find(const std::string& name) {
        for (CViewNode* n : host.GetLiveNodes())
            if (n->GetName() == name) return n;
        return nullptr;
    }

    // host holds a reference to manager, so manager must be declared first: members are built in
    // declaration order.
    CViewManager manager;
    // With UDP, NetWare and serial flags, all three protocols are offered until a test calls
    // SetNetworkFlags.
    CCoreViewsHost host{manager, NETINFO_UDP | NETINFO_NETWARE | NETINFO_SERIAL};
};

// A number value below Views, -1 when missing.
int Num(const std::string& path, const char* name) {
    // GetProfileInt's result is cast to int so that the -1 default comes back as -1. Paths are
    // relative to Views, so Num("Printers\Lab", "Refresh") reads Refresh in the Lab key inside
    // Printers.
    return static_cast<int>(GetProfileInt(("Views\\" + path).c_str(), name, -1));
}

std::vector<std::string> Titles(const std::vector<int>& ids) {
    std::vector<std::string> titles;
    // The ids keep their order, so comparing with a vector of expected titles checks both which
    // columns there are and where they stand.
    for (int id : ids) titles.push_back(CSearchList::GetColumnName(id));
    return titles;
}

// Every live node as "path type icon", sorted: what the tree shows.
std::vector<std::string> Shown(const std::vector<CViewNode*>& nodes) {
    std::vector<std::string> out;
    for (const CViewNode* n : nodes)
        out.push_back(n->GetPath() + " " + std::to_string(n->GetType()) + " " +
                      std::to_string(n->GetIcons()));
    // Sorting makes the comparison independent of the order in which nodes were added or loaded.
    // An in-memory tree and a reloaded one then compare equal when they hold the same paths, types
    // and icons.
    std::sort(out.begin(), out.end());
    return out;
}

// What a new start reads from the store.
std::vector<std::string> ShownAfterRestart() {
    // The store is closed first so that the fresh manager's load opens it again, as a new start
    // does.
    RegCloseStore();
    // A second manager with its own root loads the Views section. The ScopedKey closes the section
    // key when the function returns.
    CViewManager again;
    CViewNode* root = again.CreateRootNode();
    ScopedKey key(AfxGetAppProfile().GetSectionKey("Views"));
    again.LoadNodeTree(key, root);
    return Shown(again.GetLiveNodes());
}

// Another program holds the store: every change of keys is refused by it, and
// the tree shows none of them, so that a restart shows what the user saw.
TEST_F(CustomizeViewTest, ChangesTheStoreRefusesAreNotShownAsMade) {
    CViewNode* printers = Node("Printers", VIEW_TYPE_FOLDER, nullptr, 2);
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP, printers);
    CViewNode* desk = Node("Desk", VIEW_TYPE_IP);
    Node("Main", VIEW_TYPE_IP);
    std::vector<RegStoreReport> reports;
    // Every store report raised while the lock is held is kept. The previous hook is put back once
    // the locked block is over.
    RegReportHook old = RegSetReportHook([&](const RegStoreReport& r) { reports.push_back(r); });
    {
        // The lock lasts to the end of the inner block. The assertion stops the test if the lock
        // was not taken, because every expectation below assumes refused writes.
        storefaults::LockHolder holder(RegGetStorePath());
        ASSERT_TRUE(holder.Held());
        CNewFolderModel folders(host);
        // Create is given a null parent. When refused, the failure is told to the user, and no FX
        // node appears in the tree.
        const ViewCheck folder = folders.Create("FX", 4, nullptr);
        EXPECT_FALSE(folder.ok());
        EXPECT_EQ(ViewCheck::Told, folder.how);
        EXPECT_EQ(nullptr, Find("FX"));
        {
            // The sheet has its own block so that it is destroyed while the store is still locked.
            CCustomizeViewModel sheet(host, kModeNewViewWizard, manager.GetRootNode());
            EXPECT_FALSE(sheet.New().CreateNode("Annex", 0).ok());
            EXPECT_EQ(nullptr, Find("Annex"));
        }
        CSelectViewModel select(host);
        // Delete returns false, and the node is still found afterwards.
        EXPECT_FALSE(select.Delete(desk));
        EXPECT_EQ(desk, Find("Desk"));
        const ViewCheck renamed = select.Rename(lab, "Bench", nullptr);
        EXPECT_FALSE(renamed.ok());
        EXPECT_EQ(ViewCheck::Told, renamed.how);  // by the store's own box, once
        EXPECT_EQ("Lab", lab->GetName());
        // MoveTo returns nonzero when refused, and the node keeps Printers as its parent.
        EXPECT_NE(0, lab->MoveTo(manager.GetRootNode()));
        EXPECT_EQ(printers, lab->GetParent());
    }
    RegSetReportHook(std::move(old));
    // Each report must be a write failure. If there are no reports, the loop checks nothing.
    for (const RegStoreReport& r : reports) EXPECT_EQ(RegStoreProblem::WriteFailed, r.problem);
    const std::vector<std::string> shown = Shown(host.GetLiveNodes());
    // The tree matches what a reload reads. The five nodes are the root, Printers, Lab, Desk and
    // Main, so neither creation nor the deletion took effect.
    EXPECT_EQ(shown, ShownAfterRestart());
    EXPECT_EQ(5u, shown.size());

    // Once the lock is gone the same changes are made, and kept.
    CNewFolderModel folders(host);
    // With the lock released, the folder is made and the move succeeds: MoveTo returns 0 on
    // success.
    ASSERT_TRUE(folders.Create("FX", 4, nullptr).ok());
    EXPECT_EQ(0, lab->MoveTo(Find("FX")));
    EXPECT_EQ(Shown(host.GetLiveNodes()), ShownAfterRestart());
}

TEST_F(CustomizeViewTest, ProtocolsFollowTheNetwork) {
    struct Row {
        DWORD flags;
        std::vector<DWORD> types;
    } rows[] = {
        {NETINFO_SERIAL, {VIEW_TYPE_SERIAL}},
        {NETINFO_UDP | NETINFO_SERIAL, {VIEW_TYPE_IP, VIEW_TYPE_SERIAL}},
        {NETINFO_UDP | NETINFO_NETWARE, {VIEW_TYPE_IP, VIEW_TYPE_NETWARE, VIEW_TYPE_SERIAL}},
    };
    // Each row sets the flags and then builds a fresh sheet. By the rows, IP needs NETINFO_UDP and
    // NetWare needs NETINFO_NETWARE, while serial is listed even without NETINFO_SERIAL. The order
    // is always IP, NetWare, serial.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        host.SetNetworkFlags(row.flags);
        CCustomizeViewModel sheet(host, kModeFirstRunWizard, nullptr);
        std::vector<DWORD> types;
        for (const ProtocolChoice& p : sheet.New().GetProtocols()) types.push_back(p.type);
        EXPECT_EQ(row.types, types);
    }
}

TEST_F(CustomizeViewTest, NewViewNameChecks) {
    Node("Lab", VIEW_TYPE_IP);
    struct Row {
        std::string name;
        int protocol;
        UINT message;
        ViewCheck::How how;
    } rows[] = {
        {"", 0, 5507, ViewCheck::Report},
        {"a\\b", 0, 5507, ViewCheck::Report},
        {"Lab", 0, 5505, ViewCheck::Box},
        {"LAB", 0, 5505, ViewCheck::Box},  // its key would be Lab's
        {std::string(303, 'v'), 0, 5521,
         ViewCheck::Report},  // no key holds it: lost at the next start
        {"Other", -1, 5508, ViewCheck::Box},
    };
    // In every refused row, the focus goes to the name edit 3791 and the sheet has no new view.
    // LAB is refused like Lab, so existing names are compared without case. Protocol -1 lies
    // outside the offered list.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCustomizeViewModel sheet(host, kModeNewViewWizard, nullptr);
        const ViewCheck check = sheet.New().CreateNode(row.name, row.protocol);
        EXPECT_EQ(row.message, check.message);
        EXPECT_EQ(row.how, check.how);
        EXPECT_EQ(3791, check.focus);
        EXPECT_EQ(nullptr, sheet.GetNewView());
    }
    CCustomizeViewModel sheet(host, kModeNewViewWizard, nullptr);
    // Index 0 is IP, because the host offers IP first. The node is stored with Type IP and Icons
    // 16, becomes the sheet's settings node, and already has a search list.
    ASSERT_TRUE(sheet.New().CreateNode("Bench", 0).ok());
    ASSERT_NE(nullptr, sheet.GetNewView());
    EXPECT_EQ(static_cast<int>(VIEW_TYPE_IP), Num("Bench", "Type"));
    EXPECT_EQ(16, Num("Bench", "Icons"));
    EXPECT_EQ(sheet.GetNewView(), sheet.GetSettings().GetNode());
    EXPECT_NE(nullptr, sheet.GetNewView()->GetSearchList());
    // Back and Next again with the same name keeps the node; a new name replaces it.
    CViewNode* first = sheet.GetNewView();
    // Creating again with the same name returns the same node. With a new name, the earlier node
    // leaves the tree and only the new one is there.
    ASSERT_TRUE(sheet.New().CreateNode("Bench", 0).ok());
    EXPECT_EQ(first, sheet.GetNewView());
    ASSERT_TRUE(sheet.New().CreateNode("Bench2", 0).ok());
    EXPECT_EQ(nullptr, Find("Bench"));
    EXPECT_NE(nullptr, Find("Bench2"));
}

TEST_F(CustomizeViewTest, AutomaticViewsGoToTheirFolders) {
    struct Row {
        int protocol;
        std::string folder;
        DWORD folderIcon;
        std::string columns;
        std::string sort;
        std::string netSearch, listBuild, dev0, icons;
    } rows[] = {
        {0, "TCP/IP", 7, "System Name,IP Address,H/W Address,Port Status", "<none>", "1", "0",
         "<none>", "16"},
        {1, "NetWare", 9, "NW Name,Serial #,Network #,Port Status", ">NW Name", "1", "0", "<none>",
         "16"},
        {2, "Serial", 5, "System Name,H/W Address,Serial Port,Port Status", "<none>", "0", "1",
         "COM1", "17"},
    };
    // Each row has its own view name (Auto0, Auto1, Auto2) and its own protocol folder, so rows
    // sharing one registry never collide. Indexes 0, 1 and 2 are IP, NetWare and serial here. The
    // folder is made as a folder node with the row's icon and becomes the parent of the new view.
    // The columns, sort and first device are the protocol's presets.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        const std::string name = "Auto" + std::to_string(row.protocol);
        CCustomizeViewModel sheet(host, kModeFirstRunWizard, nullptr);
        ASSERT_TRUE(sheet.New().AutoFinish(name, row.protocol).ok());
        CViewNode* folder = Find(row.folder);
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(VIEW_TYPE_FOLDER, folder->GetType());
        EXPECT_EQ(row.folderIcon, folder->GetIcons());
        EXPECT_EQ(folder, sheet.GetNewView()->GetParent());
        const std::string path = row.folder + "\\" + name;
        EXPECT_EQ(row.columns, Read(path, "Columns"));
        EXPECT_EQ(row.sort, Read(path, "Sort"));
        EXPECT_EQ(row.dev0, Read(path, "dev0"));
        // As the view reads them back: a value not written keeps its default.
        EXPECT_EQ(row.netSearch,
                  std::to_string(GetProfileInt(("Views\\" + path).c_str(), "NetSearchBuild", 1)));
        EXPECT_EQ(row.listBuild,
                  std::to_string(GetProfileInt(("Views\\" + path).c_str(), "ListBuild", 0)));
        // Icons reads back as 16 for the IP and NetWare views and 17 for the serial one.
        EXPECT_EQ(row.icons, std::to_string(Num(path, "Icons")));
    }
}

TEST_F(CustomizeViewTest, AutomaticViewBesideANonFolderOfTheFolderName) {
    Node("TCP/IP", VIEW_TYPE_IP);
    CCustomizeViewModel sheet(host, kModeFirstRunWizard, nullptr);
    // A non-folder node already named TCP/IP sits at the root, so the automatic view is placed at
    // the root instead of in a folder.
    ASSERT_TRUE(sheet.New().AutoFinish("Lab", 0).ok());
    EXPECT_EQ(manager.GetRootNode(), sheet.GetNewView()->GetParent());
    // A refused name makes no folder.
    host.DeleteNode(Find("TCP/IP"));
    CCustomizeViewModel again(host, kModeFirstRunWizard, nullptr);
    EXPECT_EQ(5505u, again.New().AutoFinish("Lab", 0).message);
    EXPECT_EQ(nullptr, Find("TCP/IP"));
    // A view deeper down whose name differs only in case holds the name too:
    // no second "TCP/IP" is made.
    Node("tcp/ip", VIEW_TYPE_IP, Node("Sites", VIEW_TYPE_FOLDER));
    // Bench is accepted, but a case-only match anywhere in the tree keeps the folder from being
    // made, so the view again goes to the root.
    CCustomizeViewModel third(host, kModeFirstRunWizard, nullptr);
    ASSERT_TRUE(third.New().AutoFinish("Bench", 0).ok());
    EXPECT_EQ(manager.GetRootNode(), third.GetNewView()->GetParent());
    EXPECT_EQ(nullptr, Find("TCP/IP"));
}

class FiltersTest : public CustomizeViewTest {
protected:
    // Reads the current view's filter settings into the page model, then marks IDD_VIEW_FILTERS as
    // loaded on the sheet. Each test calls OnOK, StoreLoadedPages or SwitchTo only after this.
    CViewFiltersModel& Open(CCustomizeViewModel& sheet) {
        sheet.Filters().LoadSettings();
        sheet.SetLoaded(IDD_VIEW_FILTERS);
        return sheet.Filters();
    }
};

TEST_F(FiltersTest, LeaveChecks) {
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    CViewNode* com = Node("Com", VIEW_TYPE_SERIAL);
    struct Row {
        CViewNode* view;
        BOOL local, specify;
        std::vector<std::string> add;
        UINT message;
    } rows[] = {
        {lab, FALSE, FALSE, {}, 5513},       {lab, FALSE, TRUE, {}, 5512},
        {lab, FALSE, TRUE, {"10.1.2.3"}, 0}, {lab, TRUE, FALSE, {}, 0},
        {com, FALSE, FALSE, {}, 5512},  // serial: the port list alone counts
        {com, FALSE, FALSE, {"COM2"}, 0},
    };
    // The filters sheet edits the current view, so each row sets it before building a fresh sheet.
    // For the IP view, neither box gives 5513, Specify alone gives 5512 until an entry exists, and
    // the local network alone passes. For the serial view the boxes do not matter: no entries give
    // 5512, and COM2 gives 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.view->GetName() + std::to_string(row.message));
        manager.SetCurrentView(row.view);
        CCustomizeViewModel sheet(host, kModeFilters, nullptr);
        CViewFiltersModel& f = Open(sheet);
        f.ClickLocalNetwork(row.local);
        f.ClickSpecify(row.specify);
        for (const auto& e : row.add) f.AddEntry(e);
        EXPECT_EQ(row.message, f.CheckLeave().message);
    }
}

TEST_F(FiltersTest, SpecialViewsKeepTheLocalSearchAndNoFilter) {
    CViewNode* all = Node("All Print Servers", VIEW_TYPE_IP);
    Value("All Print Servers", "NetSearchBuild", "");
    // With an empty NetSearchBuild on this view, the local-network box and the filter column are
    // disabled. Clicking the box off still leaves it reading as on.
    manager.SetCurrentView(all);
    CCustomizeViewModel sheet(host, kModeFilters, nullptr);
    CViewFiltersModel& f = Open(sheet);
    EXPECT_FALSE(f.IsLocalNetworkEnabled());
    EXPECT_FALSE(f.IsFilterColumnEnabled());
    f.ClickLocalNetwork(FALSE);
    EXPECT_TRUE(f.GetLocalNetwork());
}

TEST_F(FiltersTest, SavesEntriesAndFilterAndSwitchWithoutSaving) {
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    Node("Other", VIEW_TYPE_IP);
    Value("Lab", "dev0", "10.0.0.1");
    manager.SetCurrentView(lab);
    {
        CCustomizeViewModel sheet(host, kModeFilters, nullptr);
        CViewFiltersModel& f = Open(sheet);
        // The dev0 value set beforehand is loaded as the page's only entry.
        EXPECT_EQ(std::vector<std::string>{"10.0.0.1"}, f.GetEntries());
        // Deleting with no row selected (-1) is refused with 5504 and removes nothing.
        EXPECT_EQ(5504u, f.DeleteEntry(-1).message);
        f.ClickSpecify(TRUE);
        f.AddEntry("10.0.0.*");
        ASSERT_TRUE(f.DeleteEntry(0).ok());
        f.ChooseColumn(0);  // System Name: a pattern
        ASSERT_EQ(CViewFiltersModel::PatternEdit, f.GetValueControl());
        EXPECT_EQ("*", f.GetPattern());
        f.EditPattern("LAB*");
        // OK writes the entries and the filter, and the change of entries counts as a search
        // change.
        ASSERT_TRUE(sheet.OnOK());
        EXPECT_TRUE(sheet.IsSearchModified());
    }
    EXPECT_EQ("10.0.0.*", Read("Lab", "dev0"));
    EXPECT_EQ("<none>", Read("Lab", "dev1"));
    EXPECT_EQ("System Name", Read("Lab", "Filter"));
    EXPECT_EQ("LAB*", Read("Lab", "FilterValue"));

    // A change dropped at the switch leaves the registry as it was.
    const std::string before = Dump();
    CCustomizeViewModel sheet(host, kModeFilters, nullptr);
    CViewFiltersModel& f = Open(sheet);
    EXPECT_EQ("LAB*", f.GetPattern());
    f.ChooseColumn(COLUMN_NONE);
    // StoreLoadedPages moves the page's change into the sheet, which now counts as modified.
    // SwitchTo with FALSE drops it.
    sheet.StoreLoadedPages();
    ASSERT_TRUE(sheet.IsModified());
    ASSERT_TRUE(sheet.SwitchTo(Find("Other"), FALSE));
    // After the switch, the settings and the page show Other's filter, and the dump taken before
    // the sheet opened is unchanged.
    EXPECT_EQ("Other", sheet.GetSettings().GetName());
    EXPECT_EQ(COLUMN_NONE, f.GetChosenColumn());
    EXPECT_EQ(before, Dump());
}

TEST_F(FiltersTest, NetWareEntriesSkipListedPrefixes) {
    CViewNode* nw = Node("Novell", VIEW_TYPE_NETWARE);
    manager.SetCurrentView(nw);
    CCustomizeViewModel sheet(host, kModeFilters, nullptr);
    CViewFiltersModel& f = Open(sheet);
    f.AddEntry("123456");
    // "123" is dropped as a prefix of the listed 123456. "<net>0000abcd" is dropped because it
    // matches "<Net>0000ABCD", added earlier in the same call, apart from case.
    f.AddNetWareEntries({"123", "654321", "<Net>0000ABCD", "<net>0000abcd"});
    EXPECT_EQ((std::vector<std::string>{"123456", "654321", "<Net>0000ABCD"}), f.GetEntries());
}

TEST_F(CustomizeViewTest, ColumnsMovesAndSort) {
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    Value("Lab", "Columns", "System Name,IP Address");
    Value("Lab", "Sort", ">IP Address");
    manager.SetCurrentView(lab);
    CCustomizeViewModel sheet(host, kModeColumns, nullptr);
    CViewColumnsModel& c = sheet.Columns();
    c.LoadSettings();
    sheet.SetLoaded(IDD_VIEW_COLUMNS);
    // GetSortColumn returns 2 for the stored ">IP Address". The server list holds the server
    // columns that are not displayed, in their own order.
    EXPECT_EQ(2, c.GetSortColumn());
    EXPECT_EQ((std::vector<std::string>{"H/W Address", "Serial #", "Subnet Mask", "Default Gateway",
                                        "Product Type", "Product #", "Datecode", "Status"}),
              Titles(c.GetServerColumns()));
    EXPECT_EQ(5u, c.GetPrinterColumns().size());

    // MoveIn takes a server-list index, a printer-list index and a position in the displayed list,
    // where -1 for the position appends. With neither list index set, it is refused with 5502.
    EXPECT_EQ(5502u, c.MoveIn(-1, -1, -1).message);
    bool printer = false;
    ASSERT_TRUE(c.MoveIn(0, -1, 0, &printer).ok());  // H/W Address before System Name
    EXPECT_FALSE(printer);
    ASSERT_TRUE(c.MoveIn(-1, 1, -1, &printer).ok());  // Port Status at the end
    EXPECT_TRUE(printer);
    EXPECT_EQ((std::vector<std::string>{"H/W Address", "System Name", "IP Address", "Port Status"}),
              Titles(c.GetDisplayed()));
    // Move returns the column's new index. Index 1 moved up lands at 0, and moving it down again
    // returns 1.
    EXPECT_EQ(0, c.Move(1, -1));
    EXPECT_EQ(1, c.Move(0, 1));       // back again
    // Removing the sort column makes the first displayed column the sort column. The removed
    // column goes to the end of the server list.
    ASSERT_TRUE(c.MoveOut(2).ok());   // IP Address, the sort column
    EXPECT_EQ(3, c.GetSortColumn());  // the first displayed
    EXPECT_EQ("IP Address", CSearchList::GetColumnName(c.GetServerColumns().back()));
    EXPECT_EQ(5502u, c.MoveOut(-1).message);
    while (c.GetDisplayed().size() > 1) ASSERT_TRUE(c.MoveOut(0).ok());
    // The last displayed column cannot be removed, so this fails with 5503.
    EXPECT_EQ(5503u, c.MoveOut(0).message);

    // Only Port Status remains displayed, and server index 0 is now Serial #. It is appended and
    // chosen as the sort, stored with a leading > as ">Serial #". Column and sort changes leave
    // IsSearchModified false.
    ASSERT_TRUE(c.MoveIn(0, -1, -1).ok());
    c.ChooseSort(c.GetDisplayed().back());
    ASSERT_TRUE(sheet.OnOK());
    EXPECT_FALSE(sheet.IsSearchModified());
    EXPECT_EQ("Port Status,Serial #", Read("Lab", "Columns"));
    EXPECT_EQ(">Serial #", Read("Lab", "Sort"));
}

TEST_F(CustomizeViewTest, SerialViewsOfferTheSerialPort) {
    // Of the types checked, only serial offers Serial Port, and a folder offers no columns at all.
    const auto serial = Titles(ViewTypeColumns(VIEW_TYPE_SERIAL));
    const auto ip = Titles(ViewTypeColumns(VIEW_TYPE_IP));
    EXPECT_NE(serial.end(), std::find(serial.begin(), serial.end(), "Serial Port"));
    EXPECT_EQ(ip.end(), std::find(ip.begin(), ip.end(), "Serial Port"));
    EXPECT_TRUE(ViewTypeColumns(VIEW_TYPE_FOLDER).empty());
}

TEST_F(CustomizeViewTest, GeneralRefreshMinutes) {
    struct Row {
        std::string text;
        BOOL ok;
        int seconds;
    } rows[] = {
        {"1.5", TRUE, 90},  {"0.01", TRUE, 0}, {"0", TRUE, 0},    {"1500", TRUE, 90000},
        {"1501", FALSE, 0}, {"-1", FALSE, 0},  {"abc", FALSE, 0}, {"", FALSE, 0},
    };
    // Minutes are turned into whole seconds: 1.5 gives 90, 1500 is the largest accepted value
    // (90000), and 0.01 minutes, which is 0.6 s, gives 0. seconds starts at -7 and is compared
    // only for accepted text.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        int seconds = -7;
        EXPECT_EQ(row.ok, CViewGeneralModel::ParseMinutes(row.text, &seconds));
        if (row.ok) {
            EXPECT_EQ(row.seconds, seconds);
        }
    }
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    CViewNode* folder = Node("Printers", VIEW_TYPE_FOLDER, nullptr, 2);
    manager.SetCurrentView(lab);
    CCustomizeViewModel sheet(host, kModeGeneral, nullptr);
    CViewGeneralModel& g = sheet.General();
    g.LoadSettings();
    sheet.SetLoaded(IDD_VIEW_GENERAL);
    // An IP view shows protocol text 6160, and the minutes field stays disabled until auto refresh
    // is on.
    EXPECT_EQ(6160u, g.GetProtocolTextId());
    EXPECT_FALSE(g.IsMinutesEnabled());
    g.SetAutoRefresh(TRUE);
    g.EditMinutes("2000");
    // 2000 is above the 1500-minute limit, so OK is refused.
    EXPECT_FALSE(sheet.OnOK());
    g.EditMinutes("1.5");
    g.SetIcon(18);
    // Choosing a folder moves the view, so its values are read under Printers\Lab afterwards.
    // Icons holds 18 in both 16-bit halves: 18 * 65537 = 18 * 65536 + 18 = 1179666.
    g.SetFolder(folder);
    ASSERT_TRUE(sheet.OnOK());
    EXPECT_EQ(90, Num("Printers\\Lab", "Refresh"));
    EXPECT_EQ(static_cast<int>(18u * 65537u), Num("Printers\\Lab", "Icons"));
}

TEST_F(CustomizeViewTest, GeneralRefusesAFolderHoldingTheNameButForCase) {
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    CViewNode* sites = Node("Sites", VIEW_TYPE_FOLDER, nullptr, 2);
    Node("lab", VIEW_TYPE_IP, sites);
    manager.SetCurrentView(lab);
    const std::string before = Dump();
    CCustomizeViewModel sheet(host, kModeGeneral, nullptr);
    CViewGeneralModel& g = sheet.General();
    g.LoadSettings();
    sheet.SetLoaded(IDD_VIEW_GENERAL);
    // The root, where Lab already sits, passes. Sites holds a view named lab, so choosing Sites is
    // refused with 5505 in a box, with focus on 3783. OK is refused, Lab keeps its parent, and the
    // store is unchanged.
    EXPECT_TRUE(g.CheckFolder().ok());
    g.SetFolder(sites);
    const ViewCheck check = g.CheckFolder();
    EXPECT_EQ(5505u, check.message);
    EXPECT_EQ(ViewCheck::Box, check.how);
    EXPECT_EQ(3783, check.focus);
    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(manager.GetRootNode(), lab->GetParent());
    EXPECT_EQ(before, Dump());
}

TEST_F(CustomizeViewTest, PagesButtonsAndSearchListsOfShownViews) {
    struct Row {
        int mode;
        std::vector<UINT> pages;
        UINT first;
    } rows[] = {
        {0,
         {IDD_VIEW_WELCOME, IDD_VIEW_NEW, IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL},
         IDD_VIEW_WELCOME},
        {1, {IDD_VIEW_NEW, IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL}, IDD_VIEW_NEW},
        {2, {IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL}, IDD_VIEW_GENERAL},
        {3, {IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL}, IDD_VIEW_FILTERS},
        {4, {IDD_VIEW_FILTERS, IDD_VIEW_COLUMNS, IDD_VIEW_GENERAL}, IDD_VIEW_COLUMNS},
    };
    CViewNode* lab = Node("Lab", VIEW_TYPE_IP);
    CViewNode* other = Node("Other", VIEW_TYPE_IP);
    manager.SetCurrentView(lab);
    // Modes 0 to 4 are paired with their pages and start page. The two wizards start on their
    // first page, and modes 2, 3 and 4 share the three edit pages but start on General, Filters
    // and Columns.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        CCustomizeViewModel sheet(host, row.mode, nullptr);
        EXPECT_EQ(row.pages, sheet.GetPages());
        EXPECT_EQ(row.first, sheet.GetPages()[static_cast<size_t>(sheet.GetStartPage())]);
    }
    // The results are wizard button flags: 0x2 is Next, 0x4 is Finish, and 0x5 is Back plus
    // Finish. On New, TRUE as the second argument gives Finish alone.
    EXPECT_EQ(0x2u, CCustomizeViewModel::WizardButtons(IDD_VIEW_NEW, FALSE));
    EXPECT_EQ(0x4u, CCustomizeViewModel::WizardButtons(IDD_VIEW_NEW, TRUE));
    EXPECT_EQ(0x5u, CCustomizeViewModel::WizardButtons(IDD_VIEW_GENERAL, FALSE));

    // A view only looked at in the sheet still counts as never searched.
    CCustomizeViewModel sheet(host, kModeGeneral, nullptr);
    // SwitchTo gives Other a search list. DropOwnSearchLists removes that list and leaves the one
    // held by the current view, Lab.
    ASSERT_TRUE(sheet.SwitchTo(other, FALSE));
    EXPECT_NE(nullptr, other->GetSearchList());
    sheet.DropOwnSearchLists();
    EXPECT_EQ(nullptr, other->GetSearchList());
    EXPECT_NE(nullptr, lab->GetSearchList());
}

}  // namespace
