#pragma once
// The PJL page's wire pieces, free of sockets: the INFO request in its plain
// and padded forms, the TCP port of a printer port, and the assembly of a
// printer's answer from the pieces it arrives in.

#include <cstddef>
#include <string>

#include "platform/core/types.h"

constexpr int kPjlBufferSize = 1032;
constexpr int kPjlRequestCount = 6;
constexpr int kPjlDefaultBasePort = 9100;

// Per-port PJL state bytes.
constexpr BYTE kPjlNoPrinter = 0;
constexpr BYTE kPjlPlain = 1;
constexpr BYTE kPjlPadded = 2;

// The request bytes for request index 0..5 ("INFO CONFIG" .. "INFO ID"); the
// padded form (state byte 2) is exactly 1032 bytes. False for another index.
bool BuildPjlRequest(int requestIndex, BYTE stateByte, std::string& request);

// The TCP port of printer port index; a sum outside 1..65535 would reach some
// other port once cut to 16 bits, so it gives the default raw port instead.
int PjlTcpPort(int basePort, int portIndex);

// The text of one received piece: its bytes after any leading NUL octets
// (some printers lead with one), up to the next NUL (the receive buffer is a
// C string) and up to the first form feed.
std::string PjlPieceText(const char* data, size_t size);

// Builds the response text of one request from the pieces of the answer:
// the first piece loses the printer's echo of the request line, later pieces
// are appended whole, an empty piece (nothing received, or a form feed
// first) ends the answer. A printer that never stops is cut off after
// kMaxBytes in all.
class CPjlReplyAssembly {
public:
    static constexpr size_t kMaxBytes = 64 * 1024;
    static const char* const kSeparator;  // "\r\n- - - - - - -\r\n\r\n"

    // The first piece (already known not to be empty).
    void AddFirst(const char* data, size_t size);
    // A later piece; false when the answer has ended (this piece empty, or
    // the limit reached).
    bool Add(const char* data, size_t size);
    // The appended text, the note (empty: none) and the separator.
    std::string Finish(const std::string& note = {}) const { return m_text + note + kSeparator; }
    // The size limit is reached.
    bool Full() const { return m_received >= kMaxBytes; }
    // A form feed came: the printer's answer is whole.
    bool Whole() const { return m_bFormFeed; }
    const std::string& Text() const { return m_text; }
    size_t Received() const { return m_received; }

private:
    std::string m_text;
    size_t m_received = 0;
    bool m_bFormFeed = false;
};
