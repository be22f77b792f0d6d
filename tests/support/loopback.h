#pragma once
// Loopback addresses and ports that belong to one test process alone.
//
// Tests run side by side (ctest -j, and several checkouts on one machine), and
// many of them bind fixed ports (161, the discovery port) on 127.x addresses.
// Each process therefore takes a block 127.A.B.0/24 (A in 16..79) and a range
// of ports by locking a file under /tmp; the locks die with the process.

#include <cstdint>
#include <string>

namespace testsupport {

// "127.A.B." : append a host number 1..254. The same block for the whole process.
const std::string& LoopbackPrefix();
// LoopbackPrefix() + host.
std::string LoopbackAddress(int host);
// The first of 64 consecutive ports, 20000..59999, owned by this process.
uint16_t LoopbackPortBase();

}  // namespace testsupport
