/*
 * Tests the bar and menu layer built on Qt widgets: a CCommandManager attached to a CTestFrame
 * holds command texts, prompts and update rules, and the rules read the fixture's FrameState. Tool
 * bars, menu bars, popups and status bars are loaded through that manager, so their enabled,
 * checked and text states follow the rules whenever OnIdle runs, a menu opens or an accelerator is
 * translated. Commands that the user fires reach the frame, which records them in m_commands as id
 * and code pairs. The last tests cover band layout in a rebar, a splitter whose pane can hide, and
 * a frame animation stepped by hand.
 */
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/bars/command_manager.h"
#include "platform/ui/bars/lockable_status_bar.h"
#include "platform/ui/bars/menu.h"
#include "platform/ui/bars/menu_bar.h"
#include "platform/ui/bars/rebar.h"
#include "platform/ui/bars/splitter_hide_wnd.h"
#include "platform/ui/bars/tool_bar.h"
#include "platform/ui/controls/animate_ctrl.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/image_list.h"
#include "platform/ui/testing/user_input.h"
#include "res/command_ids.h"
#include "res/message_ids.h"
#include "res/resource_ids.h"
#include "tests/platform/ui/frame_parts_test.h"
#include "tests/platform/ui/ui_test_util.h"

namespace {

using Cmd = CTestFrame::Command;

// The state a frame's update rules read.
struct FrameState {
    // Rules read these fields only when they run, so a test changes them and then needs a pass
    // (OnIdle, a menu opening, an accelerator) before any bar shows the change.
    bool treeShown = true;
    bool searching = false;
    // Holds one of the three list-style command ids; the radio rule compares it with each item's
    // m_nID, so exactly one style item is marked.
    int listStyle = ID_VIEW_DETAILS;
    bool hasDevice = false;
};

class BarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_cmds.SetCommandText(ID_VIEW_SHOW_TREE, "Show View &Tree");
        m_cmds.SetCommandText(ID_STOP, "&Stop");
        m_cmds.SetCommandText(ID_VIEW_REFRESH_LIST, "&Refresh List");
        m_cmds.SetCommandText(ID_DEVICE_CONFIGURATION, "&Configuration\tAlt+C");
        m_cmds.SetCommandPrompt(ID_STOP, "Stops the search");
        // Each rule captures this and reads m_state when it runs, not when it is registered.
        m_cmds.SetUpdateRule(ID_VIEW_SHOW_TREE,
                             [this](CCmdUI* ui) { ui->SetCheck(m_state.treeShown); });
        m_cmds.SetUpdateRule(ID_STOP, [this](CCmdUI* ui) { ui->Enable(m_state.searching); });
        m_cmds.SetUpdateRule(ID_VIEW_REFRESH_LIST,
                             [this](CCmdUI* ui) { ui->Enable(!m_state.searching); });
        m_cmds.SetUpdateRule(ID_DEVICE_CONFIGURATION,
                             [this](CCmdUI* ui) { ui->Enable(m_state.hasDevice); });
        // One shared rule serves all three style ids, because it reads the id of the item being
        // updated from ui->m_nID.
        for (UINT id : {ID_VIEW_LARGEICON, ID_VIEW_LIST, ID_VIEW_DETAILS})
            m_cmds.SetUpdateRule(id, [this](CCmdUI* ui) {
                ui->SetRadio(m_state.listStyle == static_cast<int>(ui->m_nID));
            });
    }

    // Declaration order matters: m_frame is built before m_cmds, whose initializer takes its
    // address.
    FrameState m_state;
    CTestFrame m_frame;
    CCommandManager m_cmds{&m_frame};
};

