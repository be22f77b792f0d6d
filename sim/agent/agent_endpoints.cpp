/*
 * Serves a SimAgent over UDP, IPX and a virtual serial line, each endpoint on its own thread. Each
 * Run loop asks its AnswerSchedule to send what is due and how long until the next answer, then
 * polls its input for that long. It hands whatever arrives to HandleRequest and schedules each
 * answer at its delay. Start stops any earlier thread before opening anything. Stop wakes the
 * thread, through an eventfd for UDP and IPX or an atomic flag for serial, and joins it before
 * closing what it used. The serial endpoint also cuts frames out of the byte stream, records them
 * under a lock for Frames and WaitForFrames, and answers breaks and discovery requests itself.
 */
#include "sim/agent/agent_endpoints.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>

#include "platform/net/send_guard.h"
#include "platform/serial/virtual_line.h"

namespace sim {

namespace {

// Monotonic milliseconds, so schedules do not move when the wall clock changes.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A nonblocking eventfd, or -1; Run treats any event on it as the signal to leave.
int Wakeable() {
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

// Adds 1 to the counter, which leaves the fd readable; nothing reads it back, so one write is
// enough to end Run.
void Wake(int fd) {
    const std::uint64_t one = 1;
    if (::write(fd, &one, sizeof one) < 0) {
        // An eventfd counter this far from full takes the write.
    }
}

// A serial header that declares a longer payload is treated as noise.
constexpr std::size_t kMaxFramePayload = 2048;

// Merges two poll timeouts where a negative value means no limit: Combine(-1, 20) is 20, and
// Combine(5, 20) is 5.
int Combine(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    return std::min(a, b);
}

}  // namespace

// A negative delay counts as zero, so that answer goes out on the next RunDue.
void AnswerSchedule::Add(int delayMs, std::function<void()> send) {
    m_pending.push_back({Now() + std::max(0, delayMs), std::move(send)});
}

// Due entries are moved out and erased before any send runs, so each send runs once. The returned
// wait is measured after the sends and clamped to 0 when the next answer is already due; -1 lets
// poll wait without limit.
int AnswerSchedule::RunDue() {
    const std::int64_t now = Now();
    std::vector<Pending> due;
    // In order of their time, and of their arrival for the same time.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending& a, const Pending& b) { return a.m_due < b.m_due; });
    auto split = std::find_if(m_pending.begin(), m_pending.end(),
                              [now](const Pending& p) { return p.m_due > now; });
    due.assign(std::make_move_iterator(m_pending.begin()), std::make_move_iterator(split));
    m_pending.erase(m_pending.begin(), split);
    for (Pending& p : due) p.m_send();
    if (m_pending.empty()) return -1;
    return static_cast<int>(std::max<std::int64_t>(0, m_pending.front().m_due - Now()));
}

// Stopping first means a second Start restarts the endpoint on the new address. On every failure
// path the endpoint is left stopped.
int AgentUdpEndpoint::Start(const std::string& ip, std::uint16_t port) {
    Stop();
    in_addr address{};
    if (!ws::ParseLoopback(ip.c_str(), &address)) return EINVAL;
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return errno;
    sockaddr_in name{};
    name.sin_family = AF_INET;
    name.sin_addr = address;
    name.sin_port = htons(port);
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0) {
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        return e;
    }
    // With port 0 the kernel picks a port; getsockname reads it back so Port() reports the real
    // number.
    socklen_t length = sizeof name;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&name), &length);
    m_port = ntohs(name.sin_port);
    m_ip = ip;
    m_wake = Wakeable();
    // Started last, once m_fd and m_wake are set, because Run reads both.
    m_thread = std::thread([this] { Run(); });
    return 0;
}

// The port is read before Start, which calls Stop; an endpoint first started with port 0 keeps the
// number it was given.
int AgentUdpEndpoint::Rebind(const std::string& ip) {
    const std::uint16_t port = m_port;
    return Start(ip, port);
}

// Returns at once when no thread runs, so repeated calls do nothing. The fds are closed only after
// the join, when Run can no longer poll them.
void AgentUdpEndpoint::Stop() {
    if (!m_thread.joinable()) return;
    Wake(m_wake);
    m_thread.join();
    ::close(m_fd);
    ::close(m_wake);
    m_fd = m_wake = -1;
}

