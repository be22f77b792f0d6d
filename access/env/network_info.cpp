/*
 * Fills the process-wide CNetworkInfo record in Startup and undoes what Startup began in Shutdown.
 * Startup reads the kernel text, starts the socket layer at version 1.1 and lists the transports
 * into m_dwFlags. Gated by those flags, it then reads the host name and address and the IPX
 * adapters, probes two client libraries and starts the SNMP engine. A stage that fails reports
 * through ReportError and returns a failure code, and what earlier stages stored stays in place.
 * Two started-flags record what was begun, so Shutdown undoes exactly that.
 */
#include "access/env/network_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "access/env/vines_client.h"
#include "platform/ipx/ipx.h"
#include "platform/net/winsock.h"
#include "res/string_ids_access.h"
#include "snmp/winsnmp.h"

// As a global it starts with no flags set and every string empty, which is what readers see until
// Startup has filled it.
CNetworkInfo g_NetworkInfo;

namespace {

// ReadHost's buffer is this plus one byte, all zeroed, and its whole size is passed to
// gethostname.
constexpr std::size_t kMaxHostName = 50;

// Message codes of the SNMP engine's start (reported under the SNMP category).
constexpr UINT kSnmpStartupFailed = 5021;
constexpr UINT kSnmpVersionUnusable = 5022;
constexpr UINT kSnmpTranslateModeFailed = 5023;

}  // namespace

// Defaulted: it neither calls Shutdown nor stops the socket layer or the SNMP engine, so a started
// record must be shut down explicitly.
CNetworkInfo::~CNetworkInfo() = default;

void CNetworkInfo::ReadOsText() {
    // This platform has no Windows version query and no ProductType value:
    // the text is the kernel's name and release from uname, and stays empty
    // when uname fails.
    utsname u{};
    if (::uname(&u) != 0) return;
    m_strOs = std::string(u.sysname) + " " + u.release;
}

int CNetworkInfo::EnumerateProtocols() {
    // The trailing zero ends the protocol filter; only UDP, TCP and the three IPX-family protocols
    // are asked for.
    static const int kProtocols[] = {IPPROTO_UDP,     IPPROTO_TCP,       ws::NSPROTO_IPX,
                                     ws::NSPROTO_SPX, ws::NSPROTO_SPXII, 0};
    std::vector<ws::WSAPROTOCOL_INFO> entries;
    DWORD bytes = 0;
    int count = 0;
    // The first call passes a null buffer of size 0 to learn the size needed; each WSAENOBUFS
    // answer resizes and retries, so the loop ends only on success or on another error.
    for (;;) {
        count =
            ws::WSAEnumProtocols(kProtocols, entries.empty() ? nullptr : entries.data(), &bytes);
        if (count != ws::SOCKET_ERROR) break;
        const int error = ws::WSAGetLastError();
        if (error != ws::WSAENOBUFS) {
            m_nLastError = error;
            return kNetInfoNoWinsock;
        }
        // A shortage that asks for no bytes is taken as no protocol at all and reported as no
        // network, not as a socket failure.
        if (bytes == 0) return kNetInfoNoNetwork;
        bytes += 100;
        try {
            // Rounds to whole entries plus one spare: if 1500 bytes were asked (1600 with the
            // margin) and an entry took 600, three entries are made and bytes becomes 1800.
            entries.assign(bytes / sizeof(ws::WSAPROTOCOL_INFO) + 1, ws::WSAPROTOCOL_INFO{});
        } catch (const std::bad_alloc&) {
            return kNetInfoNoMemory;
        }
        bytes = static_cast<DWORD>(entries.size() * sizeof(ws::WSAPROTOCOL_INFO));
    }
    // Flags are only added here, never cleared; SPX is split by socket type into stream and
    // sequenced-packet flags.
    for (int i = 0; i < count; ++i) {
        const ws::WSAPROTOCOL_INFO& p = entries[static_cast<std::size_t>(i)];
        if (p.iAddressFamily == AF_INET && p.iProtocol == IPPROTO_UDP) m_dwFlags |= NETINFO_UDP;
        if (p.iAddressFamily == AF_INET && p.iProtocol == IPPROTO_TCP) m_dwFlags |= NETINFO_TCP;
        if (p.iAddressFamily != AF_IPX) continue;
        if (p.iProtocol == ws::NSPROTO_IPX) m_dwFlags |= NETINFO_IPX;
        if (p.iProtocol == ws::NSPROTO_SPX && p.iSocketType == SOCK_STREAM)
            m_dwFlags |= NETINFO_SPX;
        if (p.iProtocol == ws::NSPROTO_SPX && p.iSocketType == SOCK_SEQPACKET)
            m_dwFlags |= NETINFO_SPX_SEQPACKET;
        if (p.iProtocol == ws::NSPROTO_SPXII) m_dwFlags |= NETINFO_SPXII;
    }
    return 0;
}

void CNetworkInfo::ReadHost() {
    char name[kMaxHostName + 1] = {};
    // On failure both host strings stay empty, which the dialog model shows as unknown.
    if (ws::gethostname(name, sizeof name) != 0) return;
    m_strHostName = name;
    // The name is kept even when it cannot be resolved; only the first listed address is used.
    const hostent* host = ws::gethostbyname(name);
    if (!host || !host->h_addr_list || !host->h_addr_list[0]) return;
    in_addr address{};
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    m_strHostAddress = ws::inet_ntoa(address);
}

