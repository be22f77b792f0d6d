/*
 * Emulates a serial port on top of a descriptor. Input is drained into a bounded byte queue
 * through Decode and Received, and Read and Purge take it from there. Line events and error flags
 * pile up until WaitEvent or ClearErrors takes them. Read and Write turn per-byte and constant
 * timeouts into millisecond deadlines, and Pump is where waiting happens. COM1 to COM9 map to a
 * path set at run time, else one from the environment, else the matching /dev/ttyS device.
 */
#include "platform/serial/comm_port.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "platform/serial/termios_port.h"
#include "platform/serial/virtual_line.h"

namespace serial {

namespace {

// A peer that floods us cannot grow the queue without bound; the rest is an overrun.
constexpr std::size_t kMaxQueued = 64 * 1024;

std::mutex g_pathLock;
std::array<std::string, 10> g_paths;  // by COM number; guarded by g_pathLock

// A limit in ms from now: -1 none, else what is left (never below 0).
struct CDeadline {
    bool m_set = false;
    std::int64_t m_at = 0;
    // -1 when unset; with m_at 50 ms ahead it gives 50, and 0 once that time has passed.
    int Left() const {
        if (!m_set) return -1;
        return static_cast<int>(std::max<std::int64_t>(0, m_at - NowMs()));
    }
};

// A negative wait means no limit, so Min(-1, 30) is 30 and Min(-1, -1) stays -1.
int Min(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

}  // namespace

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CCommPort::~CCommPort() = default;

bool CCommPort::Purge(DWORD flags) {
    // Input the system already holds is drained first, so it is thrown away along with the queue;
    // only a failed drain returns false.
    if (flags & (PURGE_RXCLEAR | PURGE_RXABORT)) {
        if (DrainInput() < 0) return false;
        m_rx.clear();
    }
    if (flags & (PURGE_TXCLEAR | PURGE_TXABORT)) PurgeOutput();
    return true;
}

bool CCommPort::Write(const void* data, DWORD size, DWORD* written) {
    *written = 0;
    if (size == 0) return true;
    // Computed in 64 bits: 10 ms per byte for 100 bytes plus 50 gives 1050 ms. A total of 0 is
    // passed on as -1, meaning no deadline.
    const std::int64_t total =
        std::int64_t{m_timeouts.m_writeTotalMultiplier} * size + m_timeouts.m_writeTotalConstant;
    const std::int64_t deadline = total > 0 ? NowMs() + total : -1;
    const long n = WriteRaw(static_cast<const std::uint8_t*>(data), size, deadline);
    if (n < 0) return false;
    *written = static_cast<DWORD>(n);
    return true;
}

bool CCommPort::Read(void* data, DWORD size, DWORD* read) {
    *read = 0;
    auto* out = static_cast<std::uint8_t*>(data);
    const CommTimeouts& t = m_timeouts;
    // MAXDWORD interval without totals: return at once with what is there.
    const bool immediate = t.m_readInterval == 0xFFFFFFFF && t.m_readTotalMultiplier == 0 &&
                           t.m_readTotalConstant == 0;
    CDeadline total;
    const std::int64_t totalMs =
        std::int64_t{t.m_readTotalMultiplier} * size + t.m_readTotalConstant;
    // A zero total leaves the deadline unset, so Left() gives -1 and only the byte count, an
    // interval gap or the line's end stops the read.
    if (totalMs > 0 && !immediate) {
        total.m_set = true;
        total.m_at = NowMs() + totalMs;
    }
    // The interval counts only from the last byte received: with an interval of 20 and a byte at
    // 100 ms, at 110 ms the wait is at most 10 ms.
    const bool interval = t.m_readInterval != 0 && !immediate;
    std::int64_t lastOctet = 0;
    DWORD got = 0;
    for (;;) {
        const DWORD before = got;
        while (got < size && !m_rx.empty()) {
            out[got++] = m_rx.front();
            m_rx.pop_front();
        }
        if (got > before) lastOctet = NowMs();
        if (got == size) break;
        // Pumps without waiting until a pump brings nothing, then returns what was queued,
        // possibly 0 bytes.
        if (immediate) {
            const int r = Pump(0);
            if (r < 0) return false;
            if (r == 0 || m_rx.empty()) break;
            continue;
        }
        if (Ended() && !MayReconnect()) break;
        int wait = total.Left();
        // A read cut short by a timeout still succeeds, with fewer bytes in *read.
        if (total.m_set && wait == 0) break;
        if (interval && got > 0) {
            const int left =
                static_cast<int>(std::max<std::int64_t>(0, lastOctet + t.m_readInterval - NowMs()));
            if (left == 0) break;
            wait = Min(wait, left);
        }
        if (Pump(wait) < 0) return false;
    }
    *read = got;
    return true;
}

void CCommPort::SetEventMask(DWORD mask) {
    m_mask = mask;
    m_events = 0;
}

WaitResult CCommPort::WaitEvent(DWORD* events, DWORD timeoutMs) {
    *events = 0;
    const std::int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        // Input already waiting is drained before the check, so a timeout of 0 still sees it.
        // Reporting an event clears every pending event, masked or not.
        if (Pump(0) < 0) return WaitResult::Failed;
        if (m_events & m_mask) {
            *events = m_events & m_mask;
            m_events = 0;
            return WaitResult::Event;
        }
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) return WaitResult::Pending;
        if (Pump(static_cast<int>(left)) < 0) return WaitResult::Failed;
    }
}