// The schedule lives on this thread, so answers still waiting when Stop is called are dropped with
// it.
void AgentUdpEndpoint::Run() {
    AnswerSchedule schedule;
    // Large enough for any UDP datagram.
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        const int wait = schedule.RunDue();
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        // An interrupted poll just loops; any other poll error ends the thread.
        if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(m_fd, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) continue;
        char ip[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        const std::string sender = std::string(ip) + ":" + std::to_string(ntohs(from.sin_port));
        for (AgentAnswer& a : m_agent->HandleRequest(buffer.data(), static_cast<std::size_t>(n),
                                                     AgentTransport::Udp, sender)) {
            if (a.m_errorFrame || a.m_badMarker) continue;  // serial faults only
            const int fd = m_fd;
            // The fd and the peer address are captured by value, so a delayed send goes to this
            // request's sender even if other requests arrive in the meantime.
            schedule.Add(a.m_delayMs, [fd, from, bytes = std::move(a.m_bytes)] {
                ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&from), sizeof from);
            });
        }
    }
}

// Open's error is returned unchanged, and Address reads back what Open registered.
int AgentIpxEndpoint::Start(ipx::IpxAddress address, std::optional<ipx::HubLocation> hub) {
    Stop();
    if (address.m_socket == 0) address.m_socket = 0x900F;
    if (const int e = m_endpoint.Open(address, hub)) return e;
    m_address = m_endpoint.Address();
    m_wake = Wakeable();
    m_thread = std::thread([this] { Run(); });
    return 0;
}

// The join comes before closing the endpoint because Run and its pending sends use m_endpoint.
void AgentIpxEndpoint::Stop() {
    if (!m_thread.joinable()) return;
    Wake(m_wake);
    m_thread.join();
    ::close(m_wake);
    m_wake = -1;
    m_endpoint.Close();
}

// Same loop as UDP, but answers go to the source address in the IPX header. Sends capture this,
// and the schedule dies with the thread before Stop closes m_endpoint.
void AgentIpxEndpoint::Run() {
    AnswerSchedule schedule;
    std::vector<std::uint8_t> buffer(ipx::kMaxPayload);
    for (;;) {
        const int wait = schedule.RunDue();
        pollfd fds[2] = {{m_endpoint.Fd(), POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, wait) < 0 && errno != EINTR) return;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        ipx::IpxHeader h;
        const int n = m_endpoint.Receive(buffer.data(), buffer.size(), &h, 0);
        if (n < 0) continue;
        for (AgentAnswer& a : m_agent->HandleRequest(buffer.data(), static_cast<std::size_t>(n),
                                                     AgentTransport::Ipx, h.m_source.ToText())) {
            if (a.m_errorFrame || a.m_badMarker) continue;
            schedule.Add(a.m_delayMs, [this, to = h.m_source, bytes = std::move(a.m_bytes)] {
                m_endpoint.SendTo(to, bytes.data(), bytes.size());
            });
        }
    }
}

// Layout: three marker octets, the type, the payload length least significant octet first, then
// the payload. A 300-octet payload gives length octets 2C 01, and only the low 16 bits of the size
// are written.
std::vector<std::uint8_t> SerialFrameBytes(std::uint8_t type,
                                           const std::vector<std::uint8_t>& payload) {
    // Sized once and filled: growing it, or copying an empty payload, trips
    // false -Wstringop-overread / -Warray-bounds warnings of g++ 12 at -O3.
    std::vector<std::uint8_t> frame(6 + payload.size());
    std::copy(kFrameMarker, kFrameMarker + 3, frame.begin());
    frame[3] = type;
    frame[4] = static_cast<std::uint8_t>(payload.size() & 0xFF);
    frame[5] = static_cast<std::uint8_t>((payload.size() >> 8) & 0xFF);
    if (!payload.empty()) std::memcpy(frame.data() + 6, payload.data(), payload.size());
    return frame;
}

// Guarded by m_lock because Run copies the block under the same lock for each frame.
void AgentSerialEndpoint::SetDiscoveryBlock(std::function<std::vector<std::uint8_t>()> block) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_discovery = std::move(block);
}

// Frames and the break count from an earlier run are reset only after Listen succeeds. The line is
// moved into the thread's callable, so it lives until Run returns.
int AgentSerialEndpoint::Start(const std::string& path) {
    Stop();
    int error = 0;
    std::unique_ptr<serial::CVirtualLine> line = serial::CVirtualLine::Listen(path, &error);
    if (!line) return error;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_frames.clear();
    }
    m_breaks = 0;
    m_stop = false;
    m_thread = std::thread(
        [this, l = std::shared_ptr<serial::CVirtualLine>(std::move(line))] { Run(*l); });
    return 0;
}

// Run sees the flag within about one 20 ms wait; the recorded frames stay readable after Stop.
void AgentSerialEndpoint::Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_thread.join();
}

std::vector<SerialFrame> AgentSerialEndpoint::Frames() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_frames;
}

// Checks every 5 ms; with a timeoutMs of 0 or less the frames are checked only once.
bool AgentSerialEndpoint::WaitForFrames(std::size_t count, int timeoutMs) const {
    const std::int64_t deadline = Now() + timeoutMs;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_frames.size() >= count) return true;
        }
        if (Now() >= deadline) return false;
        ::usleep(5000);
    }
}