void CNetworkInfo::ReadIpxAdapters() {
    // Opened only for the adapter queries; every way out of this method closes it.
    const ws::SOCKET s = ws::socket(AF_IPX, SOCK_DGRAM, ws::NSPROTO_IPX);
    if (s == ws::INVALID_SOCKET) return;
    ws::SOCKADDR_IPX any{};
    any.sa_family = AF_IPX;
    int adapters = 0;
    int length = sizeof adapters;
    // Any failure here leaves both IPX strings empty.
    if (ws::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 ||
        ws::getsockopt(s, ws::NSPROTO_IPX, ws::IPX_MAX_ADAPTER_NUM, &adapters, &length) != 0) {
        ws::closesocket(s);
        return;
    }
    int read = 0;
    // Walks from the highest adapter number down to 0, and read counts only successful queries:
    // with adapters 0 to 2 and adapter 1 failing, adapter 2 is (1) and adapter 0 is (2).
    for (int adapter = adapters - 1; adapter >= 0; --adapter) {
        ws::IPX_ADDRESS_DATA data{};
        data.adapternum = adapter;
        length = sizeof data;
        if (ws::getsockopt(s, ws::NSPROTO_IPX, ws::IPX_ADDRESS, &data, &length) != 0) continue;
        ++read;
        char text[40];
        const unsigned char* n = data.netnum;
        // Entries are appended with no separator: network bytes 00 00 12 34 on the first adapter
        // read give "00001234 (1)"; node bytes follow the same pattern.
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X (%i)", n[0], n[1], n[2], n[3], read);
        m_strIpxNetworks += text;
        const unsigned char* a = data.nodenum;
        std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X (%i)", a[0], a[1], a[2], a[3],
                      a[4], a[5], read);
        m_strIpxNodes += text;
    }
    ws::closesocket(s);
}

int CNetworkInfo::Startup() {
    ReadOsText();
    // Set first and unconditionally, so a successful result is at least 0x8000 and can never equal
    // a failure code (1, 2, 8 or 1222).
    m_dwFlags |= NETINFO_SERIAL;
    // IPX and SPX sit behind the socket calls once their family is known;
    // without a reachable hub they list nothing, as where IPX is not installed.
    ipx::InstallIpxProvider();

    ws::WSADATA data;
    if (const int error = ws::WSAStartup(ws::MAKEWORD(1, 1), &data); error != 0) {
        ReportError(IDS_WINSOCK_INIT_FAILED, ERRCAT_APP, static_cast<UINT>(error), ERRCAT_WINSOCK,
                    TRUE);
        return kNetInfoNoWinsock;
    }
    // Set before the version and socket-count checks, so Shutdown still calls WSACleanup after a
    // start-up those checks reject.
    m_bWinsockStarted = true;
    if (data.wVersion != ws::MAKEWORD(1, 1)) {
        ReportError(IDS_WINSOCK_VERSION, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoWinsock;
    }
    if (data.iMaxSockets < 2) {
        ReportError(IDS_WINSOCK_TOO_FEW_SOCKETS, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoWinsock;
    }

    // A failure here returns before the host, the description and the IPX adapters are read, so
    // those strings stay empty.
    if (const int result = EnumerateProtocols(); result != 0) return result;
    if (m_dwFlags & NETINFO_UDP) ReadHost();
    m_strWinsock = data.szDescription;
    if (m_dwFlags & NETINFO_IPX) ReadIpxAdapters();

    // Only a result of 1 sets the flag; 0 or the missing-function code leaves it clear.
    if (NwLoadClientLibrary() == 1) m_dwFlags |= NETINFO_NETWARE;
    // Only asked whether it is usable; released when Startup returns.
    CVinesClient vines;
    if (vines.LoadApi() == 1) m_dwFlags |= NETINFO_VINES;

    smiUINT32 major = 0, minor = 0, level = 0, translateMode = 0, retransmitMode = 0;
    if (SnmpStartup(&major, &minor, &level, &translateMode, &retransmitMode) != SNMPAPI_SUCCESS) {
        ReportError(kSnmpStartupFailed, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    // Set before the version and mode checks, so Shutdown still calls SnmpCleanup when they reject
    // the engine.
    m_bSnmpStarted = true;
    // Rejects major version 0 and exactly 1.0; 1.1 and any 2.x pass.
    if (major == 0 || (major == 1 && minor == 0)) {
        ReportError(kSnmpVersionUnusable, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    if (SnmpSetTranslateMode(SNMPAPI_TRANSLATED) != SNMPAPI_SUCCESS) {
        ReportError(kSnmpTranslateModeFailed, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    return static_cast<int>(m_dwFlags);
}

void CNetworkInfo::Shutdown() {
    // SNMP stops before the socket layer, the reverse of start-up; clearing each flag makes a
    // second Shutdown do nothing.
    if (m_bSnmpStarted) SnmpCleanup();
    m_bSnmpStarted = false;
    if (m_bWinsockStarted) ws::WSACleanup();
    m_bWinsockStarted = false;
}
