#pragma once
// WinSock-shaped sockets over POSIX.
//
// The calls keep WinSock's names, arguments and results (SOCKET handles,
// SOCKET_ERROR with a per-thread error number from WSAGetLastError, the
// WinSock error numbers users see as "WS..." codes). They live in namespace ws
// because the POSIX names (socket, bind, sendto, ...) are taken.
//
// Option levels and names, ioctl commands and message flags are the POSIX
// constants (SOL_SOCKET, SO_BROADCAST, IPPROTO_IP, IP_MULTICAST_TTL, FIONREAD,
// FIONBIO, MSG_PEEK, ...) with WinSock's value conventions: option values are
// ints (SO_RCVTIMEO and SO_SNDTIMEO a DWORD of milliseconds), a SO_LINGER value
// is a POSIX struct linger. Addresses are POSIX sockaddr / sockaddr_in.
//
// A socket is blocking until FIONBIO or WSAAsyncSelect makes it non-blocking;
// a blocking call waits at most the socket's SO_RCVTIMEO / SO_SNDTIMEO (a
// connect without SO_SNDTIMEO 21 s) and then fails with WSAETIMEDOUT. Every
// send and connect passes the send guard (platform/net/send_guard.h).
//
// Other address families plug in behind the same calls through
// platform/net/socket_provider.h.

#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cstdint>

#include "platform/core/types.h"

namespace ws {

using SOCKET = UINT_PTR;
constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
constexpr int SOCKET_ERROR = -1;

using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using LPSOCKADDR = sockaddr*;
using HOSTENT = hostent;
using LINGER = linger;

#ifndef MAKEWORD
constexpr WORD MAKEWORD(BYTE low, BYTE high) {
    return static_cast<WORD>(low | (high << 8));
}
#endif

// Error numbers, as WinSock numbers them.
enum WsaError : int {
    WSABASEERR = 10000,
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETOOMANYREFS = 10059,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAELOOP = 10062,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092,
    WSANOTINITIALISED = 10093,
    WSAEDISCON = 10101,
    WSASYSCALLFAILURE = 10107,
    WSAHOST_NOT_FOUND = 11001,
    WSATRY_AGAIN = 11002,
    WSANO_RECOVERY = 11003,
    WSANO_DATA = 11004,
};

// Network events of WSAAsyncSelect.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;
constexpr long FD_ALL_EVENTS = 0x3F;

// The lParam of a notification: event in the low word, error in the high word.
constexpr LPARAM WSAMAKESELECTREPLY(long event, int error) {
    return static_cast<LPARAM>((static_cast<DWORD>(error & 0xFFFF) << 16) |
                               static_cast<DWORD>(event & 0xFFFF));
}
constexpr long WSAGETSELECTEVENT(LPARAM lParam) {
    return static_cast<long>(static_cast<DWORD>(lParam) & 0xFFFF);
}
constexpr int WSAGETSELECTERROR(LPARAM lParam) {
    return static_cast<int>((static_cast<DWORD>(lParam) >> 16) & 0xFFFF);
}

// shutdown() directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
    WORD wVersion = 0;
    WORD wHighVersion = 0;
    char szDescription[WSADESCRIPTION_LEN + 1] = {};
    char szSystemStatus[WSASYS_STATUS_LEN + 1] = {};
    unsigned short iMaxSockets = 0;
    unsigned short iMaxUdpDg = 0;
    char* lpVendorInfo = nullptr;
};

// One entry of WSAEnumProtocols (the fields callers look at).
constexpr int WSAPROTOCOL_LEN = 255;
struct WSAPROTOCOL_INFO {
    DWORD dwServiceFlags1 = 0;
    int iAddressFamily = 0;
    int iMaxSockAddr = 0;
    int iMinSockAddr = 0;
    int iSocketType = 0;
    int iProtocol = 0;
    DWORD dwMessageSize = 0;
    char szProtocol[WSAPROTOCOL_LEN + 1] = {};
};
constexpr DWORD XP1_CONNECTIONLESS = 0x00000001;
constexpr DWORD XP1_GUARANTEED_DELIVERY = 0x00000002;
constexpr DWORD XP1_GUARANTEED_ORDER = 0x00000004;
constexpr DWORD XP1_MESSAGE_ORIENTED = 0x00000008;
constexpr DWORD XP1_SUPPORT_BROADCAST = 0x00000200;
constexpr DWORD XP1_SUPPORT_MULTIPOINT = 0x00000400;

