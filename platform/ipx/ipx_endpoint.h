#pragma once
// Endpoints on the IPX hub without the socket layer: what the ws:: provider
// is made of, and what the simulator's units use directly from their own
// threads. Results are 0 (or a count) on success and WinSock error numbers,
// negated where a count could be returned.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ipx/hub_protocol.h"
#include "platform/ipx/ipx_address.h"

namespace ipx {

// This process's node number on the hub: 02 followed by five octets made
// from the process id, so two programs on one hub never share a node.
std::array<std::uint8_t, 6> LocalNode();

// A UDP socket connected to the hub, for control requests.
class CHubLink {
public:
    CHubLink() = default;
    ~CHubLink();
    CHubLink(const CHubLink&) = delete;
    CHubLink& operator=(const CHubLink&) = delete;

    // 0, or WSAENETDOWN when no hub is configured, or the socket's error.
    int Open(const std::optional<HubLocation>& hub);
    void Close();
    int Fd() const { return m_fd; }
    const HubLocation& Hub() const { return m_hub; }

    // Sends request and waits for a message of type replyType (others are
    // dropped), asking again a few times. 0, or WSAETIMEDOUT when the hub
    // does not answer.
    int Request(const std::vector<std::uint8_t>& request, std::uint8_t replyType,
                std::vector<std::uint8_t>* reply, int timeoutMs = 300);
    // A Register message: 0 with the address the hub filled in, or
    // WSAEADDRINUSE, WSAEADDRNOTAVAIL, WSAETIMEDOUT. An address still held by
    // an endpoint that is gone is freed by the hub's probe, so a refusal as
    // in use is tried once more after a moment.
    int Register(const std::vector<std::uint8_t>& request, IpxAddress* registered);
    // The hub's network number (a ping); 0 or WSAETIMEDOUT.
    int QueryNetwork(std::uint32_t* network);

private:
    int m_fd = -1;
    HubLocation m_hub;
};

// Is a hub configured (CORVANE_IPX_HUB) and answering? Its network then.
std::optional<std::uint32_t> ProbeHub(int timeoutMs = 200);

// One registered IPX datagram endpoint.
class CIpxEndpoint {
public:
    CIpxEndpoint() = default;
    ~CIpxEndpoint();
    CIpxEndpoint(const CIpxEndpoint&) = delete;
    CIpxEndpoint& operator=(const CIpxEndpoint&) = delete;

    // Registers address on the hub (the environment's when hub is empty): a
    // zero node becomes LocalNode(), a zero network the hub's, socket 0 a
    // free dynamic number. 0, WSAEADDRINUSE, WSAEADDRNOTAVAIL (address the
    // hub refuses), WSAENETDOWN (no hub) or WSAETIMEDOUT.
    int Open(const IpxAddress& address, std::optional<HubLocation> hub = std::nullopt);
    // Open in two steps: the hub link (so Fd() exists from the start), then
    // the registration. Attach gives WSAENETDOWN without a hub.
    int Attach(std::optional<HubLocation> hub = std::nullopt);
    int Register(const IpxAddress& address);
    void Close();
    bool IsOpen() const { return m_link.Fd() >= 0 && m_registered; }
    // Readable when a datagram (or a stray control message) has arrived.
    int Fd() const { return m_link.Fd(); }
    const IpxAddress& Address() const { return m_address; }

    // Sends payload to dest. 0, WSAEMSGSIZE (above kMaxPayload), WSAENOTCONN
    // (not registered) or the socket's error.
    int SendTo(const IpxAddress& dest, const std::uint8_t* data, std::size_t size,
               std::uint8_t packetType = kPacketTypeIpx);
    // One datagram: the payload length, or -WSAEWOULDBLOCK when none came
    // within timeoutMs (0: do not wait, -1: no limit). A payload longer than
    // size fills buf and gives -WSAEMSGSIZE. header may be null.
    int Receive(std::uint8_t* buf, std::size_t size, IpxHeader* header, int timeoutMs);
    // The payload length of the next datagram waiting, 0 when none.
    std::size_t NextSize();

private:
    CHubLink m_link;
    IpxAddress m_address;
    bool m_registered = false;
};

}  // namespace ipx
