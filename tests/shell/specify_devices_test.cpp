// Specify Devices/Networks against a seeded NetWare world: the print servers
// of both device lines with a known tag, and one network entry per network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/discovery_settings.h"
#include "shell/view_dialog_models.h"
#include "tests/platform/nwapi/nwsim_fixture.h"

namespace {

class SpecifyDevicesTest : public NwSimTest {
protected:
    void TearDown() override {
        g_nOemCount = 0;
        NwSimTest::TearDown();
    }
};

std::vector<uint8_t> Address(uint8_t net) {
    return {0x00, 0x00, 0xAB, net, 0x00, 0x40, 0x0A, 0x12, 0x34, 0x56, 0x40, 0x0C};
}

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
    ASSERT_EQ(0, model.Fill());
    std::vector<std::string> texts;
    for (const auto& e : model.GetEntries()) texts.push_back(e.text + (e.network ? " (net)" : ""));
    // Sorted as the list box sorts: digits before "<".
    EXPECT_EQ((std::vector<std::string>{"100001", "100002", "200001", "<All on Network> 0000ABCD (net)",
                                        "<All on Network> 0000ABEF (net)"}),
              texts);
    EXPECT_EQ((std::vector<std::string>{"100002", "200001", "<Net>0000ABCD"}), model.Add({3, 1, 2}));
}

TEST_F(SpecifyDevicesTest, WithoutAConnectionNothingIsListed) {
    World().server("FS1").device("OMR100001", 0x0363, Address(0xCD));
    Seed();
    CSpecifyDevicesModel model;
    EXPECT_NE(0, model.Fill());
    EXPECT_TRUE(model.GetEntries().empty());
}

}  // namespace
