#pragma once
// Shared figures of the benchmarks: medians, elapsed microseconds, and the
// simulated agent's own round trip and a replay of logged requests over a raw
// socket (no client layer).

#include <chrono>
#include <string>
#include <vector>

#include "access/session/snmp_target.h"
#include "sim/agent/snmp_agent.h"

class CPleaseWaitDlg;

namespace benchsupport {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v);
double Micros(Clock::time_point a, Clock::time_point b);
// Get of sysName to address:161, rounds times; the round trips that came back.
std::vector<double> RawRoundTrips(const std::string& address, int rounds);
// The requests an agent logged sent again to address:161, one after the other,
// over a plain socket: the same exchanges without any of the client layer.
// Milliseconds.
double Replay(const std::string& address, const std::vector<sim::AgentRequest>& requests);
// The target of a simulated unit at address with its factory communities.
CSnmpTarget UnitTarget(const std::string& address, CPleaseWaitDlg* wait);

}  // namespace benchsupport
