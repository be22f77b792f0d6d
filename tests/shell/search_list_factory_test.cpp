// The views core makes each protocol's search list by the view's Type once
// the program has registered the NetWare and serial lists.

#include "shell/views/search_list_factory.h"

#include <gtest/gtest.h>

#include "access/discovery/netware_search_list.h"
#include "access/discovery/serial_search_list.h"
#include "shell/views/protocol_search_lists.h"
#include "shell/views/view_node.h"

namespace {

TEST(SearchListFactoryTest, EveryViewTypeGetsItsList) {
    RegisterProtocolSearchLists();
    struct Row {
        DWORD type;
        bool has;
        int protocol;
    } rows[] = {
        {VIEW_TYPE_IP, true, CSearchList::PROTOCOL_TCPIP},
        {VIEW_TYPE_NETWARE, true, CSearchList::PROTOCOL_NONE},
        {VIEW_TYPE_SERIAL, true, CSearchList::PROTOCOL_SERIAL},
        {VIEW_TYPE_IPX_BROADCAST, false, 0},
        {VIEW_TYPE_FOLDER, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(HasSearchListFactory(row.type), row.has ? TRUE : FALSE);
        const std::unique_ptr<CSearchList> list = CreateSearchList(row.type);
        ASSERT_EQ(list != nullptr, row.has);
        if (list) {
            EXPECT_EQ(list->GetProtocol(), row.protocol);
        }
    }
    EXPECT_NE(dynamic_cast<CNetWareSearchList*>(CreateSearchList(VIEW_TYPE_NETWARE).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CSerialSearchList*>(CreateSearchList(VIEW_TYPE_SERIAL).get()), nullptr);
}

}  // namespace
