/*
 * Runs the NetWare search of a view. The bindery of the primary connection is scanned for
 * device-line objects, each queried by the serial in its name, and only when none is found are SAP
 * requests broadcast over an IPX socket. SAP replies are gathered as address and name first, and
 * the units are queried after the socket is closed. A query result of 2 means cancelled and ends
 * every walk it reaches.
 */
#include "access/discovery/netware_search_list.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ipx_socket.h"
#include "access/discovery/spx_print_server.h"
#include "access/discovery/spx_reply.h"
#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"

namespace {

constexpr const char* kBroadcastAddress = "00000000-FFFFFFFFFFFF";
constexpr uint16_t kDeviceWords[] = {NW_TYPE_DEVICE_OMR, NW_TYPE_DEVICE_QKP};
constexpr WORD kSapServerTypes[] = {kSapTypeOmr, kSapTypeQkp};
// RunSapSearch steps query types by two up to this one: starting at 3 it sends 3, 5, 7 and 9.
constexpr BYTE kLastSapQueryType = 9;

bool IsHexText(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (HexDigitValue(c) < 0) return false;
    return true;
}

}  // namespace

CNetWareSearchList::CNetWareSearchList(HWND hMainFrame) : CSearchList(hMainFrame, PROTOCOL_NONE) {}

CNetWareSearchList::~CNetWareSearchList() {
    StopSearch();
}

std::string CNetWareSearchList::GetObjectNetworkText(const char* name, WORD type) {
    uint32_t conn = 0;
    NwQueryDefaultConnection(&conn);
    uint8_t data[NW_SEGMENT_SIZE] = {};
    uint8_t more = 0, flags = 0;
    if (NwReadPropertySegment(conn, name, type, "NET_ADDRESS", 1, data, &more, &flags) != 0)
        return {};
    char text[9];
    // Only the first four bytes of the segment are used: bytes 00 00 1A 2B give "00001A2B".
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", data[0], data[1], data[2], data[3]);
    return text;
}

int CNetWareSearchList::QueryBySerial(const char* serial, BOOL bPostAlways) {
    auto record = std::make_unique<CSpxPrintServer>(m_pWait.get());
    const int result = record->QueryBySerial(serial);
    // With bPostAlways a failed query is still delivered, so the entry reaches the list even
    // without an answer; the result is returned either way.
    if (result == 0 || bPostAlways) Deliver(std::move(record));
    return result;
}

int CNetWareSearchList::QueryIpxAddress(const std::string& address, const std::string& name,
                                        BOOL bPostAlways) {
    auto record = std::make_unique<CSpxPrintServer>(m_pWait.get());
    record->SetFoundName(name);
    const int result = record->QueryByAddress(address.c_str());
    if (result == 0 || bPostAlways) Deliver(std::move(record));
    return result;
}

int CNetWareSearchList::QueryBinderyObjects(const std::string& network, int* found) {
    uint32_t conn = 0;
    NwQueryPrimaryConnection(&conn);
    for (uint16_t word : kDeviceWords) {
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME] = {};
        // A failing call ends the scan of this type: that is also how the scan ends.
        while (NwScanBinderyObjects(conn, "*", word, &id, name) == 0) {
            // Setting the last byte keeps the name terminated even if the call filled the buffer.
            name[NW_MAX_BINDERY_NAME - 1] = '\0';
            const std::string object = name;
            const std::string prefix = CSpxPrintServer::PrefixOf(object);
            if (prefix.empty()) continue;
            // An unreadable address gives empty text, which never equals a non-empty network, so
            // such objects are skipped.
            if (!network.empty() && GetObjectNetworkText(name, word) != network) continue;
            if (found) ++*found;
            // The serial is the name after its first three characters; only a cancel ends the
            // scan, other failures move on to the next object.
            if (QueryBySerial(object.substr(3).c_str(), TRUE) == 2) return 2;
        }
    }
    return 0;
}

int CNetWareSearchList::SendSapRequests(CIpxSocket& socket, WORD queryType) {
    for (WORD type : kSapServerTypes) {
        // One request per server type; the first send that fails stops the loop, so the second
        // request is then not sent.
        const auto request = BuildSapRequest(queryType, type);
        if (const int e =
                socket.SendTo(kSapSocket, request.data(), static_cast<int>(request.size())))
            return e;
    }
    return 0;
}

