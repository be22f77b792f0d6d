// On the user-interface thread (Qt's queue), with no worker running: a
// search list's silent wait window still serves the waits of FindOrAdd, and a
// search started from there still delivers its records.

#include <gtest/gtest.h>

#include <cstdlib>

#include "access/discovery/ip_search_list.h"
#include "platform/core/qt_bridge.h"
#include "tests/access/search_fixture.h"
#include "tests/support/loopback.h"

using namespace testdiscovery;

TEST_F(SearchTest, FindOrAddAndSearchFromTheUserInterfaceThread) {
    ASSERT_TRUE(IsUiThread());
    auto farm = MakeFarm(0);
    farm->AddUnit(testsupport::LoopbackAddress(2));
    farm->AddUnit(testsupport::LoopbackAddress(3));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    CIpSearchList list(frame.GetSafeHwnd());
    const DWORD start = GetTickCount();
    EXPECT_EQ(list.FindOrAdd(testsupport::LoopbackAddress(3).c_str()), 0);
    EXPECT_LT(TicksSince(start), 450u);  // the answer ended the wait, not its timeout
    EXPECT_STREQ(list.GetDevice(0)->GetColumnText(COL_IP_ADDRESS),
                 testsupport::LoopbackAddress(3).c_str());

    CSearchSettings settings;
    settings.m_bNetSearchBuild = TRUE;
    Search(list, settings);
    EXPECT_EQ(frame.HwAddresses().size(), 2u);
    // And back on this thread after the worker has ended.
    EXPECT_EQ(list.FindOrAdd(testsupport::LoopbackAddress(2).c_str()), 0);
}
