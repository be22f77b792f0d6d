// The program's entry: the Qt application, the bridge that makes this thread
// the user-interface thread, and the main window.

#include <QApplication>
#include <QMainWindow>

#include "access/ui/error_box_hook.h"
#include "access/ui/please_wait_wnd.h"
#include "platform/core/qt_bridge.h"
#include "res/string_ids.h"
#include "res/string_table.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(LoadString(IDS_APP_NAME).value_or("")));
    QApplication::setOrganizationName(
        QString::fromStdString(LoadString(IDS_COMPANY_NAME).value_or("")));
    InstallQtBridge();
    InstallErrorBoxHook();
    InstallPleaseWaitWindow();

    int rc = 0;
    {
        QMainWindow frame;
        // The title is exact: a starting copy finds the running one by it.
        frame.setWindowTitle(QString::fromStdString(LoadString(IDS_MAINFRAME_TITLE).value_or("")));
        frame.resize(620, 440);
        frame.show();
        rc = QApplication::exec();
    }

    RemoveErrorBoxHook();
    RemoveQtBridge();
    return rc;
}
