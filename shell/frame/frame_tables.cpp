/*
 * Holds the main window's menus, tool bars and accelerator keys as constant tables, and turns a
 * menu table into live Qt menus. MenuTable, ToolBarTable and AcceleratorTable return references to
 * file-level tables that live for the whole program. An unknown id gets a static empty table.
 * FillMenu walks a table recursively. It makes a separator for each null text, a pop-up for each
 * item with children and an action for every other item. Each action posts WM_COMMAND with its id
 * to the given frame when triggered. BuildMenu runs FillMenu on a fresh pop-up.
 */
#include "shell/frame/frame_tables.h"

#include <QAction>
#include <QMenu>

#include "platform/core/message_queue.h"
#include "platform/ui/bars/menu_popup.h"
#include "res/command_ids.h"
#include "shell/frame/shell_images.h"

namespace {

// The menu bar: five pop-ups, each an entry with id 0 and children. Text after a tab is only shown
// in the menu. The keys loaded into the command manager come from kAccelerators, so a key written
// here also needs an entry there.
const std::vector<MenuItem> kMain = {
    {0,
     "&File",
     {{ID_FILE_SAVE_LIST, "Save &List to File..."},
      {ID_FILE_SAVE_IP_ADDRESSES, "Save IP &Addresses..."},
      {0, nullptr},
      {ID_APP_EXIT, "E&xit"}}},
    {0,
     "&View",
     {{ID_VIEW_REFRESH_LIST, "&Refresh List\tF5"},
      {ID_STOP, "St&op\tEsc"},
      {0, nullptr},
      {ID_VIEW_CREATE_NEW, "&Create New View"},
      {ID_VIEW_MODIFY_CURRENT, "&Modify Current View"},
      {ID_VIEW_SELECT_DELETE, "&Select/Delete Views"},
      {0, nullptr},
      {ID_VIEW_SHOW_TREE, "Show View &Tree"},
      {ID_VIEW_BY_PRINTER, "View by &Printer"},
      {ID_VIEW_MULTI_SELECT, "M&ulti-Select Mode"},
      {ID_VIEW_SELECT_ALL, "Select &All"},
      {ID_VIEW_SELECT_NONE, "Select &None"},
      {0, nullptr},
      {ID_VIEW_TOOLS_BAR, "&Tools"},
      {ID_VIEW_VIEW_SELECT_BAR, "&View Select"},
      {0, nullptr},
      {ID_VIEW_LARGEICON, "Lar&ge Icons"},
      {ID_VIEW_SMALLICON, "Small &Icons"},
      {ID_VIEW_LIST, "&List"},
      {ID_VIEW_DETAILS, "&Details"},
      {ID_VIEW_LINEUP, "Lin&e Up Icons"}}},
    {0,
     "&Device",
     {{ID_DEVICE_CONFIGURATION, "&Configuration\tAlt+C"},
      {ID_DEVICE_STATUS, "&Status\tAlt+S"},
      {ID_DEVICE_WHATS_WRONG, "&What's Wrong\tAlt+W"},
      {ID_DEVICE_PRINT_CONFIG_SHEET, "&Print Configuration Sheet"},
      {ID_DEVICE_RESET, "&Reset\tAlt+R"},
      {0, nullptr},
      {ID_DEVICE_CONFIG_WIZARD, "Configuration Wi&zard\tAlt+Z"},
      {ID_DEVICE_MULTI_CONFIG, "&Multiple Configuration"},
      {ID_DEVICE_SETUP_UNLISTED_IP, "Setup &Unlisted IP Print Server"},
      {0, nullptr},
      {ID_DEVICE_SAVE_CONFIG, "S&ave Configuration"},
      {ID_DEVICE_RESTORE_CONFIG, "R&estore Configuration"},
      {0, nullptr},
      {ID_SEARCH, "&Search"}}},
    {0,
     "&Tools",
     {{ID_FILE_MAP_NETWORK_DRIVE, "&Map Network Drive"},
      {ID_NETWORK_INFORMATION, "&Network Information"},
      {0, nullptr},
      {ID_TOOLS_TELNET, "&Telnet Session"},
      {ID_TOOLS_HTTP, "&HTTP Session"},
      {ID_TOOLS_EMAIL_SUPPORT, "E-Mail Support"},
      {ID_TOOLS_ALERT_UTILITY, "Ping&watch 32"},
      {0, nullptr},
      {ID_OPTIONS, "&Options"}}},
    {0,
     "&Help",
     {{ID_HELP_CONTENTS, "&Contents\tF1"},
      {ID_HELP_REGISTRATION, "Online Product &Registration"},
      {0, nullptr},
      {ID_APP_ABOUT, "&About Corvane"}}},
};

// The view tree's context menu. The last entry, "&New", is a pop-up (id 0 with children).
// CLeftView::ShowMenu walks into it, so its two commands get the same disable and default rules as
// the top level.
const std::vector<MenuItem> kTree = {
    {ID_TREE_OPEN, "&Open"},
    {ID_TREE_OPEN_REFRESH, "Open and Re&fresh"},
    {ID_TREE_OPEN_NEW_WINDOW, "Open in New &Window"},
    {0, nullptr},
    {ID_TREE_MODIFY, "&Modify"},
    {ID_TREE_RENAME, "&Rename"},
    {ID_TREE_DELETE, "&Delete"},
    {0, nullptr},
    {0, "&New", {{ID_TREE_NEW_VIEW, "&View"}, {ID_TREE_NEW_FOLDER, "&Folder"}}},
};

// The multi-select context menu. Its last entry reuses ID_VIEW_MULTI_SELECT, the same toggle as
// the View menu's "Multi-Select Mode", so choosing it switches the mode off again.
const std::vector<MenuItem> kMultiSelect = {
    {ID_DEVICE_MULTI_CONFIG, "&Configure Selected Devices"},
    {ID_VIEW_SELECT_ALL, "Select &All"},
    {ID_VIEW_SELECT_NONE, "Select &None"},
    {ID_DEVICE_RESET, "&Reset Selected Devices"},
    {ID_VIEW_MULTI_SELECT, "Return to &Standard Mode"},
};

// The device context menu, a subset of kMain's Device pop-up. Its Reset text omits "Alt+R", but
// kAccelerators still binds Alt+R to the same id.
const std::vector<MenuItem> kDevice = {
    {ID_DEVICE_CONFIGURATION, "&Configuration\tAlt+C"},
    {ID_DEVICE_STATUS, "&Status\tAlt+S"},
    {ID_DEVICE_WHATS_WRONG, "&What's Wrong\tAlt+W"},
    {ID_DEVICE_PRINT_CONFIG_SHEET, "&Print Configuration Sheet"},
    {ID_DEVICE_RESET, "&Reset"},
    {0, nullptr},
    {ID_DEVICE_CONFIG_WIZARD, "Configuration Wi&zard\tAlt+Z"},
    {0, nullptr},
    {ID_DEVICE_SAVE_CONFIG, "S&ave Configuration"},
    {ID_DEVICE_RESTORE_CONFIG, "R&estore Configuration"},
};

// The tools bar in button order, with 0 marking a separator. Both ID_DEVICE_CONFIGURATION and
// ID_DEVICE_MULTI_CONFIG are listed. CMainFrame::OnMultiSelect hides one or the other, so only one
// shows at a time.
const std::vector<UINT> kToolsBar = {ID_APP_EXIT,
                                     0,
                                     ID_DEVICE_MULTI_CONFIG,
                                     ID_DEVICE_CONFIGURATION,
                                     ID_DEVICE_CONFIG_WIZARD,
                                     ID_DEVICE_STATUS,
                                     ID_DEVICE_WHATS_WRONG,
                                     0,
                                     ID_DEVICE_SAVE_CONFIG,
                                     ID_DEVICE_RESTORE_CONFIG,
                                     0,
                                     ID_SEARCH,
                                     0,
                                     ID_HELP_CONTENTS,
                                     0,
                                     ID_VIEW_SHOW_TREE,
                                     ID_VIEW_BY_PRINTER,
                                     ID_VIEW_MULTI_SELECT,
                                     0,
                                     ID_VIEW_LARGEICON,
                                     ID_VIEW_LIST,
                                     ID_VIEW_DETAILS};
// ID_VIEW_COMBO_PLACE is not a real command. CMainFrame::CreateBars puts the view combo box in
// that button's place, and RegisterCommands skips the id.
const std::vector<UINT> kViewSelectBar = {ID_STOP, ID_VIEW_REFRESH_LIST, ID_VIEW_COMBO_PLACE,
                                          ID_VIEW_MODIFY_CURRENT};

// Keys in the toolkit's text form, loaded by CMainFrame::RegisterCommands. ID_HELP,
// ID_VIEW_NEXT_PANE and ID_DEVICE_ENTER_IP appear in no menu or bar table here; this table is
// their only entry.
const std::vector<Accelerator> kAccelerators = {
    {ID_VIEW_REFRESH_LIST, "F5"},
    {ID_DEVICE_CONFIGURATION, "Alt+C"},
    {ID_DEVICE_STATUS, "Alt+S"},
    {ID_DEVICE_WHATS_WRONG, "Alt+W"},
    {ID_DEVICE_RESET, "Alt+R"},
    {ID_DEVICE_CONFIG_WIZARD, "Alt+Z"},
    {ID_HELP, "F1"},
    {ID_VIEW_NEXT_PANE, "Tab"},
    {ID_DEVICE_ENTER_IP, "Ctrl+Alt+I"},
    {ID_STOP, "Esc"},
};

}  // namespace

