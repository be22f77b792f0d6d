// IPX: requests to socket 0x900F of the entity's address, traps on 0x9010.

#include <arpa/inet.h>

#include <cstring>

#include "platform/ipx/ipx.h"
#include "snmp/datagram_transport.h"
#include "snmp/ipx_address.h"
#include "snmp/transport.h"

namespace snmpengine {

namespace {

// Zeroes the whole IPX address so network and node stay zero, sets only the family and the socket
// (in network byte order), and returns the structure's size as the address length.
int IpxBind(WORD port, sockaddr_storage* out) {
    auto* a = reinterpret_cast<ws::SOCKADDR_IPX*>(out);
    std::memset(a, 0, sizeof *a);
    a->sa_family = AF_IPX;
    a->sa_socket = htons(port);
    return sizeof(ws::SOCKADDR_IPX);
}

// Maps the entity's twelve octets onto the IPX address: 0–3 network, 4–9 node, and 10–11 a
// big-endian socket, so octets 0x90 and 0x0F give socket 0x900F before htons.
int IpxDestination(const EntityRecord& e, sockaddr_storage* out) {
    auto* a = reinterpret_cast<ws::SOCKADDR_IPX*>(out);
    a->sa_family = AF_IPX;
    std::memcpy(a->sa_netnum, e.ipx.data(), 4);
    std::memcpy(a->sa_nodenum, e.ipx.data() + 4, 6);
    a->sa_socket = htons(static_cast<WORD>((e.ipx[10] << 8) | e.ipx[11]));
    return sizeof(ws::SOCKADDR_IPX);
}

// Writes the received address back in the same twelve-octet layout IpxDestination reads, so a
// source entity can be sent to unchanged.
void IpxSource(const sockaddr_storage& from, EntityRecord* e) {
    const auto* a = reinterpret_cast<const ws::SOCKADDR_IPX*>(&from);
    std::memcpy(e->ipx.data(), a->sa_netnum, 4);
    std::memcpy(e->ipx.data() + 4, a->sa_nodenum, 6);
    const WORD socket = ntohs(a->sa_socket);
    e->ipx[10] = static_cast<smiBYTE>(socket >> 8);
    e->ipx[11] = static_cast<smiBYTE>(socket & 0xFF);
}

// Hands the shared datagram code IPX's family, protocol, transport kind, the three address helpers
// above and the trap socket.
const DatagramFamily kIpx = {AF_IPX,         ws::NSPROTO_IPX, kTransportIpx,     IpxBind,
                             IpxDestination, IpxSource,       kSnmpIpxTrapSocket};

smiUINT32 Open(SessionRecord& s) {
    return DatagramOpen(kIpx, s);
}
smiUINT32 Close(SessionRecord& s) {
    return DatagramClose(kIpx, s);
}
smiUINT32 Send(SessionRecord& s, const EntityRecord& e, const smiOCTETS& m) {
    return DatagramSend(kIpx, s, e, m);
}
smiUINT32 Receive(SessionRecord& s, EntityRecord& src, EntityRecord& dst, smiOCTETS& b) {
    return DatagramReceive(kIpx, s, src, dst, b);
}
smiUINT32 Register(SessionRecord& s, smiUINT32 state) {
    return DatagramRegister(kIpx, s, state);
}

// IPX has no query operation, so that slot is null.
const SnmpTransportOps kOps = {
    DatagramStartup,  DatagramCleanup,  Open,   Close, Send, Receive, Register,
    IpxTextToAddress, IpxAddressToText, nullptr};

}  // namespace

const SnmpTransportOps& IpxTransportOps() {
    return kOps;
}

}  // namespace snmpengine
