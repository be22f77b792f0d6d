#include "platform/ui/bars/menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/bars/command_manager.h"

QWidget* CMenuBar::Create(QWidget* pParent, UINT nID) {
    if (GetWidget()) return GetWidget();
    auto* bar = new QMenuBar(pParent);
    bar->setNativeMenuBar(false);
    AttachBar(bar, nID);
    return bar;
}

QMenuBar* CMenuBar::GetMenuBar() const {
    return qobject_cast<QMenuBar*>(GetWidget());
}

BOOL CMenuBar::LoadMenu(const CMenu& menu, CCommandManager& cmds) {
    QMenuBar* bar = GetMenuBar();
    if (!bar) return FALSE;
    bar->clear();
    HWND target = cmds.GetTarget() ? cmds.GetTarget()->GetSafeHwnd() : 0;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenu* sub = menu.GetSubMenu(i);
        QString text = QString::fromStdString(menu.GetMenuString(i, MF_BYPOSITION));
        if (!sub) continue;  // the bar holds popups only
        QMenu* q = sub->CreateQMenu(bar, &cmds, target);
        q->setTitle(text);
        bar->addMenu(q);
    }
    return TRUE;
}

QMenu* CMenuBar::GetPopup(int nPos) const {
    QMenuBar* bar = GetMenuBar();
    if (!bar || nPos < 0 || nPos >= bar->actions().size()) return nullptr;
    return bar->actions().at(nPos)->menu();
}
