#pragma once
// The discovery datagrams: the request (command 1) with the ids of the units
// already heard, the set-address request (command 2), and the 548-byte reply
// with its two layouts (formats 1 and 2 share one; format 3 moves the address
// block by 10 bytes for a serial-number text).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/types.h"

constexpr size_t kDiscoveryReplySize = 548;
constexpr size_t kMaxHeardIds = 179;
constexpr BYTE kDiscoveryCommandQuery = 1;
constexpr BYTE kDiscoveryCommandSetAddress = 2;
constexpr size_t kSetAddressRequestSize = 11;

// A unit's id: the last three bytes of its hardware address.
using UnitId = std::array<BYTE, 3>;

// Reply offsets of one layout.
struct ReplyLayout {
    size_t serialText;  // 0: no serial text (formats 1 and 2)
    size_t ip;
    size_t mask;
    size_t gateway;
    size_t systemName;
    size_t getCommunity;
    size_t setCommunity;
    size_t statusBlock;  // firmware text; port count at +80, ports at +81
};
constexpr size_t kReplyProductNumber = 4;
constexpr size_t kReplyProductType = 12;
constexpr size_t kReplyDatecode = 32;
constexpr size_t kReplyTag = 49;
constexpr size_t kReplyTagSize = 5;
constexpr size_t kReplyHwAddress = 54;
constexpr size_t kReplyUnitId = 57;
constexpr size_t kFirmwareTextSize = 80;
constexpr size_t kPortEntrySize = 18;
constexpr size_t kPortNameSize = 16;
constexpr ReplyLayout kLayoutFormat1{0, 62, 66, 70, 74, 202, 234, 266};
constexpr ReplyLayout kLayoutFormat3{60, 72, 76, 80, 84, 212, 244, 276};
// The layout of a format byte, or null for an unknown format.
const ReplyLayout* LayoutOfFormat(BYTE format);

// ".,:" 1, n (16-bit little-endian), then the ids: 6 + 3n bytes. At most 179 ids are sent.
std::vector<BYTE> BuildDiscoveryRequest(const std::vector<UnitId>& ids);
// ".,:" 2, the last three bytes of the 12-digit hardware address (digits 7 to
// 12), the new address first octet first. False when either text is malformed.
bool BuildSetAddressRequest(const char* hwAddress, const char* ipAddress,
                            BYTE out[kSetAddressRequestSize]);
// The same for a unit known by its serial number: its bytes 2, 1 and 0 (most
// significant first) are the unit id; a number above 16777215 keeps its low
// three bytes, as the unit's id does.
bool BuildSetAddressRequest(DWORD serialNumber, const char* ipAddress,
                            BYTE out[kSetAddressRequestSize]);

// A whole reply: 548 bytes that begin with ":,.".
bool IsDiscoveryReply(const BYTE* data, size_t length);
UnitId ReplyUnitId(const BYTE* reply);
// The device-line tag as text (at most the 5 bytes of its field).
std::string ReplyTag(const BYTE* reply);
// How many records a reply gives: one when its tag is ours (string 8000), and
// one more for each device-line table entry with that tag.
int ReplyRecordCount(const BYTE* reply);

// Four decimal parts 0 to 255, at most 15 characters.
bool IsDottedQuad(const char* text);
