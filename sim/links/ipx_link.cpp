/*
 * Serves one simulated unit on an IPX hub. Start opens a SAP endpoint at the unit's hardware
 * address, registers an SPX address with the hub that leads to a local TCP listener, starts the
 * SNMP endpoint, and then starts a thread running Run. Run polls the wake eventfd, the SAP socket,
 * the listener and each accepted connection. On a connection, an address-sized preamble comes
 * first, then length-prefixed frames whose first byte is a command, answered by WriteSpxReply.
 * SetSpx and the record getters share m_lock with that thread, and Start calls Stop first, so a
 * link can be restarted.
 */
#include "sim/links/ipx_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/nwapi/netsim_builder.h"
#include "sim/discovery/community_field.h"
#include "sim/links/spx_wire.h"

namespace sim {

namespace {

constexpr std::size_t kPreambleSize = ipx::kAddressBytes;
constexpr std::size_t kInfoSize = 512;
constexpr std::size_t kReplySize = 256;

void PutText(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text,
             std::size_t width) {
    // At most width - 1 bytes are copied, so the field's last byte keeps the zero of the
    // zero-filled buffer and ends the text; e.g. width 8 with "ABCDEFGHIJ" writes "ABCDEFG".
    const std::size_t n = std::min(text.size(), width - 1);
    std::memcpy(out.data() + at, text.data(), n);
}

void PutScrambled(std::vector<std::uint8_t>& out, std::size_t at, const std::string& community,
                  std::uint8_t key) {
    std::uint8_t field[kCommunityFieldBytes] = {};
    // The community is cut to one byte short of the field and zero-padded before scrambling, so
    // the whole fixed-size field is always written.
    std::memcpy(field, community.data(), std::min(community.size(), sizeof field - 1));
    HideCommunity(field, sizeof field, key);
    std::memcpy(out.data() + at, field, sizeof field);
}

// The state byte of the Port-status reply for a port.
std::uint8_t StateByte(const SimPort& p) {
    // Maps the unit's port state to the reply's byte: state 4 gives 2, state 2 gives 4, state 1
    // gives 1 when online is 2 and otherwise 0, and any other state gives 15.
    if (p.state == 4) return 2;
    if (p.state == 2) return 4;
    if (p.state == 1) return p.online == 2 ? 1 : 0;
    return 15;
}

std::vector<std::uint8_t> InfoReply(const SimUnit& unit, const SimProfile& profile,
                                    const SimSettings& active, const SimSpxProfile& spx) {
    std::vector<std::uint8_t> out(kInfoSize, 0);
    const HwAddress& hw = unit.Hw();
    // The first byte is infoFormatByte when it is 0 or more; otherwise it is the format.
    out[0] = static_cast<std::uint8_t>(spx.infoFormatByte >= 0 ? spx.infoFormatByte : spx.format);
    // Format 0: the product number is little-endian in bytes 2 and 3 (1100 gives 0x4C, 0x04), the
    // last three hardware bytes are at 24 to 26, and the full address follows at 27.
    if (spx.format == 0) {
        out[2] = static_cast<std::uint8_t>(spx.productNumber & 0xFF);
        out[3] = static_cast<std::uint8_t>(spx.productNumber >> 8);
        PutText(out, 4, profile.productType, 20);
        out[24] = hw[3];
        out[25] = hw[4];
        out[26] = hw[5];
        std::memcpy(out.data() + 27, hw.data(), 6);
        PutText(out, 53, profile.datecode, 7);
        return out;
    }
    // In formats 1 and 2, every later field sits at q + offset; a flag word shifts q from 2 to 4.
    std::size_t q = 2;
    if (spx.flagWord) {
        out[2] = 1;
        out[3] = 0x12;
        out[4] = 0x34;
        q = 4;
    }
    PutText(out, q + 1, profile.productNumber, 8);
    PutText(out, q + 9, profile.productType, 20);
    PutText(out, q + 29, profile.datecode, 22);
    std::memcpy(out.data() + q + 51, hw.data(), 6);
    PutText(out, q + 57, SimSerialNumber(unit), 9);
    out[q + 66] = static_cast<std::uint8_t>(spx.mode);
    PutText(out, q + 67, spx.fileServer, 48);
    PutText(out, q + 115, spx.nwName, 52);
    PutScrambled(out, q + 167, active.getCommunity, hw[kInfoGetKeyNodeOctet]);
    PutScrambled(out, q + 199, active.setCommunity, hw[kInfoSetKeyNodeOctet]);
    PutText(out, q + 231, profile.firmware, 80);
    // At most six ports are written, 18 bytes each (online, state, then a 17-byte name); e.g. the
    // third port starts at q + 348.
    const std::size_t ports = std::min<std::size_t>(profile.ports.size(), 6);
    out[q + 311] = static_cast<std::uint8_t>(ports);
    for (std::size_t k = 0; k < ports; ++k) {
        const std::size_t at = q + 312 + 18 * k;
        out[at] = profile.ports[k].online;
        out[at + 1] = profile.ports[k].state;
        PutText(out, at + 2, profile.ports[k].name, 17);
    }
    return out;
}

std::vector<std::uint8_t> PortStatusReply(const SimProfile& profile, const SimSpxProfile& spx) {
    std::vector<std::uint8_t> out(kReplySize, 0);
    out[0] = static_cast<std::uint8_t>(spx.statusByte);
    // The model letter is the last character of the product type. Together with the product
    // number, it picks the layout row.
    const char model = profile.productType.empty() ? 0 : profile.productType.back();
    const std::size_t d0 = 2;
    const PortStatusModel* row = FindPortStatusModel(spx.productNumber, model);
    if (!row) {
        // A model without a row: one state byte and the text.
        out[d0] =
            static_cast<std::uint8_t>(profile.ports.empty() ? 0 : StateByte(profile.ports[0]));
        PutText(out, d0 + 1, profile.firmware, 80);
        return out;
    }
    const std::size_t d = 2;
    auto port = [&](std::size_t k) {
        // A port the profile lacks reports state byte 4.
        return k < profile.ports.size() ? StateByte(profile.ports[k]) : 4;
    };
    switch (row->layout) {
        case PortStatusLayout::kFourStates:
            for (std::size_t k = 0; k < 4; ++k) out[d + k] = static_cast<std::uint8_t>(port(k));
            PutText(out, d + 4, profile.firmware, 80);
            break;
        case PortStatusLayout::kSelectedInput:
            out[d] = spx.selected ? 1 : 0;
            out[d + 1] = static_cast<std::uint8_t>(port(0));
            PutText(out, d + 2, profile.firmware, 80);
            break;
        case PortStatusLayout::kOneState:
            out[d] = static_cast<std::uint8_t>(port(0));
            PutText(out, d + 1, profile.firmware, 80);
            break;
    }
    return out;
}

int Wakeable() {
    // Non-blocking, so Stop's write never waits; a write makes the poll in Run return at once.
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

}  // namespace

std::string SimSerialNumber(const SimUnit& unit) {
    const SimProfile profile = unit.Profile();
    if (profile.format == 3 && !profile.serialText.empty()) return profile.serialText;
    const HwAddress& hw = unit.Hw();
    // The decimal of the last three hardware bytes read as one number; e.g. 01 02 03 gives (1 <<
    // 16) | (2 << 8) | 3 = 66051.
    return std::to_string((unsigned{hw[3]} << 16) | (unsigned{hw[4]} << 8) | hw[5]);
}

std::string SimBinderyName(const SimUnit& unit) {
    return unit.Profile().tag + SimSerialNumber(unit);
}

std::uint16_t SimDeviceType(const SimUnit& unit) {
    // The tag "QKP" selects one server type; every other tag, the empty one too, gets the other.
    return unit.Profile().tag == "QKP" ? kSapServerTypeQkp : kSapServerTypeOmr;
}

std::vector<std::uint8_t> WriteSpxReply(std::uint8_t command, const SimUnit& unit,
                                        const SimSpxProfile& spx) {
    const SimProfile profile = unit.Profile();
    const SimSettings active = unit.Active();
    std::vector<std::uint8_t> out;
    // Profile and settings are copied once above, so each reply is built from one consistent
    // snapshot of the unit.
    switch (command) {
        case kInfoCommand:
            out = InfoReply(unit, profile, active, spx);
            break;
        case kConfigCommand:
            out.assign(kReplySize, 0);
            out[0] = static_cast<std::uint8_t>(spx.statusByte);
            out[3] = static_cast<std::uint8_t>(spx.mode);
            PutText(out, 4, spx.fileServer, 48);
            PutText(out, 52, spx.nwName, 48);
            break;
        case kCommunityCommand:
            out.assign(kReplySize, 0);
            out[0] = static_cast<std::uint8_t>(spx.statusByte);
            PutText(out, 62, active.getCommunity, 32);
            PutText(out, 94, active.setCommunity, 32);
            break;
        case kPortStatusCommand:
            out = PortStatusReply(profile, spx);
            break;
        default:
            break;
    }
    // resize both cuts and zero-pads, so a replyLength longer than the reply adds zero bytes. An
    // unknown command stays empty and is never resized.
    if (spx.replyLength > 0 && !out.empty()) out.resize(spx.replyLength);
    return out;
}

namespace {

// The agent of a unit that has no device MIB: what a NetWare search asks of it.
std::shared_ptr<SimAgent> MakeLinkAgent(const SimUnit& unit, const SimSpxProfile& spx) {
    auto agent = std::make_shared<SimAgent>();
    const SimSettings active = unit.Active();
    const SimProfile profile = unit.Profile();
    agent->SetCommunities(active.getCommunity, active.setCommunity);
    SimMibStore& mib = agent->Mib();
    mib.Add("1.3.6.1.2.1.1.5.0", "STRING", "rw", profile.systemName);
    const std::string prefix = "1.3.6.1.4.1.32473.2.2.3.5";
    std::string name;
    // Each UTF-16 unit is stored low byte first, so u"AB" becomes 'A', 0, 'B', 0; the name is
    // added as a MibEntry carrying these raw bytes.
    for (char16_t c : spx.snmpNwName) {
        name += static_cast<char>(c & 0xFF);
        name += static_cast<char>(c >> 8);
    }
    MibEntry entry;
    entry.m_oid = *ParseOid(prefix + ".6.3.2.4.13.0");
    entry.m_value = SnmpValue::Str(name);
    mib.Add(entry);
    mib.Add(prefix + ".6.3.2.4.14.0", "STRING", "ro", spx.snmpFileServer);
    // Port rows are numbered from 1, each with a display text and an id text that hold the row
    // number.
    for (size_t n = 1; n <= profile.ports.size(); ++n) {
        mib.Add(prefix + ".6.2.3.2.1.16." + std::to_string(n), "STRING", "ro",
                "READY\t" + std::to_string(n));
        mib.Add(prefix + ".6.2.3.2.1.15." + std::to_string(n), "STRING", "ro",
                "MODEL " + std::to_string(n));
    }
    return agent;
}

}  // namespace

// A unit's device agent, when given, is shared as it stands: the IPX face
// answers from the same MIB as the UDP one.
SimIpxLink::SimIpxLink(SimUnit& unit, SimSpxProfile spx, std::shared_ptr<SimAgent> agent)
    : m_unit(unit),
      m_agent(agent ? std::move(agent) : MakeLinkAgent(unit, spx)),
      m_snmp(m_agent),
      m_spx(std::move(spx)) {}

SimIpxLink::~SimIpxLink() {
    Stop();
}

int SimIpxLink::Start(std::uint32_t network, std::optional<ipx::HubLocation> hub) {
    // Stop first releases any earlier registration and thread, so Start can be called again on a
    // running link.
    Stop();
    if (!hub) hub = ipx::HubFromEnvironment();
    if (!hub) return 10050;  // WSAENETDOWN
    ipx::IpxAddress address;
    const HwAddress hw = m_unit.Hw();
    // The SAP node is the unit's hardware address; network 0 leaves the network number to the hub.
    std::copy(hw.begin(), hw.end(), address.m_node.begin());
    ipx::SetNetNumber(&address, network);
    address.m_socket = kUnitSapSocket;
    if (const int e = m_sap.Open(address, hub)) return e;
    // Later addresses (SPX, SNMP) are derived from this one, so they share the network the hub
    // assigned.
    address = m_sap.Address();  // the hub fills in its network

    if (const int e = m_spxLink.Open(hub)) return e;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in tcp = hub->SockAddr();
    // Port 0 lets the system choose a free port; getsockname below reads back the port actually
    // bound, which the hub is told.
    tcp.sin_port = 0;
    socklen_t length = sizeof tcp;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&tcp), sizeof tcp) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&tcp), &length) != 0) {
        // Stop closes whatever is already open; m_listener may be -1 here, and Stop skips it.
        Stop();
        return 10048;  // WSAEADDRINUSE
    }
    m_spxAddress = address;
    m_spxAddress.m_socket = kUnitSpxSocket;
    // The register request carries the two header bytes, the SPX address, the listener's IPv4
    // address as stored in sin_addr, and its port with the high byte first.
    std::vector<std::uint8_t> request(2 + ipx::kAddressBytes + 6);
    request[0] = ipx::kMsgRegister;
    request[1] = ipx::kKindSpx;
    ipx::WriteAddress(m_spxAddress, request.data() + 2);
    std::memcpy(request.data() + 2 + ipx::kAddressBytes, &tcp.sin_addr.s_addr, 4);
    const std::uint16_t port = ntohs(tcp.sin_port);
    request[18] = static_cast<std::uint8_t>(port >> 8);
    request[19] = static_cast<std::uint8_t>(port & 0xFF);
    // Register may rewrite m_spxAddress with what the hub assigns, so AddressText and Register
    // read it only after this.
    if (const int e = m_spxLink.Register(request, &m_spxAddress)) {
        Stop();
        return e;
    }
    ipx::IpxAddress snmp = address;
    snmp.m_socket = 0x900F;
    if (const int e = m_snmp.Start(snmp, hub)) {
        Stop();
        return e;
    }
    // The eventfd is made before the thread starts, so Run polls a valid wake descriptor.
    m_wake = Wakeable();
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return 0;
}