void CNetWareSearchList::CollectSapReplies(CIpxSocket& socket, std::vector<Found>& found) {
    BYTE buffer[kSapReceiveSize];
    int n;
    // Drains every datagram waiting now: Receive returns -1 once none is left. One reply can carry
    // several entries, and an address heard twice is kept twice.
    while ((n = socket.Receive(buffer, sizeof buffer)) >= 0) {
        for (const SapEntry& e : ReadSapReply(buffer, static_cast<size_t>(n)))
            found.push_back({IpxAddressText(e.m_net.data(), e.m_node.data()), e.m_strName});
    }
}

int CNetWareSearchList::CollectSapRepliesFor(CIpxSocket& socket, std::vector<Found>& found,
                                             DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        // Drains, then waits for the next notification only for the time left: with ms 2000 and
        // 500 spent, up to 1500.
        CollectSapReplies(socket, found);
        const DWORD elapsed = TicksSince(start);
        if (elapsed >= ms) break;
        const int wait = m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, ms - elapsed);
        if (wait == CPleaseWaitDlg::kCancelled) return 2;
        if (wait == CPleaseWaitDlg::kTimedOut) break;
    }
    // A last drain picks up replies that came after the previous one; after a cancel it is
    // skipped.
    CollectSapReplies(socket, found);
    return 0;
}

int CNetWareSearchList::QueryCollected(const std::vector<Found>& found) {
    for (const Found& f : found)
        if (QueryIpxAddress(f.m_strAddress, f.m_strName, FALSE) == 2) return 2;
    return 0;
}

int CNetWareSearchList::SearchLocalNetwork() {
    m_pWait->SetTextId(IDS_SEARCHING_LOCAL);
    int found = 0;
    if (QueryBinderyObjects({}, &found) == 2) return 2;
    // A bindery with any matching object makes SAP unneeded, so no broadcast is sent then.
    if (found > 0) return 0;

    CIpxSocket socket;
    if (const int e = socket.Open(kBroadcastAddress, m_pWait.get(), 0)) {
        // The socket error is reported and returned as 2, which also keeps RunSearch from walking
        // the entries.
        ReportError(kSapSocketErrorText, ERRCAT_APP, static_cast<UINT>(e), ERRCAT_WINSOCK, TRUE);
        return 2;
    }
    std::vector<Found> collected;
    for (WORD queryType : {WORD{1}, WORD{3}}) {
        if (const int e = SendSapRequests(socket, queryType)) {
            ReportError(kSapSendErrorText, ERRCAT_APP, static_cast<UINT>(e), ERRCAT_WINSOCK, TRUE);
            return 2;
        }
        // Units answer after the requests went out: reading only what has
        // already arrived would miss them, so wait the broadcast time.
        if (CollectSapRepliesFor(socket, collected, static_cast<DWORD>(g_nBroadcastTimeout)) == 2)
            return 2;
    }
    socket.Close();
    return QueryCollected(collected);
}

void CNetWareSearchList::RunSearch() {
    CPleaseWaitDlg& wait = *m_pWait;
    wait.Show(m_hMainFrame);
    wait.SetTextId(kSearchingNetworkText);
    // Set before any query so the records of this search see it: true when any printer column or
    // the lowest column bit is shown.
    g_bReadSpxDetails.store((m_settings.m_dwColumns & (kPrinterColumnBits | 0x1)) != 0);
    int result = 0;
    if (m_settings.m_bNetSearchBuild) result = SearchLocalNetwork();
    if (result != 2 && m_settings.m_bListBuild) {
        wait.SetTextId(IDS_SEARCHING_SPECIFIC);
        for (const std::string& entry : m_settings.m_searchList) {
            if (entry.find('>') == std::string::npos) {
                result = QueryBySerial(entry.c_str(), TRUE);
            } else {
                // The network is the entry's last eight characters: "<All on Network> 0000ABCD"
                // gives "0000ABCD"; a shorter entry is used whole.
                const std::string network =
                    entry.size() >= 8 ? entry.substr(entry.size() - 8) : entry;
                result = QueryBinderyObjects(network, nullptr);
            }
            if (result == 2) break;
        }
    }
    wait.End();
}

