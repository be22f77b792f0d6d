// The program's entry: the Qt application, the bridge that makes this thread
// the user-interface thread, and the application object's start-up.

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "access/ui/error_box_hook.h"
#include "access/ui/please_wait_wnd.h"
#include "app/sheet_pages.h"
#include "platform/core/qt_bridge.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "shell/frame/zedra32_app.h"
#include "shell/views/protocol_search_lists.h"
#include "vines/street_talk_name_dlg.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(LoadString(IDS_APP_NAME).value_or("")));
    QApplication::setOrganizationName(
        QString::fromStdString(LoadString(IDS_COMPANY_NAME).value_or("")));
    InstallQtBridge();
    InstallErrorBoxHook();
    // The NetWare and serial views get their search lists.
    RegisterProtocolSearchLists();
    InstallPleaseWaitWindow();
    // The configuration sheet's pages of this program.
    InstallSheetPages();
    SetStreetTalkNameBrowserFactory(
        [](void* module, HWND) -> std::unique_ptr<IStreetTalkNameBrowser> {
            return std::make_unique<CStreetTalkNameDlg>(module);
        });

    int rc = 0;
    {
        CZedra32App theApp;
        const std::vector<std::string> args(argv + 1, argv + argc);
        const std::string exe = QCoreApplication::applicationFilePath().toStdString();
        if (theApp.InitInstance(args, exe)) rc = QApplication::exec();
        theApp.ExitInstance();
    }

    RemoveErrorBoxHook();
    RemoveQtBridge();
    return rc;
}
