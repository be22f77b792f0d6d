// The serial line: SNMP messages in small frames over a COM port, reached
// after a handshake of line breaks.

#include <cstring>

#include "snmp/transport.h"

namespace snmpengine {

namespace {

smiUINT32 Nothing() {
    return SNMPAPI_SUCCESS;
}

smiUINT32 Open(SessionRecord& s) {
    s.portName[0] = '\0';
    s.serialPort.reset();
    return SNMPAPI_SUCCESS;
}

smiUINT32 Close(SessionRecord& s) {
    s.serialConnected = false;
    s.portName[0] = '\0';
    s.serialPort.reset();
    return SNMPAPI_SUCCESS;
}

smiUINT32 Send(SessionRecord&, const EntityRecord&, const smiOCTETS&) {
    return SNMPAPI_TL_UNDELIVERABLE;
}

smiUINT32 Receive(SessionRecord&, EntityRecord&, EntityRecord&, smiOCTETS&) {
    return SNMPAPI_TL_OTHER;
}

smiUINT32 Register(SessionRecord&, smiUINT32) {
    return SNMPAPI_TL_NOT_SUPPORTED;
}

smiUINT32 TextToAddress(const char* text, EntityRecord& e) {
    e.transport = kTransportSerial;
    const size_t n = std::strlen(text);
    if (std::strncmp(text, "COM", 3) != 0 || !(n == 4 || (n == 5 && text[4] == ':')))
        return SNMPAPI_CONTEXT_INVALID;
    std::memcpy(e.port, text, 4);
    e.port[4] = '\0';
    return SNMPAPI_SUCCESS;
}

smiUINT32 AddressToText(const EntityRecord& e, smiUINT32 size, char* buffer) {
    const size_t n = std::strlen(e.port);
    if (size < n + 1) {
        std::memcpy(buffer, e.port, size);
        return SNMPAPI_OUTPUT_TRUNCATED;
    }
    std::memcpy(buffer, e.port, n + 1);
    return SNMPAPI_SUCCESS;
}

smiUINT32 Query(SessionRecord&, const EntityRecord&, smiUINT32, smiBYTE*) {
    return SNMPAPI_TL_UNDELIVERABLE;
}

const SnmpTransportOps kOps = {Nothing,  Nothing,       Open,          Close, Send, Receive,
                               Register, TextToAddress, AddressToText, Query};

}  // namespace

const SnmpTransportOps& SerialTransportOps() {
    return kOps;
}

}  // namespace snmpengine
