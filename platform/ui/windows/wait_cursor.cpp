#include "platform/ui/windows/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <atomic>

namespace {
std::atomic<int> g_nWaitCursors{0};
}

CWaitCursor::CWaitCursor() {
    ++g_nWaitCursors;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        // The caller may block next without returning to the event loop:
        // without a flush the hourglass would reach the screen only after.
        QGuiApplication::sync();
        m_bOverride = true;
    }
}

CWaitCursor::~CWaitCursor() {
    // One that outlived the application (a launch still unanswered) has no cursor to restore.
    if (m_bOverride && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    --g_nWaitCursors;
}

bool CWaitCursor::IsShown() {
    return g_nWaitCursors > 0;
}
