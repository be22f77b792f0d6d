// The shell's rules that need no window: the command line, the settings and
// the device-line table read at start-up, the enterprise prefix, the main
// frame's update rules, its stored flags and bands, and the view tree's
// rename, drop and menu decisions.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "res/command_ids.h"
#include "res/string_ids_shell.h"
#include "shell/frame/app_command_line_info.h"
#include "shell/frame/app_settings.h"
#include "shell/frame/app_view_manager.h"
#include "shell/frame/frame_tables.h"
#include "shell/frame/left_view.h"
#include "shell/frame/main_frame_rules.h"
#include "shell/frame/zedra32_app.h"
#include "tests/shell/views_fixture.h"

namespace {

// Each row parses one argument list and asks for the "new" and "v" switches. The rows pin the
// rules. A switch takes the next argument when that argument is not itself a switch; otherwise its
// value is "TRUE". Both "/" and "-" start a switch. A plain argument with no switch before it is
// ignored. A repeated switch keeps its last value, as in "/v a /v b" giving "b".
TEST(CommandLine, SwitchesTakeTheNextPlainArgument) {
    struct Row {
        std::vector<std::string> args;
        const char* newValue;  // null: not given
        const char* viewValue;
    } rows[] = {
        {{}, nullptr, nullptr},
        {{"/new"}, "TRUE", nullptr},
        {{"/new", "/v", "All Print Servers"}, "TRUE", "All Print Servers"},
        {{"-v", "Lab", "stray"}, nullptr, "Lab"},
        {{"/v"}, nullptr, "TRUE"},
        {{"stray", "/V", "x"}, nullptr, nullptr},  // names are case-sensitive
        {{"/v", "a", "/v", "b"}, nullptr, "b"},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE tags each failure with the joined arguments, so a failing row can be told
        // apart.
        SCOPED_TRACE(JoinCommandLine(row.args));
        CAppCommandLineInfo info;
        info.ParseCommandLine(row.args);
        std::string value;
        // GetOption's return says whether the switch was given; the value is only compared when it
        // was.
        EXPECT_EQ(info.GetOption("new", value), row.newValue != nullptr);
        if (row.newValue) {
            EXPECT_EQ(value, row.newValue);
        }
        // Cleared so the "v" comparison sees only what that lookup wrote, not the "TRUE" left by
        // "new" in rows such as the third.
        value.clear();
        EXPECT_EQ(info.GetOption("v", value), row.viewValue != nullptr);
        if (row.viewValue) {
            EXPECT_EQ(value, row.viewValue);
        }
    }
}

// Unlike GetOption, this check ignores case ("/nS" counts) and allows more text after the switch
// ("-NS x"). It still needs a leading "/" or "-" and the whole "ns", so "/n", "/new" and "ns" do
// not count.
TEST(CommandLine, NoSearchForm) {
    struct Row {
        const char* line;
        BOOL noSearch;
    } rows[] = {{"/ns", TRUE},   {"-NS x", TRUE}, {"/nS", TRUE}, {"/n", FALSE},
                {"/new", FALSE}, {"", FALSE},     {"ns", FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(IsNoSearchCommandLine(row.line), row.noSearch);
    }
}

// Shares the ViewsTest profile store: each test writes profile values and then reads them through
// the start-up loaders.
class StartupSettingsTest : public ViewsTest {
protected:
    // g_nOemCount is global, so it is zeroed here to keep one test's loaded device-line table out
    // of the next test.
    void TearDown() override {
        g_nOemCount = 0;
        ViewsTest::TearDown();
    }
    // Writes one tag and OID under the "OEM" section that LoadOemTable enumerates.
    static void Oem(const char* tag, const char* oid) { WriteProfileString("OEM", tag, oid); }
    // Joins the parallel tag and OID arrays as "tag=oid" in table order, so a whole table is
    // compared in one expectation.
    static std::vector<std::string> Table() {
        std::vector<std::string> out;
        for (int i = 0; i < g_nOemCount; ++i)
            out.push_back(g_strOemTags[i] + "=" + g_strOemOids[i]);
        return out;
    }
};

// With nothing stored, ReadAppSettings returns false and every global holds the default checked
// below. After values are written it returns true and only the stored ones change, e.g. GetTimeout
// 120 replaces 500.
TEST_F(StartupSettingsTest, SettingsDefaultAndStored) {
    EXPECT_FALSE(ReadAppSettings());
    EXPECT_EQ(g_nGetTimeout, 500);
    EXPECT_EQ(g_nSetTimeout, 500);
    EXPECT_EQ(g_nResetTimeout, 40);
    EXPECT_EQ(g_nSnmpRetry, 3);
    EXPECT_EQ(g_nBroadcastTimeout, 500);
    EXPECT_EQ(g_nMaxBroadcast, 10);
    EXPECT_EQ(g_dwWarningMask, 0x23E1u);
    EXPECT_EQ(g_dwErrorMask, 0x30000u);

    WriteProfileInt("Timeouts", "GetTimeout", 120);
    WriteProfileInt("Timeouts", "Broadcast", 900);
    WriteProfileInt("General\\Icons", "Error", 0x1);
    WriteProfileInt("General\\Icons", "SetAppIcon", 1);
    EXPECT_TRUE(ReadAppSettings());
    EXPECT_EQ(g_nGetTimeout, 120);
    EXPECT_EQ(g_nBroadcastTimeout, 900);
    EXPECT_EQ(g_dwErrorMask, 0x1u);
    // A null key removes the whole section, and the closing read puts the defaults back into the
    // globals for later tests.
    WriteProfileString("Timeouts", nullptr, nullptr);
    WriteProfileString("General\\Icons", nullptr, nullptr);
    ReadAppSettings();
}

// An empty store gives only the built-in entry. Of the four stored entries, the seven-letter tag
// and the long OID are dropped and the other two keep their order. The built-in OMR entry is still
// appended, though a stored OMR came first.
TEST_F(StartupSettingsTest, OemTableRules) {
    const std::string builtIn = "OMR=1.3.6.1.4.1.32473.1";
    LoadOemTable();
    EXPECT_EQ(Table(), std::vector<std::string>{builtIn});

    // Registry entries first, in enumeration order; the built-in tag may
    // come twice.
    Oem("XYZ", "1.3.6.1.4.1.9");
    Oem("OMR", "1.3.6.1.4.1.7");
    Oem("TOOLONG", "1.2");                                                   // name over 4: skipped
    Oem("LNG", "1.3.6.1.4.1.11111111111111111111111111111111111111111111");  // over 49 bytes
    LoadOemTable();
    EXPECT_EQ(Table(),
              (std::vector<std::string>{"XYZ=1.3.6.1.4.1.9", "OMR=1.3.6.1.4.1.7", builtIn}));

    // Eight or more: the first eight, no built-in entry.
    WriteProfileString("OEM", nullptr, nullptr);
    // Nine entries, A0 to A8, so the cap of eight shows: A8 and the built-in entry are both left
    // out.
    for (int i = 0; i < 9; ++i)
        Oem(("A" + std::to_string(i)).c_str(), ("1.3." + std::to_string(i)).c_str());
    LoadOemTable();
    // ASSERT rather than EXPECT, since the checks below read slot 7.
    ASSERT_EQ(g_nOemCount, 8);
    EXPECT_EQ(g_strOemTags[0], "A0");
    EXPECT_EQ(g_strOemTags[7], "A7");
}

// Rows run in order, and each starts from the prefix the last one left. Every call stores the tag
// as given. The prefix changes only for a known tag: one from the loaded table (XYZ, OMR), or QKP,
// which has no stored entry. An unknown tag, including "xyz" in lower case, keeps the previous
// prefix, so the second NOP keeps XYZ's.
TEST_F(StartupSettingsTest, EnterprisePrefixByTag) {
    Oem("XYZ", "1.3.6.1.4.1.9");
    Oem("DUP", "1.1");
    LoadOemTable();
    // A prefix no tag maps to, so the first row shows an unknown tag leaving it alone.
    g_strEnterpriseOid = "1.9.9";
    struct Row {
        const char* tag;
        const char* oid;  // what the prefix is afterwards
    } rows[] = {
        {"NOP", "1.9.9"},  // unknown: kept
        {"QKP", "1.3.6.1.4.1.32473.2.2.3.5"},
        {"XYZ", "1.3.6.1.4.1.9"},
        {"NOP", "1.3.6.1.4.1.9"},
        {"OMR", "1.3.6.1.4.1.32473.1"},
        {"xyz", "1.3.6.1.4.1.32473.1"},  // exact comparison
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        SelectEnterpriseOidForTag(row.tag);
        EXPECT_EQ(g_strDeviceOemTag, row.tag);
        EXPECT_EQ(g_strEnterpriseOid, row.oid);
    }
}

// Each state is a copy of focusedRow with one field changed, so each row shows which single
// condition turns a command on or off.
TEST(FrameRules, UpdateRulesTable) {
    FrameState focusedRow;
    focusedRow.listHasFocus = TRUE;
    focusedRow.rowFocused = TRUE;
    focusedRow.hasCurrentView = TRUE;
    focusedRow.viewType = 6;
    FrameState noFocus = focusedRow;
    noFocus.listHasFocus = FALSE;
    FrameState noRow = focusedRow;
    noRow.rowFocused = FALSE;
    FrameState multi = focusedRow;
    multi.multiSelect = TRUE;
    FrameState netware = focusedRow;
    netware.viewType = 7;
    FrameState serial = focusedRow;
    serial.viewType = 8;
    FrameState searching = focusedRow;
    searching.searching = TRUE;
    // Left at its defaults; the rows use it for the case of no current view.
    FrameState noView;
    FrameState large = focusedRow;
    large.listStyle = ID_VIEW_LARGEICON;
    FrameState flags = focusedRow;
    flags.treeShown = TRUE;
    flags.toolsBarVisible = FALSE;

    struct Row {
        const char* name;
        UINT id;
        // Rows hold references to the local states above, which outlive the loop.
        const FrameState& state;
        BOOL enabled;
        BOOL checked;
    } rows[] = {
        {"configuration on a focused row", ID_DEVICE_CONFIGURATION, focusedRow, TRUE, FALSE},
        {"configuration, list without focus", ID_DEVICE_CONFIGURATION, noFocus, FALSE, FALSE},
        {"status without a row", ID_DEVICE_STATUS, noRow, FALSE, FALSE},
        {"wizard in multi-select", ID_DEVICE_CONFIG_WIZARD, multi, FALSE, FALSE},
        {"reset in multi-select", ID_DEVICE_RESET, multi, TRUE, FALSE},
        {"enter IP accelerator", ID_DEVICE_ENTER_IP, focusedRow, TRUE, FALSE},
        {"multi configuration in standard mode", ID_DEVICE_MULTI_CONFIG, focusedRow, FALSE, FALSE},
        {"multi configuration in multi-select", ID_DEVICE_MULTI_CONFIG, multi, TRUE, FALSE},
        {"telnet in a TCP/IP view", ID_TOOLS_TELNET, noFocus, TRUE, FALSE},
        {"browser in a NetWare view", ID_TOOLS_HTTP, netware, FALSE, FALSE},
        {"save addresses in a serial view", ID_FILE_SAVE_IP_ADDRESSES, serial, FALSE, FALSE},
        {"search in a NetWare view", ID_SEARCH, netware, TRUE, FALSE},
        {"search in a serial view", ID_SEARCH, serial, FALSE, FALSE},
        {"search without a view", ID_SEARCH, noView, FALSE, FALSE},
        {"stop while idle", ID_STOP, focusedRow, FALSE, FALSE},
        {"stop while searching", ID_STOP, searching, TRUE, FALSE},
        {"refresh while searching", ID_VIEW_REFRESH_LIST, searching, FALSE, FALSE},
        {"refresh while idle", ID_VIEW_REFRESH_LIST, focusedRow, TRUE, FALSE},
        {"tree check", ID_VIEW_SHOW_TREE, flags, TRUE, TRUE},
        {"multi-select check", ID_VIEW_MULTI_SELECT, multi, TRUE, TRUE},
        {"tools bar hidden", ID_VIEW_TOOLS_BAR, flags, TRUE, FALSE},
        {"view select bar shown", ID_VIEW_VIEW_SELECT_BAR, flags, TRUE, TRUE},
        {"details radio", ID_VIEW_DETAILS, focusedRow, TRUE, TRUE},
        {"large icons radio off", ID_VIEW_LARGEICON, focusedRow, TRUE, FALSE},
        {"line up in details", ID_VIEW_LINEUP, focusedRow, FALSE, FALSE},
        {"line up in large icons", ID_VIEW_LINEUP, large, TRUE, FALSE},
    };
    // Read together, the rows say: configuration needs list focus and a focused row, and reset
    // stays enabled in multi-select where the wizard does not. Stop is enabled only while
    // searching and refresh only while idle. Line up is enabled only in large icons.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CommandUpdate u = GetCommandUpdate(row.id, row.state);
        EXPECT_TRUE(u.handled);
        EXPECT_EQ(u.enabled, row.enabled);
        EXPECT_EQ(u.checked, row.checked);
    }
    // GetCommandUpdate leaves ID_VIEW_CREATE_NEW unhandled, so these rules do not set its state.
    EXPECT_FALSE(GetCommandUpdate(ID_VIEW_CREATE_NEW, focusedRow).handled);
    // Small Icons reports a radio mark even though it is not the current style.
    EXPECT_TRUE(GetCommandUpdate(ID_VIEW_SMALLICON, focusedRow).radio);
}

// Collects every id reachable from the four menus (walked recursively), the two tool bars and the
// accelerator keys. It then requires each command id the application handles to be among them.
TEST(FrameTables, EveryApplicationCommandCanBeChosen) {
    std::set<UINT> reachable;
    // A std::function, so the lambda can call itself through the captured reference for nested
    // submenus.
    std::function<void(const std::vector<MenuItem>&)> walk =
        [&](const std::vector<MenuItem>& items) {
            for (const MenuItem& item : items) {
                // An entry with id 0 adds nothing itself, but its children are still walked.
                if (item.id) reachable.insert(item.id);
                walk(item.children);
            }
        };
    for (UINT menu : {kMenuMain, kMenuTree, kMenuMultiSelect, kMenuDevice}) walk(MenuTable(menu));
    for (UINT bar : {129u, 154u})
        for (UINT id : ToolBarTable(bar)) reachable.insert(id);
    for (const Accelerator& key : AcceleratorTable()) reachable.insert(key.id);
    int commands = 0;
    // Tries every id from 1 through 0xFFFF against HandlesCommand.
    for (UINT id = 1; id <= 0xFFFF; ++id) {
        if (!CZedra32App::HandlesCommand(id)) continue;
        ++commands;
        EXPECT_TRUE(reachable.count(id)) << "command " << id << " has no menu item, button or key";
    }
    // Guards against an empty pass: if HandlesCommand accepted nothing, the loop above would find
    // no faults.
    EXPECT_GT(commands, 30);
    // Where the alert utility and the unlisted unit's setup are chosen.
    const auto& main = MenuTable(kMenuMain);
    // Looks only at the direct children of the top-level menu with that exact title, and compares
    // the full text including the "&" mnemonic. An absent menu or id gives false.
    auto inMenu = [&](const char* title, UINT id, const char* text) {
        for (const MenuItem& menu : main)
            if (std::string(menu.text) == title)
                for (const MenuItem& item : menu.children)
                    if (item.id == id) return std::string(item.text) == text;
        return false;
    };
    EXPECT_TRUE(inMenu("&Tools", ID_TOOLS_ALERT_UTILITY, "Ping&watch 32"));
    EXPECT_TRUE(inMenu("&Device", ID_DEVICE_SETUP_UNLISTED_IP, "Setup &Unlisted IP Print Server"));
}

// Encodes each row's tree, by-printer, multi-select and list style into the stored value, then
// decodes it back. With the tree shown, Small Icons encodes to 0x40, the same as Details, so it is
// restored as Details.
TEST(FrameRules, StoredFlags) {
    struct Row {
        BOOL tree, byPrinter, multi;
        UINT style;
        DWORD flags;
        UINT restoredStyle;
    } rows[] = {
        {TRUE, FALSE, FALSE, ID_VIEW_DETAILS, 0x40, ID_VIEW_DETAILS},
        {FALSE, TRUE, FALSE, ID_VIEW_LIST, 0x13, ID_VIEW_LIST},
        {TRUE, FALSE, TRUE, ID_VIEW_LARGEICON, 0x24, ID_VIEW_LARGEICON},
        {TRUE, FALSE, FALSE, ID_VIEW_SMALLICON, 0x40, ID_VIEW_DETAILS},  // comes back as Details
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flags);
        EXPECT_EQ(EncodeFrameFlags(row.tree, row.byPrinter, row.multi, row.style), row.flags);
        const FrameFlags f = DecodeFrameFlags(row.flags);
        EXPECT_EQ(f.treeShown, row.tree);
        EXPECT_EQ(f.byPrinter, row.byPrinter);
        EXPECT_EQ(f.listStyle, row.restoredStyle);
    }
    // A stored value of 0 also decodes to Details.
    EXPECT_EQ(DecodeFrameFlags(0).listStyle, static_cast<UINT>(ID_VIEW_DETAILS));
}

