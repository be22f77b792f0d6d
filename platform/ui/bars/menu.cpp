/*
 * Holds a menu as a vector of items, each a command, a separator or a shared popup, and edits
 * their states as plain data; Fill builds Qt menus from that data only when a menu is shown. The
 * enable, check and state calls find their item through At. TrackPopupMenu picks a command
 * manager, builds a fresh self-deleting menu and keeps one tracked pointer to it.
 */
#include "platform/ui/bars/menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "platform/core/message_queue.h"
#include "platform/ui/bars/command_manager.h"
#include "platform/ui/bars/menu_popup.h"
#include "platform/ui/windows/wnd.h"

namespace {
// One pointer is shared by every CMenu. QPointer becomes null once the tracked menu deletes
// itself.
QPointer<QMenu>& Tracked() {
    static QPointer<QMenu> menu;
    return menu;
}
}  // namespace

BOOL CMenu::LoadMenu(const std::vector<MenuTemplateItem>& items) {
    m_items.clear();
    m_nDefault = static_cast<UINT>(-1);
    for (const MenuTemplateItem& t : items) {
        if (!t.popup.empty()) {
            auto sub = std::make_shared<CMenu>();
            sub->LoadMenu(t.popup);
            AppendPopup(t.text ? t.text : "", *sub);
            // Replaces the copy that AppendPopup stored with sub itself, which holds the same
            // loaded items.
            m_items.back().popup = sub;
        } else if (t.nID == 0 && !t.text) {
            // Only an entry with neither id nor text is a separator. An entry like {0, "text"}
            // becomes a command with id 0.
            AppendMenu(MF_SEPARATOR);
        } else {
            AppendMenu(MF_STRING, t.nID, t.text ? t.text : "");
        }
    }
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT nIDNewItem, const std::string& text) {
    Item item;
    item.separator = (nFlags & MF_SEPARATOR) != 0;
    // MF_SEPARATOR overrides any id passed. Only the gray, disabled and check bits are kept, so
    // MF_POPUP or MF_DEFAULT passed here are dropped.
    item.id = item.separator ? 0 : nIDNewItem;
    item.state = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    item.text = text;
    m_items.push_back(std::move(item));
    return TRUE;
}

BOOL CMenu::AppendPopup(const std::string& text, const CMenu& popup) {
    Item item;
    item.text = text;
    item.popup = std::make_shared<CMenu>(popup);
    m_items.push_back(std::move(item));
    return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    if (nPos < 0 || nPos >= GetMenuItemCount()) return 0;
    const Item& i = m_items[nPos];
    return i.popup ? static_cast<UINT>(-1) : i.id;
}

CMenu* CMenu::GetSubMenu(int nPos) {
    if (nPos < 0 || nPos >= GetMenuItemCount()) return nullptr;
    return m_items[nPos].popup.get();
}

const CMenu* CMenu::GetSubMenu(int nPos) const {
    if (nPos < 0 || nPos >= GetMenuItemCount()) return nullptr;
    return m_items[nPos].popup.get();
}

CMenu::Item* CMenu::At(UINT nItem, UINT nFlags) {
    return const_cast<Item*>(static_cast<const CMenu*>(this)->At(nItem, nFlags));
}

const CMenu::Item* CMenu::At(UINT nItem, UINT nFlags) const {
    // By position looks only at this menu's own items. By command searches depth first, so the
    // first match in item order wins, even one inside an earlier popup.
    if (nFlags & MF_BYPOSITION) return nItem < m_items.size() ? &m_items[nItem] : nullptr;
    for (const Item& i : m_items) {
        if (!i.separator && !i.popup && i.id == nItem) return &i;
        if (i.popup)
            if (const Item* in = i.popup->At(nItem, MF_BYCOMMAND)) return in;
    }
    return nullptr;
}

