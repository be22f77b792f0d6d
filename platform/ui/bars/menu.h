#pragma once
// CMenu: a menu as data (items with command ids, texts, states, popups),
// loaded from a table in code and turned into Qt menus when shown. Items
// with an update rule of the window's command manager get it applied
// before the menu opens; other items keep the states set here.
//
// TrackPopupMenu shows a context menu and returns at once (no nested loop):
// the chosen item later reaches the owner window as WM_COMMAND, as it does
// after the framework's popup returns. GetTrackedPopup gives the menu while
// it is open, for tests and for the owner.

#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

class CCommandManager;
class CWnd;
class QMenu;
class QWidget;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;

// One entry of a menu table: {} a separator, {id, text} a command,
// {text, {items}} a popup.
struct MenuTemplateItem {
    MenuTemplateItem() = default;
    MenuTemplateItem(UINT id, const char* t) : nID(id), text(t) {}
    MenuTemplateItem(const char* t, std::vector<MenuTemplateItem> items)
        : text(t), popup(std::move(items)) {}

    UINT nID = 0;
    const char* text = nullptr;
    std::vector<MenuTemplateItem> popup;
};

class CMenu {
public:
    CMenu() = default;

    BOOL LoadMenu(const std::vector<MenuTemplateItem>& items);
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, const std::string& text = {});
    BOOL AppendPopup(const std::string& text, const CMenu& popup);
    void DestroyMenu() { m_items.clear(); }

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // The item's id; (UINT)-1 for a popup, 0 for a separator or out of range.
    UINT GetMenuItemID(int nPos) const;
    CMenu* GetSubMenu(int nPos);
    const CMenu* GetSubMenu(int nPos) const;
    std::string GetMenuString(UINT nIDItem, UINT nFlags = MF_BYCOMMAND) const;

    // Items by command are found in popups too. Return the previous state, or (UINT)-1.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT GetMenuState(UINT nID, UINT nFlags = MF_BYCOMMAND) const;
    // The default item is drawn bold.
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    UINT GetDefaultItem() const { return m_nDefault; }

    // Shows the menu at the screen point for pWnd (its command manager's
    // rules apply; its commands go to pWnd). FALSE when it cannot be shown.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd) const;
    static QMenu* GetTrackedPopup();

    // A Qt menu of this one (owned by parent; null parent: the caller's).
    // With cmds, its items are the manager's actions and its rules run
    // before the menu opens; otherwise commands go to hTarget.
    QMenu* CreateQMenu(QWidget* pParent, CCommandManager* pCmds, HWND hTarget) const;

private:
    struct Item {
        UINT id = 0;
        UINT state = 0;  // MF_GRAYED, MF_CHECKED
        bool separator = false;
        std::string text;
        std::shared_ptr<CMenu> popup;
    };
    // By command (searching popups) or by position in this menu.
    Item* At(UINT nItem, UINT nFlags);
    const Item* At(UINT nItem, UINT nFlags) const;
    void Fill(QMenu* menu, CCommandManager* pCmds, HWND hTarget) const;

    std::vector<Item> m_items;
    UINT m_nDefault = static_cast<UINT>(-1);
};
