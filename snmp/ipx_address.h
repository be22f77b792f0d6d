#pragma once
// IPX entity addresses and their text form (network-node, 21 characters).

#include "snmp/engine.h"

namespace snmpengine {

// 1, or 6 when the text is not an address. The socket number is SNMP's.
smiUINT32 IpxTextToAddress(const char* text, EntityRecord& e);
// 1; 11 when size is below 22; 6 (text still written) for the all-zero address.
smiUINT32 IpxAddressToText(const EntityRecord& e, smiUINT32 size, char* buffer);

}  // namespace snmpengine
