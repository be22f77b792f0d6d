#pragma once
// IPX addresses and the 30-byte IPX header that every datagram carried by the
// hub keeps in front of its payload. Numbers on the wire are most significant
// byte first, as on a real IPX network.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ipx {

struct IpxAddress {
    std::array<std::uint8_t, 4> m_net{};
    std::array<std::uint8_t, 6> m_node{};
    std::uint16_t m_socket = 0;  // host order

    bool operator==(const IpxAddress&) const = default;
    bool IsBroadcastNode() const;
    bool NetIsZero() const;
    bool NodeIsZero() const;
    // "NNNNNNNN-NNNNNNNNNNNN:SSSS", upper case (for logs and tests).
    std::string ToText() const;
};

constexpr std::array<std::uint8_t, 6> kBroadcastNode = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The 12 octets net, node, socket (socket most significant first).
constexpr std::size_t kAddressBytes = 12;
void WriteAddress(const IpxAddress& a, std::uint8_t* out);
IpxAddress ReadAddress(const std::uint8_t* in);

std::uint32_t NetNumber(const IpxAddress& a);
void SetNetNumber(IpxAddress* a, std::uint32_t net);

// Packet types of the header.
constexpr std::uint8_t kPacketTypeIpx = 4;  // packet exchange
constexpr std::uint8_t kPacketTypeSpx = 5;

constexpr std::size_t kHeaderBytes = 30;
// The largest payload behind one header (an Ethernet frame less the header).
constexpr std::size_t kMaxPayload = 1470;

struct IpxHeader {
    std::uint16_t m_checksum = 0xFFFF;
    std::uint16_t m_length = 0;  // header and payload
    std::uint8_t m_transportControl = 0;
    std::uint8_t m_packetType = kPacketTypeIpx;
    IpxAddress m_dest;
    IpxAddress m_source;
};

void WriteHeader(const IpxHeader& h, std::uint8_t* out);
// False when fewer than 30 octets are given or the length field is not
// consistent with size (the octets after the header must be exactly the
// payload the length announces).
bool ReadHeader(const std::uint8_t* in, std::size_t size, IpxHeader* h);

}  // namespace ipx
