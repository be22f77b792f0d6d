/*
 * Implements the wait window's logic without drawing anything itself. WaitForMessage pumps through
 * PumpWait until OnMessage sees the awaited message number, a cancel flag is set, or the time runs
 * out; CTarget delivers the messages to OnMessage. Show and End keep a nesting count: only the
 * outermost pair records owner and centre, resets the accumulated wait time, and finally hides the
 * view and restores the idle text. A silent instance never gets a view and posts its texts to the
 * parent instead. Views come from a process-wide factory kept under a mutex.
 */
#include "access/env/please_wait_dlg.h"

#include <algorithm>
#include <mutex>

#include "platform/core/message_queue.h"
#include "platform/core/wait.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

// OnMessage treats a WM_COMMAND whose low word of wParam equals this value as a press of the
// Cancel button.
constexpr WPARAM kIdCancel = 2;

std::mutex g_factoryLock;
PleaseWaitViewFactory g_factory;

// Copies the factory under the lock, so the constructor can call it without holding the mutex; an
// empty function means no view is made.
PleaseWaitViewFactory CurrentFactory() {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    return g_factory;
}

}  // namespace

void SetPleaseWaitViewFactory(PleaseWaitViewFactory factory) {
    std::lock_guard<std::mutex> lock(g_factoryLock);
    g_factory = std::move(factory);
}

class CPleaseWaitDlg::CTarget : public CMsgTarget {
public:
    explicit CTarget(CPleaseWaitDlg& dlg) : m_dlg(dlg) {}
    // Hands every message that reaches the target to OnMessage, and always returns 0.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        m_dlg.OnMessage(message, wParam, lParam);
        return 0;
    }

private:
    CPleaseWaitDlg& m_dlg;
};

CPleaseWaitDlg::CPleaseWaitDlg(HWND hParent, BOOL bSilent)
    : m_bSilent(bSilent), m_hParent(hParent), m_pTarget(std::make_unique<CTarget>(*this)) {
    // The idle text is loaded before the view is made, so the view starts out showing it.
    m_strText = IdleText();
    if (!m_bSilent) {
        if (auto factory = CurrentFactory()) m_pView = factory(*this);
        if (m_pView) m_pView->SetText(m_strText);
    }
}

CPleaseWaitDlg::~CPleaseWaitDlg() {
    m_pView.reset();
    m_pTarget.reset();
}

// A missing string resource gives an empty idle text.
std::string CPleaseWaitDlg::IdleText() const {
    return LoadString(IDS_PLEASE_WAIT_IDLE).value_or(std::string());
}

// Only a silent instance is rebuilt, and only when its target belongs to another thread: the new
// CTarget is made on the calling thread, where PumpWait will be pumping.
void CPleaseWaitDlg::BindToThisThread() {
    if (m_bSilent && m_pTarget->GetOwnerThread() != std::this_thread::get_id())
        m_pTarget = std::make_unique<CTarget>(*this);
}

HWND CPleaseWaitDlg::GetSafeHwnd() {
    BindToThisThread();
    return m_pTarget->GetSafeHwnd();
}

void CPleaseWaitDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // m_nAwaited is -1 outside a wait, so no UINT message number can match it then. wParam and
    // lParam are stored before the flag is set, so they are in place once the wait reports
    // Arrived.
    if (static_cast<long long>(message) == m_nAwaited.load()) {
        m_wArrived = wParam;
        m_lArrived = lParam;
        m_bArrived.store(true);
    }
    // Cancel or close cancels the running wait whether or not this message was the one awaited.
    if ((message == WM_COMMAND && (wParam & 0xFFFF) == kIdCancel) || message == WM_CLOSE) Cancel();
}