void SimIpxLink::Stop() {
    // m_stop is set before the wake write, so Run sees it when poll returns; its 200 ms timeout
    // also catches it if the write fails.
    m_stop = true;
    if (m_wake >= 0) {
        const std::uint64_t one = 1;
        if (::write(m_wake, &one, sizeof one) < 0) {
        }
    }
    // The thread is joined before any socket closes, so Run never polls or reads a descriptor that
    // Stop closed.
    if (m_thread.joinable()) m_thread.join();
    m_snmp.Stop();
    if (m_spxLink.Fd() >= 0) {
        // One unregister byte tells the hub to drop the SPX registration before the link socket
        // closes.
        const std::uint8_t bye[] = {ipx::kMsgUnregister};
        if (::send(m_spxLink.Fd(), bye, sizeof bye, 0) < 0) {
        }
    }
    m_spxLink.Close();
    m_sap.Close();
    if (m_listener >= 0) ::close(m_listener);
    if (m_wake >= 0) ::close(m_wake);
    // Descriptors are reset to -1, so a second Stop, as from the destructor, closes nothing twice.
    m_listener = -1;
    m_wake = -1;
}

std::string SimIpxLink::AddressText() const {
    char text[32];
    const auto& n = m_spxAddress.m_net;
    const auto& d = m_spxAddress.m_node;
    // Eight hex digits of network, a dash, then twelve of node, all uppercase.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X", n[0], n[1], n[2],
                  n[3], d[0], d[1], d[2], d[3], d[4], d[5]);
    return text;
}