// ResolveBands turns stored band entries into the bar order, widths and styles to lay out, falling
// back to defaults.
TEST(FrameRules, BandsFromRegistry) {
    auto ids = [](const std::vector<BandEntry>& bands) {
        std::vector<UINT> out;
        for (const BandEntry& b : bands) out.push_back(b.id);
        return out;
    };
    // Four value-initialised entries name no known bar, so the result is the default order 128,
    // 155, 154, 129 with default styles.
    const std::vector<BandEntry> empty(4);
    EXPECT_EQ(ids(ResolveBands(empty)), (std::vector<UINT>{128, 155, 154, 129}));
    const auto defaults = ResolveBands(empty);
    EXPECT_EQ(defaults[0].style, 32u);
    EXPECT_EQ(defaults[1].style, 34u);
    EXPECT_EQ(defaults[1].width, 53);
    EXPECT_EQ(defaults[3].style, 33u);

    // The same bar twice and an unknown bar: placed once, the rest appended.
    const std::vector<BandEntry> stored = {
        {129, 300, 33}, {129, 200, 33}, {999, 10, 33}, {128, 400, 0}};
    // Worked through: the first 129 is placed with width 300, and the second 129 and the unknown
    // 999 are dropped. Then 128 follows, and the missing 155 and 154 are appended in their default
    // order.
    const auto bands = ResolveBands(stored);
    EXPECT_EQ(ids(bands), (std::vector<UINT>{129, 128, 155, 154}));
    EXPECT_EQ(bands[0].width, 300);
    // A stored style of 0 comes back as 32, bar 128's default.
    EXPECT_EQ(bands[1].style, 32u);
}

