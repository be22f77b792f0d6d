/*
 * Supplies timing helpers for the benchmarks. Median and Micros reduce the timings, while
 * RawRoundTrips and Replay send encoded SNMP messages over a bare UDP socket to port 161 at the
 * address, timing them without the client layer. UnitTarget fills a CSnmpTarget for a simulated
 * unit.
 */
#include "bench/round_trip.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "sim/agent/agent_ber.h"

namespace benchsupport {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    // This is the upper median: {3,1,4,2} sorts to {1,2,3,4} and index 2 gives 3; an empty vector
    // gives 0.
    return v.empty() ? 0 : v[v.size() / 2];
}

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// One Get of sysName straight to the agent over a raw socket: the round trip
// without any of the client layer.
std::vector<double> RawRoundTrips(const std::string& address, int rounds) {
    std::vector<double> out;
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(161);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    sim::SnmpMessage m;
    m.m_community = "public";
    m.m_bindings.push_back({*sim::ParseOid("1.3.6.1.2.1.1.5.0"), {}});
    std::vector<std::uint8_t> answer(2048);
    for (int i = 0; i < rounds; ++i) {
        // The request id changes each round, starting at 1.
        m.m_requestId = i + 1;
        auto bytes = sim::EncodeMessage(m);
        auto start = Clock::now();
        ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{s, POLLIN, 0};
        // The wait is capped at 1000 ms; a round with no reply is left out, so the result can hold
        // fewer than rounds entries, and reply contents are not checked.
        if (::poll(&p, 1, 1000) == 1 && ::recv(s, answer.data(), answer.size(), 0) > 0)
            out.push_back(Micros(start, Clock::now()));
    }
    ::close(s);
    return out;
}

double Replay(const std::string& address, const std::vector<sim::AgentRequest>& requests) {
    int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(161);
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    std::vector<std::vector<std::uint8_t>> messages;
    // Every message is encoded before the clock starts, so only sending and waiting are timed.
    for (const auto& r : requests) messages.push_back(sim::EncodeMessage(r.m_message));
    std::vector<std::uint8_t> answer(2048);
    const auto start = Clock::now();
    for (const auto& bytes : messages) {
        ::sendto(s, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        pollfd p{s, POLLIN, 0};
        // A missing reply still costs up to 1000 ms of the measured time.
        if (::poll(&p, 1, 1000) == 1) ::recv(s, answer.data(), answer.size(), 0);
    }
    const double ms = Micros(start, Clock::now()) / 1000.0;
    ::close(s);
    return ms;
}

CSnmpTarget UnitTarget(const std::string& address, CPleaseWaitDlg* wait) {
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = wait;
    return target;
}

}  // namespace benchsupport