// Maps the four menu ids from the header to their tables. Any other id returns the static empty
// vector, so BuildMenu then makes an empty menu instead of failing.
const std::vector<MenuItem>& MenuTable(UINT menuId) {
    static const std::vector<MenuItem> none;
    switch (menuId) {
        case kMenuMain:
            return kMain;
        case kMenuTree:
            return kTree;
        case kMenuMultiSelect:
            return kMultiSelect;
        case kMenuDevice:
            return kDevice;
        default:
            return none;
    }
}

// Adds items in table order and recurses for pop-ups, so the nesting follows the table. An item's
// id is ignored when its text is null or when it has children.
void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, HWND frame) {
    for (const MenuItem& item : items) {
        if (!item.text) {
            menu->addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(item.text);
        if (!item.children.empty()) {
            // A pop-up's label drops anything after a tab, because a submenu has no key of its
            // own.
            auto* sub = new CMenuPopup(text.section('\t', 0, 0), menu);
            menu->addMenu(sub);
            FillMenu(sub, item.children, frame);
            continue;
        }
        // The action text keeps its tab part, which Qt menus show as the key hint at the right.
        QAction* action = menu->addAction(text);
        // The id is stored on the action so that CLeftView::ShowMenu can find each command again
        // to disable it or make it the default.
        action->setData(item.id);
        const QIcon icon = CommandIcon(item.id);
        if (!icon.isNull()) action->setIcon(icon);
        const UINT id = item.id;
        // With menu as the context object, the connection ends when the menu is destroyed. The
        // command is posted rather than called, so the frame handles it from its queue after this
        // signal returns. CMainFrame::OnCommand still checks whether the command is enabled.
        QObject::connect(action, &QAction::triggered, menu,
                         [frame, id] { PostMessage(frame, WM_COMMAND, id); });
    }
}

// Returns a new pop-up made with parent as its parent. CLeftView::ShowMenu also sets
// Qt::WA_DeleteOnClose on it, since it shows each menu once.
QMenu* BuildMenu(UINT menuId, HWND frame, QWidget* parent) {
    auto* menu = new CMenuPopup(parent);
    FillMenu(menu, MenuTable(menuId), frame);
    return menu;
}

// Returns the command ids for the two known bar ids. Any other id gets the static empty list.
const std::vector<UINT>& ToolBarTable(UINT barId) {
    static const std::vector<UINT> none;
    return barId == 129 ? kToolsBar : barId == 154 ? kViewSelectBar : none;
}

// The three view toggles. CreateBars gives exactly these the check-box style, and main_frame's
// IsCheckedCommand counts them among the commands whose check mark it keeps.
bool IsCheckButton(UINT id) {
    return id == ID_VIEW_SHOW_TREE || id == ID_VIEW_BY_PRINTER || id == ID_VIEW_MULTI_SELECT;
}

// The single accelerator table, copied into the command manager by CMainFrame::RegisterCommands.
const std::vector<Accelerator>& AcceleratorTable() {
    return kAccelerators;
}