// The strip holds four 17x17 squares of different colours; images go only to buttons that are not
// separators, in order, so ID_APP_EXIT takes the first, ID_VIEW_SHOW_TREE the second and ID_STOP
// the third (0xFFFF0000), which is what the pixel check at the centre (8, 8) reads.
TEST_F(BarsTest, ToolButtonsAreActionsWithTheirIdsAndRules) {
    CImageList images;
    ASSERT_TRUE(images.Create(
        uitest::Strip({0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF00FFFF}, 17, 17), 17, 0xFFC0C0C0));
    CToolBar bar;
    bar.Create(m_frame.GetWidget(), IDR_TOOLS_BAR);
    bar.SetOwner(&m_frame);
    // A 0 in the list becomes a separator, with id 0 and style TBBS_SEPARATOR.
    std::vector<UINT> buttons = {ID_APP_EXIT, 0, ID_VIEW_SHOW_TREE, ID_STOP, ID_VIEW_DETAILS};
    ASSERT_TRUE(bar.LoadToolBar(buttons, &images, m_cmds));
    // With the checkbox style a click toggles the button before any rule runs, as checked further
    // down.
    bar.SetButtonStyle(bar.CommandToIndex(ID_VIEW_SHOW_TREE), TBBS_CHECKBOX);
    m_frame.GetWidget()->show();
    EXPECT_EQ(bar.GetCount(), 5);
    EXPECT_EQ(bar.GetItemID(1), 0u);
    EXPECT_EQ(bar.GetButtonStyle(1), TBBS_SEPARATOR);
    EXPECT_EQ(bar.CommandToIndex(ID_STOP), 3);
    EXPECT_EQ(bar.CommandToIndex(ID_SEARCH), -1);
    // Images in order of the buttons that are no separators.
    QToolButton* stop = bar.GetButton(ID_STOP);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->icon().pixmap(17, 17).toImage().pixel(8, 8), 0xFFFF0000u);
    // The tool tip is the command text with its mnemonic ampersand gone.
    EXPECT_EQ(stop->toolTip().toStdString(), "Stop");

    // Runs every rule once: treeShown true checks the tree button, searching false disables Stop,
    // and listStyle ID_VIEW_DETAILS marks the Details button.
    m_cmds.OnIdle();
    EXPECT_TRUE(bar.IsButtonChecked(ID_VIEW_SHOW_TREE));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_STOP));
    EXPECT_TRUE(bar.IsButtonChecked(ID_VIEW_DETAILS));
    stop->click();  // disabled: nothing
    EXPECT_TRUE(m_frame.m_commands.empty());

    m_state.searching = true;
    m_state.treeShown = false;
    m_cmds.OnIdle();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_STOP));
    EXPECT_FALSE(bar.IsButtonChecked(ID_VIEW_SHOW_TREE));
    stop->click();
    bar.GetButton(ID_VIEW_SHOW_TREE)->click();
    // A click records the command with 0 as its second field; accelerators record 1 instead.
    EXPECT_EQ(m_frame.m_commands, (std::vector<Cmd>{{ID_STOP, 0}, {ID_VIEW_SHOW_TREE, 0}}));
    EXPECT_TRUE(bar.IsButtonChecked(ID_VIEW_SHOW_TREE));  // a check button flips as clicked
    m_cmds.OnIdle();
    EXPECT_FALSE(bar.IsButtonChecked(ID_VIEW_SHOW_TREE));  // until its rule says otherwise

    EXPECT_TRUE(bar.HideButton(ID_APP_EXIT));
    EXPECT_TRUE(bar.IsButtonHidden(ID_APP_EXIT));
    // HideButton reports false for an id that is not on the bar.
    EXPECT_FALSE(bar.HideButton(ID_SEARCH));
    EXPECT_TRUE(bar.CheckButton(ID_VIEW_SHOW_TREE, TRUE));
    EXPECT_TRUE(bar.IsButtonChecked(ID_VIEW_SHOW_TREE));
}

// The placeholder button is turned into a 150-pixel separator carrying the combo's id, and a combo
// box is put into that slot; choosing an entry then reaches the owner as a CBN_SELCHANGE
// notification for IDC_VIEW_COMBO.
TEST_F(BarsTest, AComboInAPlaceOfTheToolbarTalksToTheOwner) {
    CToolBar bar;
    bar.Create(m_frame.GetWidget(), IDR_VIEW_SELECT_BAR);
    bar.SetOwner(&m_frame);
    ASSERT_TRUE(bar.LoadToolBar(
        {ID_STOP, ID_VIEW_REFRESH_LIST, ID_VIEW_COMBO_PLACE, ID_VIEW_MODIFY_CURRENT}, nullptr,
        m_cmds));
    int place = bar.CommandToIndex(ID_VIEW_COMBO_PLACE);
    bar.SetButtonInfo(place, IDC_VIEW_COMBO, TBBS_SEPARATOR, 150);
    EXPECT_EQ(bar.GetItemID(place), static_cast<UINT>(IDC_VIEW_COMBO));
    auto* qcombo = new QComboBox;
    ASSERT_TRUE(bar.PlaceControl(place, qcombo));
    // AddControl registers the wrapper under the combo's id, so GetControl(IDC_VIEW_COMBO) returns
    // this same pointer.
    auto* combo = static_cast<CComboBox*>(
        bar.AddControl(IDC_VIEW_COMBO, std::make_unique<CComboBox>(), qcombo));
    combo->AddString("Lab");
    combo->AddString("<<Create New View>>");
    m_frame.GetWidget()->show();
    QRect r;
    ASSERT_TRUE(bar.GetItemRect(place, &r));
    EXPECT_EQ(r.width(), 150);
    EXPECT_EQ(qcombo->width(), 150);
    EXPECT_EQ(bar.GetControl(IDC_VIEW_COMBO), combo);
    emit qcombo->activated(1);  // the user picks an entry
    EXPECT_EQ(m_frame.m_commands, (std::vector<Cmd>{{IDC_VIEW_COMBO, CBN_SELCHANGE}}));
    // The combo takes the placeholder's slot in place, so the next button still sits at place + 1.
    EXPECT_EQ(bar.GetItemID(place + 1), static_cast<UINT>(ID_VIEW_MODIFY_CURRENT));
}