std::string CMenu::GetMenuString(UINT nIDItem, UINT nFlags) const {
    const Item* i = At(nIDItem, nFlags);
    return i ? i->text : std::string();
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // Only the MF_BYPOSITION bit selects the lookup; the other bits are the new state. Example:
    // EnableMenuItem(id, MF_GRAYED) on an enabled item returns 0 and leaves state 0x0001.
    Item* i = At(nIDEnableItem, nEnable & MF_BYPOSITION);
    if (!i) return static_cast<UINT>(-1);
    UINT old = i->state & (MF_GRAYED | MF_DISABLED);
    i->state = (i->state & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    Item* i = At(nIDCheckItem, nCheck & MF_BYPOSITION);
    if (!i) return static_cast<UINT>(-1);
    UINT old = i->state & MF_CHECKED;
    i->state = (i->state & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return old;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    const Item* i = At(nID, nFlags);
    if (!i) return static_cast<UINT>(-1);
    UINT s = i->state;
    // A separator or popup is not stored in state, so its bit is added here from the item's kind.
    if (i->separator) s |= MF_SEPARATOR;
    if (i->popup) s |= MF_POPUP;
    return s;
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) {
    if (uItem == static_cast<UINT>(-1)) {
        m_nDefault = uItem;
        return TRUE;
    }
    if (fByPos) {
        if (uItem >= m_items.size() || m_items[uItem].separator || m_items[uItem].popup)
            return FALSE;
        // By position stores the item's id, so the default follows the id rather than the slot;
        // only command items qualify.
        m_nDefault = m_items[uItem].id;
        return TRUE;
    }
    for (const Item& i : m_items)
        if (!i.separator && !i.popup && i.id == uItem) {
            m_nDefault = uItem;
            return TRUE;
        }
    return FALSE;
}

void CMenu::Fill(QMenu* menu, CCommandManager* pCmds, HWND hTarget) const {
    for (const Item& i : m_items) {
        if (i.separator) {
            menu->addSeparator();
            continue;
        }
        QString text = QString::fromStdString(i.text);
        if (i.popup) {
            QMenu* sub = new CMenuPopup(text, menu);
            menu->addMenu(sub);
            i.popup->Fill(sub, pCmds, hTarget);
            if (pCmds) pCmds->AttachMenu(sub);
            continue;
        }
        QAction* a;
        if (pCmds) {
            a = pCmds->CreateAction(i.id, menu, i.text);
        } else {
            a = new QAction(text, menu);
            UINT id = i.id;
            // Without a manager, the action itself sends WM_COMMAND with code 0 to hTarget. A zero
            // target drops the choice.
            QObject::connect(a, &QAction::triggered, menu, [hTarget, id] {
                if (hTarget)
                    SendMessage(hTarget, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
            });
        }
        // The stored state is only the starting state; the manager's rules run when the menu opens
        // and can change it.
        a->setEnabled(!(i.state & (MF_GRAYED | MF_DISABLED)));
        if (i.state & MF_CHECKED) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (i.id == m_nDefault) {
            QFont f = a->font();
            f.setBold(true);
            a->setFont(f);
        }
        menu->addAction(a);
    }
}

QMenu* CMenu::CreateQMenu(QWidget* pParent, CCommandManager* pCmds, HWND hTarget) const {
    auto* menu = new CMenuPopup(pParent);
    Fill(menu, pCmds, hTarget);
    // Attached after filling so the rules cover the top level's actions; Fill already attached
    // each submenu.
    if (pCmds) pCmds->AttachMenu(menu);
    return menu;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* pWnd) const {
    // Refused without a widget application or with an empty menu.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || m_items.empty()) return FALSE;
    CWnd* owner = pWnd ? pWnd : AfxGetMainWnd();
    HWND h = owner ? owner->GetSafeHwnd() : 0;
    CCommandManager* cmds = CCommandManager::FromWindow(h);
    if (!cmds && AfxGetMainWnd()) {
        // A pane's menu: the frame's rules apply, the commands go to the pane's owner.
        CCommandManager* frame = CCommandManager::FromWindow(AfxGetMainWnd()->GetSafeHwnd());
        // Otherwise cmds stays null, and the items send straight to h with no rules.
        if (frame && frame->GetTarget() == owner) cmds = frame;
    }
    // Closing the previous menu keeps a single context menu open. Because of WA_DeleteOnClose it
    // then deletes itself and the pointer clears.
    if (QMenu* old = Tracked()) old->close();
    QWidget* parent = owner ? owner->GetWidget() : nullptr;
    QMenu* menu = CreateQMenu(parent ? parent->window() : nullptr, cmds, h);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Tracked() = menu;
    menu->popup(QPoint(x, y));
    return TRUE;
}

QMenu* CMenu::GetTrackedPopup() {
    QMenu* m = Tracked();
    // A menu that is closed but not yet deleted counts as none.
    return m && m->isVisible() ? m : nullptr;
}
