// The views core makes each protocol's search list by the view's Type: every
// list reports what it finds to the main frame set when it was made, and a
// Type whose list was not registered (or was taken out) makes none.

#include "shell/views/search_list_factory.h"

#include <gtest/gtest.h>

#include "access/discovery/search_list.h"
#include "shell/views/protocol_search_lists.h"
#include "shell/views/view_node.h"

namespace {

TEST(SearchListFactoryTest, EachListReportsToTheFrameSetWhenItWasMade) {
    RegisterProtocolSearchLists();
    const struct {
        DWORD type;
        int protocol;
    } rows[] = {
        {VIEW_TYPE_IP, CSearchList::PROTOCOL_TCPIP},
        {VIEW_TYPE_NETWARE, CSearchList::PROTOCOL_NONE},
        {VIEW_TYPE_SERIAL, CSearchList::PROTOCOL_SERIAL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        SetSearchListOwner(0x1234);
        const std::unique_ptr<CSearchList> first = CreateSearchList(row.type);
        SetSearchListOwner(0x5678);
        const std::unique_ptr<CSearchList> second = CreateSearchList(row.type);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(first->GetMainFrame(), HWND{0x1234});
        EXPECT_EQ(second->GetMainFrame(), HWND{0x5678});
        EXPECT_EQ(second->GetProtocol(), row.protocol);
    }
    SetSearchListOwner(0);
}

TEST(SearchListFactoryTest, ATypeWithoutItsListMakesNone) {
    RegisterProtocolSearchLists();
    // A folder and the IPX broadcast search have no list of their own.
    for (DWORD type : {VIEW_TYPE_FOLDER, VIEW_TYPE_IPX_BROADCAST}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(HasSearchListFactory(type));
        EXPECT_EQ(CreateSearchList(type), nullptr);
    }
    // Without the NetWare client registered its views cannot be loaded.
    SetSearchListFactory(VIEW_TYPE_NETWARE, nullptr);
    EXPECT_FALSE(HasSearchListFactory(VIEW_TYPE_NETWARE));
    EXPECT_EQ(CreateSearchList(VIEW_TYPE_NETWARE), nullptr);
    EXPECT_TRUE(HasSearchListFactory(VIEW_TYPE_SERIAL));
    RegisterProtocolSearchLists();
    EXPECT_NE(CreateSearchList(VIEW_TYPE_NETWARE), nullptr);
}

}  // namespace
