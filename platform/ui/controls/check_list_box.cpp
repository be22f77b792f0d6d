/*
 * Gives each item of a check-list box a check state and its own enabled flag, on top of the list
 * box wrapper. SetCheck and Enable first run Prepare on the item so it holds a check state, and
 * they set m_bProgram around their changes. The itemChanged handler connected in
 * ConnectNotifications reads that flag and sends CLBN_CHKCHANGE only for changes made while it is
 * clear, so the user's toggles notify and the program's do not. Rows inserted after connection are
 * prepared under the same flag.
 */
#include "platform/ui/controls/check_list_box.h"

#include <QListWidget>

#include "platform/ui/windows/dlg_notifier.h"

void CCheckListBox::Prepare(int nIndex) const {
    // A new item is already user-checkable, but shows no box and takes no
    // toggle until it holds a check state.
    QListWidgetItem* it = List()->item(nIndex);
    // Adds the flag only when it is missing and sets a state only when the role is empty, so an
    // item that is already checked keeps its state and repeated calls change nothing.
    if (!(it->flags() & Qt::ItemIsUserCheckable))
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    if (it->data(Qt::CheckStateRole).isNull()) it->setCheckState(Qt::Unchecked);
}

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return;
    // The flag is held across Prepare as well, because Prepare's flag and state changes emit
    // itemChanged too; without it a first SetCheck would send CLBN_CHKCHANGE.
    m_bProgram = true;
    Prepare(nIndex);
    l->item(nIndex)->setCheckState(nCheck ? Qt::Checked : Qt::Unchecked);
    m_bProgram = false;
}

int CCheckListBox::GetCheck(int nIndex) const {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return -1;
    return l->item(nIndex)->checkState() == Qt::Checked ? BST_CHECKED : BST_UNCHECKED;
}

void CCheckListBox::Enable(int nIndex, BOOL bEnabled) {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return;
    m_bProgram = true;
    Prepare(nIndex);
    QListWidgetItem* it = l->item(nIndex);
    it->setFlags(bEnabled ? (it->flags() | Qt::ItemIsEnabled) : (it->flags() & ~Qt::ItemIsEnabled));
    m_bProgram = false;
}

BOOL CCheckListBox::IsEnabled(int nIndex) const {
    QListWidget* l = List();
    if (!l || nIndex < 0 || nIndex >= l->count()) return FALSE;
    return (l->item(nIndex)->flags() & Qt::ItemIsEnabled) != 0;
}

void CCheckListBox::ConnectNotifications(CDlgNotifier& notifier) {
    CListBox::ConnectNotifications(notifier);
    QListWidget* l = List();
    if (!l) return;
    // Items added later get their check box when first shown or set.
    QObject::connect(l->model(), &QAbstractItemModel::rowsInserted, &notifier,
                     [this](const QModelIndex&, int first, int last) {
                         m_bProgram = true;
                         for (int i = first; i <= last; ++i) Prepare(i);
                         m_bProgram = false;
                     });
    int id = GetDlgCtrlID();
    HWND h = GetSafeHwnd();
    CDlgNotifier* n = &notifier;
    QObject::connect(l, &QListWidget::itemChanged, n, [this, n, id, h](QListWidgetItem*) {
        if (!m_bProgram) n->Notify(id, CLBN_CHKCHANGE, h);
    });
}