class TreeRulesTest : public ViewsTest {};

// Builds a tree with Lab holding Bench and Sub, and Printers at the top. The test then checks
// rename, drop and context-menu rules against it.
TEST_F(TreeRulesTest, RenameDropAndMenu) {
    Key("", -1, -1);
    Key("Lab", 2, 0);
    Key("Lab\\Bench", 6, 16);
    Key("Lab\\Sub", 2, 0);
    Key("Printers", 6, 16);
    CAppViewManager manager;
    // Every later check depends on this load and on the four nodes found by name.
    ASSERT_EQ(manager.LoadViews(0), 0);
    CViewNode* lab = manager.FindNode("Lab");
    CViewNode* bench = manager.FindNode("Bench");
    CViewNode* sub = manager.FindNode("Sub");
    CViewNode* printers = manager.FindNode("Printers");
    ASSERT_TRUE(lab && bench && sub && printers);

    // A 256-character name, long enough to draw IDS_NAME_TOO_LONG.
    const std::string tooLong(256, 'b');
    struct Rename {
        const CViewNode* node;
        const char* name;
        int result;
    } renames[] = {{bench, "", IDS_VIEW_NEEDS_NAME},
                   {bench, "a\\b", IDS_NAME_NO_BACKSLASH},
                   {bench, "Bench", -1},
                   {bench, "Lab", IDS_NAME_EXISTS},
                   {bench, "BENCH", 0},  // its own name in another case
                   {lab, "LAB", 0},
                   {bench, "LAB", IDS_NAME_EXISTS},
                   {lab, "Printers", IDS_NAME_EXISTS},
                   {bench, tooLong.c_str(), IDS_NAME_TOO_LONG},
                   {lab, "Workshop", 0}};
    // Renaming a node to its exact current name returns -1 rather than an error, and the same name
    // in another case returns 0. Clashes are found case-insensitively and beyond siblings: Bench
    // may not take its parent's name "Lab" or "LAB", and Lab may not take "Printers".
    for (const Rename& r : renames) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(CheckNodeRename(manager, r.node, r.name), r.result);
    }

    CViewNode* root = manager.GetRootNode();
    struct Drop {
        const char* name;
        CViewNode* source;
        CViewNode* target;
        CViewNode* folder;
    } drops[] = {
        {"view onto a view moves into its folder", printers, bench, lab},
        {"view onto its own folder", bench, lab, nullptr},
        {"view onto a sibling view", bench, bench, nullptr},
        {"folder into its own subfolder", lab, sub, nullptr},
        {"folder onto itself", lab, lab, nullptr},
        {"folder onto the root, its parent", lab, root, nullptr},
        {"the root", root, lab, nullptr},
        {"subfolder up to the root", sub, root, root},
    };
    // A non-null result is the folder the source lands in, and a view dropped on a view goes into
    // that view's folder. A drop gives null if it would leave the source where it is, put a folder
    // under itself, or move the root. Sub dropped on the root moves up into it.
    for (const Drop& d : drops) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(DropFolder(d.source, d.target), d.folder);
    }

    // The current view (Bench, the first loadable) has a search list.
    ASSERT_EQ(manager.GetCurrentView(), bench);
    // Lab's menu disables delete, modify and the three open commands.
    const TreeMenuState folderMenu = GetTreeMenuState(lab, FALSE);
    EXPECT_EQ(folderMenu.disabled,
              (std::set<unsigned>{ID_TREE_DELETE, ID_TREE_MODIFY, ID_TREE_OPEN,
                                  ID_TREE_OPEN_REFRESH, ID_TREE_OPEN_NEW_WINDOW}));
    // Sub, unlike Lab, keeps delete enabled.
    EXPECT_TRUE(GetTreeMenuState(sub, FALSE).disabled.count(ID_TREE_DELETE) == 0);
    // A view not yet open disables only plain Open and defaults to Open with refresh.
    const TreeMenuState unopened = GetTreeMenuState(printers, FALSE);
    EXPECT_EQ(unopened.disabled, std::set<unsigned>{ID_TREE_OPEN});
    EXPECT_EQ(unopened.defaultCommand, static_cast<unsigned>(ID_TREE_OPEN_REFRESH));
    // For the current view, the default is plain Open when the second argument is FALSE and Open
    // with refresh when it is TRUE.
    EXPECT_EQ(GetTreeMenuState(bench, FALSE).defaultCommand, static_cast<unsigned>(ID_TREE_OPEN));
    EXPECT_EQ(GetTreeMenuState(bench, TRUE).defaultCommand,
              static_cast<unsigned>(ID_TREE_OPEN_REFRESH));
}

}  // namespace
