#pragma once
// CWnd: a message target with a Qt widget, the base of dialogs, controls and
// (later) frames. A top-level window that is disabled keeps its looks and only
// stops taking input, as a window that owns a modal dialog does; a disabled
// control is greyed.

#include <QPointer>
#include <QWidget>
#include <string>

#include "platform/core/msg_target.h"
#include "platform/ui/windows/ui_types.h"

class CDlgNotifier;

class CWnd : public CMsgTarget {
public:
    CWnd();
    ~CWnd() override;

    // The window object of a handle, or null. User-interface thread only.
    static CWnd* FromHandle(HWND hWnd);

    QWidget* GetWidget() const { return m_pWidget.data(); }
    // The control id this window has inside its dialog (0 for top-level windows).
    int GetDlgCtrlID() const { return m_nID; }
    CWnd* GetParent() const { return m_pParent; }
    // The nearest window of this one that is top-level (a dialog or frame), or this.
    CWnd* GetTopLevelParent();

    // Previous visibility (nonzero when it was visible).
    BOOL ShowWindow(int nCmdShow);
    // Nonzero when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // For a control: its own state, as the dialog would show it. For a
    // top-level window: whether it is on screen / takes input.
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    int GetWindowTextLength() const { return static_cast<int>(GetWindowText().size()); }

    void SetFocus();
    // Centred on the alternate owner, else the owner (the screen when neither
    // is shown), inside the screen's available area. Before the window shows
    // its size is not final: it is placed as it shows.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void UpdateWindow();

    // A box owned by this window; an empty caption is the application name.
    int MessageBox(const std::string& text, const std::string& caption = {}, UINT nType = MB_OK);

protected:
    // Puts a widget under this object (not owned: the Qt parent owns it).
    void AttachWidget(QWidget* widget, int nID, CWnd* pParent);
    void DetachWidget();

    // Hook for controls to connect their notifications; see CDialog.
    friend class CDialog;
    friend class CControlBar;
    friend class CTreeCtrl;
    virtual void ConnectNotifications(CDlgNotifier& notifier);

private:
    QPointer<QWidget> m_pWidget;
    int m_nID = 0;
    CWnd* m_pParent = nullptr;
    bool m_bTopDisabled = false;  // top-level input blocked
};

// A modeless window that shows how a command goes (the wait window) is not
// left behind a modal dialog it does not serve: marked with kStepsAside, it
// is hidden while a dialog's DoModal runs and shown again afterwards, unless
// the program showed or hid it meanwhile (kSteppedAside is then cleared).
inline constexpr char kStepsAside[] = "corvaneStepsAside";
inline constexpr char kSteppedAside[] = "corvaneSteppedAside";

// Moves the top-level window w centred on over's window (on the screen when
// over is null or hidden) and keeps it inside the screen's available area,
// smaller when it would not fit. A window whose layout cannot be that small
// shows its contents in a scroll area (object name kScrolledContents).
void PlaceCentred(QWidget* w, QWidget* over);
inline constexpr char kScrolledContents[] = "corvaneScrolledContents";
// Whether the user's last input was from the keyboard (not the mouse): a
// dialog opened then shows the focus mark on its first focus, as the desktop's
// dialogs do after keyboard navigation.
bool KeyboardInUse();
// The width a window needs to show its whole title: the title in the title
// bar's bold face beside its icon and three buttons.
int TitleBarWidth(const QWidget* w);

// The application's main window (set by the program at start), or null.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* pWnd);
