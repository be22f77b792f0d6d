/*
 * Maps a transport kind to its operations table and runs each transport's startup only on its
 * first use, recording this in a three-slot flag array indexed by kind. The same flags decide
 * which transports CleanupStartedTransports shuts down.
 */
#include "snmp/transport.h"

namespace snmpengine {

namespace {

bool g_started[3] = {false, false, false};

const SnmpTransportOps& OpsOf(smiUINT32 kind) {
    switch (kind) {
        case kTransportIpx:
            return IpxTransportOps();
        case kTransportSerial:
            return SerialTransportOps();
        default:
            return UdpTransportOps();
    }
}

}  // namespace

const SnmpTransportOps& UseTransport(smiUINT32 kind) {
    // Any kind above serial is treated as UDP before it indexes g_started, so an unknown kind can
    // neither read nor write past the flags.
    if (kind > kTransportSerial) kind = kTransportUdp;
    const SnmpTransportOps& ops = OpsOf(kind);
    if (!g_started[kind]) {
        ops.startup();
        g_started[kind] = true;
    }
    return ops;
}

bool TransportStarted(smiUINT32 kind) {
    return kind <= kTransportSerial && g_started[kind];
}

// This only forgets the flags and calls no cleanup. Call CleanupStartedTransports first, or
// started transports are never cleaned up.
void ClearTransportFlags() {
    for (bool& f : g_started) f = false;
}

// Cleanup leaves the flags set, so a later UseTransport would not restart a transport until
// ClearTransportFlags runs.
void CleanupStartedTransports() {
    for (smiUINT32 kind = kTransportUdp; kind <= kTransportSerial; ++kind)
        if (g_started[kind]) OpsOf(kind).cleanup();
}

}  // namespace snmpengine