// WinSock's socket set for select(): a count and the handles. The upper-case
// FD_SET macros belong to POSIX, so the helpers have their own names.
constexpr unsigned kFdSetSize = 64;
struct fd_set {
    unsigned fd_count = 0;
    SOCKET fd_array[kFdSetSize] = {};
};
void FdZero(fd_set* set);
void FdSet(SOCKET s, fd_set* set);
void FdClr(SOCKET s, fd_set* set);
bool FdIsSet(SOCKET s, const fd_set* set);

// Library start and end. WSACleanup at the last reference closes every
// socket and stops the notifier thread.
int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
int bind(SOCKET s, const sockaddr* name, int nameLen);
int connect(SOCKET s, const sockaddr* name, int nameLen);
int listen(SOCKET s, int backlog);
SOCKET accept(SOCKET s, sockaddr* addr, int* addrLen);
int shutdown(SOCKET s, int how);

int send(SOCKET s, const char* buf, int len, int flags);
int sendto(SOCKET s, const char* buf, int len, int flags, const sockaddr* to, int toLen);
// A datagram larger than len fails with WSAEMSGSIZE; buf then holds its first len bytes.
int recv(SOCKET s, char* buf, int len, int flags);
int recvfrom(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromLen);

int setsockopt(SOCKET s, int level, int optName, const void* optVal, int optLen);
int getsockopt(SOCKET s, int level, int optName, void* optVal, int* optLen);
// FIONBIO (*arg != 0: non-blocking) and FIONREAD (bytes waiting; for a
// datagram socket the size of the next datagram). arg is WinSock's u_long.
int ioctlsocket(SOCKET s, long cmd, DWORD* arg);
int getsockname(SOCKET s, sockaddr* name, int* nameLen);
int getpeername(SOCKET s, sockaddr* name, int* nameLen);

// WinSock's select: nfds is ignored; a null timeout waits without limit.
int select(int nfds, fd_set* readFds, fd_set* writeFds, fd_set* exceptFds, const timeval* timeout);

// Asks for network events as messages: PostMessage(hWnd, msg, socket,
// WSAMAKESELECTREPLY(event, error)). Makes the socket non-blocking. An event
// mask of 0 (or hWnd 0) cancels; closesocket cancels too, though a message
// posted just before may still arrive.
int WSAAsyncSelect(SOCKET s, HWND hWnd, UINT msg, long events);

// Protocols of the registered families; protocols is a 0-terminated filter
// or null. Too small a buffer fails with WSAENOBUFS and sets *bufferLength.
int WSAEnumProtocols(const int* protocols, WSAPROTOCOL_INFO* buffer, DWORD* bufferLength);

// Arrival times, an extension of ours (WinSock has none). After
// EnableArrivalTimes succeeds on a datagram socket the system stamps each
// datagram as it reaches the host, and recvfromAt reads one datagram as
// recvfrom does and gives that stamp, on ArrivalClockNow's clock. A stamp is
// known only when it was taken before the read began (right after the
// stamps are switched on, the system may stamp a datagram at the read
// instead). A family without stamps fails EnableArrivalTimes with
// WSAEOPNOTSUPP, and its reads give no stamp.
struct ArrivalTime {
    bool known = false;
    std::int64_t ns = 0;
};
int EnableArrivalTimes(SOCKET s);
int recvfromAt(SOCKET s, char* buf, int len, int flags, sockaddr* from, int* fromLen,
               ArrivalTime* at);
std::int64_t ArrivalClockNow();

// Names and addresses. gethostbyname's result lives in per-thread storage
// until the thread's next call.
int gethostname(char* name, int nameLen);
hostent* gethostbyname(const char* name);
// The first IPv4 address of a dotted text or host name (network order).
// 0, or a WinSock error (WSAHOST_NOT_FOUND, WSANO_DATA, ...).
int LookupHostAddress(const char* name, in_addr* address);
// INADDR_NONE when the text is not an address (BSD forms as inet_addr takes).
in_addr_t inet_addr(const char* text);
// Dotted text in per-thread storage.
char* inet_ntoa(in_addr address);

}  // namespace ws
