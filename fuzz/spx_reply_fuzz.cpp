// Fuzz target of the SPX reply readers: the first byte chooses the command
// (and, for Port status, the model), the rest is the reply as received.

#include <cstddef>
#include <cstdint>
#include <string>

#include "access/discovery/spx_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no selector byte and is not tried.
    if (size < 1) return 0;
    const uint8_t which = data[0];
    const BYTE* reply = data + 1;
    const size_t length = size - 1;
    size_t total = 0;
    // which % 5 picks the reader. For Port status, (which / 5) % 7 picks the product: which = 18
    // gives 18 % 5 = 3 and 18 / 5 = 3, so "1400M".
    switch (which % 5) {
        case 0: {
            SpxInfo info;
            if (ReadSpxInfoReply(reply, length, &info) == 0) {
                // Adding every string's size uses each decoded field.
                total += info.m_strProductNumber.size() + info.m_strProductType.size() +
                         info.m_strDatecode.size() + info.m_strSerial.size() +
                         info.m_strFileServer.size() + info.m_strNwName.size() +
                         info.m_strGetCommunity.size() + info.m_strSetCommunity.size() +
                         info.m_strFirmware.size();
                // At most 6 port entries may come from an info reply, and 4 from a Port status
                // reply.
                if (info.m_ports.size() > 6) __builtin_trap();
                for (const SpxPortEntry& p : info.m_ports) total += p.m_strName.size();
            }
            break;
        }
        case 1: {
            SpxConfig config;
            if (ReadSpxConfigReply(reply, length, &config) == 0)
                total += config.m_strFileServer.size() + config.m_strNwName.size();
            break;
        }
        case 2: {
            std::string get, set;
            if (ReadSpxCommunityReply(reply, length, &get, &set) == 0)
                total += get.size() + set.size();
            break;
        }
        case 3: {
            static const char* const products[] = {"1100",  "1200", "1300", "1400M",
                                                   "1400X", "1500", "9999"};
            SpxPortStatus status;
            if (ReadSpxPortStatusReply(reply, length, products[(which / 5) % 7], &status) == 0) {
                total += status.m_strFirmware.size();
                if (status.m_ports.size() > 4) __builtin_trap();
            }
            break;
        }
        default:
            // Selector value 4 tries the UTF-16 conversion alone, capped at 47.
            total += Utf16ToText(reply, length, 47).size();
            break;
    }
    // Past 1 << 24 (16,777,216) bytes in all, the input is answered with -1.
    return total > (1u << 24) ? -1 : 0;
}
