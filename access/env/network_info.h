#pragma once
// CNetworkInfo: what the workstation can do on the network, found once at
// start-up: the transports the socket layer offers, the host's name and
// address, the IPX adapters, whether the NetWare and VINES clients are
// usable, and the operating system. It also starts the socket layer and the
// SNMP engine, and stops both at the end. Its flags decide which view
// protocols may be chosen and which commands work.
//
// Startup runs once on the user-interface thread before any worker starts;
// afterwards the record is only read.

#include <string>

#include "platform/core/types.h"

enum NetworkFlag : DWORD {
    NETINFO_UDP = 0x1,
    NETINFO_TCP = 0x2,
    NETINFO_IPX = 0x10,
    NETINFO_SPX = 0x20,            // SPX as a stream
    NETINFO_SPX_SEQPACKET = 0x40,  // SPX as sequenced packets
    NETINFO_SPXII = 0x80,
    NETINFO_NETWARE = 0x100,  // the NetWare client library loaded and initialised
    NETINFO_VINES = 0x200,    // the VINES client library with all its entry points
    NETINFO_SERIAL = 0x8000,  // always
};

// Startup's failures (the flags are returned on success).
constexpr int kNetInfoNoWinsock = 1;
constexpr int kNetInfoNoSnmp = 2;
constexpr int kNetInfoNoMemory = 8;
constexpr int kNetInfoNoNetwork = 1222;

class CNetworkInfo {
public:
    CNetworkInfo() = default;
    ~CNetworkInfo();
    CNetworkInfo(const CNetworkInfo&) = delete;
    CNetworkInfo& operator=(const CNetworkInfo&) = delete;

    // The flags, or one of the failures above after reporting it; the flags
    // found before a failure stay valid.
    int Startup();
    // The SNMP engine's clean-up, then the socket layer's; harmless when
    // Startup never ran or stopped part-way.
    void Shutdown();

    DWORD GetFlags() const { return m_dwFlags; }
    int GetLastWinsockError() const { return m_nLastError; }
    const std::string& GetHostName() const { return m_strHostName; }
    const std::string& GetHostAddress() const { return m_strHostAddress; }
    const std::string& GetWinsockDescription() const { return m_strWinsock; }
    const std::string& GetIpxNodes() const { return m_strIpxNodes; }
    const std::string& GetIpxNetworks() const { return m_strIpxNetworks; }
    const std::string& GetOsText() const { return m_strOs; }

private:
    void ReadOsText();
    int EnumerateProtocols();
    void ReadHost();
    void ReadIpxAdapters();

    DWORD m_dwFlags = 0;
    int m_nLastError = 0;
    std::string m_strHostName;
    std::string m_strHostAddress;
    std::string m_strWinsock;
    std::string m_strIpxNodes;
    std::string m_strIpxNetworks;
    std::string m_strOs;
    bool m_bWinsockStarted = false;
    bool m_bSnmpStarted = false;
};

extern CNetworkInfo g_NetworkInfo;
