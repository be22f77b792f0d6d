/*
 * Builds discovery reply byte images field by field from a Reply description, for tests of the
 * reply reader. Reply's defaults describe a valid one-port format-1 reply, so a test changes one
 * field and calls Build. Build zero-fills 548 bytes, writes each field at its fixed offset,
 * scrambles the two community strings with ScrambleCommunity, writes the port count and the
 * 18-byte port entries, then trims or pads to the requested length. Format 3 inserts a 12-byte
 * serial text at offset 60 and moves every later field 10 bytes on.
 */
#pragma once
// Discovery replies written byte by byte from the reply table, for the
// reader's tests. Kept apart from the simulator's writer on purpose.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "access/env/community_scramble.h"

namespace testreply {

// One 18-byte port entry: online byte, state byte, then the name in 16 bytes.
struct Port {
    uint8_t online = 1;
    uint8_t state = 1;
    std::string name = "PORT";
};

struct Reply {
    uint8_t format = 1;
    std::string productNumber = "X1234";
    std::string productType = "ZedraPrint 300";
    std::string datecode = "199901";
    std::string tag = "QKP";
    uint8_t hw[6] = {0x00, 0x11, 0x22, 0x0A, 0x0B, 0x0C};
    std::string serialText = "SN4711";  // format 3 only
    uint8_t ip[4] = {10, 1, 2, 3};
    uint8_t mask[4] = {255, 255, 255, 0};
    uint8_t gateway[4] = {10, 1, 2, 254};
    std::string systemName = "FrontDesk";
    std::string getCommunity = "public";
    std::string setCommunity = "private";
    std::string firmware = "None";
    // Any value from 0 up is written as the count byte as given, so a test can make the count
    // disagree with the entries actually written.
    int portCountByte = -1;  // -1: the number of ports
    std::vector<Port> ports = {Port{}};
    // Final size of the image: a smaller value cuts the reply short, a larger one pads with zero
    // bytes.
    size_t length = 548;
};

// Copies at most width bytes and writes no terminator; a shorter text leaves the buffer's zeros
// after it, e.g. the 14-character product type in its 20 bytes leaves 6 zeros, while a text of
// width or more fills the field with no zero at all.
inline void Put(std::vector<uint8_t>& out, size_t offset, const std::string& text, size_t width) {
    std::memcpy(out.data() + offset, text.data(), text.size() < width ? text.size() : width);
}

inline std::vector<uint8_t> Build(const Reply& r) {
    std::vector<uint8_t> out(548, 0);
    // Format 3 puts its serial text at 60..71, so the address fields start at 72 instead of 62.
    const size_t shift = r.format == 3 ? 10 : 0;
    out[0] = ':';
    out[1] = ',';
    out[2] = '.';
    out[3] = r.format;
    Put(out, 4, r.productNumber, 8);
    Put(out, 12, r.productType, 20);
    Put(out, 32, r.datecode, 17);
    Put(out, 49, r.tag, 5);
    std::memcpy(out.data() + 54, r.hw, 6);
    if (r.format == 3) Put(out, 60, r.serialText, 12);
    std::memcpy(out.data() + 62 + shift, r.ip, 4);
    std::memcpy(out.data() + 66 + shift, r.mask, 4);
    std::memcpy(out.data() + 70 + shift, r.gateway, 4);
    Put(out, 74 + shift, r.systemName, 128);
    Put(out, 202 + shift, r.getCommunity, 32);
    // Scrambled after Put, so all 32 bytes, the zero padding included, are scrambled; the get
    // string is keyed on the last IP byte, the set string on the third.
    ScrambleCommunity(out.data() + 202 + shift, 32, r.ip[3]);
    Put(out, 234 + shift, r.setCommunity, 32);
    ScrambleCommunity(out.data() + 234 + shift, 32, r.ip[2]);
    Put(out, 266 + shift, r.firmware, 80);
    const size_t count =
        r.portCountByte >= 0 ? static_cast<size_t>(r.portCountByte) : r.ports.size();
    out[346 + shift] = static_cast<uint8_t>(count);
    // Entries start right after the count byte; the loop stops at the first entry that would pass
    // 548 bytes, e.g. format 1 fits k = 0..10 (the entry at 527 ends at 545), format 3 fits ten.
    for (size_t k = 0; k < r.ports.size(); ++k) {
        const size_t entry = 347 + shift + 18 * k;
        if (entry + 18 > out.size()) break;
        out[entry] = r.ports[k].online;
        out[entry + 1] = r.ports[k].state;
        Put(out, entry + 2, r.ports[k].name, 16);
    }
    // Done after every field is written, so truncation can cut through any field, the port entries
    // included.
    out.resize(r.length);
    return out;
}

}  // namespace testreply
