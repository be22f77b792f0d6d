// The tests' own port ranges stay clear of the ports the kernel hands out to
// unbound sockets, where another test's socket may hold one at any moment.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// Slot n covers kPortSlotSize ports starting at kPortSlotBase + n * kPortSlotSize. Each row gives
// a kernel range, the number of slots that lie wholly outside it, and the first and last index of
// the slots below it. The last row's range leaves no slot at all.
TEST(TestPorts, SlotsLieOutsideTheEphemeralRange) {
    struct Row {
        testsupport::EphemeralRange range;
        int firstSlot, lastSlot;  // of those below the range
        size_t count;
    } rows[] = {
        {{32768, 60999}, 0, 198, 199 + 70},  // Linux's default: 20000..32735 and 61024..65471
        {{49152, 65535}, 0, 454, 455},       // the IANA range: nothing above it
        {{20000, 65535}, -1, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.range.low);
        const std::vector<int> slots = testsupport::PortSlotsOutside(row.range);
        EXPECT_EQ(slots.size(), row.count);
        for (int slot : slots) {
            const int first = testsupport::kPortSlotBase + testsupport::kPortSlotSize * slot;
            // Each slot must lie wholly below low or wholly above high. A slot that straddles
            // either end fails.
            EXPECT_TRUE(first + testsupport::kPortSlotSize - 1 < row.range.low ||
                        first > row.range.high)
                << slot;
            EXPECT_LE(first + testsupport::kPortSlotSize - 1, 65535);
        }
        if (row.count) {
            EXPECT_EQ(slots.front(), row.firstSlot);
            EXPECT_TRUE(slots.size() > static_cast<size_t>(row.lastSlot));
            // slots[lastSlot] == lastSlot together with slots.front() == 0 means slots 0 through
            // lastSlot are all present with no gap.
            EXPECT_EQ(slots[static_cast<size_t>(row.lastSlot)], row.lastSlot);
        }
    }
    // The base the loopback tests really use is checked against the range this host's kernel
    // reports.
    const int base = testsupport::LoopbackPortBase();
    const testsupport::EphemeralRange kernel =
        testsupport::ReadEphemeralRange("/proc/sys/net/ipv4/ip_local_port_range");
    EXPECT_TRUE(base + testsupport::kPortSlotSize - 1 < kernel.low || base > kernel.high) << base;
}

// Low and high may be separated by any whitespace. A text that does not parse, values past 65535,
// and a missing file all give the Linux default of 32768 to 60999.
TEST(TestPorts, RangeFileIsReadOrLinuxDefaultKept) {
    // Prepares the scratch area before ScratchPath names a file in it.
    testsupport::PrepareScratch();
    struct Row {
        const char* text;
        int low, high;
    } rows[] = {
        {"1024\t4999\n", 1024, 4999}, {"garbage", 32768, 60999}, {"70000 80000", 32768, 60999}};
    for (const Row& row : rows) {
        const std::string path = testsupport::ScratchPath("range");
        testsupport::WriteBytes(path, row.text);
        const testsupport::EphemeralRange r = testsupport::ReadEphemeralRange(path.c_str());
        EXPECT_EQ(r.low, row.low) << row.text;
        EXPECT_EQ(r.high, row.high) << row.text;
    }
    EXPECT_EQ(testsupport::ReadEphemeralRange("/nonexistent/range").low, 32768);
}

}  // namespace