void SimIpxLink::SetSpx(const SimSpxProfile& spx) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_spx = spx;
}

std::vector<std::vector<std::uint8_t>> SimIpxLink::SapRequests() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sapRequests;
}

std::vector<std::uint8_t> SimIpxLink::SpxCommands() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_spxCommands;
}

void SimIpxLink::Register(netsim::NetSimBuilder& builder) const {
    std::vector<std::uint8_t> address(ipx::kAddressBytes);
    ipx::WriteAddress(m_spxAddress, address.data());
    // The bindery object gets the SPX address in its wire form, so a NetWare search leads to this
    // unit's SPX socket.
    builder.device(SimBinderyName(m_unit), SimDeviceType(m_unit), address);
}

void SimIpxLink::HandleSap() {
    std::uint8_t request[64];
    ipx::IpxHeader header;
    const int n = m_sap.Receive(request, sizeof request, &header, 0);
    if (n < 0) return;
    SimSpxProfile spx;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Every request is recorded, malformed ones included, before the checks below decide
        // whether to answer.
        m_sapRequests.emplace_back(request, request + n);
        spx = m_spx;
    }
    // Only a 4-byte request (query type, then server type, both big-endian) is answered, and only
    // when the profile allows.
    if (n != 4 || !spx.answerSap) return;
    const std::uint16_t queryType = static_cast<std::uint16_t>((request[0] << 8) | request[1]);
    const std::uint16_t serverType = static_cast<std::uint16_t>((request[2] << 8) | request[3]);
    if (serverType != SimDeviceType(m_unit) || queryType == 0) return;
    std::vector<std::uint8_t> reply(2 + 64, 0);
    // Byte 0 stays zero; the reply type is the query type plus one in byte 1. The name takes a
    // 48-byte field at 4, the address starts at 52, and the hop count is the last byte.
    reply[1] = static_cast<std::uint8_t>(queryType + 1);
    reply[2] = static_cast<std::uint8_t>(serverType >> 8);
    reply[3] = static_cast<std::uint8_t>(serverType & 0xFF);
    PutText(reply, 4, SimBinderyName(m_unit), 48);
    ipx::WriteAddress(m_spxAddress, reply.data() + 2 + 50);
    reply[2 + 63] = 1;  // one hop
    // The reply goes back to the sender's address from the IPX header.
    m_sap.SendTo(header.m_source, reply.data(), reply.size());
}