DWORD CCommPort::ClearErrors() {
    const DWORD e = m_errors;
    m_errors = 0;
    return e;
}

// Returns 1 when input was drained, 0 for none (an interrupted poll included) and -1 with m_errno
// set. With no descriptor or an ended line it sleeps for the timeout, so wait loops do not spin.
int CCommPort::Pump(int timeoutMs) {
    const int fd = InputFd();
    if (fd < 0 || Ended()) {
        if (timeoutMs > 0) ::poll(nullptr, 0, timeoutMs);
        return 0;
    }
    pollfd p{fd, POLLIN, 0};
    const int r = ::poll(&p, 1, timeoutMs);
    if (r < 0) {
        if (errno == EINTR) return 0;
        m_errno = errno;
        return -1;
    }
    if (r == 0) return 0;
    return DrainInput();
}

int CCommPort::DrainInput() {
    const int fd = InputFd();
    if (fd < 0 || Ended()) return 0;
    int any = 0;
    // Does at most 64 reads of 4096 bytes per call, so a peer that keeps sending cannot hold the
    // caller here; a read of 0 bytes marks the line ended.
    for (int i = 0; i < 64; ++i) {
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            Decode(buffer, static_cast<std::size_t>(n));
            any = 1;
            continue;
        }
        if (n == 0) {
            MarkEnded();
            return any;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return any;
        // A virtual peer that reset the connection has simply gone.
        if (errno == ECONNRESET) {
            MarkEnded();
            return any;
        }
        m_errno = errno;
        return -1;
    }
    return any;
}

void CCommPort::Received(std::uint8_t octet) {
    // Once 64 KiB is queued, a further byte is dropped and flagged as an overrun error instead.
    if (m_rx.size() >= kMaxQueued) {
        LineEvent(EV_ERR, CE_OVERRUN);
        return;
    }
    m_rx.push_back(octet);
    m_events |= EV_RXCHAR;
}

void CCommPort::LineEvent(DWORD events, DWORD errors) {
    m_events |= events;
    m_errors |= errors;
}

int ComNumber(const std::string& name) {
    // Only "COM1" to "COM9" exactly; "COM10" or "com1" give 0.
    if (name.size() != 4 || name.compare(0, 3, "COM") != 0) return 0;
    if (name[3] < '1' || name[3] > '9') return 0;
    return name[3] - '0';
}

std::string PortPath(int n) {
    if (n < 1 || n > 9) return {};
    {
        std::lock_guard<std::mutex> lock(g_pathLock);
        // The lock is held only to read the slot. A path set at run time wins over the
        // environment, and the default for COM3 is /dev/ttyS2.
        if (!g_paths[n].empty()) return g_paths[n];
    }
    const std::string variable = "CORVANE_COM" + std::to_string(n);
    if (const char* value = std::getenv(variable.c_str()); value && *value) return value;
    return "/dev/ttyS" + std::to_string(n - 1);
}

void SetPortPath(int n, const std::string& path) {
    if (n < 1 || n > 9) return;
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_paths[n] = path;
}

std::unique_ptr<CCommPort> OpenCommPort(const std::string& name, CommResult* result) {
    const int n = ComNumber(name);
    if (n == 0) {
        *result = CommResult::NoSuchPort;
        return nullptr;
    }
    return OpenCommPath(PortPath(n), result);
}

std::unique_ptr<CCommPort> OpenCommPath(const std::string& path, CommResult* result) {
    struct stat info {};
    // stat follows links, so a link to a socket also opens as a virtual line; a missing path gives
    // NoSuchPort.
    if (::stat(path.c_str(), &info) != 0) {
        *result = CommResult::NoSuchPort;
        return nullptr;
    }
    if (S_ISSOCK(info.st_mode)) return OpenVirtualPort(path, result);
    return OpenTermiosPort(path, result);
}

}  // namespace serial
