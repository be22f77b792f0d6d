/*
 * Lock decides which path reaches pane 0: SetText writes only while locked, and SetMessageText
 * only while unlocked.
 */
#include "platform/ui/bars/lockable_status_bar.h"

void CLockableStatusBar::Lock(BOOL bLock) {
    m_bLock = bLock;
}

void CLockableStatusBar::SetText(const std::string& text) {
    if (m_bLock) CStatusBar::SetMessageText(text);
}

void CLockableStatusBar::SetMessageText(const std::string& text) {
    if (!m_bLock) CStatusBar::SetMessageText(text);
}
