#include "platform/core/qt_bridge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <map>

#include "platform/core/thread_queue.h"

namespace {

const QEvent::Type kMsgEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A posted message riding on Qt's queue; a message never delivered is freed with it.
class CMsgEvent : public QEvent {
public:
    explicit CMsgEvent(MSG&& m) : QEvent(kMsgEventType), msg(std::move(m)) {}
    MSG msg;
};

class CQtBridge : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kMsgEventType) return QObject::event(e);
        DispatchMessage(&static_cast<CMsgEvent*>(e)->msg);
        return true;
    }
    std::map<std::pair<HWND, UINT_PTR>, QTimer*> timers;
};

CQtBridge* g_bridge =
    nullptr;  // touched only on the user-interface thread or under the queue's mutex
std::shared_ptr<core_detail::ThreadQueue> g_uiQueue;

}  // namespace

namespace core_detail {

bool BridgePost(MSG& msg) {
    if (!g_bridge) return false;
    QCoreApplication::postEvent(g_bridge, new CMsgEvent(std::move(msg)));
    return true;
}

bool BridgeSetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    if (!g_bridge) return false;
    QTimer*& timer = g_bridge->timers[{hwnd, id}];
    if (!timer) {
        timer = new QTimer(g_bridge);
        QObject::connect(timer, &QTimer::timeout, g_bridge, [hwnd, id] {
            MSG m;
            m.hwnd = hwnd;
            m.message = WM_TIMER;
            m.wParam = id;
            m.time = GetTickCount();
            DispatchMessage(&m);
        });
    }
    timer->start(static_cast<int>(elapseMs));
    return true;
}

bool BridgeKillTimer(HWND hwnd, UINT_PTR id) {
    if (!g_bridge) return false;
    auto it = g_bridge->timers.find({hwnd, id});
    if (it == g_bridge->timers.end()) return false;
    it->second->stop();
    it->second->deleteLater();
    g_bridge->timers.erase(it);
    return true;
}

void BridgeKillTimers(HWND hwnd) {
    if (!g_bridge) return;
    for (auto it = g_bridge->timers.begin(); it != g_bridge->timers.end();) {
        if (it->first.first == hwnd) {
            it->second->stop();
            it->second->deleteLater();
            it = g_bridge->timers.erase(it);
        } else {
            ++it;
        }
    }
}

void BridgeProcessEvents(bool excludeInput) {
    QCoreApplication::processEvents(excludeInput ? QEventLoop::ExcludeUserInputEvents
                                                 : QEventLoop::AllEvents);
}

}  // namespace core_detail

void InstallQtBridge() {
    if (g_bridge) return;
    auto q = core_detail::CurrentQueue();
    std::lock_guard lock(q->mu);
    g_bridge = new CQtBridge;
    g_uiQueue = q;
    // While Qt's own loop runs, the thread's sockets are seen through its
    // dispatcher: the wait set's descriptor is readable when one is ready.
    if (q->set->Valid()) {
        auto* notifier = new QSocketNotifier(q->set->Descriptor(), QSocketNotifier::Read, g_bridge);
        std::shared_ptr<CWaitSet> set = q->set;
        QObject::connect(notifier, &QSocketNotifier::activated, g_bridge, [set] { set->Poll(0); });
    }
    q->bridged = true;
    // Whatever was posted before the bridge existed keeps its order.
    while (!q->msgs.empty()) {
        core_detail::BridgePost(q->msgs.front());
        q->msgs.pop_front();
    }
}

void RemoveQtBridge() {
    if (!g_bridge) return;
    CQtBridge* bridge;
    {
        std::lock_guard lock(g_uiQueue->mu);
        g_uiQueue->bridged = false;
        bridge = g_bridge;
        g_bridge = nullptr;
    }
    delete bridge;  // Qt drops, and frees, the events still posted to it
    g_uiQueue.reset();
}

bool IsUiThread() {
    auto q = core_detail::CurrentQueue();
    std::lock_guard lock(q->mu);
    return q->bridged;
}
