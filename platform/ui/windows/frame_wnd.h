#pragma once
// CFrameWnd: the framework's frame window: one top-level window with its
// bars at the top, the client (panes) in the middle and the status bar at
// the bottom. Closing it by its close box is WM_CLOSE through WindowProc, so
// OnClose decides (the default destroys the window); WM_COMMAND goes to
// OnCommand and WM_TIMER to OnTimer. The frame's command manager sends the
// commands of its menus, buttons and keys to it, and its prompts to the
// status bar.

#include <QIcon>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bars/command_manager.h"
#include "platform/ui/windows/wnd.h"

class CStatusBar;
class QVBoxLayout;

// Where a top-level window whose client rectangle is rect goes so that its
// title bar (titleHeight high, above rect) can be reached: rect as it is
// while some available area shows the title bar's full height over at least
// 100 pixels (or its whole width); otherwise onto the area the window
// overlaps most (the first one when none), shrunk where it is larger.
QRect KeepTitleBarReachable(const QRect& rect, const std::vector<QRect>& areas, int titleHeight);

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Makes the window (hidden) and runs OnCreate; FALSE when that failed
    // (the window is gone again) or there is no QApplication. A rectangle
    // whose title bar no screen shows (a monitor gone, a smaller screen) is
    // moved where its title bar can be reached.
    BOOL Create(const std::string& title, const QRect& rect = QRect());
    virtual BOOL DestroyWindow();

    // Where the frame's parts go: bars (a rebar) on top, the client, the status bar.
    QWidget* GetFrameWidget() const { return GetWidget(); }
    void SetTopBar(QWidget* bar);
    void SetClient(QWidget* client);
    void SetStatusBar(CStatusBar* bar);
    CStatusBar* GetStatusBar() const { return m_pStatus; }
    CCommandManager& GetCommands() { return *m_pCommands; }

    // Pane 0 of the status bar, through the framework's channel.
    void SetMessageText(const std::string& text);

    // The window's normal (restored) rectangle, whatever its state.
    QRect GetNormalRect() const;
    void SetNormalRect(const QRect& rect);
    BOOL IsIconic() const;
    // Shows the window (restoring it when minimised) and brings it to the front.
    void ActivateFrame();
    // FALSE when the icon was the same one (nothing replaced).
    BOOL SetIcon(const QIcon& icon);
    // The arrow with the hourglass over the window while on.
    void SetAppStartingCursor(BOOL bOn);
    BOOL HasAppStartingCursor() const { return m_bAppStarting; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // 0 to go on, -1 to fail the creation (the framework's OnCreate).
    virtual int OnCreate();
    virtual void OnClose();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void OnTimer(UINT_PTR nIDEvent);

private:
    std::unique_ptr<CCommandManager> m_pCommands;
    QVBoxLayout* m_pLayout = nullptr;
    QWidget* m_pTop = nullptr;
    QWidget* m_pClient = nullptr;
    CStatusBar* m_pStatus = nullptr;
    qint64 m_iconKey = 0;
    int m_nInProc = 0;  // WindowProc calls under way
    bool m_bAppStarting = false;
};
