/*
 * Serves simulated raw printing ports that answer PJL INFO requests, with a mode that can make the
 * answer misbehave. Start opens one listening socket per printer port plus an eventfd. A single
 * thread in Run then polls all of them: it accepts, reads, sends output pieces that are due and
 * drops closed connections. Setters called from other threads share the mode, gap, bodies, models,
 * request log and accept count with that thread under m_lock, and wake it through the eventfd. A
 * request is complete at its second universal exit; it is logged once, its first @PJL line is
 * parsed, and the answer is queued as timed pieces chosen by the mode.
 */
#include "sim/pjl/pjl_responder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>

#include "sim/mib/device_unit.h"
#include "sim/mib/tcp_conn_table.h"

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;

// The universal exit that brackets each request; kUelSize leaves out the terminating NUL, so it
// counts the nine characters matched.
const char kUel[] = "\033%-12345X";
constexpr size_t kUelSize = sizeof kUel - 1;
// An endless printer still stops somewhere: the simulator never sends unbounded.
constexpr size_t kEndlessCap = 4u << 20;
// With kEndlessCap this ends an Endless answer: padding stops after 4 << 20 = 4194304 bytes or 60
// seconds from the answer, whichever comes first.
constexpr auto kEndlessTime = std::chrono::seconds(60);
// At 1024 bytes a chunk the cap is reached after 4096 chunks; since each is queued 2 ms ahead,
// that takes at least about 8 seconds.
constexpr size_t kEndlessChunk = 1024;

// Built once on first call and copied by the constructor, so SetBody on one responder never
// changes another's bodies.
const std::map<std::string, std::string>& DefaultBodies() {
    static const std::map<std::string, std::string> bodies = {
        {"CONFIG",
         "IN TRAYS [1 ENUMERATED]\r\n\tINTRAY1 MP\r\nPAPERS [3 "
         "ENUMERATED]\r\n\tLETTER\r\n\tLEGAL\r\n"
         "\tA4\r\nLANGUAGES [2 ENUMERATED]\r\n\tPCL\r\n\tPOSTSCRIPT\r\nMEMORY=8388608\r\n"},
        {"MEMORY", "TOTAL=5242880\r\nLARGEST=4194304\r\n"},
        {"PAGECOUNT", "PAGECOUNT=18211\r\n"},
        {"VARIABLES",
         "COPIES=1 [2 RANGE]\r\n\t1\r\n\t999\r\nPAPER=LETTER [3 ENUMERATED]\r\n\tLETTER\r\n"
         "\tLEGAL\r\n\tA4\r\n"},
        {"STATUS", "CODE=10001\r\nDISPLAY=\"READY\"\r\nONLINE=TRUE\r\n"},
        {"ID", "\"LaserJet %n\"\r\n"},
    };
    return bodies;
}

// Linear memcmp scan starting at from; npos when bytes is shorter than the pattern or nothing
// matches. Read passes from = 1, so a universal exit at offset 0 (the opening one) is skipped and
// the next one marks the request's end.
size_t Find(const std::vector<uint8_t>& bytes, const char* what, size_t size, size_t from) {
    if (bytes.size() < size) return std::string::npos;
    for (size_t i = from; i + size <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, what, size) == 0) return i;
    return std::string::npos;
}

// "@PJL INFO <command>" of a request: the command and the whole request line.
bool RequestLine(const std::vector<uint8_t>& bytes, std::string& command, std::string& line) {
    const std::string text(bytes.begin(), bytes.end());
    // Only the first "@PJL" counts. Its line ends at CR LF, else at the next escape, else at the
    // end; e.g. "\033%-12345X@PJL INFO ID\r\n\033%-12345X" gives line "@PJL INFO ID" and command
    // "ID".
    size_t at = text.find("@PJL");
    if (at == std::string::npos) return false;
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.find('\033', at);
    if (end == std::string::npos) end = text.size();
    // Trailing spaces are trimmed below, so "@PJL INFO ID " still yields command "ID".
    line = text.substr(at, end - at);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    const std::string info = "@PJL INFO ";
    // A prefix test. Any other PJL command fails here, so Read logs the request but answers
    // nothing.
    if (line.rfind(info, 0) != 0) return false;
    command = line.substr(info.size());
    return true;
}

}  // namespace

