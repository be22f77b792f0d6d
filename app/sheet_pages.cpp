#include "netware/sheet_pages.h"

#include <memory>

#include "config/config_sheet_factories.h"
#include "config/ether_talk_page.h"
#include "config/output_port_page.h"
#include "config/protocols_page.h"
#include "config/token_ring_page.h"
#include "netware/nds_page.h"
#include "netware/netware_bindery_page.h"
#include "netware/netware_config.h"
#include "netware/netware_page.h"
#include "netware/vines_page.h"
#include "netware/wz_banyan_dlg.h"
#include "netware/wz_netware_dlg.h"

void InstallSheetPages() {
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
    pages.wzNetWare = [] { return std::make_unique<CWzNetwareDlg>(); };
    pages.wzBanyan = [] { return std::make_unique<CWzBanyanDlg>(); };
}
