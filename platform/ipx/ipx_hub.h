#pragma once
// The IPX hub: the "network" that IPX endpoints share. It listens on one
// loopback UDP address, keeps the registrations (network, node, socket) of
// datagram endpoints and SPX listeners, and passes datagrams on: to the one
// endpoint holding the destination, or for node FF:FF:FF:FF:FF:FF to every
// endpoint of that network on that socket number but the sender. Network 0
// in a destination means the sender's own network.
//
// Tests start one in process on their own loopback address and point
// CORVANE_IPX_HUB at it; the ipxhubd program runs one for trying by hand.
// An endpoint that went away without saying so is forgotten when a datagram
// to it bounces (IP_RECVERR), and probed when someone else asks for its address.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/ipx/hub_protocol.h"
#include "platform/ipx/ipx_address.h"

namespace ipx {

class CIpxHub {
public:
    CIpxHub() = default;
    ~CIpxHub();
    CIpxHub(const CIpxHub&) = delete;
    CIpxHub& operator=(const CIpxHub&) = delete;

    // Binds ip (dotted, inside 127.0.0.0/8) and port (0: any) and starts the
    // hub's thread; network is what endpoints registering network 0 get.
    // 0, or an errno value (EINVAL for an address outside loopback).
    int Start(const std::string& ip, std::uint16_t port, std::uint32_t network);
    void Stop();
    bool Running() const { return m_thread.joinable(); }

    HubLocation Location() const { return m_location; }
    std::uint32_t Network() const { return m_network; }
    // Datagrams passed on and dropped (no such destination, bad message).
    std::uint64_t Delivered() const { return m_delivered; }
    std::uint64_t Dropped() const { return m_dropped; }

private:
    struct Registration {
        sockaddr_in m_endpoint{};
        IpxAddress m_address;
        sockaddr_in m_tcp{};  // SPX listeners
        RegistrationKind m_kind = kKindDatagram;
    };
    using EndpointKey = std::uint64_t;  // ip and port of the UDP endpoint

    void Run();
    void Handle(const std::uint8_t* data, std::size_t size, const sockaddr_in& from);
    void HandleRegister(const std::uint8_t* data, std::size_t size, const sockaddr_in& from);
    void HandleData(const std::uint8_t* data, std::size_t size, const sockaddr_in& from);
    void HandleResolve(const std::uint8_t* data, std::size_t size, const sockaddr_in& from);
    void DrainErrors();
    void SendTo(const sockaddr_in& to, const std::uint8_t* data, std::size_t size);
    const Registration* Holder(RegistrationKind kind, const IpxAddress& a) const;
    bool AssignDynamicSocket(RegistrationKind kind, IpxAddress* a) const;
    static EndpointKey KeyOf(const sockaddr_in& a);

    int m_fd = -1;
    int m_wake = -1;
    std::thread m_thread;
    HubLocation m_location;
    std::uint32_t m_network = 0;
    std::atomic<std::uint64_t> m_delivered{0};
    std::atomic<std::uint64_t> m_dropped{0};
    // Touched by the hub's thread only.
    std::map<EndpointKey, Registration> m_registrations;
};

}  // namespace ipx
