#pragma once
// Readers of what NetWare print servers send back: SAP replies and the
// replies of the four SPX commands. Every reader checks the length the
// command needs before it reads a field and copies texts with a bound, so a
// short or hostile reply gives an error, never a read past its end.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "access/discovery/spx_models.h"
#include "access/session/mib_value_text.h"
#include "platform/core/types.h"

// SAP --------------------------------------------------------------------

constexpr size_t kSapRequestSize = 4;
constexpr size_t kSapEntrySize = 64;
constexpr size_t kSapReceiveSize = 1024;

// Query type and server type, each most significant byte first.
std::array<BYTE, kSapRequestSize> BuildSapRequest(WORD queryType, WORD serverType);

struct SapEntry {
    WORD m_nType = 0;
    std::string m_strName;  // at most 47 characters
    std::array<BYTE, 4> m_net{};
    std::array<BYTE, 6> m_node{};
    WORD m_nSocket = 0;
    WORD m_nHops = 0;
};

// The entries after the 2-byte reply type, while their server type is a
// device line's: at most (length - 2) / 64 of them.
std::vector<SapEntry> ReadSapReply(const BYTE* data, size_t length);

// "NNNNNNNN-XXXXXXXXXXXX", upper-case hexadecimal.
std::string IpxAddressText(const BYTE* net4, const BYTE* node6);
// Pairs of hexadecimal digits, high digit first, into out (size bytes, the
// rest zero): false for a character that is not a digit or too many digits.
bool HexToBytes(const std::string& text, BYTE* out, size_t size);

// SPX --------------------------------------------------------------------

constexpr size_t kSpxInfoReplySize = 512;
constexpr size_t kSpxReplySize = 256;

struct SpxPortEntry {
    BYTE m_nOnline = 1;  // 2 off-line
    BYTE m_nState = 1;   // printer state as in the discovery reply
    std::string m_strName;
};

struct SpxInfo {
    int m_nFormat = 0;
    std::string m_strProductNumber;
    std::string m_strProductType;
    std::string m_strDatecode;
    std::string m_strSerial;
    std::array<BYTE, 6> m_node{};
    // Formats 1 and 2 only.
    int m_nMode = 0;
    std::string m_strFileServer;
    std::string m_strNwName;
    std::string m_strGetCommunity;  // unscrambled
    std::string m_strSetCommunity;
    std::string m_strFirmware;
    std::vector<SpxPortEntry> m_ports;
};

// Info reply: 0; -1 when too short for its format; the format byte when it
// is not 0, 1 or 2.
int ReadSpxInfoReply(const BYTE* data, size_t length, SpxInfo* info);

struct SpxConfig {
    int m_nMode = 0;
    std::string m_strFileServer;
    std::string m_strNwName;
};
// Config reply: 0; -1 too short; the status byte when it is not 0.
int ReadSpxConfigReply(const BYTE* data, size_t length, SpxConfig* config);
// Community reply: 0; -1 too short; the status byte when it is not 0.
int ReadSpxCommunityReply(const BYTE* data, size_t length, std::string* get, std::string* set);

struct SpxPortStatus {
    std::string m_strFirmware;  // the status text
    std::vector<SpxPortEntry> m_ports;
};
// Port-status reply in the layout of the model (Product # text): 0; -1 too
// short or a model not in the table; the status byte when it is not 0.
int ReadSpxPortStatusReply(const BYTE* data, size_t length, const std::string& productNumber,
                           SpxPortStatus* status);
// The model row of a Product # text (its number, and its fifth character).
const SpxPortModel* SpxPortModelOf(const std::string& productNumber);
// A Port-status state byte as a port entry's on-line and printer states.
SpxPortEntry SpxStateEntry(BYTE state);

// "PServer", "RPrinter" or "Unknown".
const char* SpxModeText(int mode);

// UTF-16 (little-endian) octets as UTF-8, whole characters only, at most
// maxBytes bytes: an odd last octet and a lone surrogate half are dropped.
std::string Utf16ToText(const BYTE* data, size_t length, size_t maxBytes);