// An empty item {} is a separator; an item with a title and a nested list is a popup, here List
// Style inside View.
std::vector<MenuTemplateItem> MainMenu() {
    return {
        {"&File", {{ID_FILE_SAVE_LIST, "Save &List to File..."}, {}, {ID_APP_EXIT, "E&xit"}}},
        {"&View",
         {{ID_VIEW_SHOW_TREE, "Show View &Tree"},
          {ID_VIEW_REFRESH_LIST, "&Refresh List"},
          {ID_STOP, "&Stop"},
          {},
          {"&List Style",
           {{ID_VIEW_LARGEICON, "Lar&ge Icons"},
            {ID_VIEW_LIST, "&List"},
            {ID_VIEW_DETAILS, "&Details"}}}}},
    };
}

// Searches depth first through nested menus by command id and returns null when no action carries
// it.
QAction* ActionIn(QMenu* menu, UINT id) {
    for (QAction* a : menu->actions()) {
        if (CommandIdOf(a) == id) return a;
        if (a->menu())
            if (QAction* in = ActionIn(a->menu(), id)) return in;
    }
    return nullptr;
}

TEST_F(BarsTest, MenusRunTheRulesBeforeTheyOpen) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(MainMenu()));
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    // A top-level entry that opens a popup has no command id and reports -1; a separator reports
    // 0.
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));
    EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(1), 0u);   // separator
    EXPECT_EQ(menu.GetMenuString(ID_VIEW_LIST), "&List");  // found in a nested popup
    CMenuBar bar;
    bar.Create(m_frame.GetWidget());
    ASSERT_TRUE(bar.LoadMenu(menu, m_cmds));
    m_frame.GetWidget()->show();
    QMenu* view = bar.GetPopup(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title().toStdString(), "&View");
    QAction* stop = ActionIn(view, ID_STOP);
    QAction* refresh = ActionIn(view, ID_VIEW_REFRESH_LIST);
    ASSERT_TRUE(stop && refresh);

    std::string status;
    m_cmds.SetMessageSink([&](const std::string& s) { status = s; });
    m_state.searching = true;
    m_state.listStyle = ID_VIEW_LIST;
    // Opening the popup runs the rules first: searching true enables Stop and disables Refresh,
    // and treeShown, still true from the defaults, checks Show View Tree.
    view->popup(QPoint(10, 10));  // opens without a loop of its own
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_TRUE(ActionIn(view, ID_VIEW_SHOW_TREE)->isChecked());
    // Hovering sends the command's prompt to the message sink; closing the menu puts "Ready" back.
    stop->hover();
    EXPECT_EQ(status, "Stops the search");
    stop->trigger();
    view->close();
    EXPECT_EQ(status, "Ready");
    EXPECT_EQ(m_frame.m_commands, (std::vector<Cmd>{{ID_STOP, 0}}));

    // The list-style items are radio items of the nested menu.
    auto* styles = qobject_cast<QMenu*>(ActionIn(view, ID_VIEW_LIST)->parent());
    ASSERT_NE(styles, nullptr);
    styles->popup(QPoint(20, 20));
    QAction* list = ActionIn(styles, ID_VIEW_LIST);
    EXPECT_TRUE(list->isChecked());
    ASSERT_NE(list->actionGroup(), nullptr);
    EXPECT_TRUE(list->actionGroup()->isExclusive());
    EXPECT_FALSE(ActionIn(styles, ID_VIEW_DETAILS)->isChecked());
    styles->close();

    // A rule changes nothing in a closed menu until it opens (or the idle pass).
    m_state.searching = false;
    EXPECT_TRUE(stop->isEnabled());
    view->popup(QPoint(10, 10));
    EXPECT_FALSE(stop->isEnabled());
    view->close();
}

// TranslateAccelerator returns true for any bound key, even when the command's rule disables it,
// and then sends nothing; an unbound key returns false.
TEST_F(BarsTest, AcceleratorsOfDisabledCommandsDoNothing) {
    m_cmds.LoadAccelerators({{"Alt+C", ID_DEVICE_CONFIGURATION}, {"Tab", ID_VIEW_NEXT_PANE}});
    EXPECT_TRUE(m_cmds.TranslateAccelerator(QKeySequence("Alt+C")));  // taken, but disabled
    EXPECT_TRUE(m_frame.m_commands.empty());
    m_state.hasDevice = true;
    EXPECT_TRUE(m_cmds.TranslateAccelerator(QKeySequence("Alt+C")));
    // ID_VIEW_NEXT_PANE has no update rule, so it counts as enabled.
    EXPECT_TRUE(m_cmds.TranslateAccelerator(QKeySequence("Tab")));  // no rule: always on
    EXPECT_FALSE(m_cmds.TranslateAccelerator(QKeySequence("Alt+Q")));
    EXPECT_EQ(m_frame.m_commands,
              (std::vector<Cmd>{{ID_DEVICE_CONFIGURATION, 1}, {ID_VIEW_NEXT_PANE, 1}}));
    // The manager can be found again from the frame's window handle.
    EXPECT_EQ(CCommandManager::FromWindow(m_frame.GetSafeHwnd()), &m_cmds);
}

