#pragma once
// CLockableStatusBar: a status bar that a search locks. While locked, pane 0
// shows only what SetText gives it (the search's progress) and the
// framework's prompts are ignored; unlocked, the reverse.

#include "platform/ui/bars/status_bar.h"

class CLockableStatusBar : public CStatusBar {
public:
    void Lock(BOOL bLock);
    BOOL IsLocked() const { return m_bLock; }
    void SetText(const std::string& text);
    void SetMessageText(const std::string& text) override;

private:
    BOOL m_bLock = FALSE;
};
