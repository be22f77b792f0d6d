/*
 * Finds out which transports and client libraries this machine offers and records them as NETINFO
 * flags in the global g_NetworkInfo. Startup runs in a fixed order: OS text, Winsock 1.1, protocol
 * enumeration, host name and address when UDP is present, NetWare and VINES client checks, and
 * then the SNMP engine. It returns the flag set, or a kNetInfo code from the first step that
 * fails. m_bWinsockStarted and m_bSnmpStarted record what was started, so Shutdown undoes only
 * that.
 */
#include "access/network_info.h"

#include <sys/utsname.h>

#include <cstring>
#include <new>
#include <vector>

#include "access/error_report.h"
#include "access/nw_binding.h"
#include "access/vines_client.h"
#include "platform/net/winsock.h"
#include "res/string_ids_access.h"

CNetworkInfo g_NetworkInfo;

namespace {

// The host name buffer holds this many characters plus a zero terminator.
constexpr std::size_t kMaxHostName = 50;

// Message codes of the SNMP engine's start (reported under the SNMP category).
constexpr UINT kSnmpStartupFailed = 5021;
constexpr UINT kSnmpVersionUnusable = 5022;
constexpr UINT kSnmpTranslateModeFailed = 5023;

// --- SNMP engine ------------------------------------------------------------
// The engine's start, translate mode and clean-up go through these three
// calls. The engine is not in the build yet, so it counts as not usable:
// Startup then reports 5021 as it would for an engine that does not start.

bool SnmpEngineStartup(DWORD* major, DWORD* minor) {
    *major = 0;
    *minor = 0;
    return false;
}

bool SnmpEngineSetTranslateMode(DWORD /*mode*/) {
    return false;
}

void SnmpEngineCleanup() {}

}  // namespace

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
    // The list ends with 0, which Winsock takes as its end.
    static const int kProtocols[] = {IPPROTO_UDP, IPPROTO_TCP, 1000, 1256, 1257, 0};
    std::vector<ws::WSAPROTOCOL_INFO> entries;
    DWORD bytes = 0;
    int count = 0;
    for (;;) {
        // The first call passes no buffer, so Winsock reports WSAENOBUFS along with the size it
        // needs in bytes.
        count =
            ws::WSAEnumProtocols(kProtocols, entries.empty() ? nullptr : entries.data(), &bytes);
        if (count != ws::SOCKET_ERROR) break;
        const int error = ws::WSAGetLastError();
        if (error != ws::WSAENOBUFS) {
            m_nLastError = error;
            return kNetInfoNoWinsock;
        }
        if (bytes == 0) return kNetInfoNoNetwork;
        // Adds slack and rounds up to whole entries plus one; the next call is then told the
        // buffer's real size.
        bytes += 100;
        try {
            entries.assign(bytes / sizeof(ws::WSAPROTOCOL_INFO) + 1, ws::WSAPROTOCOL_INFO{});
        } catch (const std::bad_alloc&) {
            return kNetInfoNoMemory;
        }
        // Example: a request for 1000 bytes with 600-byte entries gives 1100 / 600 + 1 = 2
        // entries, so bytes becomes 1200.
        bytes = static_cast<DWORD>(entries.size() * sizeof(ws::WSAPROTOCOL_INFO));
    }
    for (int i = 0; i < count; ++i) {
        const ws::WSAPROTOCOL_INFO& p = entries[static_cast<std::size_t>(i)];
        if (p.iAddressFamily == AF_INET && p.iProtocol == IPPROTO_UDP) m_dwFlags |= NETINFO_UDP;
        if (p.iAddressFamily == AF_INET && p.iProtocol == IPPROTO_TCP) m_dwFlags |= NETINFO_TCP;
        // Only IPX-family entries reach the NetWare flags below, and SPX is told apart by socket
        // type.
        if (p.iAddressFamily != AF_IPX) continue;
        if (p.iProtocol == 1000) m_dwFlags |= NETINFO_IPX;
        if (p.iProtocol == 1256 && p.iSocketType == SOCK_STREAM) m_dwFlags |= NETINFO_SPX;
        if (p.iProtocol == 1256 && p.iSocketType == SOCK_SEQPACKET)
            m_dwFlags |= NETINFO_SPX_SEQPACKET;
        if (p.iProtocol == 1257) m_dwFlags |= NETINFO_SPXII;
    }
    return 0;
}

void CNetworkInfo::ReadHost() {
    char name[kMaxHostName + 1] = {};
    // On failure nothing is recorded; if only the lookup fails, the name is kept and the address
    // stays empty.
    if (ws::gethostname(name, sizeof name) != 0) return;
    m_strHostName = name;
    const hostent* host = ws::gethostbyname(name);
    if (!host || !host->h_addr_list || !host->h_addr_list[0]) return;
    in_addr address{};
    // Only the host's first address is kept.
    std::memcpy(&address, host->h_addr_list[0], sizeof address);
    m_strHostAddress = ws::inet_ntoa(address);
}

void CNetworkInfo::ReadIpxAdapters() {}

int CNetworkInfo::Startup() {
    ReadOsText();
    // Serial is flagged before anything else, so it stays set even when a later step fails.
    m_dwFlags |= NETINFO_SERIAL;

    ws::WSADATA data;
    if (const int error = ws::WSAStartup(ws::MAKEWORD(1, 1), &data); error != 0) {
        ReportError(IDS_WINSOCK_INIT_FAILED, ERRCAT_APP, static_cast<UINT>(error), ERRCAT_WINSOCK,
                    TRUE);
        return kNetInfoNoWinsock;
    }
    // Set before the version checks, so Shutdown still cleans up Winsock when they fail.
    m_bWinsockStarted = true;
    if (data.wVersion != ws::MAKEWORD(1, 1)) {
        ReportError(IDS_WINSOCK_VERSION, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoWinsock;
    }
    if (data.iMaxSockets < 2) {
        ReportError(IDS_WINSOCK_TOO_FEW_SOCKETS, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoWinsock;
    }

    if (const int result = EnumerateProtocols(); result != 0) return result;
    // The host is looked up only when UDP over IP was found.
    if (m_dwFlags & NETINFO_UDP) ReadHost();
    m_strWinsock = data.szDescription;
    if (m_dwFlags & NETINFO_IPX) ReadIpxAdapters();

    if (NwLoadClientLibrary() == 1) m_dwFlags |= NETINFO_NETWARE;
    // Only asked whether it is usable; released when Startup returns.
    CVinesClient vines;
    if (vines.LoadApi() == 1) m_dwFlags |= NETINFO_VINES;

    DWORD major = 0, minor = 0;
    if (!SnmpEngineStartup(&major, &minor)) {
        ReportError(kSnmpStartupFailed, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    m_bSnmpStarted = true;
    // Versions 0.x and 1.0 are refused; 1.1 and 2.0 pass.
    if (major == 0 || (major == 1 && minor == 0)) {
        ReportError(kSnmpVersionUnusable, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    if (!SnmpEngineSetTranslateMode(1)) {
        ReportError(kSnmpTranslateModeFailed, ERRCAT_SNMP, 0, ERRCAT_NONE, TRUE);
        return kNetInfoNoSnmp;
    }
    return static_cast<int>(m_dwFlags);
}

void CNetworkInfo::Shutdown() {
    // Each flag is cleared after its clean-up, so a second Shutdown does nothing.
    if (m_bSnmpStarted) SnmpEngineCleanup();
    m_bSnmpStarted = false;
    if (m_bWinsockStarted) ws::WSACleanup();
    m_bWinsockStarted = false;
}
