#include "tests/support/loopback.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace testsupport {

namespace {

// Takes the first free slot of [0, count) starting near a per-process point;
// the descriptor stays open (and locked) until the process ends.
int ClaimSlot(const char* kind, int count) {
    const char* dir = "/tmp/corvane-test-locks";
    ::mkdir(dir, 0777);
    int start = static_cast<int>(::getpid()) % count;
    for (int i = 0; i < count; ++i) {
        int slot = (start + i) % count;
        std::string path = std::string(dir) + "/" + kind + "-" + std::to_string(slot);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return slot;
        ::close(fd);
    }
    std::fprintf(stderr, "no free %s slot under %s\n", kind, dir);
    std::abort();
}

}  // namespace

const std::string& LoopbackPrefix() {
    static std::once_flag once;
    static std::string prefix;
    std::call_once(once, [] {
        int slot = ClaimSlot("net", 64 * 250);
        prefix = "127." + std::to_string(16 + slot / 250) + "." + std::to_string(1 + slot % 250) + ".";
    });
    return prefix;
}

std::string LoopbackAddress(int host) {
    return LoopbackPrefix() + std::to_string(host);
}

uint16_t LoopbackPortBase() {
    static std::once_flag once;
    static uint16_t base = 0;
    std::call_once(once, [] { base = static_cast<uint16_t>(20000 + 64 * ClaimSlot("port", 625)); });
    return base;
}

}  // namespace testsupport