// Once idle updates are enabled, a rule pass runs each time the event queue empties; disabling
// them stops that, so the bars keep their last state.
TEST_F(BarsTest, IdleUpdatesRunWhenTheQueueRunsEmpty) {
    CToolBar bar;
    bar.Create(m_frame.GetWidget(), IDR_VIEW_SELECT_BAR);
    bar.LoadToolBar({ID_STOP, ID_VIEW_REFRESH_LIST}, nullptr, m_cmds);
    m_cmds.EnableIdleUpdates();
    m_state.searching = true;
    EXPECT_TRUE(bar.IsButtonEnabled(ID_VIEW_REFRESH_LIST));  // no rule has run yet
    // One event, then the loop would block: the idle pass runs first.
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(bar.IsButtonEnabled(ID_STOP));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_VIEW_REFRESH_LIST));
    m_cmds.EnableIdleUpdates(FALSE);
    m_state.searching = false;
    QTimer::singleShot(0, [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(bar.IsButtonEnabled(ID_STOP));  // unhooked: stays
}

// EnableMenuItem returns the item's previous state, or -1 for an id the menu does not hold, and
// also reaches items in nested popups; the default item is drawn in bold.
TEST_F(BarsTest, ContextMenusKeepTheirStatesAndGoToTheOwner) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(
        {{"tree",
          {{ID_TREE_OPEN, "&Open"},
           {ID_TREE_OPEN_REFRESH, "Open and Re&fresh"},
           {},
           {ID_TREE_DELETE, "&Delete"},
           {ID_STOP, "&Stop"},
           {"&New", {{ID_TREE_NEW_VIEW, "&View"}, {ID_TREE_NEW_FOLDER, "&Folder"}}}}}}));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->EnableMenuItem(ID_TREE_DELETE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(popup->GetMenuState(ID_TREE_DELETE), MF_GRAYED);
    EXPECT_EQ(popup->EnableMenuItem(ID_TREE_NEW_FOLDER, MF_GRAYED), MF_ENABLED);  // nested
    EXPECT_EQ(popup->EnableMenuItem(9999, MF_GRAYED), static_cast<UINT>(-1));
    EXPECT_TRUE(popup->SetDefaultItem(ID_TREE_OPEN_REFRESH));
    EXPECT_FALSE(popup->SetDefaultItem(9999));
    m_frame.GetWidget()->show();

    // TrackPopupMenu returns without a modal loop, and GetTrackedPopup gives the QMenu now on
    // screen.
    ASSERT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 50, 50, &m_frame));
    QMenu* shown = CMenu::GetTrackedPopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(ActionIn(shown, ID_TREE_DELETE)->isEnabled());
    EXPECT_TRUE(ActionIn(shown, ID_TREE_OPEN)->isEnabled());
    EXPECT_TRUE(ActionIn(shown, ID_TREE_OPEN_REFRESH)->font().bold());
    EXPECT_FALSE(ActionIn(shown, ID_TREE_OPEN)->font().bold());
    // The shown menu merges the menu's own grey states with the frame's rules: Stop is grey
    // because searching is false.
    EXPECT_FALSE(ActionIn(shown, ID_STOP)->isEnabled());  // the frame's rule ran
    EXPECT_FALSE(ActionIn(shown, ID_TREE_NEW_FOLDER)->isEnabled());
    ActionIn(shown, ID_TREE_OPEN_REFRESH)->trigger();
    shown->close();
    // Flushing deferred deletes lets the closed popup be destroyed, after which GetTrackedPopup
    // reports null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CMenu::GetTrackedPopup(), nullptr);
    EXPECT_EQ(m_frame.m_commands, (std::vector<Cmd>{{ID_TREE_OPEN_REFRESH, 0}}));
    // The menu object kept its own states for the next time.
    EXPECT_EQ(popup->GetMenuState(ID_TREE_DELETE), MF_GRAYED);
    CMenu empty;
    // A menu with nothing loaded cannot be tracked and returns false.
    EXPECT_FALSE(empty.TrackPopupMenu(0, 0, 0, &m_frame));
}

