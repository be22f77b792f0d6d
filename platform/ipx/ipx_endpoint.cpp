/*
 * Gives a process its own place on the IPX hub over one connected UDP socket per link. CHubLink
 * owns that socket and runs request and reply exchanges: it sends a request again a few times and
 * skips messages of other types until the wanted type arrives. Register and QueryNetwork build on
 * Request, and ProbeHub pings through a link of its own that it opens and drops. CIpxEndpoint
 * wraps a CHubLink: Attach opens the link, Register asks the hub for a datagram registration and
 * keeps the address the hub sends back, and SendTo and Receive work only after both steps. Each
 * data message is a kMsgData type octet, an IpxHeader and the payload; Close sends kMsgUnregister
 * before closing the socket.
 */
#include "platform/ipx/ipx_endpoint.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/net/errno_map.h"
#include "platform/net/winsock.h"

namespace ipx {

namespace {

// The largest message on the hub's wire is one type octet, the IPX header and a full payload.
constexpr std::size_t kMaxMessage = 1 + kHeaderBytes + kMaxPayload;
// Each try gets its own full timeoutMs, so a hub that stays silent costs up to three times
// timeoutMs, 900 ms with the default of 300.
constexpr int kRequestTries = 3;

// Restarts poll after EINTR with the whole timeout again and returns poll's result: above 0
// readable, 0 timed out, below 0 an error.
int PollIn(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    for (;;) {
        const int r = ::poll(&p, 1, timeoutMs);
        if (r >= 0 || errno != EINTR) return r;
    }
}

}  // namespace

// The node is 02, 00, then the pid's four octets with the most significant first; pid 0x00012345
// gives 02 00 00 01 23 45.
std::array<std::uint8_t, 6> LocalNode() {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    return {0x02,
            0x00,
            static_cast<std::uint8_t>(pid >> 24),
            static_cast<std::uint8_t>(pid >> 16),
            static_cast<std::uint8_t>(pid >> 8),
            static_cast<std::uint8_t>(pid)};
}

CHubLink::~CHubLink() {
    Close();
}

// Any earlier socket is closed first, so Open can be called again. When connect fails, the new
// socket is closed and m_fd is back at -1 before the error returns.
int CHubLink::Open(const std::optional<HubLocation>& hub) {
    Close();
    if (!hub) return ws::WSAENETDOWN;
    m_hub = *hub;
    // Non-blocking, so recv in Request only ever waits inside PollIn.
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_fd < 0) return ws::WsaErrorFromErrno(errno);
    // Connected: only the hub's datagrams reach this socket.
    const sockaddr_in to = m_hub.SockAddr();
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        const int e = ws::WsaErrorFromErrno(errno);
        Close();
        return e;
    }
    return 0;
}

void CHubLink::Close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

int CHubLink::Request(const std::vector<std::uint8_t>& request, std::uint8_t replyType,
                      std::vector<std::uint8_t>* reply, int timeoutMs) {
    // Open must have succeeded first.
    if (m_fd < 0) return ws::WSAENETDOWN;
    std::vector<std::uint8_t> buffer(kMaxMessage);
    for (int attempt = 0; attempt < kRequestTries; ++attempt) {
        // ECONNREFUSED from send is not treated as an error. The attempt still waits for a reply,
        // and the next attempt sends again.
        if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) < 0 && errno != ECONNREFUSED)
            return ws::WsaErrorFromErrno(errno);
        // The deadline is set again for each attempt, so skipped messages of other types do not
        // stretch one attempt beyond timeoutMs.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            // No time left, a poll timeout or a poll error ends this attempt and leads to the next
            // send.
            if (left <= 0 || PollIn(m_fd, static_cast<int>(left)) <= 0) break;
            const ssize_t n = ::recv(m_fd, buffer.data(), buffer.size(), 0);
            if (n < 0) {
                // No hub on that port: the refusal comes back as an error.
                if (errno == ECONNREFUSED) break;
                // Other recv errors, such as EAGAIN after a wakeup with nothing to read, go back
                // to polling the time that remains.
                continue;
            }
            // Empty datagrams and messages of any other type, such as a hub probe or a late reply
            // to an earlier request, are skipped without ending the wait.
            if (n > 0 && buffer[0] == replyType) {
                // The reply keeps its type octet, so reply[1] is the first field after it.
                reply->assign(buffer.begin(), buffer.begin() + n);
                return 0;
            }
        }
    }
    return ws::WSAETIMEDOUT;
}

