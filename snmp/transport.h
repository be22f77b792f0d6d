#pragma once
// The engine's transports: one table of operations each for UDP/IP, IPX and
// the serial line. Entry points pick a table by an entity's transport kind or
// by what a session has open, and fill it (running its startup) the first
// time they need it. Results are engine codes: 1 success, else the code.

#include "snmp/engine.h"

namespace snmpengine {

struct SnmpTransportOps {
    smiUINT32 (*startup)();
    smiUINT32 (*cleanup)();
    smiUINT32 (*open)(SessionRecord& session);
    smiUINT32 (*close)(SessionRecord& session);
    smiUINT32 (*send)(SessionRecord& session, const EntityRecord& entity, const smiOCTETS& message);
    // buffer.len is the room on entry and the message's length on success.
    smiUINT32 (*receive)(SessionRecord& session, EntityRecord& source, EntityRecord& destination,
                         smiOCTETS& buffer);
    smiUINT32 (*registerTraps)(SessionRecord& session, smiUINT32 state);
    smiUINT32 (*textToAddress)(const char* text, EntityRecord& entity);
    smiUINT32 (*addressToText)(const EntityRecord& entity, smiUINT32 size, char* buffer);
    // Serial only (null elsewhere).
    smiUINT32 (*query)(SessionRecord& session, const EntityRecord& entity, smiUINT32 size,
                       smiBYTE* buffer);
};

const SnmpTransportOps& UdpTransportOps();
const SnmpTransportOps& IpxTransportOps();
const SnmpTransportOps& SerialTransportOps();

// The table of a transport, filled on first use.
const SnmpTransportOps& UseTransport(smiUINT32 kind);
bool TransportStarted(smiUINT32 kind);
// SnmpStartup: forget every table. SnmpCleanup: clean up the filled ones.
void ClearTransportFlags();
void CleanupStartedTransports();

}  // namespace snmpengine