// Mnemonic letters skip grey items: S is shared by grey Stop and Search, so Search runs at once
// and the menu closes. O is shared by two enabled items, so each press moves the highlight, first
// to Open, then Open in New Window, then round to Open. D belongs only to grey Delete, so nothing
// happens and the menu stays open with no highlight.
TEST_F(BarsTest, AMenuLetterRunsTheOneEnabledItemThatHasIt) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu({{"device",
                                {{ID_STOP, "&Stop"},  // grey by the frame's rule
                                 {ID_SEARCH, "&Search"},
                                 {ID_TREE_OPEN, "&Open"},
                                 {ID_TREE_OPEN_NEW_WINDOW, "&Open in New Window"},
                                 {ID_TREE_DELETE, "&Delete"},
                                 {"&New", {{ID_TREE_NEW_VIEW, "&View"}}}}}}));
    CMenu* popup = menu.GetSubMenu(0);
    popup->EnableMenuItem(ID_TREE_DELETE, MF_GRAYED);
    m_frame.GetWidget()->show();
    auto open = [&] {
        EXPECT_TRUE(popup->TrackPopupMenu(TPM_LEFTALIGN, 50, 50, &m_frame));
        return CMenu::GetTrackedPopup();
    };
    auto active = [](QMenu* shown) {
        return shown->activeAction() ? shown->activeAction()->text().toStdString() : std::string();
    };
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        std::vector<Cmd> commands;
        bool stillOpen;
        std::string active;  // the highlighted item while the menu stays open
    } cases[] = {
        {"a grey item shares the letter: the enabled one runs",
         {Qt::Key_S},
         {{ID_SEARCH, 0}},
         false,
         ""},
        {"two enabled items share it: the highlight moves",
         {Qt::Key_O, Qt::Key_O},
         {},
         true,
         "&Open in New Window"},
        {"and comes round again", {Qt::Key_O, Qt::Key_O, Qt::Key_O}, {}, true, "&Open"},
        {"only a grey item has it: nothing runs", {Qt::Key_D}, {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty command log and a freshly opened popup, so cases do not
        // see each other's results.
        m_frame.m_commands.clear();
        QMenu* shown = open();
        ASSERT_NE(shown, nullptr);
        for (Qt::Key key : c.keys) QTest::keyClick(shown, key);
        EXPECT_EQ(m_frame.m_commands, c.commands);
        EXPECT_EQ(CMenu::GetTrackedPopup() != nullptr, c.stillOpen);
        if (c.stillOpen) {
            EXPECT_EQ(active(shown), c.active);
        }
        shown->close();
        // The deferred delete of the closed popup must run before the next open, so
        // GetTrackedPopup refers to the new menu.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A popup's letter opens it.
    QMenu* shown = open();
    ASSERT_NE(shown, nullptr);
    QTest::keyClick(shown, Qt::Key_N);
    ASSERT_NE(shown->activeAction(), nullptr);
    ASSERT_NE(shown->activeAction()->menu(), nullptr);
    EXPECT_TRUE(shown->activeAction()->menu()->isVisible());
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Pane 0 (ID_SEPARATOR) is the message pane; the other indicators are found by CommandToIndex, and
// ids that are not on the bar give -1.
TEST_F(BarsTest, LockableStatusBarPanesAndLock) {
    CLockableStatusBar bar;
    bar.Create(m_frame.GetWidget());
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_COUNT, ID_INDICATOR_PROTOCOL,
                               ID_INDICATOR_FILTER};
    ASSERT_TRUE(bar.SetIndicators(indicators, 4));
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_PROTOCOL), 2);
    EXPECT_EQ(bar.CommandToIndex(12345), -1);
    bar.SetPaneText(1, "Count: 3");
    bar.SetPaneText(3, "FILT");
    EXPECT_EQ(bar.GetShownText(1), "Count: 3");

    struct Step {
        const char* what;
        bool lock;
        bool viaPrompt;  // the framework's channel, or SetText
        const char* text;
        const char* shown;
    };
    // Traced: while unlocked, prompts show and SetText is ignored (Ready stays); while locked,
    // SetText shows and prompts are ignored; after the unlock an empty prompt clears the pane.
    const Step steps[] = {
        {"prompt while unlocked", false, true, "Ready", "Ready"},
        {"SetText while unlocked", false, false, "Searching 10.0.0.1", "Ready"},
        {"SetText while locked", true, false, "Searching 10.0.0.2", "Searching 10.0.0.2"},
        {"prompt while locked", true, true, "Open a view", "Searching 10.0.0.2"},
        {"prompt after unlock", false, true, "", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bar.Lock(s.lock);
        if (s.viaPrompt)
            bar.SetMessageText(s.text);
        else
            bar.SetText(s.text);
        EXPECT_EQ(bar.GetShownText(0), s.shown);
    }

    // The filter pane follows its rule on idle: disabled, it shows nothing.
    bool filtered = false;
    // A pane whose rule disables it shows no text, but GetPaneText keeps the stored text, and
    // enabling it again shows that text.
    m_cmds.SetUpdateRule(ID_INDICATOR_FILTER, [&](CCmdUI* ui) { ui->Enable(filtered); });
    m_cmds.SetUpdateRule(ID_INDICATOR_COUNT, [&](CCmdUI* ui) { ui->SetText("Count: 7"); });
    // Registering the bar lets OnIdle run the indicator rules on its panes.
    m_cmds.AddStatusBar(&bar);
    m_cmds.OnIdle();
    EXPECT_EQ(bar.GetShownText(3), "");
    EXPECT_EQ(bar.GetPaneText(3), "FILT");
    EXPECT_EQ(bar.GetShownText(1), "Count: 7");
    filtered = true;
    m_cmds.OnIdle();
    EXPECT_EQ(bar.GetShownText(3), "FILT");
    // Unregisters the bar before it goes out of scope, while m_cmds, a fixture member, stays
    // alive.
    m_cmds.RemoveStatusBar(&bar);
}

TEST_F(BarsTest, ALongPaneTextEndsInAnEllipsisAndNeverWidensTheBar) {
    CLockableStatusBar bar;
    QWidget* w = bar.Create(m_frame.GetWidget());
    const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_COUNT, ID_INDICATOR_PROTOCOL};
    ASSERT_TRUE(bar.SetIndicators(indicators, 3));
    // A short text is whole, whatever its letters' widths round to.
    for (const char* text :
         {"View: Lab", "View: LAB", "View: L", "View: Office", "View: WWW", "View: Remote Sites",
          "Protocol: TCP/IP", "Protocol: NetWare", "View: All Print Servers", "View: iiiiiii"}) {
        SCOPED_TRACE(text);
        bar.SetPaneText(2, text);
        EXPECT_EQ(bar.GetShownText(2), text);
        EXPECT_TRUE(bar.GetPaneWidget(2)->toolTip().isEmpty());
    }
    bar.SetPaneText(2, "View: Lab");
    // The baseline width is taken with a short text, so that the widening from the long texts
    // below can be measured.
    const int shortWidth = w->minimumSizeHint().width();
    // 6 + 303 = 309 characters, too many to fit the pane, so it is cut with a trailing ellipsis,
    // while the full text goes to the tool tip and GetPaneText keeps it.
    const std::string name = "View: " + std::string(303, 'x');
    bar.SetPaneText(2, name);
    bar.SetMessageText(std::string(400, 'p'));
    const std::string shown = bar.GetShownText(2);
    EXPECT_LT(shown.size(), name.size());
    EXPECT_EQ(0u, shown.rfind("View: x", 0));
    EXPECT_EQ("\u2026", QString::fromStdString(shown).right(1).toStdString()) << shown;
    EXPECT_EQ(QString::fromStdString(name), bar.GetPaneWidget(2)->toolTip());
    EXPECT_EQ(name, bar.GetPaneText(2));
    // Even with a 400-character message and the long pane text, the minimum width grows by less
    // than 400 pixels over the baseline.
    EXPECT_LT(w->minimumSizeHint().width(), shortWidth + 400);
}

