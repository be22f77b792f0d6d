/*
 * Puts the NetWare and serial factories into the search-list factory table; each builds its
 * protocol's list for the main frame it is handed, so both view Types can then get a list.
 */
#include "shell/views/protocol_search_lists.h"

#include "access/discovery/netware_search_list.h"
#include "access/discovery/serial_search_list.h"
#include "shell/views/search_list_factory.h"
#include "shell/views/view_node.h"

namespace {

std::unique_ptr<CSearchList> CreateNetWareSearchList(HWND mainFrame) {
    return std::make_unique<CNetWareSearchList>(mainFrame);
}

std::unique_ptr<CSearchList> CreateSerialSearchList(HWND mainFrame) {
    return std::make_unique<CSerialSearchList>(mainFrame);
}

}  // namespace

void RegisterProtocolSearchLists() {
    SetSearchListFactory(VIEW_TYPE_NETWARE, CreateNetWareSearchList);
    SetSearchListFactory(VIEW_TYPE_SERIAL, CreateSerialSearchList);
}
