// Fuzz target of the PJL answer assembly: the input is a run of pieces as
// the printer's receives would give them, each a length byte (times 8, at
// most the receive buffer) and that many bytes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "config/diagnostics/pjl_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPjlReplyAssembly answer;
    size_t at = 0;
    size_t total = 0;
    bool first = true;
    while (at < size) {
        size_t length = static_cast<size_t>(data[at++]) * 8;
        if (length > static_cast<size_t>(kPjlBufferSize)) length = kPjlBufferSize;
        if (length > size - at) length = size - at;
        // The page's buffer: the bytes and a terminating zero after them.
        char buffer[kPjlBufferSize + 1];
        std::memcpy(buffer, data + at, length);
        buffer[length] = '\0';
        at += length;
        total += length;
        if (first) {
            answer.AddFirst(buffer, length);
            first = false;
        } else if (!answer.Add(buffer, length)) {
            break;
        }
        if (answer.Received() >= CPjlReplyAssembly::kMaxBytes + kPjlBufferSize) __builtin_trap();
    }
    const std::string& text = answer.Text();
    if (text.size() > total) __builtin_trap();
    if (text.find('\f') != std::string::npos || text.find('\0') != std::string::npos)
        __builtin_trap();
    const std::string done = answer.Finish();
    if (done.compare(done.size() - std::strlen(CPjlReplyAssembly::kSeparator), std::string::npos,
                     CPjlReplyAssembly::kSeparator) != 0)
        __builtin_trap();
    return 0;
}
