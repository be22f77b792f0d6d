/*
 * Keeps the wrappers of a bar's controls by id and routes all their notifications through one
 * notifier that SetOwner points at the owner's window. Controls can be added before or after the
 * owner is set.
 */
#include "platform/ui/bars/control_bar.h"

#include "platform/ui/windows/dlg_notifier.h"

CControlBar::CControlBar() : m_pNotifier(std::make_unique<CDlgNotifier>(0)) {}

CControlBar::~CControlBar() {
    m_pNotifier->Detach();
    m_controls.clear();
}

void CControlBar::SetOwner(CWnd* pOwner) {
    m_pOwner = pOwner;
    m_pNotifier->Attach(pOwner ? pOwner->GetSafeHwnd() : 0);
}

void CControlBar::AttachBar(QWidget* w, UINT nID) {
    AttachWidget(w, static_cast<int>(nID), nullptr);
}

CWnd* CControlBar::AddControl(int nID, std::unique_ptr<CWnd> control, QWidget* w) {
    // A null control or widget registers nothing. Adding again under an existing id destroys the
    // old wrapper when the new one replaces it.
    if (!control || !w) return nullptr;
    control->AttachWidget(w, nID, this);
    control->ConnectNotifications(*m_pNotifier);
    CWnd* raw = control.get();
    m_controls[nID] = std::move(control);
    return raw;
}

CWnd* CControlBar::GetControl(int nID) const {
    auto it = m_controls.find(nID);
    return it == m_controls.end() ? nullptr : it->second.get();
}
