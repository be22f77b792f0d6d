#pragma once
// Where an agent can be reached: a UDP address on loopback, an IPX address
// on the hub, a virtual serial line. Each endpoint runs one thread that reads
// requests, hands them to the agent and sends the answers at their delays.
//
// The serial line speaks the frame of the serial transport: ".,:" (2E 2C 3A),
// a type octet, a length (two octets, least significant first) and the
// payload. Type 0 carries an SNMP message, type 1 a discovery request (empty)
// and its answer, 254 the device's error answer, 255 the workstation's
// goodbye. A break from the workstation is answered with a break (on 20 ms,
// off). A frame of an unknown type is answered with an error frame; octets
// that do not start with the marker are skipped.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ipx/ipx_endpoint.h"
#include "sim/agent/snmp_agent.h"

namespace serial {
class CVirtualLine;
}

namespace sim {

// Answers waiting for their time, run by an endpoint's thread.
class AnswerSchedule {
public:
    void Add(int delayMs, std::function<void()> send);
    // Runs what is due; the milliseconds until the next (-1: none).
    int RunDue();
    void Clear() { m_pending.clear(); }

private:
    struct Pending {
        std::int64_t m_due;
        std::function<void()> m_send;
    };
    std::vector<Pending> m_pending;
};

class AgentUdpEndpoint {
public:
    explicit AgentUdpEndpoint(std::shared_ptr<SimAgent> agent) : m_agent(std::move(agent)) {}
    ~AgentUdpEndpoint() { Stop(); }

    // Binds ip (inside 127.0.0.0/8) and port (0: any). 0 or errno.
    int Start(const std::string& ip, std::uint16_t port = 161);
    // Moves to another address, keeping the port (a unit whose address changed).
    int Rebind(const std::string& ip);
    void Stop();
    std::uint16_t Port() const { return m_port; }
    std::string Ip() const { return m_ip; }

private:
    void Run();

    std::shared_ptr<SimAgent> m_agent;
    int m_fd = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::string m_ip;
    std::uint16_t m_port = 0;
};

class AgentIpxEndpoint {
public:
    explicit AgentIpxEndpoint(std::shared_ptr<SimAgent> agent) : m_agent(std::move(agent)) {}
    ~AgentIpxEndpoint() { Stop(); }

    // Registers address on the hub (the environment's unless given); socket
    // 0 means the SNMP socket 0x900F. A WinSock error number, or 0.
    int Start(ipx::IpxAddress address, std::optional<ipx::HubLocation> hub = std::nullopt);
    void Stop();
    ipx::IpxAddress Address() const { return m_address; }

private:
    void Run();

    std::shared_ptr<SimAgent> m_agent;
    ipx::CIpxEndpoint m_endpoint;
    int m_wake = -1;
    std::thread m_thread;
    ipx::IpxAddress m_address;
};

// One frame the serial endpoint received.
struct SerialFrame {
    std::uint8_t m_type = 0;
    std::vector<std::uint8_t> m_payload;
};

class AgentSerialEndpoint {
public:
    explicit AgentSerialEndpoint(std::shared_ptr<SimAgent> agent) : m_agent(std::move(agent)) {}
    ~AgentSerialEndpoint() { Stop(); }

    // The discovery block a type-1 frame is answered with; without one the
    // answer is an error frame.
    void SetDiscoveryBlock(std::function<std::vector<std::uint8_t>()> block);
    // False: breaks go unanswered (a device that is off or not there).
    void SetAnswerBreaks(bool answer) { m_answerBreaks = answer; }

    // Listens on path (a Unix socket, replacing an old one). 0 or errno.
    int Start(const std::string& path);
    void Stop();

    int BreaksSeen() const { return m_breaks; }
    std::vector<SerialFrame> Frames() const;
    // Waits until at least count frames have come; false after timeoutMs.
    bool WaitForFrames(std::size_t count, int timeoutMs) const;

private:
    void Run(serial::CVirtualLine& line);

    std::shared_ptr<SimAgent> m_agent;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answerBreaks{true};
    std::atomic<int> m_breaks{0};
    mutable std::mutex m_lock;
    std::function<std::vector<std::uint8_t>()> m_discovery;
    std::vector<SerialFrame> m_frames;
};

// Frame marker and types of the serial line.
constexpr std::uint8_t kFrameMarker[3] = {0x2E, 0x2C, 0x3A};
constexpr std::uint8_t kFrameSnmp = 0;
constexpr std::uint8_t kFrameDiscovery = 1;
constexpr std::uint8_t kFrameError = 254;
constexpr std::uint8_t kFrameGoodbye = 255;

std::vector<std::uint8_t> SerialFrameBytes(std::uint8_t type,
                                           const std::vector<std::uint8_t>& payload);

}  // namespace sim
