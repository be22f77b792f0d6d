/*
 * Builds the bytes of a PJL INFO request, maps printer port indexes to TCP ports and assembles a
 * printer's answer, stripping each piece with PjlPieceText while counting the bytes received and
 * noting whether a form feed came.
 */
#include "config/diagnostics/pjl_request.h"

#include <cstring>

namespace {

// The PJL Universal Exit Language sequence, 9 bytes, which opens and closes every request.
const char kUel[] = "\033%-12345X";
const char* const kCommands[kPjlRequestCount] = {"INFO CONFIG",    "INFO MEMORY", "INFO PAGECOUNT",
                                                 "INFO VARIABLES", "INFO STATUS", "INFO ID"};

}  // namespace

const char* const CPjlReplyAssembly::kSeparator = "\r\n- - - - - - -\r\n\r\n";

bool BuildPjlRequest(int requestIndex, BYTE stateByte, std::string& request) {
    if (requestIndex < 0 || requestIndex >= kPjlRequestCount) return false;
    std::string text = std::string(kUel) + "@PJL " + kCommands[requestIndex];
    const std::string end = std::string("\r\n") + kUel;
    // In the padded form the text is cut or filled to 1032 - 11 = 1021 bytes, so with the 11-byte
    // end the request is exactly kPjlBufferSize.
    if (stateByte == kPjlPadded) {
        text += "\r\n@PJL COMMENT ";
        // Spaces up to the end sequence in the last 11 bytes.
        text.resize(kPjlBufferSize - end.size(), ' ');
    }
    request = text + end;
    return true;
}

int PjlTcpPort(int basePort, int portIndex) {
    const long port = static_cast<long>(basePort) + portIndex;
    // Base 9100 with index 2 gives 9102; base 65535 with index 1 gives 65536, out of range, so
    // 9100.
    return port >= 1 && port <= 65535 ? static_cast<int>(port) : kPjlDefaultBasePort;
}

std::string PjlPieceText(const char* data, size_t size) {
    size_t from = 0;
    while (from < size && data[from] == '\0') ++from;
    const char* begin = data + from;
    const void* nul = std::memchr(begin, '\0', size - from);
    size_t length =
        nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - begin) : size - from;
    std::string text(begin, length);
    const size_t ff = text.find('\f');
    if (ff != std::string::npos) text.resize(ff);
    return text;
}

void CPjlReplyAssembly::AddFirst(const char* data, size_t size) {
    m_received += size;
    if (std::memchr(data, '\f', size) != nullptr) m_bFormFeed = true;
    const std::string text = PjlPieceText(data, size);
    // The printer repeats the request line first.
    const size_t eol = text.find("\r\n");
    // A first piece without CR LF contributes no text, though its bytes still count toward
    // kMaxBytes.
    if (eol != std::string::npos) m_text += text.substr(eol + 2);
}

bool CPjlReplyAssembly::Add(const char* data, size_t size) {
    if (m_received >= kMaxBytes) return false;
    if (size == 0) return false;
    m_received += size;
    if (std::memchr(data, '\f', size) != nullptr) m_bFormFeed = true;
    const std::string text = PjlPieceText(data, size);
    // A piece of NUL octets only is no end; a form feed first is.
    if (text.empty() && std::memchr(data, '\f', size) != nullptr) return false;
    m_text += text;
    // The piece that reaches the limit is still appended before false is returned.
    return m_received < kMaxBytes;
}
