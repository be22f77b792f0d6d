// IPX: requests to socket 0x900F of the entity's address, traps on 0x9010.

#include "snmp/ipx_address.h"
#include "snmp/transport.h"

namespace snmpengine {

namespace {

smiUINT32 Nothing() {
    return SNMPAPI_SUCCESS;
}
smiUINT32 Open(SessionRecord&) {
    return SNMPAPI_TL_NOT_INITIALIZED;
}
smiUINT32 Close(SessionRecord& s) {
    s.ipxOpen = false;
    return SNMPAPI_SUCCESS;
}
smiUINT32 Send(SessionRecord&, const EntityRecord&, const smiOCTETS&) {
    return SNMPAPI_TL_NOT_INITIALIZED;
}
smiUINT32 Receive(SessionRecord&, EntityRecord&, EntityRecord&, smiOCTETS&) {
    return SNMPAPI_TRANSPORT_IO;
}
smiUINT32 Register(SessionRecord&, smiUINT32) {
    return SNMPAPI_TL_NOT_INITIALIZED;
}

const SnmpTransportOps kOps = {Nothing,  Nothing,          Open,             Close,  Send, Receive,
                               Register, IpxTextToAddress, IpxAddressToText, nullptr};

}  // namespace

const SnmpTransportOps& IpxTransportOps() {
    return kOps;
}

}  // namespace snmpengine
