#pragma once
// Shared figures of the benchmarks: medians, elapsed microseconds, and the
// simulated agent's own round trip over a raw socket (no client layer).

#include <chrono>
#include <string>
#include <vector>

namespace benchsupport {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v);
double Micros(Clock::time_point a, Clock::time_point b);
// Get of sysName to address:161, rounds times; the round trips that came back.
std::vector<double> RawRoundTrips(const std::string& address, int rounds);

}  // namespace benchsupport
