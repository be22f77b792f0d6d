#pragma once
// The send guard. Tests and trials run on a workstation whose LAN holds real
// print servers (in the same /24 as their factory default address), so with
// CORVANE_NET_SANDBOX set nothing may leave the host:
//   unset or empty  off: the real program.
//   "loopback"      destinations outside 127.0.0.0/8 are refused with
//                   WSAENETUNREACH; the limited broadcast and the discovery
//                   multicast groups are redirected to loopback's broadcast.
//   "netns"         allowed only after checking that the process sits in its
//                   own network namespace with nothing but loopback and veth
//                   devices; if that check fails, as "loopback" without the
//                   redirect. The namespace it must differ from is
//                   CORVANE_NETNS_HOST (the link text of /proc/self/ns/net
//                   that the harness read before it made the new one), or
//                   else that of process 1.
//   anything else   fail closed: refused outside 127.0.0.0/8.

#include <netinet/in.h>

namespace ws {

enum class NetSandbox { Off, Loopback, Netns, Closed };

struct GuardVerdict {
    int error = 0;          // 0, or WSAENETUNREACH when refused
    in_addr_t address = 0;  // network order: where the traffic really goes
    bool redirected = false;
};

// True for an address (network order) in 127.0.0.0/8: the one loopback test
// of the program, its hub and the simulator.
bool IsLoopback(in_addr_t address);
// A dotted quad in 127.0.0.0/8 (network order) into *address; false for any
// other text or address, *address then untouched.
bool ParseLoopback(const char* text, in_addr* address);

NetSandbox NetSandboxFromText(const char* value);
// CORVANE_NET_SANDBOX, read once per process.
NetSandbox CurrentNetSandbox();

// What happens to traffic for address (network order) under mode; isolated
// is the outcome of the namespace check and only matters for Netns.
GuardVerdict GuardDestination(NetSandbox mode, bool isolated, in_addr_t address);
// The same for this process: its mode, and the namespace check run (once)
// when the mode needs it.
GuardVerdict GuardDestination(in_addr_t address);

// True when traffic may leave the host unchecked (guard off, or a verified
// namespace): multicast membership and resolver queries need this.
bool GuardAllowsOutsideTraffic();

// The namespace check, run once and remembered: our own network namespace
// holding only loopback and veth devices. The first failure is told on stderr.
bool NamespaceIsolated();

}  // namespace ws