// At most two requests. A first answer of kStatusInUse leads to a 50 ms pause and one resend,
// which gives the hub's probe time to clear a holder that is gone. Any other answer stops the loop
// at once.
int CHubLink::Register(const std::vector<std::uint8_t>& request, IpxAddress* registered) {
    std::vector<std::uint8_t> reply;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (const int e = Request(request, kMsgRegistered, &reply)) return e;
        if (reply.size() < 2 || reply[1] != kStatusInUse) break;
        ::usleep(50 * 1000);
    }
    // Success needs the status octet plus a whole address. A kStatusOk reply of any other length
    // ends, like kStatusBad, as WSAEADDRNOTAVAIL.
    if (reply.size() == 2 + kAddressBytes && reply[1] == kStatusOk) {
        *registered = ReadAddress(reply.data() + 2);
        return 0;
    }
    return reply.size() >= 2 && reply[1] == kStatusInUse ? ws::WSAEADDRINUSE : ws::WSAEADDRNOTAVAIL;
}

int CHubLink::QueryNetwork(std::uint32_t* network) {
    std::vector<std::uint8_t> reply;
    if (const int e = Request({kMsgPing}, kMsgPong, &reply)) return e;
    // A pong is the type octet and four network octets, most significant first; type, 00, 00, 12,
    // AB gives network 0x000012AB. Any other size counts as no answer.
    if (reply.size() != 5) return ws::WSAETIMEDOUT;
    *network = (std::uint32_t{reply[1]} << 24) | (std::uint32_t{reply[2]} << 16) |
               (std::uint32_t{reply[3]} << 8) | reply[4];
    return 0;
}

// Gives nullopt when no hub is configured, when it does not answer within timeoutMs, or when the
// pong is malformed. The link's destructor closes the socket.
std::optional<std::uint32_t> ProbeHub(int timeoutMs) {
    CHubLink link;
    if (link.Open(HubFromEnvironment()) != 0) return std::nullopt;
    std::vector<std::uint8_t> reply;
    if (link.Request({kMsgPing}, kMsgPong, &reply, timeoutMs) != 0 || reply.size() != 5)
        return std::nullopt;
    return (std::uint32_t{reply[1]} << 24) | (std::uint32_t{reply[2]} << 16) |
           (std::uint32_t{reply[3]} << 8) | reply[4];
}

CIpxEndpoint::~CIpxEndpoint() {
    Close();
}

// When registration fails, the link is closed as well, so a failed Open leaves nothing open.
int CIpxEndpoint::Open(const IpxAddress& address, std::optional<HubLocation> hub) {
    if (const int e = Attach(hub)) return e;
    if (const int e = Register(address)) {
        Close();
        return e;
    }
    return 0;
}

int CIpxEndpoint::Attach(std::optional<HubLocation> hub) {
    Close();
    // A hub passed in wins over the environment's. Close runs first, so an endpoint that was
    // already registered sends Unregister before it moves.
    return m_link.Open(hub ? hub : HubFromEnvironment());
}

int CIpxEndpoint::Register(const IpxAddress& address) {
    if (m_link.Fd() < 0) return ws::WSAENETDOWN;
    // An endpoint that is already registered refuses a second registration until it has been
    // closed.
    if (m_registered) return ws::WSAEINVAL;
    IpxAddress wanted = address;
    // Only the node is filled in here. A zero network and socket 0 go to the hub as they are, and
    // the hub fills them in.
    if (wanted.NodeIsZero()) wanted.m_node = LocalNode();
    std::vector<std::uint8_t> request(2 + kAddressBytes);
    request[0] = kMsgRegister;
    request[1] = kKindDatagram;
    WriteAddress(wanted, request.data() + 2);
    // m_address receives the address the hub completed, not wanted.
    if (const int e = m_link.Register(request, &m_address)) return e;
    m_registered = true;
    return 0;
}

void CIpxEndpoint::Close() {
    // Unregister is sent only for a registration, and its result is ignored; the hub also forgets
    // endpoints whose datagrams bounce.
    if (m_link.Fd() >= 0 && m_registered) {
        const std::uint8_t bye = kMsgUnregister;
        ::send(m_link.Fd(), &bye, 1, MSG_NOSIGNAL);
    }
    m_registered = false;
    m_link.Close();
}