// Queued on accept in Banner mode, before anything is asked; like an answer it ends with a form
// feed.
const char* const SimPjlResponder::kBanner =
    "@PJL USTATUS DEVICE\r\nCODE=10023\r\nDISPLAY=\"WARMING UP\"\r\nONLINE=FALSE\r\n\f";

// Per-connection state, owned by the serving thread only.
struct SimPjlResponder::Conn {
    // Set to -1 once closed; Run then drops the connection at the end of its pass.
    int fd = -1;
    // Also the index of the listener that accepted it, 0-based.
    int portIndex = 0;
    // Connection table row; stays 0 when there is no table, so Drop closes no row.
    int rowId = 0;
    std::vector<uint8_t> in;
    // Set once the request has been logged, so later bytes or the peer's close never log it a
    // second time.
    bool answered = false;
    struct Piece {
        std::string bytes;
        Clock::time_point due;
    };
    // Pieces in send order; Run's poll timeout looks only at the front piece's due time.
    std::deque<Piece> out;
    // While set, Flush keeps appending padding whenever the queue empties, counting bytes in
    // endlessSent from endlessStart.
    bool endless = false;
    size_t endlessSent = 0;
    Clock::time_point endlessStart;
};

SimPjlResponder::Options SimPjlResponder::ForDevice(CSimDeviceUnit& device) {
    Options options;
    options.address = device.ActiveAddress();
    options.portCount = device.Profile().portCount;
    if (auto first = device.Find(".6.3.1.4.17.0"))
        options.basePort = static_cast<int>(first->m_value.m_integer);
    options.table = &device.TcpConnections();
    return options;
}

SimPjlResponder::SimPjlResponder(Options options) : m_options(std::move(options)) {
    m_bodies = DefaultBodies();
}

// Joins a started thread even when the owner never called Stop; returning early from main stops
// the responders this way.
SimPjlResponder::~SimPjlResponder() {
    Stop();
}

// The eventfd is created first, because a listener failure must close it again. In Refused mode no
// listener is opened, so connections are refused; Run opens the listeners once the mode changes.
// The thread starts last, when all its state exists.
bool SimPjlResponder::Start(std::string* error) {
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        if (error) *error = "eventfd: errno " + std::to_string(errno);
        return false;
    }
    // Records which mode the listeners were opened for; Run compares it with the current mode to
    // detect entering or leaving Refused.
    m_listenMode = Mode();
    if (m_listenMode != PjlMode::Refused && !OpenListeners(error)) {
        ::close(m_wakeFd);
        m_wakeFd = -1;
        return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The joinable check makes Stop a no-op on a responder never started or already stopped. Setting
// m_stop under the lock and then waking makes poll return at once instead of after up to 50 ms.
// Connections and listeners are touched only after the join, since they belong to the thread.
void SimPjlResponder::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    Wake();
    m_thread.join();
    while (!m_conns.empty()) Drop(m_conns.size() - 1);
    CloseListeners();
    ::close(m_wakeFd);
    m_wakeFd = -1;
}

// Adds 1 to the eventfd counter, making it readable so Run's poll returns; Run reads it back to
// zero. Without an eventfd nothing is written.
void SimPjlResponder::Wake() {
    if (m_wakeFd < 0) return;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_wakeFd, &one, sizeof one);
}

// Wakes the thread so a switch into or out of Refused closes or opens the listeners at once; other
// modes apply to the next accept or the next completed request.
void SimPjlResponder::SetMode(PjlMode mode) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_mode = mode;
    }
    Wake();
}

PjlMode SimPjlResponder::Mode() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_mode;
}

// No wake needed: Read takes the gap when a request completes, so it applies to answers queued
// afterwards.
void SimPjlResponder::SetPieceGapMs(int ms) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_gapMs = ms;
}

void SimPjlResponder::SetBody(const std::string& command, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_bodies[command] = body;
}