int CPleaseWaitDlg::WaitForMessage(UINT message, DWORD timeoutMs) {
    BindToThisThread();
    m_nAwaited.store(message);
    // A held cancel starts the wait already cancelled; otherwise a cancel left over from an
    // earlier wait is cleared here.
    m_bCancelled.store(m_bHeld.load());
    m_bArrived.store(false);
    const DWORD start = GetTickCount();
    bool shownHere = false;
    // PumpWait calls this on each pass with the elapsed milliseconds. Inside an outer Show/End,
    // time from earlier waits also counts: for example, 250 accumulated plus 60 elapsed gives 310,
    // which is over 300, so the window appears during this wait.
    auto onPass = [&](DWORD elapsed) {
        if (m_bSilent || shownHere || m_bShown) return;
        const DWORD counted = elapsed + (m_nNesting > 0 ? m_dwAccumulated : 0);
        if (counted > kShowDelayMs) {
            Show(0, 0);
            shownHere = true;
        }
    };
    // The window was already up before this wait began, so the view is told that a wait starts and
    // ends around it.
    const bool serving = m_bShown && !m_bSilent && m_pView;
    if (serving) m_pView->WaitStarted();
    const WaitOutcome outcome =
        PumpWait([this] { return m_bArrived.load(); }, &m_bCancelled, timeoutMs, onPass);
    const DWORD elapsed = TicksSince(start);
    // Reset at once so that a late copy of the message no longer matches.
    m_nAwaited.store(-1);
    if (serving && m_pView) m_pView->WaitEnded();
    // A window that this wait showed by itself gets the matching End, which undoes its nesting
    // step.
    if (shownHere) End();
    // Each wait adds its duration plus 20 ms; for example, three 90 ms waits add 330 ms for onPass
    // to count on later waits.
    m_dwAccumulated += elapsed + 20;
    switch (outcome) {
        case WaitOutcome::Cancelled:
            return kCancelled;
        case WaitOutcome::Arrived:
            return static_cast<int>(message);
        case WaitOutcome::TimedOut:
            break;
    }
    return kTimedOut;
}

// Every call raises the nesting count, silent or not, but only the first one records owner and
// centre and clears the accumulated time.
void CPleaseWaitDlg::Show(HWND owner, HWND centre) {
    if (m_nNesting++ == 0) {
        m_hOwner = owner;
        m_hCentre = centre;
        m_dwAccumulated = 0;
    }
    if (m_bShown || m_bSilent) return;
    m_bShown = TRUE;
    if (m_pView) m_pView->Show(m_hOwner, m_hCentre);
}

// Only the End that brings the nesting count to zero hides the view and resets the text to
// replaceable idle text; an End with no Show leaves the count at 0.
void CPleaseWaitDlg::End() {
    if (m_nNesting > 0) --m_nNesting;
    if (m_nNesting > 0 || m_bSilent) return;
    if (m_bShown && m_pView) m_pView->Hide(m_hOwner);
    m_bShown = FALSE;
    m_hOwner = 0;
    m_hCentre = 0;
    m_strText = IdleText();
    m_bReplaceable = TRUE;
    if (m_pView) m_pView->SetText(m_strText);
}

// With bKeep TRUE, a text set earlier is kept until End makes the text replaceable again. The
// progress goes back to 0 in every case.
void CPleaseWaitDlg::SetText(const std::string& text, BOOL bKeep) {
    if (m_bSilent) {
        // The text travels as the message's payload, so it lives until the
        // main frame has read it (or is freed with a dropped message).
        auto owned = std::make_unique<std::string>(text);
        // lParam points at the bytes of the string owned by the payload.
        const LPARAM pointer = reinterpret_cast<LPARAM>(owned->c_str());
        PostMessage(m_hParent, UM_STATUSTEXT, 0, pointer, CMsgPayload::Of(std::move(owned)));
    } else if (m_bReplaceable || !bKeep) {
        m_strText = text;
        m_bReplaceable = FALSE;
        if (m_pView) m_pView->SetText(m_strText);
    }
    m_nProgress = 0;
    if (m_pView) m_pView->SetProgress(0);
}

void CPleaseWaitDlg::SetTextId(UINT nId, BOOL bKeep) {
    if (m_bSilent) {
        // Silent ids go as wParam with lParam 0; nothing is loaded here.
        PostMessage(m_hParent, UM_STATUSTEXT, nId, 0);
        m_nProgress = 0;
        return;
    }
    SetText(LoadString(nId).value_or(std::string()), bKeep);
}

void CPleaseWaitDlg::SetProgress(int percent) {
    if (m_bSilent) return;
    // For example, 150 becomes 100 and -5 becomes 0; an unchanged value skips the view update.
    const int clamped = std::clamp(percent, 0, 100);
    if (clamped == m_nProgress) return;
    m_nProgress = clamped;
    if (m_pView) m_pView->SetProgress(m_nProgress);
}