void AgentSerialEndpoint::Run(serial::CVirtualLine& line) {
    using namespace serial;
    CommTimeouts immediate;
    immediate.m_readInterval = 0xFFFFFFFF;  // take what is there, wait for nothing
    immediate.m_writeTotalConstant = 2000;
    line.SetTimeouts(immediate);
    line.SetEventMask(EV_RXCHAR | EV_BREAK);
    AnswerSchedule schedule;
    std::vector<std::uint8_t> rx;
    // A change in this count later means the workstation reopened the line.
    int connections = line.Connections();
    auto send = [&line](std::vector<std::uint8_t> bytes) {
        DWORD written = 0;
        line.Write(bytes.data(), static_cast<DWORD>(bytes.size()), &written);
    };
    // Each pass sends due answers, waits at most 20 ms for an event, drains every readable octet
    // into rx and then cuts out every whole frame.
    while (!m_stop) {
        const int due = schedule.RunDue();
        DWORD events = 0;
        // Short waits, so Stop() is seen soon.
        const WaitResult r = line.WaitEvent(&events, static_cast<DWORD>(Combine(due, 20)));
        if (r == WaitResult::Failed) return;
        if (line.Connections() != connections) {
            // The workstation opened its port afresh: what was half read is gone.
            connections = line.Connections();
            rx.clear();
        }
        // Each break is counted. When breaks are answered, the line holds its own break for 20 ms
        // before clearing it.
        if (events & EV_BREAK) {
            ++m_breaks;
            if (m_answerBreaks) {
                line.SetBreak();
                ::usleep(20000);
                line.ClearBreak();
            }
        }
        std::uint8_t chunk[2048];
        DWORD got = 0;
        while (line.Read(chunk, sizeof chunk, &got) && got > 0)
            rx.insert(rx.end(), chunk, chunk + got);

        // Whole frames out of what came; anything before a marker is skipped.
        for (;;) {
            std::size_t start = 0;
            while (start < rx.size() && rx[start] != kFrameMarker[0]) ++start;
            // Only a full marker counts. With fewer than three octets after start, they are kept
            // because the rest of the marker may still arrive. A mismatch drops everything up to
            // and including that 0x2E, then the search starts again.
            if (start + 3 <= rx.size() && !std::equal(kFrameMarker, kFrameMarker + 3,
                                                      rx.begin() + static_cast<long>(start))) {
                ++start;
                rx.erase(rx.begin(), rx.begin() + static_cast<long>(start));
                continue;
            }
            rx.erase(rx.begin(), rx.begin() + static_cast<long>(start));
            if (rx.size() < 6) break;
            // For example, 2E 2C 3A 00 02 00 AA BB gives a type-0 frame with payload AA BB.
            const std::size_t length = rx[4] | (std::size_t{rx[5]} << 8);
            if (length > kMaxFramePayload) {
                // No device takes that much: a garbled header, not a frame.
                rx.erase(rx.begin());
                continue;
            }
            // Incomplete: wait for more octets, keeping the header at the front of rx.
            if (rx.size() < 6 + length) break;
            SerialFrame frame;
            frame.m_type = rx[3];
            frame.m_payload.assign(rx.begin() + 6, rx.begin() + 6 + static_cast<long>(length));
            rx.erase(rx.begin(), rx.begin() + 6 + static_cast<long>(length));
            // The hook is copied under the lock and called outside it.
            std::function<std::vector<std::uint8_t>()> discovery;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                // Every frame is recorded, whatever its type, before it is answered.
                m_frames.push_back(frame);
                discovery = m_discovery;
            }
            switch (frame.m_type) {
                case kFrameSnmp:
                    for (AgentAnswer& a :
                         m_agent->HandleRequest(frame.m_payload.data(), frame.m_payload.size(),
                                                AgentTransport::Serial, line.Path())) {
                        std::vector<std::uint8_t> bytes =
                            a.m_errorFrame ? SerialFrameBytes(kFrameError, {})
                                           : SerialFrameBytes(kFrameSnmp, a.m_bytes);
                        // Octet 1 is the marker's middle octet 2C; writing 2D there means the
                        // answer does not start with the marker.
                        if (a.m_badMarker) bytes[1] = 0x2D;
                        schedule.Add(a.m_delayMs, [send, bytes] { send(bytes); });
                    }
                    break;
                case kFrameDiscovery:
                    // Discovery is answered at once, not through the schedule.
                    send(discovery ? SerialFrameBytes(kFrameDiscovery, discovery())
                                   : SerialFrameBytes(kFrameError, {}));
                    break;
                // A goodbye is recorded but gets no answer.
                case kFrameGoodbye:
                    break;
                default:
                    send(SerialFrameBytes(kFrameError, {}));
                    break;
            }
        }
    }
}

}  // namespace sim