void SimPjlResponder::SetModel(int portIndex, const std::string& model) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_models[portIndex] = model;
}

// For ID, a nonempty model gives the quoted model alone. Otherwise the stored body is used with
// "%n" expanded to portIndex + 1. An unknown command gives an empty string, which Read treats as
// no answer.
std::string SimPjlResponder::AnswerFor(int portIndex, const std::string& command) const {
    std::lock_guard<std::mutex> lock(m_lock);
    if (command == "ID") {
        auto model = m_models.find(portIndex);
        if (model != m_models.end() && !model->second.empty())
            return "\"" + model->second + "\"\r\n";
    }
    auto body = m_bodies.find(command);
    return body == m_bodies.end() ? std::string() : ExpandRowNumber(body->second, portIndex + 1);
}

std::vector<SimPjlRequest> SimPjlResponder::Requests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_log;
}

void SimPjlResponder::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_log.clear();
}

// Read notifies m_logged after each log entry. The predicate counts every request since the last
// ClearRequests, not only new ones; false when the count is not reached within timeoutMs.
bool SimPjlResponder::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_logged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return m_log.size() >= count; });
}

int SimPjlResponder::AcceptCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_accepts;
}

// Only records the new address and asks for a rebind; the serving thread closes and reopens its
// listeners on its next pass.
void SimPjlResponder::OnAddressChanged(SimUnit& unit, const std::string&) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_options.address = unit.ActiveAddress();
        m_rebind = true;
    }
    Wake();
}

// The address is copied under the lock because OnAddressChanged writes it from other threads.
// Ports run base + k, e.g. base 9100 with 3 ports gives 9100 to 9102. On any failure every
// listener opened so far is closed, so m_listeners ends up either complete or empty.
bool SimPjlResponder::OpenListeners(std::string* error) {
    std::string address;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        address = m_options.address;
    }
    for (int k = 0; k < m_options.portCount; ++k) {
        const int port = m_options.basePort + k;
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in name{};
        name.sin_family = AF_INET;
        name.sin_port = htons(static_cast<uint16_t>(port));
        // A port outside 1..65535 (a high base plus k) fails here before bind, and the socket is
        // closed.
        if (port < 1 || port > 65535 || inet_pton(AF_INET, address.c_str(), &name.sin_addr) != 1 ||
            ::bind(fd, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0 ||
            ::listen(fd, 8) != 0) {
            if (error)
                *error = "cannot listen on " + address + ":" + std::to_string(port) + ": errno " +
                         std::to_string(errno);
            ::close(fd);
            CloseListeners();
            return false;
        }
        m_listeners.push_back(fd);
    }
    return true;
}

void SimPjlResponder::CloseListeners() {
    for (int fd : m_listeners) ::close(fd);
    m_listeners.clear();
}

// A failed accept4 just returns. Every accepted connection is counted, including those CloseAtOnce
// closes at once, and the mode is read once under the lock.
void SimPjlResponder::Accept(int listenerIndex) {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    int fd = ::accept4(m_listeners[listenerIndex], reinterpret_cast<sockaddr*>(&peer), &size,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    PjlMode mode;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_accepts;
        mode = m_mode;
    }
    if (mode == PjlMode::CloseAtOnce) {
        ::close(fd);
        return;
    }
    auto conn = std::make_unique<Conn>();
    conn->fd = fd;
    conn->portIndex = listenerIndex;
    // The row records local and peer addresses with ports in host order.
    if (m_options.table != nullptr) {
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize);
        char localText[INET_ADDRSTRLEN] = {}, peerText[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &local.sin_addr, localText, sizeof localText);
        inet_ntop(AF_INET, &peer.sin_addr, peerText, sizeof peerText);
        conn->rowId = m_options.table->Open(
            TcpConnRow{5, localText, ntohs(local.sin_port), peerText, ntohs(peer.sin_port)});
    }
    // Due now, so Flush sends it in this same loop pass, ahead of any answer.
    if (mode == PjlMode::Banner) conn->out.push_back({kBanner, Clock::now()});
    m_conns.push_back(std::move(conn));
}