int CIpxEndpoint::SendTo(const IpxAddress& dest, const std::uint8_t* data, std::size_t size,
                         std::uint8_t packetType) {
    // Needs both the link and the registration, so the source below is the address the hub
    // assigned.
    if (!IsOpen()) return ws::WSAENOTCONN;
    if (size > kMaxPayload) return ws::WSAEMSGSIZE;
    std::vector<std::uint8_t> message(1 + kHeaderBytes + size);
    message[0] = kMsgData;
    IpxHeader h;
    // The length counts the header and the payload but not the leading type octet.
    h.m_length = static_cast<std::uint16_t>(kHeaderBytes + size);
    h.m_packetType = packetType;
    h.m_dest = dest;
    // The hub writes the source from its own registration anyway, whatever stands here.
    h.m_source = m_address;
    WriteHeader(h, message.data() + 1);
    if (size) std::memcpy(message.data() + 1 + kHeaderBytes, data, size);
    const ssize_t n = ::send(m_link.Fd(), message.data(), message.size(), MSG_NOSIGNAL);
    if (n < 0) {
        // The hub went away: the datagram is lost, as on a cable.
        if (errno == ECONNREFUSED) return 0;
        return ws::WsaErrorFromErrno(errno);
    }
    return 0;
}

int CIpxEndpoint::Receive(std::uint8_t* buf, std::size_t size, IpxHeader* header, int timeoutMs) {
    if (!IsOpen()) return -ws::WSAENOTCONN;
    // One octet beyond kMaxMessage, together with MSG_TRUNC reporting the real length, lets a
    // datagram too long for the protocol show up as n > kMaxMessage. Such a datagram is thrown
    // away, not cut short.
    std::uint8_t message[kMaxMessage + 1];
    // The deadline is set once, so skipped non-data messages do not extend the total wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const ssize_t n = ::recv(m_link.Fd(), message, sizeof message, MSG_TRUNC);
        if (n >= 0) {
            IpxHeader h;
            // A datagram counts only if it is a data message whose header ReadHeader accepts. The
            // payload is what follows the header: n = 1 + kHeaderBytes + 10 gives 10.
            if (n >= 1 && static_cast<std::size_t>(n) <= kMaxMessage && message[0] == kMsgData &&
                ReadHeader(message + 1, static_cast<std::size_t>(n) - 1, &h)) {
                const std::size_t payload = static_cast<std::size_t>(n) - 1 - kHeaderBytes;
                // A payload longer than size is cut to size and gives -WSAEMSGSIZE. The datagram
                // is still taken from the queue, so its rest is gone.
                if (size && buf)
                    std::memcpy(buf, message + 1 + kHeaderBytes, std::min(size, payload));
                if (header) *header = h;
                return payload > size ? -ws::WSAEMSGSIZE : static_cast<int>(payload);
            }
            continue;  // a probe or a late control reply
        }
        // ECONNREFUSED from a bounced send is taken off the socket here and reading goes on.
        if (errno == EINTR || errno == ECONNREFUSED) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return -ws::WsaErrorFromErrno(errno);
        // A negative timeoutMs leaves wait at -1, so poll has no limit. With timeoutMs 0 the
        // deadline is already past after the first empty recv, which gives WSAEWOULDBLOCK at once.
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) return -ws::WSAEWOULDBLOCK;
            wait = static_cast<int>(left);
        }
        if (PollIn(m_link.Fd(), wait) == 0) return -ws::WSAEWOULDBLOCK;
    }
}

// Peeks at the head of the queue. Messages that are not valid data are taken out, at most 64 of
// them, so control messages cannot hide a datagram behind them. Gives 0 when the queue is empty
// (recv fails) or after 64 messages have been taken out.
std::size_t CIpxEndpoint::NextSize() {
    std::uint8_t message[kMaxMessage + 1];
    for (int i = 0; i < 64; ++i) {
        const ssize_t n = ::recv(m_link.Fd(), message, sizeof message, MSG_PEEK | MSG_TRUNC);
        if (n < 0) return 0;
        IpxHeader h;
        if (n >= 1 && static_cast<std::size_t>(n) <= kMaxMessage && message[0] == kMsgData &&
            ReadHeader(message + 1, static_cast<std::size_t>(n) - 1, &h))
            return static_cast<std::size_t>(n) - 1 - kHeaderBytes;
        // Not a datagram: take it out of the way.
        ::recv(m_link.Fd(), message, sizeof message, 0);
    }
    return 0;
}

}  // namespace ipx