// F10 selects the menu bar as Alt does, and again leaves it; the focus goes
// back where it was. Shift+F10 is the focused window's context menu.
TEST_F(BarsTest, F10AndAltSelectTheMenuBar) {
    // Alt or F10 selects the first menu bar entry without dropping it down; a second press leaves
    // the bar and gives the focus back to the edit box, and Shift+F10 never selects the bar.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(MainMenu()));
    CMenuBar bar;
    bar.Create(m_frame.GetWidget());
    ASSERT_TRUE(bar.LoadMenu(menu, m_cmds));
    auto* edit = new QLineEdit(m_frame.GetWidget());
    edit->move(0, 60);
    // The frame must be the active window, or setFocus and the focus checks below would not hold.
    ASSERT_TRUE(uiinput::Activate(m_frame.GetWidget()));
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    QMenuBar* q = bar.GetMenuBar();
    QAction* first = q->actions().value(0);
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool selected;
    };
    const Step steps[] = {
        {"Alt", Qt::Key_Alt, Qt::NoModifier, true},
        {"Alt again", Qt::Key_Alt, Qt::NoModifier, false},
        {"F10", Qt::Key_F10, Qt::NoModifier, true},
        {"F10 again", Qt::Key_F10, Qt::NoModifier, false},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Keys go to whatever has the focus now, which after the first press is no longer the edit
        // box.
        QTest::keyClick(QApplication::focusWidget(), s.key, s.mods);
        EXPECT_EQ(q->activeAction(), s.selected ? first : nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // selected, not dropped down
        if (!s.selected) {
            EXPECT_EQ(QApplication::focusWidget(), edit);
        }
    }
}

