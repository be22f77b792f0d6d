/*
 * Builds the discovery request and set-address request datagrams, and reads fixed fields of a
 * 548-byte reply. Requests open with '.', ',', ':' and a command byte. Replies are recognised by
 * ':', ',', '.' and their exact size. LayoutOfFormat maps the reply's format byte to the offset
 * table the parser uses. ReplyRecordCount compares the reply's tag with the own-device string and
 * with the device-line table held in the discovery settings.
 */
#include "access/discovery/discovery_datagram.h"

#include <arpa/inet.h>

#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

// Formats 1 and 2 share one layout. Any other byte, including 0, gives null, which callers treat
// as an unknown format.
const ReplyLayout* LayoutOfFormat(BYTE format) {
    if (format == 1 || format == 2) return &kLayoutFormat1;
    if (format == 3) return &kLayoutFormat3;
    return nullptr;
}

std::vector<BYTE> BuildDiscoveryRequest(const std::vector<UnitId>& ids) {
    // The count is capped at kMaxHeardIds, so 200 ids send only the first 179. The count is then
    // written low byte first, so 179 gives 0xB3, 0x00.
    const size_t n = ids.size() < kMaxHeardIds ? ids.size() : kMaxHeardIds;
    std::vector<BYTE> request{'.',
                              ',',
                              ':',
                              kDiscoveryCommandQuery,
                              static_cast<BYTE>(n & 0xFF),
                              static_cast<BYTE>(n >> 8)};
    // Each id adds three bytes, making the request 6 + 3n bytes long. An empty list gives the bare
    // 6-byte query.
    for (size_t i = 0; i < n; ++i) request.insert(request.end(), ids[i].begin(), ids[i].end());
    return request;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsDottedQuad(const char* text) {
    if (!text) return false;
    const size_t length = std::strlen(text);
    // Fifteen characters is the longest form, four three-digit parts and three dots, so longer
    // text is rejected before the loop.
    if (length == 0 || length > 15) return false;
    int parts = 0;
    const char* p = text;
    while (true) {
        int digits = 0;
        int value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + (*p - '0');
            ++p;
            // A fourth digit fails at once, so value never exceeds 9999 and the 255 limit can be
            // tested after the run.
            if (++digits > 3) return false;
        }
        if (digits == 0 || value > 255) return false;
        ++parts;
        if (*p == '\0') break;
        // A separator other than a dot, or a dot after the fourth part, rejects the text. For
        // example, '1.2.3' reaches the end with parts 3 and returns false.
        if (*p != '.' || parts == 4) return false;
        ++p;
    }
    return parts == 4;
}

namespace {

bool FillSetAddressRequest(const UnitId& id, const char* ipAddress,
                           BYTE out[kSetAddressRequestSize]) {
    in_addr address{};
    // The dotted-quad check runs first, so only four decimal parts of 0 to 255 ever reach
    // inet_pton.
    if (!IsDottedQuad(ipAddress) || ::inet_pton(AF_INET, ipAddress, &address) != 1) return false;
    out[0] = '.';
    out[1] = ',';
    out[2] = ':';
    out[3] = kDiscoveryCommandSetAddress;
    std::memcpy(out + 4, id.data(), id.size());
    std::memcpy(out + 7, &address.s_addr, 4);  // network order: first octet first
    return true;
}

}  // namespace

bool BuildSetAddressRequest(const char* hwAddress, const char* ipAddress,
                            BYTE out[kSetAddressRequestSize]) {
    // Only characters 7 to 12 are decoded. For example, 'xxxxxx0A1B2C' gives the id 0A 1B 2C.
    if (!hwAddress || std::strlen(hwAddress) != 12) return false;
    UnitId id{};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(hwAddress[6 + 2 * i]);
        const int low = HexDigit(hwAddress[7 + 2 * i]);
        if (high < 0 || low < 0) return false;
        id[i] = static_cast<BYTE>(high * 16 + low);
    }
    return FillSetAddressRequest(id, ipAddress, out);
}

bool BuildSetAddressRequest(DWORD serialNumber, const char* ipAddress,
                            BYTE out[kSetAddressRequestSize]) {
    // Serial 0x0A1B2C gives the id 0A 1B 2C, and the casts drop any higher byte.
    const UnitId id{static_cast<BYTE>(serialNumber >> 16), static_cast<BYTE>(serialNumber >> 8),
                    static_cast<BYTE>(serialNumber)};
    return FillSetAddressRequest(id, ipAddress, out);
}

bool IsDiscoveryReply(const BYTE* data, size_t length) {
    return data && length == kDiscoveryReplySize && data[0] == ':' && data[1] == ',' &&
           data[2] == '.';
}

UnitId ReplyUnitId(const BYTE* reply) {
    return {reply[kReplyUnitId], reply[kReplyUnitId + 1], reply[kReplyUnitId + 2]};
}

std::string ReplyTag(const BYTE* reply) {
    const char* tag = reinterpret_cast<const char*>(reply + kReplyTag);
    return std::string(tag, ::strnlen(tag, kReplyTagSize));
}

int ReplyRecordCount(const BYTE* reply) {
    const std::string tag = ReplyTag(reply);
    // The count can exceed one when the tag is ours and also listed in the table, or listed more
    // than once. Zero means the reply yields no record.
    int count = tag == LoadString(IDS_OWN_DEVICE_TAG).value_or(std::string()) ? 1 : 0;
    // Only the first g_nOemCount entries, never more than kMaxOemEntries, are compared.
    for (int i = 0; i < g_nOemCount && i < kMaxOemEntries; ++i)
        if (tag == g_strOemTags[i]) ++count;
    return count;
}
