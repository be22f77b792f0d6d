// Fuzz target of the discovery reply reader: any bytes as a received
// datagram, read into a record the way a discovery pass reads them. Every
// column text is then walked, so a field left without its terminator shows.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/please_wait_dlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CPleaseWaitDlg wait(0, TRUE);
    CIpPrintServer record(&wait);
    if (IsDiscoveryReply(data, size)) {
        (void)ReplyUnitId(data);
        (void)ReplyRecordCount(data);
    }
    record.ParseDiscoveryReply(data, size);
    size_t total = 0;
    for (int port = -1; port < kMaxPorts; ++port) {
        record.SelectPort(port);
        for (int c = 0; c < kColumnCount; ++c)
            if (const char* text = record.GetColumnText(c)) total += std::strlen(text);
    }
    total += std::strlen(record.GetGetCommunity()) + std::strlen(record.GetSetCommunity());
    return total > (1u << 20) ? -1 : 0;
}