// InsertBand returns the new band's index and -1 for a bar that already has a band; RBBS_BREAK
// starts a new row, so the menu and animation share the first row and the select and tools bars
// each start one below.
TEST_F(BarsTest, RebarBandsInRowsByStyleAndOrder) {
    CReBar rebar;
    rebar.Create(m_frame.GetWidget());
    m_frame.GetWidget()->resize(600, 200);
    rebar.GetWidget()->setGeometry(0, 0, 600, 120);
    CMenuBar menu;
    menu.Create(rebar.GetWidget());
    CMenu m;
    m.LoadMenu(MainMenu());
    menu.LoadMenu(m, m_cmds);
    CAnimateCtrl anim;
    anim.Create(rebar.GetWidget(), QSize(53, 25), IDC_SEARCH_ANIMATION);
    CToolBar select, tools;
    select.Create(rebar.GetWidget(), IDR_VIEW_SELECT_BAR);
    select.LoadToolBar({ID_STOP, ID_VIEW_REFRESH_LIST}, nullptr, m_cmds);
    tools.Create(rebar.GetWidget(), IDR_TOOLS_BAR);
    tools.LoadToolBar({ID_APP_EXIT, ID_SEARCH}, nullptr, m_cmds);

    EXPECT_EQ(rebar.InsertBand(-1, &menu, RBBS_FIXEDBMP, 32767), 0);
    EXPECT_EQ(rebar.InsertBand(-1, &anim, RBBS_FIXEDBMP | RBBS_FIXEDSIZE, 53, 53), 1);
    EXPECT_EQ(rebar.InsertBand(-1, &select, RBBS_FIXEDBMP | RBBS_BREAK, 200), 2);
    EXPECT_EQ(rebar.InsertBand(-1, &tools, RBBS_FIXEDBMP | RBBS_BREAK, 32767), 3);
    EXPECT_EQ(rebar.InsertBand(-1, &tools, 0, 10), -1);  // a bar is placed once
    m_frame.GetWidget()->show();
    // Activating the layout places the bands at once, so positions can be read without running the
    // event loop.
    rebar.GetWidget()->layout()->activate();

    ReBarBandInfo info[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(rebar.GetBandInfo(i, info[i]));
    EXPECT_EQ(info[0].pChild, &menu);
    // Fixed size: the child whole beside the band's gripper.
    EXPECT_EQ(info[1].cx, 53 + rebar.GetGripper(1)->width() + 2);
    EXPECT_EQ(anim.GetWidget()->width(), 53);
    EXPECT_TRUE(anim.GetWidget()->parentWidget()->rect().contains(anim.GetWidget()->geometry()));
    EXPECT_EQ(info[2].fStyle, RBBS_FIXEDBMP | RBBS_BREAK);
    auto top = [&](CWnd* bar) {
        return bar->GetWidget()->mapTo(rebar.GetWidget(), QPoint(0, 0)).y();
    };
    EXPECT_EQ(top(&menu), top(&anim));    // one row
    EXPECT_LT(top(&anim), top(&select));  // a break starts the next
    EXPECT_LT(top(&select), top(&tools));

    // The user drags the tools band's gripper onto the menu band.
    QWidget* grip = rebar.GetGripper(3);
    QPoint onMenu = menu.GetWidget()->mapToGlobal(QPoint(5, 5));
    uitest::Press(grip, QPoint(2, 2));
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(grip->mapFromGlobal(onMenu)),
                   QPointF(onMenu), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &up);
    EXPECT_EQ(rebar.FindBand(&tools), 0);
    EXPECT_EQ(rebar.FindBand(&menu), 1);

    // Hiding a bar hides its band.
    tools.ShowWindow(SW_HIDE);
    EXPECT_FALSE(tools.GetWidget()->parentWidget()->isVisible());
    tools.ShowWindow(SW_SHOW);
    EXPECT_TRUE(tools.GetWidget()->parentWidget()->isVisible());
    // Band 0 is now the tools band, so hiding band 0 hides the tools bar.
    EXPECT_TRUE(rebar.ShowBand(0, FALSE));
    EXPECT_FALSE(tools.GetWidget()->isVisible());
    EXPECT_TRUE(rebar.MoveBand(0, 3));
    EXPECT_EQ(rebar.FindBand(&tools), 3);
    // With four bands the last index is 3, so moving to 4 fails.
    EXPECT_FALSE(rebar.MoveBand(0, 4));
}

