/*
 * Builds and reads the byte layouts of SAP and SPX messages: the SAP request and reply entries,
 * and the Info, Config, Community and Port-status replies. Each reader checks the length it needs
 * before reading a field and returns -1 for a missing or too short reply. The Config, Community
 * and Port-status readers return a nonzero first byte as the reply's code; the Info reader reads
 * 0, 1 and 2 there as formats and returns any other value. Text fields go through one helper that
 * stops at a NUL, the field width or the reply's end.
 */
#include "access/discovery/spx_reply.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "access/env/community_scramble.h"

namespace {

// Network byte order, e.g. 0x40 0x0B read as 0x400B.
WORD BigEndian16(const BYTE* p) {
    return static_cast<WORD>((p[0] << 8) | p[1]);
}

// A text field at offset: up to its NUL, its width, or the end of the reply.
std::string Text(const BYTE* data, size_t length, size_t offset, size_t width) {
    if (offset >= length) return {};
    // E.g. offset 10 in a 15-byte reply with width 20 reads at most 5 bytes, and an offset at or
    // past the end gives an empty text.
    const size_t room = length - offset < width ? length - offset : width;
    const char* start = reinterpret_cast<const char*>(data + offset);
    return std::string(start, ::strnlen(start, room));
}

std::string Bounded(std::string text, size_t max) {
    if (text.size() > max) text.resize(max);
    return text;
}

// A scrambled 32-byte community field, unscrambled, as a text.
std::string Community(const BYTE* field, BYTE key) {
    BYTE plain[kCommunityFieldSize];
    std::memcpy(plain, field, sizeof plain);
    UnscrambleCommunity(plain, sizeof plain, key);
    const char* text = reinterpret_cast<const char*>(plain);
    return std::string(text, ::strnlen(text, sizeof plain));
}

bool IsDeviceLineType(WORD type) {
    return type == kSapTypeOmr || type == kSapTypeQkp;
}

// One to four bytes by the code point's range, e.g. U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The date code at offset 53, seven wide, is the last format-0 field, so 60 bytes hold it all.
constexpr size_t kInfoFormat0Size = 2 + 51 + 7;  // the date code field last
// Port entries begin 312 bytes after q; b[311], just before them, holds their count.
constexpr size_t kInfoPortsOffset = 312;         // from q
constexpr size_t kPortEntrySize = 18;
constexpr size_t kPortNameSize = 16;
constexpr size_t kStatusTextSize = 80;
constexpr int kMaxPorts = 6;

}  // namespace

std::array<BYTE, kSapRequestSize> BuildSapRequest(WORD queryType, WORD serverType) {
    return {static_cast<BYTE>(queryType >> 8), static_cast<BYTE>(queryType & 0xFF),
            static_cast<BYTE>(serverType >> 8), static_cast<BYTE>(serverType & 0xFF)};
}

// Entries follow a two-byte header and a trailing piece shorter than kSapEntrySize is ignored.
// Reading stops at the first entry of another type, dropping all after it. Per entry: type at 0,
// name from 2 (up to 47 characters), network at 50, node at 54, socket at 60 and hops at 62,
// numbers big-endian.
std::vector<SapEntry> ReadSapReply(const BYTE* data, size_t length) {
    std::vector<SapEntry> entries;
    if (!data || length < 2) return entries;
    const size_t count = (length - 2) / kSapEntrySize;
    for (size_t k = 0; k < count; ++k) {
        const BYTE* e = data + 2 + k * kSapEntrySize;
        SapEntry entry;
        entry.m_nType = BigEndian16(e);
        if (!IsDeviceLineType(entry.m_nType)) break;
        entry.m_strName = Text(e, kSapEntrySize, 2, 47);
        std::memcpy(entry.m_net.data(), e + 50, 4);
        std::memcpy(entry.m_node.data(), e + 54, 6);
        entry.m_nSocket = BigEndian16(e + 60);
        entry.m_nHops = BigEndian16(e + 62);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Network as 8 and node as 12 upper-case hex digits, joined by a dash.
std::string IpxAddressText(const BYTE* net4, const BYTE* node6) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X", net4[0], net4[1],
                  net4[2], net4[3], node6[0], node6[1], node6[2], node6[3], node6[4], node6[5]);
    return text;
}

