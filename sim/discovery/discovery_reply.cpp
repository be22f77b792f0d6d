/*
 * Builds a simulated unit's discovery reply byte by byte into a zero-filled 548-octet buffer.
 * Faults can change the format byte, tag, reported address, port count, text termination and
 * length. ToldFields gives the values a reader should take from the fault-free reply, and the
 * request helpers pick apart the two commands a unit answers.
 */
#include "sim/discovery/discovery_reply.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "sim/discovery/community_field.h"

namespace sim {

namespace {

// A text field: NUL-terminated within its width; with fill (the
// unterminated fault) padded to its last byte. A format-3 product type may
// take the whole field (full).
void Text(std::vector<uint8_t>& out, size_t offset, size_t width, const std::string& text,
          bool fill, bool full = false) {
    // Fill pads with '#' up to the width: with width 8, "AB" gives "AB######". Without fill,
    // "ABCDEFGHIJ" copies 7 octets and the zeroed eighth octet is the terminator.
    std::string value = text;
    if (fill && value.size() < width) value.append(width - value.size(), '#');
    const size_t room = fill || full ? width : width - 1;
    std::memcpy(out.data() + offset, value.data(), value.size() < room ? value.size() : room);
}

std::string Cut(const std::string& text, size_t room) {
    // Stops at an embedded NUL as well as at room, as a reader of a NUL-terminated field would.
    return text.substr(0, std::min(text.find('\0'), room));
}

void Address(std::vector<uint8_t>& out, size_t offset, const std::string& text) {
    in_addr a{};
    // A text that does not parse leaves the four octets zero.
    if (::inet_pton(AF_INET, text.c_str(), &a) == 1) std::memcpy(out.data() + offset, &a.s_addr, 4);
}

void Community(std::vector<uint8_t>& out, size_t offset, const std::string& text, uint8_t key) {
    // The plain text is written first, at most 31 octets, and then all 32 octets are scrambled,
    // the zero tail included.
    Text(out, offset, kCommunityFieldBytes, text, false);
    HideCommunity(out.data() + offset, kCommunityFieldBytes, key);
}

}  // namespace

std::vector<uint8_t> WriteDiscoveryReply(const HwAddress& hw, const SimProfile& profile,
                                         const SimSettings& active, const SimFaults& faults) {
    std::vector<uint8_t> out(kReplySize, 0);
    const uint8_t format =
        faults.formatByte >= 0 ? static_cast<uint8_t>(faults.formatByte) : profile.format;
    // The layout follows the profile's format, not the faulted format byte. Format 3 puts 12
    // serial octets at 60 and pushes every later field 10 octets on.
    const size_t shift = profile.format == 3 ? 10 : 0;
    const bool fill = faults.unterminated;
    out[0] = ':';
    out[1] = ',';
    out[2] = '.';
    out[3] = format;
    Text(out, 4, 8, profile.productNumber, fill);
    Text(out, 12, 20, profile.productType, fill, profile.format == 3);
    Text(out, 32, 17, profile.datecode, fill);
    Text(out, 49, 5, faults.foreignTag.empty() ? profile.tag : faults.foreignTag, false);
    std::memcpy(out.data() + 54, hw.data(), 6);
    if (profile.format == 3) Text(out, 60, 12, profile.serialText, fill);
    Address(out, 62 + shift, faults.reportedAddress.empty() ? active.ip : faults.reportedAddress);
    Address(out, 66 + shift, active.mask);
    Address(out, 70 + shift, active.gateway);
    Text(out, 74 + shift, 128, profile.systemName, fill);
    // The keys are read back from the address octets just written, so a faulted reported address
    // also changes the keys. The get community uses the last octet and the set community the
    // third.
    const uint8_t* ip = out.data() + 62 + shift;
    Community(out, 202 + shift, active.getCommunity, ip[3]);
    Community(out, 234 + shift, active.setCommunity, ip[2]);
    Text(out, 266 + shift, 80, profile.firmware, fill);
    // At most six ports of 18 octets each, starting at 347; the sixth port is at 437, or 447 with
    // the shift.
    const size_t ports = profile.ports.size() < 6 ? profile.ports.size() : 6;
    out[346 + shift] = faults.portCountByte >= 0 ? static_cast<uint8_t>(faults.portCountByte)
                                                 : static_cast<uint8_t>(ports);
    for (size_t k = 0; k < ports; ++k) {
        const size_t entry = 347 + shift + 18 * k;
        out[entry] = profile.ports[k].online;
        out[entry + 1] = profile.ports[k].state;
        Text(out, entry + 2, 16, profile.ports[k].name, fill);
    }
    // A fault length truncates the reply or pads it with zeros.
    if (faults.replyLength > 0) out.resize(faults.replyLength, 0);
    return out;
}

ReplyFields ToldFields(const HwAddress& hw, const SimProfile& profile) {
    ReplyFields f;
    // Each room is the field width less one for the NUL, matching what Text copies.
    f.productNumber = Cut(profile.productNumber, 7);
    f.productType = Cut(profile.productType, profile.format == 3 ? 20 : 19);
    f.datecode = Cut(profile.datecode, 16);
    f.systemName = Cut(profile.systemName, 127);
    // Formats 1 and 2 send no serial text: it is the last three hardware octets.
    f.serialNumber = profile.format == 3 ? Cut(profile.serialText, 11)
                                         : std::to_string((hw[3] << 16) | (hw[4] << 8) | hw[5]);
    for (size_t k = 0; k < profile.ports.size() && k < 6; ++k) {
        SimPort port = profile.ports[k];
        port.name = Cut(port.name, 15);
        f.ports.push_back(port);
    }
    return f;
}

int RequestCommand(const std::vector<uint8_t>& bytes) {
    // A request starts with the reply's three marker bytes in reverse order. The minimum sizes
    // cover the fields each command reads.
    if (bytes.size() < 4 || bytes[0] != '.' || bytes[1] != ',' || bytes[2] != ':') return 0;
    if (bytes[3] == 1 && bytes.size() >= 6) return 1;
    if (bytes[3] == 2 && bytes.size() >= 11) return 2;
    return 0;
}

bool RequestListsId(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id) {
    // Expects a buffer RequestCommand took as command 1, so octets 4 and 5 exist. They hold a
    // little-endian count of 3-octet ids starting at octet 6, and the loop also stops at the
    // buffer's end: a count of 5 in a 12-octet request checks two ids.
    const size_t n = bytes[4] | (size_t{bytes[5]} << 8);
    for (size_t i = 0; i < n && 6 + 3 * i + 3 <= bytes.size(); ++i) {
        const uint8_t* p = bytes.data() + 6 + 3 * i;
        if (p[0] == id[0] && p[1] == id[1] && p[2] == id[2]) return true;
    }
    return false;
}

bool SetAddressFor(const std::vector<uint8_t>& bytes, const std::array<uint8_t, 3>& id,
                   std::string& newAddress) {
    // Expects a command-2 buffer of at least 11 octets: the id at 4 to 6, then the address in
    // network order at 7 to 10.
    if (bytes[4] != id[0] || bytes[5] != id[1] || bytes[6] != id[2]) return false;
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    std::memcpy(&a.s_addr, bytes.data() + 7, 4);
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    newAddress = text;
    return true;
}

}  // namespace sim
