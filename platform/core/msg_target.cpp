#include "platform/core/msg_target.h"

#include <atomic>

#include "platform/core/thread_queue.h"

namespace {
// Handles count up from here and are never handed out twice in a run.
std::atomic<HWND> g_nextHandle{0x1000};
}  // namespace

CMsgTarget::CMsgTarget() : m_hWnd(g_nextHandle.fetch_add(1)), m_owner(std::this_thread::get_id()) {
    core_detail::RegisterTarget(this, m_hWnd);
}

CMsgTarget::~CMsgTarget() {
    DestroyTarget();
}

LRESULT CMsgTarget::WindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}

void CMsgTarget::DestroyTarget() {
    if (m_hWnd == 0) return;
    core_detail::KillTargetTimers(m_hWnd);
    core_detail::UnregisterTarget(m_hWnd);
    m_hWnd = 0;
}

BOOL IsWindow(HWND hWnd) {
    return hWnd != 0 && core_detail::QueueOf(hWnd) != nullptr;
}
