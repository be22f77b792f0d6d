/*
 * Wraps a QToolBar whose buttons are actions made by the command manager. m_buttons mirrors the
 * toolbar's order, one entry per button, separator or control place, and every index or id lookup
 * goes through it. SetButtonInfo swaps an entry's action in place, and PlaceControl then puts a
 * control into a place made that way. LoadToolBar must run first, because SetButtonInfo needs the
 * command manager it records.
 */
#include "platform/ui/bars/tool_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>

#include "platform/ui/bars/command_manager.h"
#include "platform/ui/controls/image_list.h"

QWidget* CToolBar::Create(QWidget* pParent, UINT nID) {
    if (GetWidget()) return GetWidget();
    auto* tb = new QToolBar(pParent);
    tb->setMovable(false);
    tb->setFloatable(false);
    tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
    AttachBar(tb, nID);
    return tb;
}

QToolBar* CToolBar::GetToolBar() const {
    return qobject_cast<QToolBar*>(GetWidget());
}

BOOL CToolBar::LoadToolBar(const std::vector<UINT>& buttons, const CImageList* pImages,
                           CCommandManager& cmds) {
    QToolBar* tb = GetToolBar();
    if (!tb) return FALSE;
    // Both the toolbar's actions and the mirror list start empty, so indexes match the ids given.
    tb->clear();
    m_buttons.clear();
    m_pCmds = &cmds;
    // The image index counts only non-separators. For ids {10, 0, 11}, 10 takes image 0 and 11
    // takes image 1.
    int image = 0;
    for (UINT id : buttons) {
        Button b;
        b.id = id;
        if (id == 0) {
            b.style = TBBS_SEPARATOR;
            b.action = tb->addSeparator();
        } else {
            b.action = cmds.CreateAction(id, tb);
            if (pImages) {
                QPixmap img = pImages->GetImage(image);
                if (!img.isNull()) b.action->setIcon(QIcon(img));
            }
            ++image;
            tb->addAction(b.action);
            // Hooks the button's widget so leaving it brings back the idle message.
            cmds.ShowIdleMessageOnLeave(tb->widgetForAction(b.action));
        }
        m_buttons.push_back(b);
    }
    // The icon size follows the image list only when it was created.
    if (pImages && pImages->IsCreated()) tb->setIconSize(pImages->GetImageSize());
    return TRUE;
}

// The button size is ignored; only the image size reaches the toolbar.
void CToolBar::SetSizes(QSize, QSize sizeImage) {
    if (QToolBar* tb = GetToolBar()) tb->setIconSize(sizeImage);
}

UINT CToolBar::GetItemID(int nIndex) const {
    // 0 for an index out of range, the same id as a separator.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].id : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[i].id == nIDFind) return i;
    return -1;
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[nIndex];
    // A separator's style cannot be changed here; SetButtonInfo must replace it.
    if (b.style & TBBS_SEPARATOR) return;
    b.style = nStyle;
    b.action->setCheckable((nStyle & TBBS_CHECKBOX) != 0);
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    QToolBar* tb = GetToolBar();
    if (!tb || nIndex < 0 || nIndex >= GetCount() || !m_pCmds) return;
    Button& b = m_buttons[nIndex];
    // Inserting before the next entry's action keeps the new action at the same position; for the
    // last entry, null appends.
    QAction* before = nIndex + 1 < GetCount() ? m_buttons[nIndex + 1].action : nullptr;
    tb->removeAction(b.action);
    // A plain action is scheduled for deletion; a place's action is not deleted here.
    if (!b.place) b.action->deleteLater();
    b.place = nullptr;
    b.id = nID;
    b.style = nStyle;
    if (nStyle & TBBS_SEPARATOR) {
        // A place of the given width (the framework's separator that a control covers).
        auto* place = new QWidget(tb);
        // For a separator iImage is a width in pixels, not an image index.
        place->setFixedWidth(iImage);
        auto* lay = new QHBoxLayout(place);
        lay->setContentsMargins(0, 0, 0, 0);
        b.width = iImage;
        b.place = place;
        // The action for the place is stored, so ActionOf, HideButton and GetItemRect reach the
        // place like a button.
        b.action = tb->insertWidget(before, place);
    } else {
        b.action = m_pCmds->CreateAction(nID, tb);
        tb->insertAction(before, b.action);
    }
}

BOOL CToolBar::PlaceControl(int nIndex, QWidget* pControl) {
    // Works only on an entry made a place by SetButtonInfo.
    if (nIndex < 0 || nIndex >= GetCount() || !m_buttons[nIndex].place || !pControl) return FALSE;
    QWidget* place = m_buttons[nIndex].place;
    pControl->setParent(place);
    // The control takes exactly the place's width.
    pControl->setFixedWidth(m_buttons[nIndex].width);
    place->layout()->addWidget(pControl);
    pControl->show();
    return TRUE;
}

QAction* CToolBar::ActionOf(UINT nID) const {
    int i = CommandToIndex(nID);
    return i >= 0 ? m_buttons[i].action : nullptr;
}

BOOL CToolBar::HideButton(UINT nID, BOOL bHide) {
    QAction* a = ActionOf(nID);
    if (!a) return FALSE;
    a->setVisible(!bHide);
    return TRUE;
}

BOOL CToolBar::IsButtonHidden(UINT nID) const {
    QAction* a = ActionOf(nID);
    // An unknown id reports not hidden.
    return a && !a->isVisible();
}

BOOL CToolBar::CheckButton(UINT nID, BOOL bCheck) {
    QAction* a = ActionOf(nID);
    if (!a) return FALSE;
    // Any button is made checkable first, so checking a plain button takes effect.
    if (!a->isCheckable()) a->setCheckable(true);
    a->setChecked(bCheck);
    return TRUE;
}

BOOL CToolBar::IsButtonChecked(UINT nID) const {
    QAction* a = ActionOf(nID);
    return a && a->isChecked();
}

BOOL CToolBar::IsButtonEnabled(UINT nID) const {
    QAction* a = ActionOf(nID);
    return a && a->isEnabled();
}

BOOL CToolBar::GetItemRect(int nIndex, QRect* lpRect) const {
    QToolBar* tb = GetToolBar();
    if (!tb || !lpRect || nIndex < 0 || nIndex >= GetCount()) return FALSE;
    QWidget* w = tb->widgetForAction(m_buttons[nIndex].action);
    // An action with no widget on the toolbar has no rectangle.
    if (!w) return FALSE;
    *lpRect = w->geometry();
    return TRUE;
}

QToolButton* CToolBar::GetButton(UINT nID) const {
    QToolBar* tb = GetToolBar();
    QAction* a = ActionOf(nID);
    return tb && a ? qobject_cast<QToolButton*>(tb->widgetForAction(a)) : nullptr;
}
