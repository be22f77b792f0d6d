// Specify Devices/Networks against a seeded NetWare world: the print servers
// of both device lines with a known tag, and one network entry per network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/spx_print_server.h"
#include "access/env/please_wait_dlg.h"
#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/net/winsock.h"
#include "shell/views/view_dialog_models.h"
#include "sim/links/ipx_link.h"
#include "snmp/winsnmp.h"
#include "tests/support/loopback.h"
#include "tests/support/nwsim_fixture.h"

namespace {

// Each test here sets g_nOemCount itself, so it is cleared after every test, before the base
// fixture tears down, to keep one test's tag list from reaching the next.
class SpecifyDevicesTest : public NwSimTest {
protected:
    void TearDown() override {
        g_nOemCount = 0;
        NwSimTest::TearDown();
    }
};

// The first four bytes give the network the model shows. Address(0xCD) starts 00 00 AB CD and is
// listed as network "0000ABCD". Only that fourth byte varies between calls.
std::vector<uint8_t> Address(uint8_t net) {
    return {0x00, 0x00, 0xAB, net, 0x00, 0x40, 0x0A, 0x12, 0x34, 0x56, 0x40, 0x0C};
}

// Only tags in g_strOemTags count, so XYZ300001 is left out. The listed text is the serial without
// its tag: "OMR100001" becomes "100001". The two OMR units share network 0xCD and give a single
// network entry.
TEST_F(SpecifyDevicesTest, ListsTaggedUnitsOfBothLinesAndEachNetworkOnce) {
    g_nOemCount = 2;
    g_strOemTags[0] = "OMR";
    g_strOemTags[1] = "ZED";
    World()
        .server("FS1")
        .device("OMR100001", 0x0363, Address(0xCD))
        .device("OMR100002", 0x0363, Address(0xCD))
        .device("ZED200001", 0x0927, Address(0xEF))
        .device("XYZ300001", 0x0363, Address(0x11))  // no known tag
        .attach("FS1", "SUPERVISOR");
    Seed();

    CSpecifyDevicesModel model;
    // Fill returns 0 when it could list; the next test shows a non-zero result with nothing
    // listed.
    ASSERT_EQ(0, model.Fill());
    std::vector<std::string> texts;
    for (const auto& e : model.GetEntries()) texts.push_back(e.text + (e.network ? " (net)" : ""));
    // Sorted as the list box sorts: digits before "<".
    EXPECT_EQ(
        (std::vector<std::string>{"100001", "100002", "200001", "<All on Network> 0000ABCD (net)",
                                  "<All on Network> 0000ABEF (net)"}),
        texts);
    // Add takes row indexes of the sorted list and returns them in row order, not in the order
    // given: {3,1,2} gives rows 1, 2 and 3. A network row comes back as "<Net>" followed by the
    // network number.
    EXPECT_EQ((std::vector<std::string>{"100002", "200001", "<Net>0000ABCD"}),
              model.Add({3, 1, 2}));
}

TEST_F(SpecifyDevicesTest, WithoutAConnectionNothingIsListed) {
    // No attach to FS1 here, unlike the test above, so Fill has no connection to list from.
    World().server("FS1").device("OMR100001", 0x0363, Address(0xCD));
    Seed();
    CSpecifyDevicesModel model;
    EXPECT_NE(0, model.Fill());
    EXPECT_TRUE(model.GetEntries().empty());
}

// Show Names asks each unit over SPX, on a hub with simulated units.
class ShowNamesTest : public SpecifyDevicesTest {
protected:
    // The sandbox variable is set with overwrite 0, so a value already in the environment is kept.
    // Winsock is started before the IPX provider is installed and the hub is started. The hub's
    // location is published in the environment only after Start has given it one.
    void SetUp() override {
        ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
        SpecifyDevicesTest::SetUp();
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        ipx::InstallIpxProvider();
        ASSERT_EQ(m_hub.Start(testsupport::LoopbackAddress(1), 0, 0x0000ABCD), 0);
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        ::setenv(ipx::kHubEnvironment, m_hub.Location().ToText().c_str(), 1);
    }
    // The order is the reverse of SetUp: the link and the unit it wraps are released before the
    // hub stops, and the environment, SNMP and Winsock are cleared before the base fixture.
    void TearDown() override {
        m_link.reset();
        m_unit.reset();
        m_hub.Stop();
        ::unsetenv(ipx::kHubEnvironment);
        SnmpCleanup();
        ws::WSACleanup();
        SpecifyDevicesTest::TearDown();
    }
    ipx::CIpxHub m_hub;
    std::unique_ptr<sim::SimUnit> m_unit;
    std::unique_ptr<sim::SimIpxLink> m_link;
};

TEST_F(ShowNamesTest, AnsweringUnitsGetTheirNames) {
    sim::SimProfile profile;
    profile.tag = "OMR";
    m_unit = std::make_unique<sim::SimUnit>(sim::SimHwAddress(1), "0.0.0.0", profile);
    m_link = std::make_unique<sim::SimIpxLink>(*m_unit, sim::SimSpxProfile{});
    ASSERT_EQ(m_link->Start(), 0);
    World().server("FS1").attach("FS1", "SUPERVISOR");
    m_link->Register(World());
    World().device("OMR424242", 0x0363, Address(0xCD));  // listed, but no unit answers
    Seed();

    CSpecifyDevicesModel model;
    ASSERT_EQ(0, model.Fill());
    CPleaseWaitDlg wait(0, TRUE);
    std::vector<std::string> asked;
    // The lambda records each serial it is asked for and queries that unit over SPX. It copies the
    // name only when the query returns 0, so a unit that fails keeps its plain serial.
    auto query = [&](const std::string& serial, std::string* name) {
        asked.push_back(serial);
        CSpxPrintServer unit(&wait);
        const int rc = unit.QueryBySerial(serial.c_str());
        if (rc == 0) *name = unit.GetNwName();
        return rc;
    };
    ASSERT_EQ(0, model.ShowNames(query));
    std::vector<std::string> texts;
    for (const auto& e : model.GetEntries()) texts.push_back(e.text);
    // The unit with hardware address 1 answers and its entry becomes serial, tab, name
    // ("1\tOMR1"). 424242 gets no reply and stays as it was.
    EXPECT_EQ((std::vector<std::string>{"1\tOMR1", "424242", "<All on Network> 0000ABCD"}), texts);
    EXPECT_EQ((std::vector<std::string>{"1"}), model.Add({0}));
    // Named entries are not asked again; a cancel stops the walk.
    asked.clear();
    // Only "424242" is still unnamed, so it is the only serial asked. The lambda's 2 is the code
    // ShowNames returns.
    EXPECT_EQ(2, model.ShowNames([&](const std::string& serial, std::string*) {
        asked.push_back(serial);
        return 2;
    }));
    EXPECT_EQ(std::vector<std::string>{"424242"}, asked);
}

}  // namespace
