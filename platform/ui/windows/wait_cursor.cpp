#include "platform/ui/windows/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_nWaitCursors = 0;
}

CWaitCursor::CWaitCursor() {
    ++g_nWaitCursors;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_bOverride = true;
    }
}

CWaitCursor::~CWaitCursor() {
    if (m_bOverride) QGuiApplication::restoreOverrideCursor();
    --g_nWaitCursors;
}

bool CWaitCursor::IsShown() {
    return g_nWaitCursors > 0;
}
