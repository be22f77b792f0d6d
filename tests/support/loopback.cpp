/*
 * Gives each test process its own loopback /24 and its own block of 64 ports by holding an
 * exclusive flock on one lock file per slot in a shared folder under /tmp. ClaimSlot does the
 * locking for both kinds of slot. LoopbackPrefix and LoopbackPortBase each claim once per process
 * through std::call_once and cache the result. Port slots are first filtered against the kernel's
 * ephemeral range, so no claimed port can collide with one the kernel picks for an unbound socket.
 */
#include "tests/support/loopback.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace testsupport {

namespace {

// Takes the first free slot of the candidates starting near a per-process
// point; the descriptor stays open (and locked) until the process ends.
int ClaimSlot(const char* kind, const std::vector<int>& candidates) {
    // Created with mode 0777, less the umask; if the folder already exists mkdir fails and the
    // folder is used as it is.
    const char* dir = "/tmp/corvane-test-locks";
    ::mkdir(dir, 0777);
    const size_t count = candidates.size();
    // Starting at pid modulo the count spreads concurrent processes over the slots: pid 1234 with
    // 16000 candidates tries slot 1234 first, then 1235, wrapping round to 0.
    const size_t start = count ? static_cast<size_t>(::getpid()) % count : 0;
    for (size_t i = 0; i < count; ++i) {
        const int slot = candidates[(start + i) % count];
        std::string path = std::string(dir) + "/" + kind + "-" + std::to_string(slot);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        // On success fd stays open, since closing it would release the lock; the lock ends with
        // the process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return slot;
        ::close(fd);
    }
    // Every candidate is locked by someone else, or no candidates were given: the process ends
    // rather than share a slot.
    std::fprintf(stderr, "no free %s slot under %s\n", kind, dir);
    std::abort();
}

std::vector<int> Slots(int count) {
    std::vector<int> slotNumbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) slotNumbers[static_cast<size_t>(i)] = i;
    return slotNumbers;
}

}  // namespace

EphemeralRange ReadEphemeralRange(const char* path) {
    EphemeralRange range;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return range;
    int low = 0, high = 0;
    if (std::fscanf(file, "%d %d", &low, &high) == 2 && 0 < low && low <= high && high <= 65535)
        range = {low, high};
    std::fclose(file);
    return range;
}

std::vector<int> PortSlotsOutside(EphemeralRange range) {
    std::vector<int> slotNumbers;
    for (int slot = 0;; ++slot) {
        const int first = kPortSlotBase + kPortSlotSize * slot;
        const int last = first + kPortSlotSize - 1;
        if (last > 65535) break;
        // With the default range 32768..60999 this keeps slots 0..198 (ports up to 32735) and
        // 641..710 (ports from 61024).
        if (last < range.low || first > range.high) slotNumbers.push_back(slot);
    }
    return slotNumbers;
}

const std::string& LoopbackPrefix() {
    static std::once_flag once;
    static std::string prefix;
    std::call_once(once, [] {
        int slot = ClaimSlot("net", Slots(64 * 250));
        prefix =
            "127." + std::to_string(16 + slot / 250) + "." + std::to_string(1 + slot % 250) + ".";
    });
    return prefix;
}

std::string LoopbackAddress(int host) {
    return LoopbackPrefix() + std::to_string(host);
}

uint16_t LoopbackPortBase() {
    static std::once_flag once;
    static uint16_t base = 0;
    std::call_once(once, [] {
        // Ports the kernel hands out to unbound sockets would clash with other
        // tests' sockets; a slot keeps its number (and lock) whatever the range.
        std::vector<int> slotNumbers =
            PortSlotsOutside(ReadEphemeralRange("/proc/sys/net/ipv4/ip_local_port_range"));
        // Low 1 and high 0 make every slot count as outside, so every slot becomes a candidate.
        if (slotNumbers.empty()) slotNumbers = PortSlotsOutside({1, 0});
        base =
            static_cast<uint16_t>(kPortSlotBase + kPortSlotSize * ClaimSlot("port", slotNumbers));
    });
    return base;
}

std::string LoopbackFarmAddress(int n) {
    // For example, n 300 is 0x12C, which gives 127.200.1.44.
    const unsigned host = (200u << 16) + static_cast<unsigned>(n);
    return "127." + std::to_string(host >> 16 & 0xFF) + "." + std::to_string(host >> 8 & 0xFF) +
           "." + std::to_string(host & 0xFF);
}

}  // namespace testsupport
