/*
 * Compares, prints and serialises IPX addresses and headers in most-significant-first wire order.
 * WriteAddress and ReadAddress handle the 12-octet address. WriteHeader and ReadHeader place two
 * such addresses behind six octets of checksum, length, transport control and packet type.
 */
#include "platform/ipx/ipx_address.h"

#include <algorithm>
#include <cstdio>

namespace ipx {

bool IpxAddress::IsBroadcastNode() const {
    return m_node == kBroadcastNode;
}

bool IpxAddress::NetIsZero() const {
    return std::all_of(m_net.begin(), m_net.end(), [](std::uint8_t b) { return b == 0; });
}

bool IpxAddress::NodeIsZero() const {
    return std::all_of(m_node.begin(), m_node.end(), [](std::uint8_t b) { return b == 0; });
}

std::string IpxAddress::ToText() const {
    char text[32];
    // Eight net digits, twelve node digits and four socket digits plus two separators make 26
    // characters, within the 32-byte buffer.
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X%02X%02X%02X%02X:%04X", m_net[0],
                  m_net[1], m_net[2], m_net[3], m_node[0], m_node[1], m_node[2], m_node[3],
                  m_node[4], m_node[5], m_socket);
    return text;
}

void WriteAddress(const IpxAddress& a, std::uint8_t* out) {
    std::copy(a.m_net.begin(), a.m_net.end(), out);
    std::copy(a.m_node.begin(), a.m_node.end(), out + 4);
    // Socket 0x4000 is written as 0x40 then 0x00.
    out[10] = static_cast<std::uint8_t>(a.m_socket >> 8);
    out[11] = static_cast<std::uint8_t>(a.m_socket & 0xFF);
}

IpxAddress ReadAddress(const std::uint8_t* in) {
    IpxAddress a;
    std::copy(in, in + 4, a.m_net.begin());
    std::copy(in + 4, in + 10, a.m_node.begin());
    a.m_socket = static_cast<std::uint16_t>((in[10] << 8) | in[11]);
    return a;
}

// Net octets 00 00 00 01 give the number 1; SetNetNumber is the inverse.
std::uint32_t NetNumber(const IpxAddress& a) {
    return (std::uint32_t{a.m_net[0]} << 24) | (std::uint32_t{a.m_net[1]} << 16) |
           (std::uint32_t{a.m_net[2]} << 8) | a.m_net[3];
}

void SetNetNumber(IpxAddress* a, std::uint32_t net) {
    for (int i = 0; i < 4; ++i) a->m_net[i] = static_cast<std::uint8_t>(net >> (24 - 8 * i));
}

void WriteHeader(const IpxHeader& h, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(h.m_checksum >> 8);
    out[1] = static_cast<std::uint8_t>(h.m_checksum & 0xFF);
    out[2] = static_cast<std::uint8_t>(h.m_length >> 8);
    out[3] = static_cast<std::uint8_t>(h.m_length & 0xFF);
    out[4] = h.m_transportControl;
    out[5] = h.m_packetType;
    // Destination goes to offsets 6 to 17 and source to 18 to 29, filling all 30 header octets.
    WriteAddress(h.m_dest, out + 6);
    WriteAddress(h.m_source, out + 18);
}

bool ReadHeader(const std::uint8_t* in, std::size_t size, IpxHeader* h) {
    if (size < kHeaderBytes) return false;
    h->m_checksum = static_cast<std::uint16_t>((in[0] << 8) | in[1]);
    h->m_length = static_cast<std::uint16_t>((in[2] << 8) | in[3]);
    h->m_transportControl = in[4];
    h->m_packetType = in[5];
    h->m_dest = ReadAddress(in + 6);
    h->m_source = ReadAddress(in + 18);
    // A header with 10 payload octets needs m_length 40 and size 40; every field of h is already
    // filled even when this returns false.
    return h->m_length == size;
}

}  // namespace ipx
