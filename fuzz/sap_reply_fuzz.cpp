// Fuzz target of the SAP reply reader: any bytes as a received reply, then
// every entry's address text and name walked.

#include <cstddef>
#include <cstdint>

#include "access/discovery/spx_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t total = 0;
    for (const SapEntry& e : ReadSapReply(data, size)) {
        total += IpxAddressText(e.m_net.data(), e.m_node.data()).size();
        total += e.m_strName.size() + e.m_nSocket + e.m_nHops;
        if (e.m_strName.size() > 47) __builtin_trap();
    }
    return total > (1u << 24) ? -1 : 0;
}
