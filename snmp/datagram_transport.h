#pragma once
// What the UDP and IPX transports share: one datagram socket per session
// (plus a trap socket once registered), read notifications posted to the
// session's target, and the stale-answer drop before each send. A family
// supplies its socket triple and its address conversions.

#include <sys/socket.h>

#include "snmp/engine.h"

namespace snmpengine {

struct DatagramFamily {
    int af;
    int protocol;
    smiUINT32 transport;
    bool SessionOpen(const SessionRecord& s) const {
        return transport == kTransportUdp ? s.udpOpen : s.ipxOpen;
    }
    void SetOpen(SessionRecord& s, bool open) const {
        (transport == kTransportUdp ? s.udpOpen : s.ipxOpen) = open;
    }
    // Local address to bind: any address, port (or socket number) given.
    int (*bindAddress)(WORD port, sockaddr_storage* out);
    // Where the entity's requests go.
    int (*destination)(const EntityRecord& entity, sockaddr_storage* out);
    // Fills a received datagram's source entity.
    void (*source)(const sockaddr_storage& from, EntityRecord* entity);
    WORD trapPort;
};

smiUINT32 DatagramStartup();
smiUINT32 DatagramCleanup();
smiUINT32 DatagramOpen(const DatagramFamily& f, SessionRecord& s);
smiUINT32 DatagramClose(const DatagramFamily& f, SessionRecord& s);
smiUINT32 DatagramSend(const DatagramFamily& f, SessionRecord& s, const EntityRecord& e,
                       const smiOCTETS& message);
smiUINT32 DatagramReceive(const DatagramFamily& f, SessionRecord& s, EntityRecord& src,
                          EntityRecord& dst, smiOCTETS& buffer);
smiUINT32 DatagramRegister(const DatagramFamily& f, SessionRecord& s, smiUINT32 state);

}  // namespace snmpengine