// A 1x2 static splitter whose left column can hide: hidden, the column's width is 0 and only a
// thin bar at the left edge stays; pressing that bar shows the pane, and dragging it back past the
// edge hides it again at the release.
TEST_F(BarsTest, HiddenPaneComesOutByDraggingTheBar) {
    CSplitterHideWnd split;
    QWidget* w = split.CreateStatic(m_frame.GetWidget(), 1, 2);
    ASSERT_NE(w, nullptr);
    w->setGeometry(0, 0, 600, 400);
    // The frame is the notify window, so it receives UM_TREEPANESHOWN, with 1 when the pane is
    // shown and 0 when it is hidden.
    split.SetNotifyWindow(m_frame.GetSafeHwnd());
    CTestFrame left, right;  // stand-ins for the panes
    left.GetWidget()->setMinimumWidth(50);
    ASSERT_TRUE(split.SetPane(0, 0, &left));
    ASSERT_TRUE(split.SetPane(0, 1, &right));
    EXPECT_EQ(split.GetPane(0, 1), &right);
    split.SetColumnInfo(0, 150, 0);
    m_frame.GetWidget()->show();
    split.RecalcLayout();
    int cur = 0, min = 0;
    split.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 150);

    split.ShowPane(FALSE);
    EXPECT_TRUE(split.IsPaneHidden());
    split.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, 0);
    QWidget* barWidget = split.GetSplitBar();
    ASSERT_TRUE(barWidget->isVisible());  // the strip the user grabs
    EXPECT_LE(barWidget->mapTo(w, QPoint(0, 0)).x(), split.GetSplitter()->handleWidth());

    // Drag it out: shown at the press, and as wide as dragged.
    QPoint c = barWidget->rect().center();
    uitest::Press(barWidget, c);
    EXPECT_FALSE(split.IsPaneHidden());
    // The pane shows at the press; moving 120 pixels right in two steps leaves the column wider
    // than 100 pixels.
    uitest::MoveHeld(barWidget, c + QPoint(60, 0));
    uitest::MoveHeld(barWidget, c + QPoint(120, 0));
    uitest::Release(barWidget, c + QPoint(120, 0));
    split.GetColumnInfo(0, cur, min);
    EXPECT_GT(cur, 100);
    // And back to the edge: hidden at the release.
    c = barWidget->rect().center();
    uitest::Press(barWidget, c);
    // Moving 300 pixels left reaches the edge, so the release hides the pane.
    uitest::MoveHeld(barWidget, c - QPoint(300, 0));
    uitest::Release(barWidget, c - QPoint(300, 0));
    EXPECT_TRUE(split.IsPaneHidden());
    // Only the pane-shown messages are kept, since the frame may log other messages too.
    std::vector<std::pair<UINT, WPARAM>> shown;
    for (auto& m : m_frame.m_messages)
        if (m.first == UM_TREEPANESHOWN) shown.push_back(m);
    EXPECT_EQ(shown,
              (std::vector<std::pair<UINT, WPARAM>>{{UM_TREEPANESHOWN, 1}, {UM_TREEPANESHOWN, 0}}));
}

// Frames come from a resource id, and an unknown id cannot be opened; each frame is 53x25 and
// differs from the one after it, wrapping at the end.
TEST_F(BarsTest, SearchAnimationPlaysItsOwnFrames) {
    CAnimateCtrl anim;
    anim.Create(m_frame.GetWidget(), QSize(53, 25), IDC_SEARCH_ANIMATION);
    EXPECT_FALSE(anim.Open(12345));
    ASSERT_TRUE(anim.Open(IDR_SEARCH_ANIMATION));
    ASSERT_GE(anim.GetFrameCount(), 4);
    for (int i = 0; i < anim.GetFrameCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(anim.GetFrame(i).size(), QSize(53, 25));
        EXPECT_NE(anim.GetFrame(i).toImage(),
                  anim.GetFrame((i + 1) % anim.GetFrameCount()).toImage());
    }
    int last = anim.GetFrameCount() - 1;
    // Played from first to last, repeating, until stopped.
    ASSERT_TRUE(anim.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)));
    EXPECT_TRUE(anim.IsPlaying());
    // AdvanceFrame steps by hand: after last steps the current frame is the final one, and one
    // more wraps to 0.
    for (int i = 0; i < last; ++i) anim.AdvanceFrame();
    EXPECT_EQ(anim.GetCurrentFrame(), last);
    anim.AdvanceFrame();
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    anim.AdvanceFrame();
    anim.Stop();
    // After Stop, AdvanceFrame leaves the frame where it was (1).
    anim.AdvanceFrame();
    EXPECT_EQ(anim.GetCurrentFrame(), 1);
    EXPECT_TRUE(anim.Seek(0));
    EXPECT_EQ(anim.GetCurrentFrame(), 0);
    // Seek shows the frame in the label's pixmap, not only in the frame counter.
    EXPECT_EQ(static_cast<QLabel*>(anim.GetWidget())->pixmap().toImage(),
              anim.GetFrame(0).toImage());
    // A counted play ends on its last frame.
    ASSERT_TRUE(anim.Play(1, 2, 2));
    for (int i = 0; i < 10; ++i) anim.AdvanceFrame();
    EXPECT_FALSE(anim.IsPlaying());
    EXPECT_EQ(anim.GetCurrentFrame(), 2);
    // A first frame past the last one is refused.
    EXPECT_FALSE(anim.Play(static_cast<UINT>(last + 1), 0, 1));
}

}  // namespace
