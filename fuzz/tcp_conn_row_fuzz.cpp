// Fuzz target of the connection-row parser: the input is the name of a
// get-next answer as 32-bit sub-identifiers (four bytes each, little end
// first), as the engine hands it over.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/diagnostics/network_status_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<smiUINT32> ids(size / 4);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<smiUINT32>(data[4 * i]) |
                 static_cast<smiUINT32>(data[4 * i + 1]) << 8 |
                 static_cast<smiUINT32>(data[4 * i + 2]) << 16 |
                 static_cast<smiUINT32>(data[4 * i + 3]) << 24;
    TcpConnIndex row;
    const bool ok = ParseTcpConnRow(ids.data(), ids.size(), row);
    static const smiUINT32 kColumn[] = {1, 3, 6, 1, 2, 1, 6, 13, 1, 1};
    const bool shaped = ids.size() == 20 && std::memcmp(ids.data(), kColumn, sizeof kColumn) == 0;
    if (ok != shaped) __builtin_trap();
    if (ok) {
        const long state = static_cast<long>(ids[10]);
        const std::string text = FormatTcpConnRow(row, state);
        if (text.size() < 6 || text.compare(text.size() - 2, 2, "\r\n") != 0) __builtin_trap();
        if (row.localAddress.size() > 43 || row.remoteAddress.size() > 43) __builtin_trap();
    }
    return 0;
}
