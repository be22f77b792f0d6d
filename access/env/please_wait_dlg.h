#pragma once
// CPleaseWaitDlg: every network wait of the program, and the small "Please
// Wait" window that shows while one runs.
//
// The logic lives here without a widget: a wait pumps the calling thread's
// messages until the awaited message reaches the window's message target, the
// user cancels, or the time is up. The visible window is a view drawn by
// access/ui (IPleaseWaitView), made by a factory that the program installs at
// start; without a factory the window keeps its state but draws nothing.
//
// A silent window (one per search list) never shows itself and turns its texts
// into UM_STATUSTEXT posts to its parent: wParam the string id, or 0 with the
// text as the message's std::string payload (lParam points at its bytes). It is bound to the thread
// that uses it: its message target is made again on the calling thread when another thread used it
// last, so a search worker and, between searches, the user-interface thread can both wait on it.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/msg_target.h"
#include "platform/core/types.h"

class CPleaseWaitDlg;

// What the visible window does; access/ui implements it over Qt.
class IPleaseWaitView {
public:
    virtual ~IPleaseWaitView() = default;
    // Disable the owner (0: the main window), centre on centre or else the
    // owner, show, focus Cancel and paint at once.
    virtual void Show(HWND owner, HWND centre) = 0;
    // Re-enable, show and focus the owner (0: the main window), hide.
    virtual void Hide(HWND owner) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void SetProgress(int percent) = 0;
    // A wait begins and ends while the window is up. One that stepped aside
    // for a modal dialog comes back over that dialog for the wait: the wait
    // serves it, and its Cancel must be at hand.
    virtual void WaitStarted() {}
    virtual void WaitEnded() {}
};

using PleaseWaitViewFactory = std::function<std::unique_ptr<IPleaseWaitView>(CPleaseWaitDlg&)>;
// Installed by the program before the first visible wait window is made.
void SetPleaseWaitViewFactory(PleaseWaitViewFactory factory);

class CPleaseWaitDlg {
public:
    // WaitForMessage results besides the awaited message number.
    static constexpr int kCancelled = 2;
    static constexpr int kTimedOut = 3;
    static constexpr DWORD kShowDelayMs = 300;
    static constexpr UINT kDialogId = 5006;
    static constexpr int kTextControlId = 5007;

    // hParent: the window that silent texts are posted to (the main frame).
    CPleaseWaitDlg(HWND hParent, BOOL bSilent);
    ~CPleaseWaitDlg();
    CPleaseWaitDlg(const CPleaseWaitDlg&) = delete;
    CPleaseWaitDlg& operator=(const CPleaseWaitDlg&) = delete;

    // The message number when it arrived, kCancelled, or kTimedOut.
    int WaitForMessage(UINT message, DWORD timeoutMs);

    void Show(HWND owner = 0, HWND centre = 0);
    void Begin(HWND owner = 0, HWND centre = 0) { Show(owner, centre); }
    void End();

    void SetText(const std::string& text, BOOL bKeep = FALSE);
    void SetTextId(UINT nId, BOOL bKeep = FALSE);
    void SetProgress(int percent);

    // The Cancel button, Esc, closing the window, or StopSearch from another
    // thread: the running wait (if any) returns kCancelled. Thread-safe.
    void Cancel() { m_bCancelled.store(true); }
    // While held, every wait ends at once as cancelled: a worker being
    // stopped cannot miss the cancel between two of its waits and go on to
    // ask the next unit. Thread-safe.
    void HoldCancel(BOOL bHold) {
        m_bHeld.store(bHold != FALSE);
        if (bHold) Cancel();
    }

    // The handle that sockets and sessions notify: the calling thread's.
    HWND GetSafeHwnd();

    // State, for the view and for tests.
    const std::string& GetText() const { return m_strText; }
    int GetProgress() const { return m_nProgress; }
    BOOL IsSilent() const { return m_bSilent; }
    BOOL IsShown() const { return m_bShown; }
    int GetNesting() const { return m_nNesting; }
    DWORD GetAccumulatedMs() const { return m_dwAccumulated; }
    BOOL IsCancelled() const { return m_bCancelled.load(); }
    BOOL IsTextReplaceable() const { return m_bReplaceable; }
    WPARAM GetArrivedWParam() const { return m_wArrived; }
    LPARAM GetArrivedLParam() const { return m_lArrived; }
    HWND GetParentHwnd() const { return m_hParent; }

private:
    class CTarget;
    friend class CTarget;
    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BindToThisThread();
    std::string IdleText() const;

    std::string m_strText;
    int m_nProgress = 0;
    DWORD m_dwAccumulated = 0;
    const BOOL m_bSilent;
    BOOL m_bShown = FALSE;
    int m_nNesting = 0;
    std::atomic<long long> m_nAwaited{-1};
    std::atomic<bool> m_bArrived{false};
    WPARAM m_wArrived = 0;
    LPARAM m_lArrived = 0;
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bHeld{false};
    HWND m_hOwner = 0;
    HWND m_hCentre = 0;
    BOOL m_bReplaceable = TRUE;
    HWND m_hParent;
    std::unique_ptr<CTarget> m_pTarget;
    std::unique_ptr<IPleaseWaitView> m_pView;
};