void CNetWareSearchList::RunSapSearch() {
    CPleaseWaitDlg& wait = *m_pWait;
    wait.Show(m_hMainFrame);
    wait.SetTextId(kSearchingNetworkText);
    CIpxSocket socket;
    std::vector<Found> collected;
    // A socket that cannot be opened ends this search without a report.
    if (socket.Open(kBroadcastAddress, m_pWait.get(), 0) == 0) {
        bool cancelled = false;
        for (WORD type = m_nFirstQueryType; type <= kLastSapQueryType; type += 2) {
            if (SendSapRequests(socket, type) != 0) break;
            const int r = wait.WaitForMessage(WM_SOCKET_NOTIFY, kSapWaitMs);
            cancelled = r == CPleaseWaitDlg::kCancelled;
            // WaitForMessage returns the message itself when a datagram came; kSapWaitMs passing
            // with no answer ends the rising query types.
            if (r != WM_SOCKET_NOTIFY) break;
            // The first answer is there; the other units' may come a little
            // later, and would be lost once the socket closes.
            cancelled = CollectSapRepliesFor(socket, collected,
                                             static_cast<DWORD>(g_nBroadcastTimeout)) == 2;
            if (cancelled) break;
        }
        socket.Close();
        // After a cancel nothing more is asked.
        if (!cancelled) QueryCollected(collected);
    }
    wait.End();
}

void NetWareSearchThread(CSearchList* pList) {
    auto* list = static_cast<CNetWareSearchList*>(pList);
    list->RunSearch();
    list->EndWorker();
}

void SapSearchThread(CSearchList* pList) {
    auto* list = static_cast<CNetWareSearchList*>(pList);
    list->RunSapSearch();
    list->EndWorker();
}

int CNetWareSearchList::Search(const CSearchSettings& settings) {
    // The same steps run in the calling thread; later duplicates are removed only on this path,
    // and the result is always 0.
    SearchHere(settings, [this] { RunSearch(); });
    RemoveLaterDuplicates();
    return 0;
}

void CNetWareSearchList::StartSearch(const CSearchSettings& settings) {
    StartFreshWorker(settings, &NetWareSearchThread);
}

void CNetWareSearchList::StartSapSearch(BYTE firstQueryType) {
    // Any running worker is stopped first, and the query type is stored before the new worker
    // starts, since RunSapSearch reads it.
    StopSearch();
    m_bRunning.store(TRUE);
    m_nFirstQueryType = firstQueryType;
    StartWorker(&SapSearchThread);
}

int CNetWareSearchList::FindOrAdd(const char* address) {
    if (!address) return -1;
    const std::string text = address;
    // The keyword is compared with case; -2 tells the caller a search was started instead of an
    // index found.
    if (text == "SAP") {
        StartSapSearch(3);
        return -2;
    }
    for (int i = 0; i < GetSize(); ++i) {
        // A case-insensitive match in any column of a held record returns that record's index.
        for (int c = 0; c < kColumnCount; ++c) {
            const char* column = m_devices[static_cast<size_t>(i)]->GetColumnText(c);
            if (column && ::strcasecmp(column, address) == 0) return i;
        }
    }
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return -1;
    const std::string net = text.substr(0, dash);
    const std::string node = text.substr(dash + 1);
    if (!IsHexText(net) || !IsHexText(node)) return -1;
    for (int i = 0; i < GetSize(); ++i) {
        const char* hw = m_devices[static_cast<size_t>(i)]->GetColumnText(COL_HW_ADDRESS);
        // Only the node part is compared with the hardware address: "1A2B-0080AB123456" matches a
        // record whose address is 0080AB123456.
        if (hw && ::strcasecmp(hw, node.c_str()) == 0) return i;
    }
    auto record = std::make_unique<CSpxPrintServer>(m_pWait.get());
    // Anything else is queried now, in this thread; a unit that does not answer is not added and
    // gives -1.
    if (record->QueryByAddress(address, m_pWait.get()) != 0) return -1;
    return Add(std::move(record));
}
