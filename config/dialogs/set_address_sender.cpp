/*
 * Opens one UDP socket, optionally sets its multicast time-to-live, and sends the request to each
 * destination in turn under a shared limit on the number of sends, then closes the socket.
 */
#include "config/dialogs/set_address_sender.h"

#include "access/discovery/discovery_socket.h"
#include "access/env/please_wait_dlg.h"

SetAddressSent SendSetAddressRequest(CPleaseWaitDlg* pWaitDlg,
                                     const BYTE request[kSetAddressRequestSize],
                                     const std::vector<std::string>& destinations, int ttl) {
    ws::SOCKET s = ws::INVALID_SOCKET;
    // The wait window's handle is passed when there is one, otherwise 0. A failure returns before
    // any send.
    if (OpenUdpDatagramSocket(&s, pWaitDlg ? pWaitDlg->GetSafeHwnd() : 0) != 0)
        return SetAddressSent::NoSocket;
    if (ttl != 0) ws::setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl);
    int sends = 0;
    bool sent = true;
    for (const std::string& to : destinations) {
        bool this_sent = false;
        // The send count is shared across all destinations. For example, if the first destination
        // fails 20 times, later destinations get no attempt at all.
        while (!this_sent && sends < kMaxSetAddressSends) {
            ++sends;
            this_sent = SendDiscoveryDatagram(s, to.c_str(), request, kSetAddressRequestSize) == 0;
        }
        // A single unreached destination makes the whole result Failed, even though other
        // destinations may have received the request.
        sent = sent && this_sent;
    }
    CloseDatagramSocket(s);
    return sent ? SetAddressSent::Sent : SetAddressSent::Failed;
}
