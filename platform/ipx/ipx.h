#pragma once
// IPX and SPX behind the ws:: socket calls.
//
// Linux has no IPX, so datagrams travel through the IPX hub (ipx_hub.h) on
// loopback UDP, and SPX connections are TCP connections on loopback whose
// listener the hub names. InstallIpxProvider() puts the provider into
// platform/net's table for AF_IPX (the POSIX number; callers compare an
// enumerated protocol's family with AF_IPX, never with a literal). Then:
//   ws::socket(AF_IPX, SOCK_DGRAM, NSPROTO_IPX)   IPX datagrams
//   ws::socket(AF_IPX, SOCK_STREAM or SOCK_SEQPACKET, NSPROTO_SPX or NSPROTO_SPXII)
//                                                 SPX: one recv is one SPX packet
// with bind, connect, listen, accept, sendto, recvfrom, getsockname,
// getpeername, ioctlsocket and WSAAsyncSelect as for IPv4. Addresses are
// SOCKADDR_IPX; a zero network and node in bind mean this workstation's
// adapter, socket 0 any free number. Sending to node FF:FF:FF:FF:FF:FF needs
// SO_BROADCAST. The one adapter is read with getsockopt(NSPROTO_IPX,
// IPX_MAX_ADAPTER_NUM / IPX_ADDRESS).
//
// Without a hub (CORVANE_IPX_HUB unset, or nobody answering there) the
// provider lists no protocols and refuses to make sockets (WSAEAFNOSUPPORT),
// as a workstation without IPX installed does.

#include "platform/ipx/ipx_address.h"
#include "platform/net/winsock.h"

namespace ws {

constexpr int NSPROTO_IPX = 1000;
constexpr int NSPROTO_SPX = 1256;
constexpr int NSPROTO_SPXII = 1257;

// WinSock's IPX address: the family, then the 12 octets of network, node
// and socket (the socket in network order).
struct SOCKADDR_IPX {
    unsigned short sa_family;
    unsigned char sa_netnum[4];
    unsigned char sa_nodenum[6];
    unsigned short sa_socket;
};
static_assert(sizeof(SOCKADDR_IPX) == 14);

// getsockopt options at level NSPROTO_IPX.
constexpr int IPX_ADDRESS = 0x4007;          // IPX_ADDRESS_DATA of adapternum
constexpr int IPX_MAX_ADAPTER_NUM = 0x400D;  // int: the number of adapters

struct IPX_ADDRESS_DATA {
    int adapternum;  // in: which adapter, from 0
    unsigned char netnum[4];
    unsigned char nodenum[6];
    unsigned char wan;
    unsigned char status;  // 1: the adapter is up
    int maxpkt;            // largest datagram payload
    DWORD linkspeed;       // in 100 bit/s units
};

}  // namespace ws

namespace ipx {

// Registers the AF_IPX provider with platform/net; safe to call again.
void InstallIpxProvider();

// SOCKADDR_IPX and our address form, both ways.
ws::SOCKADDR_IPX ToSockAddr(const IpxAddress& a);
IpxAddress FromSockAddr(const ws::SOCKADDR_IPX& a);

}  // namespace ipx
