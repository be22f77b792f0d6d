// The program's entry: the Qt application, the bridge that makes this thread
// the user-interface thread, and the application object's start-up.

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "access/ui/error_box_hook.h"
#include "access/ui/please_wait_wnd.h"
#include "config/config_sheet_factories.h"
#include "config/ether_talk_page.h"
#include "config/output_port_page.h"
#include "config/protocols_page.h"
#include "config/token_ring_page.h"
#include "netware/netware_bindery_page.h"
#include "netware/netware_config.h"
#include "netware/netware_page.h"
#include "netware/nds_page.h"
#include "netware/street_talk_name_dlg.h"
#include "netware/vines_page.h"
#include "platform/core/qt_bridge.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "shell/protocol_search_lists.h"
#include "shell/zedra32_app.h"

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
    CConfigSheetFactories& pages = ConfigSheetFactories();
    pages.outputPort = [] { return std::make_unique<COutputPortPage>(); };
    pages.protocols = [] { return std::make_unique<CProtocolsPage>(); };
    pages.etherTalk = [] { return std::make_unique<CEtherTalkPage>(); };
    pages.tokenRing = [] { return std::make_unique<CTokenRingPage>(); };
    pages.netWareConfig = [] { return std::make_unique<CNetWareConfig>(); };
    pages.netWare = [] { return std::make_unique<CNetWarePage>(); };
    pages.netWareBindery = [] { return std::make_unique<CNetWareBinderyPage>(); };
    pages.nds = [] { return std::make_unique<CNdsPage>(); };
    pages.vines = [] { return std::make_unique<CVinesPage>(); };
    SetStreetTalkNameBrowserFactory([](void* module, HWND) -> std::unique_ptr<IStreetTalkNameBrowser> {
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
