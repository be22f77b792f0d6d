// The serial line: SNMP messages in small frames over a COM port, reached
// after a handshake of line breaks. The port stays connected between the
// requests of a session, so only its first request pays for the handshake.

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/core/message_queue.h"
#include "platform/serial/comm_port.h"
#include "snmp/transport.h"

namespace snmpengine {

namespace {

// Every frame header is these three octets, then the frame type, then the payload length low octet
// first, so the length fits in 16 bits.
constexpr smiBYTE kMarker[3] = {0x2E, 0x2C, 0x3A};  // ".,:"
constexpr size_t kHeaderSize = 6;
constexpr smiBYTE kFrameSnmp = 0;
constexpr smiBYTE kFrameDiscovery = 1;
constexpr smiBYTE kFrameError = 0xFE;
constexpr smiBYTE kFrameGoodbye = 0xFF;

// The handshake sends three 20 ms breaks with 20 ms gaps, then waits up to 60 polls of 100 ms (6
// s) for an answer.
constexpr int kBreaks = 3;
constexpr int kBreakMs = 20;
constexpr int kAnswerPolls = 60;
constexpr int kAnswerPollMs = 100;
constexpr int kSettleMs = 200;
// Draining a broken frame: the line counts as quiet after this long without
// an octet; the whole drain is bounded.
constexpr DWORD kQuietMs = 100;
// A drain reads at most 50 × 256 = 12800 octets before giving up.
constexpr int kMaxDrainReads = 50;

// Lets the session's SerialLink own the port; PortOf's static_cast relies on serialPort only ever
// holding a ComLink.
class ComLink : public SerialLink {
public:
    explicit ComLink(std::unique_ptr<serial::CCommPort> p) : port(std::move(p)) {}
    std::unique_ptr<serial::CCommPort> port;
};

serial::CCommPort* PortOf(SessionRecord& s) {
    auto* link = static_cast<ComLink*>(s.serialPort.get());
    return link ? link->port.get() : nullptr;
}

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Releases the port and forgets its name, so the next Connect starts a new handshake.
void DropPort(SessionRecord& s) {
    s.serialPort.reset();
    s.portName[0] = '\0';
    s.serialConnected = false;
}

// Opens the port and applies the line settings and time-outs.
std::unique_ptr<serial::CCommPort> OpenConfigured(const char* name) {
    // Returns null when opening or applying the settings fails. Read time-outs allow 2 ms per
    // octet plus 4000 ms, so a 6-octet header may take 4012 ms.
    serial::CommResult result;
    std::unique_ptr<serial::CCommPort> port = serial::OpenCommPort(name, &result);
    if (!port) return nullptr;
    if (!port->SetSettings(serial::CommSettings{})) return nullptr;
    serial::CommTimeouts t;
    t.m_readInterval = 4000;
    t.m_readTotalMultiplier = 2;
    t.m_readTotalConstant = 4000;
    t.m_writeTotalMultiplier = 2;
    t.m_writeTotalConstant = 400;
    port->SetTimeouts(t);
    return port;
}

// Polls with a zero wait; the first reported event decides, so an error without a break counts as
// no answer.
bool HandshakeAnswered(serial::CCommPort& port) {
    port.SetEventMask(serial::EV_BREAK | serial::EV_ERR);
    for (int i = 0; i < kBreaks; ++i) {
        if (!port.SetBreak()) return false;
        Sleep(kBreakMs);
        if (!port.ClearBreak()) return false;
        Sleep(kBreakMs);
    }
    for (int i = 0; i < kAnswerPolls; ++i) {
        Sleep(kAnswerPollMs);
        DWORD events = 0;
        switch (port.WaitEvent(&events, 0)) {
            case serial::WaitResult::Pending:
                continue;
            case serial::WaitResult::Event:
                // Real ports report a break together with a framing error.
                return (events & serial::EV_BREAK) != 0;
            case serial::WaitResult::Failed:
                return false;
        }
    }
    return false;
}

// 1, or 104 when the device could not be reached.
smiUINT32 Connect(SessionRecord& s, const EntityRecord& e) {
    // Reuses the open port only while it is connected to the same port name the entity names.
    if (s.serialConnected && std::strcmp(s.portName, e.port) == 0 && PortOf(s))
        return SNMPAPI_SUCCESS;
    // Drops any old port first, so any failure below leaves the session disconnected.
    DropPort(s);
    {
        // The handshake runs on its own opening of the port; before it is released, its event mask
        // is cleared, the line settles for 200 ms and pending input is purged.
        std::unique_ptr<serial::CCommPort> port = OpenConfigured(e.port);
        if (!port || !HandshakeAnswered(*port)) return SNMPAPI_TL_UNDELIVERABLE;
        port->SetEventMask(0);
        Sleep(kSettleMs);
        port->Purge(serial::PURGE_RXCLEAR);
    }
    std::unique_ptr<serial::CCommPort> port = OpenConfigured(e.port);
    if (!port) return SNMPAPI_TL_UNDELIVERABLE;
    s.serialPort = std::make_unique<ComLink>(std::move(port));
    // Copies the whole port field, terminator included.
    std::memcpy(s.portName, e.port, sizeof e.port);
    s.serialConnected = true;
    return SNMPAPI_SUCCESS;
}

bool WriteAll(serial::CCommPort& port, const void* data, DWORD size) {
    DWORD written = 0;
    return port.Write(data, size, &written) && written == size;
}

// Example: a length of 300 is written as the octets 0x2C, 0x01.
bool WriteHeader(serial::CCommPort& port, smiBYTE type, size_t length) {
    const smiBYTE header[kHeaderSize] = {kMarker[0],
                                         kMarker[1],
                                         kMarker[2],
                                         type,
                                         static_cast<smiBYTE>(length & 0xFF),
                                         static_cast<smiBYTE>((length >> 8) & 0xFF)};
    return WriteAll(port, header, kHeaderSize);
}

// Reads and drops whatever is still arriving until the line has been quiet,
// so the rest of a broken frame does not pass for the next answer.
void DrainUntilQuiet(serial::CCommPort& port) {
    // Swaps in a 100 ms total read time-out and restores the saved time-outs after the loop, which
    // stops at the first failed or empty read.
    const serial::CommTimeouts saved = port.Timeouts();
    serial::CommTimeouts quiet;
    quiet.m_readTotalConstant = kQuietMs;
    port.SetTimeouts(quiet);
    smiBYTE sink[256];
    for (int i = 0; i < kMaxDrainReads; ++i) {
        DWORD got = 0;
        if (!port.Read(sink, sizeof sink, &got) || got == 0) break;
    }
    port.SetTimeouts(saved);
}

// Reads one frame of the expected type into buffer (room: *size).
// 1; 0 not such a frame; 108 short; 109 too big; 199 read failed or error frame.
smiUINT32 ReadFrame(serial::CCommPort& port, smiBYTE expected, smiBYTE* buffer, smiUINT32* size,
                    bool errorFrameIs199) {
    // On a short header or a foreign frame, the rest is drained first. *size changes only on
    // success.
    smiBYTE h[kHeaderSize];
    DWORD got = 0;
    if (!port.Read(h, kHeaderSize, &got)) return SNMPAPI_TL_OTHER;
    if (got < kHeaderSize) {
        DrainUntilQuiet(port);
        return SNMPAPI_TL_TIMEOUT;
    }
    if (std::memcmp(h, kMarker, sizeof kMarker) != 0 || h[3] != expected) {
        DrainUntilQuiet(port);
        return errorFrameIs199 && h[3] == kFrameError && std::memcmp(h, kMarker, 3) == 0
                   ? smiUINT32{SNMPAPI_TL_OTHER}
                   : smiUINT32{0};
    }
    // Example: h[4] = 0x2C and h[5] = 0x01 give a length of 300.
    const smiUINT32 length = h[4] | (smiUINT32{h[5]} << 8);
    if (length > *size) {
        port.Purge(serial::PURGE_RXCLEAR);
        DrainUntilQuiet(port);
        return SNMPAPI_TL_PDU_TOO_BIG;
    }
    if (!port.Read(buffer, length, &got)) return SNMPAPI_TL_OTHER;
    // A short payload returns without draining.
    if (got < length) return SNMPAPI_TL_TIMEOUT;
    *size = length;
    return SNMPAPI_SUCCESS;
}

// The serial line needs no startup or cleanup.
smiUINT32 Nothing() {
    return SNMPAPI_SUCCESS;
}

// Opening does not touch the port; Send or Query connect on first use.
smiUINT32 Open(SessionRecord& s) {
    s.portName[0] = '\0';
    s.serialPort.reset();
    return SNMPAPI_SUCCESS;
}

smiUINT32 Close(SessionRecord& s) {
    serial::CCommPort* port = PortOf(s);
    if (!s.serialConnected || !port) {
        DropPort(s);
        return SNMPAPI_SUCCESS;
    }
    // The goodbye frame is only sent on a connected port; the port is dropped whether or not it
    // was written.
    const bool said = WriteHeader(*port, kFrameGoodbye, 0);
    DropPort(s);
    return said ? SNMPAPI_SUCCESS : SNMPAPI_TL_NOT_AVAILABLE;
}

smiUINT32 Send(SessionRecord& s, const EntityRecord& e, const smiOCTETS& message) {
    if (Connect(s, e) != SNMPAPI_SUCCESS) return SNMPAPI_TL_UNDELIVERABLE;
    serial::CCommPort& port = *PortOf(s);
    // A write failure keeps the port connected.
    if (!WriteHeader(port, kFrameSnmp, message.len) || !WriteAll(port, message.ptr, message.len))
        return SNMPAPI_TL_OTHER;
    // The answer is read synchronously: the caller may read at once.
    PostMessage(s.hwnd, s.msg, 0, 0);
    return SNMPAPI_SUCCESS;
}

// The serial line has no addresses, so the source and destination entities are left untouched;
// buffer.len carries the room in and the length out.
smiUINT32 Receive(SessionRecord& s, EntityRecord&, EntityRecord&, smiOCTETS& buffer) {
    serial::CCommPort* port = PortOf(s);
    if (!port) return SNMPAPI_TL_OTHER;
    return ReadFrame(*port, kFrameSnmp, buffer.ptr, &buffer.len, true);
}

// The serial line cannot register traps.
smiUINT32 Register(SessionRecord&, smiUINT32) {
    return SNMPAPI_TL_NOT_SUPPORTED;
}

smiUINT32 TextToAddress(const char* text, EntityRecord& e) {
    e.transport = kTransportSerial;
    const size_t n = std::strlen(text);
    // Accepts only "COM" plus one character, optionally followed by ":"; for example "COM2:" is
    // stored as "COM2". The transport kind is set even when the text is rejected.
    if (std::strncmp(text, "COM", 3) != 0 || !(n == 4 || (n == 5 && text[4] == ':')))
        return SNMPAPI_CONTEXT_INVALID;
    std::memcpy(e.port, text, 4);
    e.port[4] = '\0';
    return SNMPAPI_SUCCESS;
}

smiUINT32 AddressToText(const EntityRecord& e, smiUINT32 size, char* buffer) {
    const size_t n = std::strlen(e.port);
    if (size < n + 1) {
        // When there is too little room, only size octets are copied, with no terminator; for
        // example size 3 gives "COM".
        std::memcpy(buffer, e.port, size);
        return SNMPAPI_OUTPUT_TRUNCATED;
    }
    std::memcpy(buffer, e.port, n + 1);
    return SNMPAPI_SUCCESS;
}

smiUINT32 Query(SessionRecord& s, const EntityRecord& e, smiUINT32 size, smiBYTE* buffer) {
    if (Connect(s, e) != SNMPAPI_SUCCESS) return SNMPAPI_TL_UNDELIVERABLE;
    serial::CCommPort& port = *PortOf(s);
    // Asks with an empty discovery frame and expects a discovery frame back.
    if (!WriteHeader(port, kFrameDiscovery, 0)) return SNMPAPI_TL_UNDELIVERABLE;
    smiUINT32 room = size;
    // An error frame here yields 0, not 199, and the length read stays in room.
    return ReadFrame(port, kFrameDiscovery, buffer, &room, false);
}

// The entries follow the order of SnmpTransportOps' fields.
const SnmpTransportOps kOps = {Nothing, Nothing,  Open,          Close,         Send,
                               Receive, Register, TextToAddress, AddressToText, Query};

}  // namespace

const SnmpTransportOps& SerialTransportOps() {
    return kOps;
}

}  // namespace snmpengine