void SimIpxLink::Run() {
    struct Connection {
        std::vector<std::uint8_t> bytes;
        bool preamble = false;
    };
    std::map<int, Connection> connections;
    while (!m_stop) {
        std::vector<pollfd> fds = {
            {m_wake, POLLIN, 0}, {m_sap.Fd(), POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& c : connections) fds.push_back({c.first, POLLIN, 0});
        // The 200 ms timeout re-checks m_stop even if no wake arrives; an interrupted poll just
        // loops.
        if (::poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) break;
        if (m_stop) break;
        if (fds[1].revents & POLLIN) HandleSap();
        if (fds[2].revents & POLLIN) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                connections[fd] = {};
                ++m_connections;
            }
        }
        for (std::size_t i = 3; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int fd = fds[i].fd;
            Connection& c = connections[fd];
            std::uint8_t buffer[2048];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // End of stream or a hard error closes the connection; EAGAIN and EINTR keep it with
            // nothing read.
            if (n <= 0 && !(n < 0 && (errno == EAGAIN || errno == EINTR))) {
                ::close(fd);
                connections.erase(fd);
                continue;
            }
            if (n > 0) c.bytes.insert(c.bytes.end(), buffer, buffer + n);
            // The first kPreambleSize bytes of a connection are dropped unread; framing starts
            // after them.
            if (!c.preamble && c.bytes.size() >= kPreambleSize) {
                c.bytes.erase(c.bytes.begin(), c.bytes.begin() + kPreambleSize);
                c.preamble = true;
            }
            while (c.preamble && c.bytes.size() >= 2) {
                // A frame is a 2-byte big-endian size and that many bytes; e.g. 00 03 X Y Z gives
                // size 3, command X, and removes 5 bytes. A frame of size 0 gives command 0.
                const std::size_t size = (std::size_t{c.bytes[0]} << 8) | c.bytes[1];
                if (c.bytes.size() < 2 + size) break;
                const std::uint8_t command = size > 0 ? c.bytes[2] : 0;
                c.bytes.erase(c.bytes.begin(), c.bytes.begin() + static_cast<long>(2 + size));
                SimSpxProfile spx;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    // The command is recorded even when it is not answered or has no reply.
                    m_spxCommands.push_back(command);
                    spx = m_spx;
                }
                // With answerSpx off, frames are consumed and recorded but get no reply, and the
                // connection stays open.
                if (!spx.answerSpx) continue;
                const std::vector<std::uint8_t> reply = WriteSpxReply(command, m_unit, spx);
                if (reply.empty()) continue;
                std::vector<std::uint8_t> frame = {static_cast<std::uint8_t>(reply.size() >> 8),
                                                   static_cast<std::uint8_t>(reply.size() & 0xFF)};
                frame.insert(frame.end(), reply.begin(), reply.end());
                // Each reply is framed with its own 2-byte big-endian length. MSG_NOSIGNAL keeps a
                // peer that has gone from raising SIGPIPE, and a failed send is dropped.
                if (::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) < 0) {
                }
            }
        }
    }
    // Connections still open when the loop ends are closed here, since only Run knows their
    // descriptors.
    for (const auto& c : connections) ::close(c.first);
}

}  // namespace sim