// Drains the socket until EAGAIN. A recv of 0 (peer closed) or an error logs the bytes so far as a
// request if none was logged yet, then closes the socket so Run drops the connection.
void SimPjlResponder::Read(Conn& conn) {
    uint8_t buffer[4096];
    for (;;) {
        ssize_t n = ::recv(conn.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            conn.in.insert(conn.in.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // The peer closed, or the connection broke: what came is still a request.
        if (!conn.answered && !conn.in.empty()) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_log.push_back({conn.portIndex, conn.in});
            m_logged.notify_all();
        }
        conn.answered = true;
        ::close(conn.fd);
        conn.fd = -1;
        return;
    }
    // Bytes that arrive after the request are kept in conn.in but never parsed again.
    if (conn.answered) return;
    // A request ends with the second universal exit.
    size_t second = Find(conn.in, kUel, kUelSize, 1);
    if (second == std::string::npos) return;
    conn.answered = true;
    // The request runs through the end of the second universal exit; e.g. exits at offsets 0 and
    // 21 give bytes 0 to 29.
    std::vector<uint8_t> request(conn.in.begin(), conn.in.begin() + second + kUelSize);
    // Mode and gap are read in the same locked step as the log entry, so the answer matches the
    // settings at the moment the request was logged.
    PjlMode mode;
    int gap;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_log.push_back({conn.portIndex, request});
        m_logged.notify_all();
        mode = m_mode;
        gap = m_gapMs;
    }
    std::string command, line;
    if (!RequestLine(request, command, line)) return;
    const std::string body = AnswerFor(conn.portIndex, command);
    if (mode == PjlMode::Silent || body.empty()) return;
    // Echo of the request line, CR LF, the body, then a form feed as terminator.
    const std::string answer = line + "\r\n" + body + "\f";
    const auto now = Clock::now();
    if (mode == PjlMode::Endless) {
        // Without the final form feed the answer never terminates; Flush then follows it with
        // padding.
        conn.out.push_back({answer.substr(0, answer.size() - 1), now});
        conn.endless = true;
        conn.endlessStart = now;
    } else if (mode == PjlMode::Pieces) {
        // The echo line and a part of the body, the middle, then the rest.
        const size_t first = line.size() + 2 + body.size() / 3;
        const size_t second = line.size() + 2 + 2 * body.size() / 3;
        conn.out.push_back({answer.substr(0, first), now});
        conn.out.push_back(
            {answer.substr(first, second - first), now + std::chrono::milliseconds(gap)});
        conn.out.push_back({answer.substr(second), now + std::chrono::milliseconds(2 * gap)});
    } else if (mode == PjlMode::Trickle) {
        // Octet i is due at i times the gap; a 61-byte answer with the default 300 ms gap takes 18
        // seconds.
        for (size_t i = 0; i < answer.size(); ++i)
            conn.out.push_back(
                {answer.substr(i, 1), now + std::chrono::milliseconds(gap * static_cast<int>(i))});
    } else if (mode == PjlMode::Banner) {
        // Later than the banner, so the two never arrive as one piece.
        conn.out.push_back({answer, now + std::chrono::milliseconds(gap)});
    } else if (mode == PjlMode::NulFirst) {
        conn.out.push_back({std::string(1, '\0') + answer, now});
    } else {
        conn.out.push_back({answer, now});
    }
}

