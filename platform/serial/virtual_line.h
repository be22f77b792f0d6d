#pragma once
// The virtual back end: a serial cable made of a Unix stream socket.
//
// The device's end (the simulator) listens on the socket's path; the
// workstation's COM port connects to it. Octets travel escaped so that the
// line can carry breaks: FF FF is a data octet FF, FF 01 break on, FF 02
// break off. A received break-on is reported as EV_BREAK | EV_ERR with
// CE_BREAK | CE_FRAME, as a real port reports it.

#include <memory>
#include <string>

#include "platform/serial/comm_port.h"

namespace serial {

// Escape octet and the two in-band signals after it.
constexpr std::uint8_t kEscape = 0xFF;
constexpr std::uint8_t kBreakOn = 0x01;
constexpr std::uint8_t kBreakOff = 0x02;

// What both ends share: one connection, the escaping, the breaks.
class CVirtualEnd : public CCommPort {
public:
    ~CVirtualEnd() override;
    // A virtual line runs at any speed and framing.
    bool SetSettings(const CommSettings&) override { return true; }
    bool SetBreak() override { return Signal(kBreakOn); }
    bool ClearBreak() override { return Signal(kBreakOff); }
    bool InBreak() const { return m_peerBreak; }  // the peer holds a break now

protected:
    explicit CVirtualEnd(std::string path) : CCommPort(std::move(path)) {}
    int InputFd() override { return m_conn; }
    void Decode(const std::uint8_t* data, std::size_t size) override;
    long WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) override;
    // A new connection: the old one is closed and the decoder starts afresh.
    void Adopt(int fd);
    bool Signal(std::uint8_t what);

    int m_conn = -1;

private:
    bool SendAll(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs,
                 std::size_t* sent);

    bool m_escaped = false;
    bool m_peerBreak = false;
};

// The workstation's end: connects to path, exclusively (a lock file beside it).
std::unique_ptr<CCommPort> OpenVirtualPort(const std::string& path, CommResult* result);

// The device's end. A new connection replaces the old one (the workstation
// closed and opened its port again); octets written while nobody is
// connected are lost, as on a cable with nothing at its end.
class CVirtualLine : public CVirtualEnd {
public:
    // Listens on path (an old socket file there is replaced). errno on failure.
    static std::unique_ptr<CVirtualLine> Listen(const std::string& path, int* error);
    ~CVirtualLine() override;

    bool Connected() const { return m_conn >= 0 && !Ended(); }
    bool SetBreak() override;
    bool ClearBreak() override;
    int Connections() const { return m_connections; }

protected:
    int Pump(int timeoutMs) override;
    long WriteRaw(const std::uint8_t* data, std::size_t size, std::int64_t deadlineMs) override;
    bool MayReconnect() const override { return true; }

private:
    CVirtualLine(std::string path, int listener)
        : CVirtualEnd(std::move(path)), m_listener(listener) {}
    void AcceptWaiting();

    int m_listener;
    int m_connections = 0;
};

}  // namespace serial