// Digits fill from the high half of byte 0 and unused bytes stay zero, e.g. "ABC" into 2 bytes
// gives 0xAB 0xC0. False for more than 2*size digits or a character HexDigitValue rejects.
bool HexToBytes(const std::string& text, BYTE* out, size_t size) {
    std::memset(out, 0, size);
    if (text.size() > 2 * size) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const int v = HexDigitValue(text[i]);
        if (v < 0) return false;
        out[i / 2] = static_cast<BYTE>(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return true;
}

// The output is reset first, so fields a format does not carry stay empty.
int ReadSpxInfoReply(const BYTE* data, size_t length, SpxInfo* info) {
    if (!data || !info || length < 3) return -1;
    *info = SpxInfo{};
    info->m_nFormat = data[0];
    if (data[0] == 0) {
        if (length < kInfoFormat0Size) return -1;
        const BYTE* r = data + 2;
        // The product number is little-endian with the product type's last character appended,
        // e.g. bytes 0x78 0x05 and a type ending in M give "1400M".
        const unsigned product = r[0] | (r[1] << 8);
        info->m_strProductType = Text(data, length, 4, 20);
        info->m_strProductNumber = std::to_string(product);
        if (!info->m_strProductType.empty())
            info->m_strProductNumber += info->m_strProductType.back();
        // Three big-endian bytes, e.g. 0x01 0x02 0x03 give 0x010203, the text "66051".
        const unsigned serial = (unsigned{r[22]} << 16) | (unsigned{r[23]} << 8) | r[24];
        info->m_strSerial = std::to_string(serial);
        std::memcpy(info->m_node.data(), r + 25, 6);
        info->m_strDatecode = Text(data, length, 2 + 51, 7);
        return 0;
    }
    if (data[0] != 1 && data[0] != 2) return data[0];
    // The body starts at q, 4 when byte 2 is 1 and 2 otherwise; every offset below is counted from
    // q.
    const size_t q = data[2] == 1 ? 4 : 2;
    if (length < q + kInfoPortsOffset) return -1;
    const BYTE* b = data + q;
    info->m_strProductNumber = Text(data, length, q + 1, 8);
    info->m_strProductType = Text(data, length, q + 9, 20);
    info->m_strDatecode = Text(data, length, q + 29, 22);
    std::memcpy(info->m_node.data(), b + 51, 6);
    info->m_strSerial = Text(data, length, q + 57, 9);
    info->m_nMode = b[66];
    info->m_strFileServer = Text(data, length, q + 67, 48);
    info->m_strNwName = Text(data, length, q + 115, 52);
    // Each community is unscrambled keyed by one node octet, so the node must be copied above
    // first.
    info->m_strGetCommunity = Community(b + 167, info->m_node[kSpxGetKeyNodeOctet]);
    info->m_strSetCommunity = Community(b + 199, info->m_node[kSpxSetKeyNodeOctet]);
    info->m_strFirmware = Text(data, length, q + 231, kStatusTextSize);
    // At most kMaxPorts entries are read, whatever the count byte says.
    int count = b[311];
    if (count > kMaxPorts) count = kMaxPorts;
    // Every announced entry must be there: a reply cut inside them is not read.
    if (length < q + kInfoPortsOffset + kPortEntrySize * static_cast<size_t>(count)) return -1;
    for (int k = 0; k < count; ++k) {
        const size_t at = q + kInfoPortsOffset + kPortEntrySize * static_cast<size_t>(k);
        SpxPortEntry port;
        port.m_nOnline = data[at];
        port.m_nState = data[at + 1];
        port.m_strName = Text(data, length, at + 2, kPortNameSize);
        info->m_ports.push_back(std::move(port));
    }
    return 0;
}

// Mode at byte 3, file server from 4 and NW name from 52, both 48 wide, the name cut to 47
// characters; only five bytes are required, so fields past the end come out empty.
int ReadSpxConfigReply(const BYTE* data, size_t length, SpxConfig* config) {
    if (!data || !config || length < 1) return -1;
    if (data[0] != 0) return data[0];
    if (length < 5) return -1;
    *config = SpxConfig{};
    config->m_nMode = data[3];
    config->m_strFileServer = Text(data, length, 4, 48);
    config->m_strNwName = Bounded(Text(data, length, 52, 48), 47);
    return 0;
}

// Only 63 bytes are required; the get community at 62 and the set community at 94, each up to 32
// bytes, come out short or empty when the reply ends earlier.
int ReadSpxCommunityReply(const BYTE* data, size_t length, std::string* get, std::string* set) {
    if (!data || !get || !set || length < 1) return -1;
    if (data[0] != 0) return data[0];
    if (length < 63) return -1;
    *get = Text(data, length, 62, 32);
    *set = Text(data, length, 94, 32);
    return 0;
}

// atoi reads the leading digits and the fifth character is the model letter: "1400M" gives 1400
// and 'M', the four-port row, while "1400" or "1400X" skip that row and match the two-port one.
const SpxPortModel* SpxPortModelOf(const std::string& productNumber) {
    const int number = std::atoi(productNumber.c_str());
    const char model = productNumber.size() > 4 ? productNumber[4] : 0;
    return FindSpxPortModel(number, model);
}

// Maps a status byte onto the online value and state the Info entries use: 0 is online (1) with
// state 1; 1, 2 and 4 are offline (2) with states 1, 4 and 2; any other byte is offline with state
// 15.
SpxPortEntry SpxStateEntry(BYTE state) {
    SpxPortEntry e;
    switch (state) {
        case 0:
            e.m_nOnline = 1;
            e.m_nState = 1;
            break;
        case 1:
            e.m_nOnline = 2;
            e.m_nState = 1;
            break;
        case 2:
            e.m_nOnline = 2;
            e.m_nState = 4;
            break;
        case 4:
            e.m_nOnline = 2;
            e.m_nState = 2;
            break;
        default:
            e.m_nOnline = 2;
            e.m_nState = 15;
            break;
    }
    return e;
}

int ReadSpxPortStatusReply(const BYTE* data, size_t length, const std::string& productNumber,
                           SpxPortStatus* status) {
    if (!data || !status || length < 1) return -1;
    if (data[0] != 0) return data[0];
    const SpxPortModel* model = SpxPortModelOf(productNumber);
    if (!model) return -1;
    *status = SpxPortStatus{};
    // Port data starts two bytes in. Four-state reads one byte per port over four slots, e.g. a
    // 1300 reads slots 0 and 1, with text after all four; selected-input puts a fixed message in
    // place of the text when its flag is zero. Texts are at most 79 bytes.
    const size_t d = 2;
    switch (model->m_nLayout) {
        case SPX_LAYOUT_FOUR_STATE:
            if (length < d + 5) return -1;
            for (int k = 0; k < model->m_nPorts && k < 4; ++k)
                status->m_ports.push_back(SpxStateEntry(data[d + k]));
            status->m_strFirmware = Text(data, length, d + 4, kStatusTextSize - 1);
            break;
        case SPX_LAYOUT_SELECTED_INPUT:
            if (length < d + 3) return -1;
            status->m_ports.push_back(SpxStateEntry(data[d + 1]));
            status->m_strFirmware = data[d] == 0 ? "Not Selected As Printer Input"
                                                 : Text(data, length, d + 2, kStatusTextSize - 1);
            break;
        case SPX_LAYOUT_SINGLE_STATE:
            if (length < d + 2) return -1;
            status->m_ports.push_back(SpxStateEntry(data[d]));
            status->m_strFirmware = Text(data, length, d + 1, kStatusTextSize - 1);
            break;
    }
    return 0;
}

// Modes other than 1 and 2, including 0, read "Unknown".
const char* SpxModeText(int mode) {
    if (mode == 1) return "PServer";
    if (mode == 2) return "RPrinter";
    return "Unknown";
}

// Reads little-endian 16-bit units until a zero unit or the end, an odd last byte ignored; pairs
// join, e.g. 0xD83D 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and lone halves are
// skipped. It stops before a character that would pass maxBytes, so none is cut.
std::string Utf16ToText(const BYTE* data, size_t length, size_t maxBytes) {
    std::string out;
    if (!data) return out;
    const size_t units = length / 2;
    for (size_t i = 0; i < units; ++i) {
        unsigned code = data[2 * i] | (data[2 * i + 1] << 8);
        if (code == 0) break;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 >= units) break;  // cut in the middle of a character
            const unsigned low = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (low < 0xDC00 || low > 0xDFFF) continue;  // a lone high half
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            continue;  // a lone low half
        }
        std::string one;
        AppendUtf8(one, code);
        if (out.size() + one.size() > maxBytes) break;
        out += one;
    }
    return out;
}
