// UDP/IP: requests to port 161 of the entity's address, traps on port 162.

#include <arpa/inet.h>

#include <cstring>

#include "snmp/datagram_transport.h"
#include "snmp/transport.h"

namespace snmpengine {

namespace {

// Fills only the sockaddr_in part of the storage with the IPv4 wildcard address on the given port,
// converted to network order. It returns that struct's size as the address length.
int UdpBind(WORD port, sockaddr_storage* out) {
    auto* sin = reinterpret_cast<sockaddr_in*>(out);
    sin->sin_family = AF_INET;
    sin->sin_addr.s_addr = htonl(INADDR_ANY);
    sin->sin_port = htons(port);
    return sizeof(sockaddr_in);
}

// Every request goes to port 161 of the entity. Its stored address is copied without conversion,
// so it is already in network order.
int UdpDestination(const EntityRecord& e, sockaddr_storage* out) {
    auto* sin = reinterpret_cast<sockaddr_in*>(out);
    sin->sin_family = AF_INET;
    sin->sin_addr.s_addr = e.ipv4;
    sin->sin_port = htons(kSnmpUdpPort);
    return sizeof(sockaddr_in);
}

// Keeps only the sender's address; the datagram's source port is dropped.
void UdpSource(const sockaddr_storage& from, EntityRecord* e) {
    e->ipv4 = reinterpret_cast<const sockaddr_in*>(&from)->sin_addr.s_addr;
}

// Bundles the UDP callbacks with AF_INET and trap port 162 so the shared Datagram* routines can do
// all the socket work.
const DatagramFamily kUdp = {AF_INET,        0,         kTransportUdp,   UdpBind,
                             UdpDestination, UdpSource, kSnmpUdpTrapPort};

// Each entry point only forwards to the shared datagram routine with the UDP family.
smiUINT32 Open(SessionRecord& s) {
    return DatagramOpen(kUdp, s);
}
smiUINT32 Close(SessionRecord& s) {
    return DatagramClose(kUdp, s);
}
smiUINT32 Send(SessionRecord& s, const EntityRecord& e, const smiOCTETS& m) {
    return DatagramSend(kUdp, s, e, m);
}
smiUINT32 Receive(SessionRecord& s, EntityRecord& src, EntityRecord& dst, smiOCTETS& b) {
    return DatagramReceive(kUdp, s, src, dst, b);
}
smiUINT32 Register(SessionRecord& s, smiUINT32 state) {
    return DatagramRegister(kUdp, s, state);
}

smiUINT32 TextToAddress(const char* text, EntityRecord& e) {
    // The kind is set before the lookup, so even a failed lookup leaves the entity marked as UDP.
    e.transport = kTransportUdp;
    in_addr a = {};
    // A failed name lookup returns SNMPAPI_ENTITY_UNKNOWN and leaves e.ipv4 as it was.
    if (ws::LookupHostAddress(text, &a) != 0) return SNMPAPI_ENTITY_UNKNOWN;
    e.ipv4 = a.s_addr;
    return SNMPAPI_SUCCESS;
}

smiUINT32 AddressToText(const EntityRecord& e, smiUINT32 size, char* buffer) {
    in_addr a = {};
    a.s_addr = e.ipv4;
    const char* text = ws::inet_ntoa(a);
    const size_t n = std::strlen(text);
    if (size < n + 1) return SNMPAPI_OUTPUT_TRUNCATED;
    std::memcpy(buffer, text, n + 1);
    // Address 0 is still written out as text but reported as unknown.
    return e.ipv4 == 0 ? SNMPAPI_ENTITY_UNKNOWN : SNMPAPI_SUCCESS;
}

const SnmpTransportOps kOps = {
    DatagramStartup, DatagramCleanup, Open,          Close,         Send,
    Receive,         Register,        TextToAddress, AddressToText, nullptr};

}  // namespace

const SnmpTransportOps& UdpTransportOps() {
    return kOps;
}

}  // namespace snmpengine
