/*
 * Translates POSIX errno values and getaddrinfo codes into WinSock error numbers by a linear scan
 * over one constant table for each source. Several errno values share one WinSock number, such as
 * EMFILE and ENFILE both giving WSAEMFILE. Each lookup falls back to a fixed code when no row
 * matches.
 */
#include "platform/net/errno_map.h"

#include <netdb.h>

#include <cerrno>

#include "platform/net/winsock.h"

namespace ws {

namespace {

// One row of the errno table. The scan returns the first row whose errnoValue matches, so an errno
// listed twice would only ever get its first mapping.
struct ErrnoEntry {
    int errnoValue;
    int wsaError;
};

// The #if adds EWOULDBLOCK as its own row only where it differs from EAGAIN; on Linux the two are
// equal, so EAGAIN's row covers both.
constexpr ErrnoEntry kErrnoTable[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    // A firewall refusal (EPERM on a send) reads as access denied.
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
#if EWOULDBLOCK != EAGAIN
    {EWOULDBLOCK, WSAEWOULDBLOCK},
#endif
    {EINPROGRESS, WSAEWOULDBLOCK},
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    // Writing to a connection the peer has ended.
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
};

struct AddrInfoEntry {
    int eaiValue;
    int wsaError;
};

// clang-format off
constexpr AddrInfoEntry kAddrInfoTable[] = {
    {EAI_NONAME, WSAHOST_NOT_FOUND},
    {EAI_AGAIN, WSATRY_AGAIN},
    {EAI_FAIL, WSANO_RECOVERY},
    {EAI_NODATA, WSANO_DATA},
    {EAI_ADDRFAMILY, WSANO_DATA},
    {EAI_FAMILY, WSAEAFNOSUPPORT},
    {EAI_MEMORY, WSAENOBUFS},
};
// clang-format on

}  // namespace

int WsaErrorFromErrno(int error) {
    for (const ErrnoEntry& e : kErrnoTable) {
        if (e.errnoValue == error) return e.wsaError;
    }
    // Any errno not in the table, ENOENT for one, gives WSASYSCALLFAILURE.
    return WSASYSCALLFAILURE;
}

int WsaErrorFromAddrInfo(int error) {
    for (const AddrInfoEntry& e : kAddrInfoTable) {
        if (e.eaiValue == error) return e.wsaError;
    }
    // Any EAI code not listed, EAI_SYSTEM and EAI_SERVICE among them, gives WSANO_RECOVERY.
    return WSANO_RECOVERY;
}

}  // namespace ws
