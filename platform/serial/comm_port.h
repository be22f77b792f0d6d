#pragma once
// COM ports: the part of the Windows comm calls the serial transport needs,
// in a small API of our own.
//
// COM1..COM9 map to device paths by a setting: SetPortPath() in process, else
// the environment variable CORVANE_COM<n>, else /dev/ttyS<n-1>. A path that
// names a Unix socket is a virtual port (the simulator's end of the cable
// listens there, virtual_line.h); anything else is a terminal opened with
// termios: exclusive flock, raw 57600 8N1, RTS/CTS, DTR off, breaks by
// TIOCSBRK/TIOCCBRK, received breaks marked by PARMRK.
//
// A virtual line carries breaks in band, because a pseudo-terminal carries
// none: FF FF is a data octet FF, FF 01 break on, FF 02 break off.
//
// Reads and writes keep the Windows time-out rules (COMMTIMEOUTS): a read
// ends when its octets are there, when the interval between two octets or
// the total (multiplier x octets + constant) has passed; zero fields mean no
// limit. Comm events (break, line error, received octet) are gathered from
// the moment a mask is set, like an overlapped WaitCommEvent started then;
// WaitEvent() takes them, waiting at most the given time.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/types.h"

namespace serial {

// Comm event bits.
constexpr DWORD EV_RXCHAR = 0x0001;
constexpr DWORD EV_BREAK = 0x0040;
constexpr DWORD EV_ERR = 0x0080;

// Line error bits (ClearErrors). A received break gives CE_BREAK with
// CE_FRAME, as real ports report it.
constexpr DWORD CE_OVERRUN = 0x0002;
constexpr DWORD CE_RXPARITY = 0x0004;
constexpr DWORD CE_FRAME = 0x0008;
constexpr DWORD CE_BREAK = 0x0010;

// Purge flags.
constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

// The line settings (the DCB fields and queue sizes the transport sets).
struct CommSettings {
    DWORD m_baudRate = 57600;
    BYTE m_byteSize = 8;
    BYTE m_parity = 0;    // 0 none, 1 odd, 2 even
    BYTE m_stopBits = 0;  // 0 one, 2 two
    bool m_outxCtsFlow = true;
    bool m_outxDsrFlow = false;
    bool m_dtrOn = false;
    bool m_rtsHandshake = true;
    bool m_xonXoff = false;
    DWORD m_inQueue = 600;
    DWORD m_outQueue = 600;
};

struct CommTimeouts {
    DWORD m_readInterval = 0;
    DWORD m_readTotalMultiplier = 0;
    DWORD m_readTotalConstant = 0;
    DWORD m_writeTotalMultiplier = 0;
    DWORD m_writeTotalConstant = 0;
};

enum class CommResult {
    Ok,
    NoSuchPort,  // not COM1..COM9, or nothing at its path
    InUse,       // another open holds it (exclusive)
    Failed,      // the descriptor failed (see LastErrno)
};

enum class WaitResult { Event, Pending, Failed };

class CCommPort {
public:
    virtual ~CCommPort();
    CCommPort(const CCommPort&) = delete;
    CCommPort& operator=(const CCommPort&) = delete;

    // Applies settings: false when the device refuses them.
    virtual bool SetSettings(const CommSettings& settings) = 0;
    void SetTimeouts(const CommTimeouts& timeouts) { m_timeouts = timeouts; }
    const CommTimeouts& Timeouts() const { return m_timeouts; }
    // Discards what was received and not read (PURGE_RXCLEAR) and what was
    // written and not sent (PURGE_TXCLEAR).
    bool Purge(DWORD flags);

    // Writes within the write time-outs: false on failure; *written tells
    // how much went (less than size: the time-out passed).
    bool Write(const void* data, DWORD size, DWORD* written);
    // Reads within the read time-outs: false on failure; *read tells how
    // much came (less than size: a time-out passed or the line went quiet).
    bool Read(void* data, DWORD size, DWORD* read);

    virtual bool SetBreak() = 0;
    virtual bool ClearBreak() = 0;

    // Starts gathering the events of mask (earlier ones are dropped).
    void SetEventMask(DWORD mask);
    // Event: *events holds what happened (and is taken); Pending: nothing
    // within timeoutMs (0 asks without waiting); Failed: the port failed.
    WaitResult WaitEvent(DWORD* events, DWORD timeoutMs);
    // The line errors since the last call, and clears them.
    DWORD ClearErrors();

    // Received octets not read yet.
    std::size_t Queued() const { return m_rx.size(); }
    int LastErrno() const { return m_errno; }
    const std::string& Path() const { return m_path; }

protected:
    explicit CCommPort(std::string path) : m_path(std::move(path)) {}

    // The descriptor input arrives on (-1: none at the moment).
    virtual int InputFd() = 0;
    // Waits up to timeoutMs (-1: no limit) for input and takes it: 1 some
    // came, 0 none, -1 failure. The default polls InputFd().
    virtual int Pump(int timeoutMs);
    // Octets from the line as they stand (escaped or marked), into the decoder.
    virtual void Decode(const std::uint8_t* data, std::size_t size) = 0;
    // Writes raw octets until deadlineMs (steady clock ms) passes; the count written.
    virtual long WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) = 0;
    virtual void PurgeOutput() {}
    // The line reached its end (the virtual peer went): reads stop waiting.
    void MarkEnded() { m_ended = true; }
    void ResetEnded() { m_ended = false; }
    // An ended line that a new connection can bring back (the device's end).
    virtual bool MayReconnect() const { return false; }
    bool Ended() const { return m_ended; }

    // What decoders report.
    void Received(std::uint8_t octet);
    void LineEvent(DWORD events, DWORD errors);

    // Reads what InputFd() has now into the decoder: 1 some, 0 none, -1 failure.
    int DrainInput();

    int m_errno = 0;

private:
    std::string m_path;
    CommTimeouts m_timeouts;
    std::deque<std::uint8_t> m_rx;
    DWORD m_mask = 0;
    DWORD m_events = 0;
    DWORD m_errors = 0;
    bool m_ended = false;
};

// "COM1".."COM9" (exactly): n 1..9, else 0.
int ComNumber(const std::string& name);
// The path COMn maps to now.
std::string PortPath(int n);
// In-process setting of COMn's path; an empty path removes it.
void SetPortPath(int n, const std::string& path);

// Opens COMn exclusively. Settings are not applied yet.
std::unique_ptr<CCommPort> OpenCommPort(const std::string& name, CommResult* result);
// The same for a path (a Unix socket: virtual; else a terminal).
std::unique_ptr<CCommPort> OpenCommPath(const std::string& path, CommResult* result);

// Steady-clock milliseconds, for deadlines.
std::int64_t NowMs();

}  // namespace serial
