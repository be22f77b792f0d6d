#pragma once
// Loopback addresses and ports that belong to one test process alone.
//
// Tests run side by side (ctest -j, and several checkouts on one machine), and
// many of them bind fixed ports (161, the discovery port) on 127.x addresses.
// Each process therefore takes a block 127.A.B.0/24 (A in 16..79) and a range
// of ports by locking a file under /tmp; the locks die with the process.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// "127.A.B." : append a host number 1..254. The same block for the whole process.
const std::string& LoopbackPrefix();
// LoopbackPrefix() + host.
std::string LoopbackAddress(int host);
// The first of 64 consecutive ports owned by this process: a slot of
// 20000..65471 that lies outside the kernel's ephemeral port range.
uint16_t LoopbackPortBase();

// The kernel's range of ports for sockets bound to port 0 (read from the
// file of net.ipv4.ip_local_port_range); Linux's default when unreadable.
struct EphemeralRange {
    int low = 32768;
    int high = 60999;
};
EphemeralRange ReadEphemeralRange(const char* path);
constexpr int kPortSlotBase = 20000;
constexpr int kPortSlotSize = 64;
// The slots whose ports all lie outside range (slot n: kPortSlotBase + 64 n).
std::vector<int> PortSlotsOutside(EphemeralRange range);

// A unit address of a farm too large for one /24: 127.200.0.0 plus n (n from
// 1). Shared by every process, so only for farms on a port of this process.
std::string LoopbackFarmAddress(int n);

}  // namespace testsupport