// Sends the front pieces whose due time has passed, in order. A partial send trims the piece and
// waits for a later pass; EAGAIN also waits. Any other error closes the socket so Run drops the
// connection, leaving the rest of the queue unsent.
void SimPjlResponder::Flush(Conn& conn) {
    const auto now = Clock::now();
    while (conn.fd >= 0 && !conn.out.empty() && conn.out.front().due <= now) {
        std::string& bytes = conn.out.front().bytes;
        ssize_t n = ::send(conn.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            ::close(conn.fd);
            conn.fd = -1;
            return;
        }
        bytes.erase(0, static_cast<size_t>(n));
        if (!bytes.empty()) return;
        conn.out.pop_front();
    }
    // Padding starts only once the queue has drained, so the echo and body go out first. When the
    // cap or time limit is hit the flag clears and the connection stays open but silent.
    if (conn.fd < 0 || !conn.endless || !conn.out.empty()) return;
    if (conn.endlessSent >= kEndlessCap || now - conn.endlessStart > kEndlessTime) {
        conn.endless = false;
        return;
    }
    std::string chunk(kEndlessChunk, 'x');
    // i = 63, 127, ..., 1023 puts CR LF at bytes 62 and 63 of each 64, giving 16 lines of 62 'x'
    // each.
    for (size_t i = 63; i < chunk.size(); i += 64) {
        chunk[i - 1] = '\r';
        chunk[i] = '\n';
    }
    conn.endlessSent += chunk.size();
    // Due 2 ms ahead, which paces the padding and keeps poll's timeout short while it runs.
    conn.out.push_back({chunk, now + std::chrono::milliseconds(2)});
}

// Closes the socket if still open and the table row if one was opened, then erases the Conn. Later
// indices shift down, so callers go from the back.
void SimPjlResponder::Drop(size_t index) {
    Conn& conn = *m_conns[index];
    if (conn.fd >= 0) ::close(conn.fd);
    if (m_options.table != nullptr && conn.rowId != 0) m_options.table->Close(conn.rowId);
    m_conns.erase(m_conns.begin() + static_cast<std::ptrdiff_t>(index));
}

// Each pass reads stop, mode and rebind under the lock, adjusts the listeners, polls, then reads,
// accepts, flushes and drops closed connections.
void SimPjlResponder::Run() {
    for (;;) {
        PjlMode mode;
        bool rebind;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_stop) return;
            mode = m_mode;
            rebind = m_rebind;
            m_rebind = false;
        }
        const bool refused = mode == PjlMode::Refused;
        // Listeners are reopened after an address change, or when Refused is entered or left. If
        // reopening fails, m_listeners stays empty until a later rebind or Refused switch tries
        // again.
        if (rebind || refused != (m_listenMode == PjlMode::Refused)) {
            CloseListeners();
            if (!refused) OpenListeners(nullptr);
        }
        m_listenMode = mode;

        // Index 0 is the eventfd, 1..L the listeners, then the connections; the loops below rely
        // on this order. Closed connections carry fd -1, which poll ignores.
        std::vector<pollfd> fds;
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (int fd : m_listeners) fds.push_back({fd, POLLIN, 0});
        for (const auto& conn : m_conns) fds.push_back({conn->fd, POLLIN, 0});
        // A 50 ms ceiling, lowered to the earliest due front piece: a piece due in 12 ms gives 12,
        // an overdue one gives 0.
        int timeout = 50;
        const auto now = Clock::now();
        for (const auto& conn : m_conns)
            if (!conn->out.empty()) {
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    conn->out.front().due - now);
                timeout = std::min<int>(timeout, std::max<int>(0, static_cast<int>(wait.count())));
            }
        ::poll(fds.data(), fds.size(), timeout);
        // Draining the counter keeps the eventfd from staying readable and making poll return at
        // once on every pass.
        if (fds[0].revents & POLLIN) {
            uint64_t value = 0;
            [[maybe_unused]] ssize_t n = ::read(m_wakeFd, &value, sizeof value);
        }
        // Sizes are taken before Accept appends. Connections accepted in this pass have no poll
        // entry and are read from the next pass on, but Flush below already sends their banner.
        const size_t listeners = m_listeners.size();
        const size_t conns = m_conns.size();
        for (size_t i = 0; i < conns; ++i)
            if (fds[1 + listeners + i].revents & (POLLIN | POLLHUP | POLLERR)) Read(*m_conns[i]);
        for (size_t i = 0; i < listeners; ++i)
            if (fds[1 + i].revents & POLLIN) Accept(static_cast<int>(i));
        for (auto& conn : m_conns) Flush(*conn);
        // Going backwards keeps erasing from shifting the entries not yet visited.
        for (size_t i = m_conns.size(); i-- > 0;)
            if (m_conns[i]->fd < 0) Drop(i);
    }
}

}  // namespace sim
