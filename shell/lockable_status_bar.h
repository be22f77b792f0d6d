#pragma once
// The main window's status bar: pane 0 for messages and four panes for the
// count, protocol, view and filter mark. While locked (a search runs) pane 0
// takes only the search's texts; unlocked only the framework's prompts.

#include <QStatusBar>
#include <string>

class QLabel;

class CLockableStatusBar : public QStatusBar {
public:
    explicit CLockableStatusBar(QWidget* parent);

    void Lock(bool on) { m_bLocked = on; }
    bool IsLocked() const { return m_bLocked; }
    // The search's texts: written only while locked.
    void SetText(const std::string& text);
    // The framework's prompts and idle message: ignored while locked.
    void SetPrompt(const std::string& text);

    // Panes 0 to 4.
    void SetPaneText(int pane, const std::string& text);
    std::string GetPaneText(int pane) const;
    void ShowPane(int pane, bool show);
    bool IsPaneShown(int pane) const;

private:
    QLabel* m_panes[5] = {};
    bool m_bLocked = false;
};
