/*
 * Binds each slot of the configuration sheet's shared factory table to a lambda that builds a new
 * page or wizard dialog with make_unique each time the slot is called. The table is filled by
 * plain assignment, so it is called before any sheet is built (as the sheet benchmark does), and
 * calling it again only replaces each lambda with an equivalent one.
 */
#include "app/sheet_pages.h"

#include <memory>

#include "config/pages/ether_talk_page.h"
#include "config/pages/output_port_page.h"
#include "config/pages/protocols_page.h"
#include "config/pages/token_ring_page.h"
#include "config/sheet/config_sheet_factories.h"
#include "netware/nds/nds_page.h"
#include "netware/netware_config.h"
#include "netware/pages/netware_bindery_page.h"
#include "netware/pages/netware_page.h"
#include "netware/wizard/wz_netware_dlg.h"
#include "vines/vines_page.h"
#include "vines/wz_banyan_dlg.h"

void InstallSheetPages() {
    // A reference, so the assignments below change the table that ConfigSheetFactories() hands out
    // and not a copy of it.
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
