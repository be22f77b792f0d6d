// IPX address texts: network and node in hexadecimal joined by "-" (or ":").

#include "snmp/ipx_address.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace snmpengine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Fills field (size octets) from the part's last digit backwards: a digit at
// an odd position of the part fills the low half of the current octet, one
// at an even position the high half and then moves to the previous octet.
// So an odd-length part stands half an octet to the left.
bool FillField(const char* part, size_t len, smiBYTE* field, size_t size) {
    if (len > 2 * size) return false;
    size_t octet = size;  // one past the current octet
    for (size_t i = len; i-- > 0;) {
        const int d = HexDigit(part[i]);
        if (d < 0) return false;
        if (octet == 0) return false;
        if (i % 2 == 1) {
            field[octet - 1] = static_cast<smiBYTE>((field[octet - 1] & 0xF0) | d);
        } else {
            field[octet - 1] = static_cast<smiBYTE>((field[octet - 1] & 0x0F) | (d << 4));
            --octet;
        }
    }
    return true;
}

}  // namespace

smiUINT32 IpxTextToAddress(const char* text, EntityRecord& e) {
    e.transport = kTransportIpx;
    const size_t n = text ? std::strlen(text) : 0;
    if (n < 12 || n > 21) return SNMPAPI_ENTITY_UNKNOWN;
    char lower[22] = {};
    for (size_t i = 0; i < n; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    std::array<smiBYTE, kIpxAddressSize> a = {};
    const char* sep = std::strchr(lower, '-');
    if (!sep) sep = std::strchr(lower, ':');
    if (!sep) return SNMPAPI_ENTITY_UNKNOWN;
    a[10] = static_cast<smiBYTE>(kSnmpIpxSocket >> 8);
    a[11] = static_cast<smiBYTE>(kSnmpIpxSocket & 0xFF);
    const size_t netLen = static_cast<size_t>(sep - lower);
    if (!FillField(lower, netLen, a.data(), 4) ||
        !FillField(sep + 1, std::strlen(sep + 1), a.data() + 4, 6))
        return SNMPAPI_ENTITY_UNKNOWN;
    e.ipx = a;
    return SNMPAPI_SUCCESS;
}

smiUINT32 IpxAddressToText(const EntityRecord& e, smiUINT32 size, char* buffer) {
    if (size < 22) return SNMPAPI_OUTPUT_TRUNCATED;
    const smiBYTE* a = e.ipx.data();
    std::snprintf(buffer, size, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3],
                  a[4], a[5], a[6], a[7], a[8], a[9]);
    return std::strcmp(buffer, "00000000-000000000000") == 0 ? SNMPAPI_ENTITY_UNKNOWN
                                                             : SNMPAPI_SUCCESS;
}

}  // namespace snmpengine
