#include "access/discovery/ip_search_list.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_settings.h"
#include "access/discovery/discovery_socket.h"
#include "access/discovery/ip_print_server.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "platform/registry/user_file.h"
#include "res/message_ids.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

constexpr int kSendRepeats = 20;
constexpr int kScanBatch = 5;
constexpr DWORD kScanBatchWaitMs = 500;
constexpr DWORD kScanFinalWaitMs = 2000;
constexpr size_t kAddressLineChars = 98;

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// The text between the first `skip` characters and the last one
// ("Multicast<4>" with 10 gives "4"); empty when there is nothing between.
std::string Inner(const std::string& entry, size_t skip) {
    if (entry.size() <= skip + 1) return {};
    return entry.substr(skip, entry.size() - skip - 1);
}

}  // namespace

CIpSearchList::CIpSearchList(HWND hMainFrame) : CSearchList(hMainFrame, PROTOCOL_TCPIP) {}

CIpSearchList::~CIpSearchList() {
    StopSearch();
}

int CIpSearchList::FindOrAdd(const char* address) {
    if (!address) return -1;
    // An address names a unit by its IP Address alone: a gateway or mask of the
    // same text is another unit's business.
    const bool dotted = IsDottedQuad(address);
    for (int i = 0; i < GetSize(); ++i) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (dotted && c != COL_IP_ADDRESS) continue;
            const char* text = m_devices[static_cast<size_t>(i)]->GetColumnText(c);
            if (text && std::strcmp(text, address) == 0) return i;
        }
    }
    if (!dotted) return -1;
    m_pWait->SetTextId(IDS_SEARCHING_LOCAL);
    // Appended here at once: no search runs now, so a posted record would
    // reach a main frame that no longer takes records.
    auto record = std::make_unique<CIpPrintServer>(m_pWait.get());
    if (record->QueryAddress(address) != 0) return -1;
    return Add(std::move(record));
}

int CIpSearchList::QueryAddress(const char* address, BOOL bPostAlways) {
    auto record = std::make_unique<CIpPrintServer>(m_pWait.get());
    const int result = record->QueryAddress(address);
    if (result == 0 || bPostAlways) Deliver(std::move(record));
    return result;
}

int CIpSearchList::QueryAddressFile(const char* path) {
    // A FIFO or device named as the file would hold the search for good.
    const int fd = path ? OpenUserFile(path) : -1;
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "r") : nullptr;
    if (!file) {
        if (fd >= 0) ::close(fd);
        return 0;
    }
    int result = 0;
    char line[kAddressLineChars + 1];
    while (result == 0 && std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (line[0] == '\0') continue;
        const std::string address(line, std::strspn(line, ".1234567890"));
        result = QueryAddress(address.c_str(), TRUE);
    }
    std::fclose(file);
    return result;
}

int CIpSearchList::DiscoverRound(const char* address, int nTimeToLive) {
    ws::SOCKET s = ws::INVALID_SOCKET;
    if (OpenUdpDatagramSocket(&s, m_pWait->GetSafeHwnd()) != 0) return -1;
    if (nTimeToLive != 0)
        ws::setsockopt(s, IPPROTO_IP, IP_MULTICAST_TTL, &nTimeToLive, sizeof nTimeToLive);
    // Every unit of a network answers the first request at once: the socket
    // must hold that burst while the replies are read.
    const int receiveBuffer = kPassReceiveBuffer;
    ws::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);

    // Every unit heard in this pass, in the order heard. A request names at
    // most 179 of them, so on a larger network each request names the next
    // 179 in turn, and the units it does not name answer again. The pass goes
    // on while a round hears a unit it had not heard before: a round that
    // only hears known units has heard every unit that still answers.
    std::vector<UnitId> heard;
    std::set<UnitId> known;
    size_t nextNamed = 0;
    bool again = true;
    bool cancelled = false;
    std::vector<std::vector<BYTE>> batch;
    for (int requests = 0; again && !cancelled && requests < kMaxPassRequests; ++requests) {
        again = false;
        std::vector<UnitId> named;
        for (size_t i = 0; i < heard.size() && named.size() < kMaxHeardIds; ++i)
            named.push_back(heard[(nextNamed + i) % heard.size()]);
        if (!heard.empty()) nextNamed = (nextNamed + named.size()) % heard.size();
        const std::vector<BYTE> request = BuildDiscoveryRequest(named);
        bool sent = false;
        for (int attempt = 0; attempt <= kSendRepeats && !sent; ++attempt)
            sent = SendDiscoveryDatagram(s, address, request.data(),
                                         static_cast<int>(request.size())) == 0;
        if (!sent) {
            ReportError(IDS_ERR_SEND_DISCOVERY, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
            break;
        }
        while (!cancelled) {
            // Everything waiting is read first and handled after, so the
            // socket is emptied as fast as replies arrive.
            batch.clear();
            for (;;) {
                std::vector<BYTE> reply(kDiscoveryReplySize);
                std::string sender;
                const int n =
                    ReceiveUdpDatagram(s, sender, reply.data(), static_cast<int>(reply.size()));
                if (n < 0) break;
                if (!IsDiscoveryReply(reply.data(), static_cast<size_t>(n))) continue;
                batch.push_back(std::move(reply));
            }
            if (batch.empty()) {
                const int wait = m_pWait->WaitForMessage(WM_SOCKET_NOTIFY,
                                                         static_cast<DWORD>(g_nBroadcastTimeout));
                if (wait == CPleaseWaitDlg::kCancelled) cancelled = true;
                if (wait != WM_SOCKET_NOTIFY) break;
                continue;
            }
            for (const std::vector<BYTE>& reply : batch) {
                const UnitId id = ReplyUnitId(reply.data());
                if (!known.insert(id).second) continue;
                // A unit whose tag is not ours is named too, so it stays quiet.
                heard.push_back(id);
                again = true;
                for (int r = ReplyRecordCount(reply.data()); r > 0 && !cancelled; --r) {
                    auto record = std::make_unique<CIpPrintServer>(m_pWait.get());
                    if (record->ParseDiscoveryReply(reply.data(), reply.size()) == 2)
                        cancelled = true;
                    Deliver(std::move(record));
                }
                if (cancelled) break;
            }
        }
    }
    CloseDatagramSocket(s);
    return cancelled ? 2 : 0;
}

int CIpSearchList::ScanSubnet(const char* pattern) {
    std::string prefix = pattern ? pattern : "";
    prefix = prefix.substr(0, prefix.find('*'));
    ws::SOCKET s = ws::INVALID_SOCKET;
    if (OpenUdpDatagramSocket(&s, m_pWait->GetSafeHwnd()) != 0) return 2;
    const std::vector<BYTE> request = BuildDiscoveryRequest({});
    BYTE reply[kDiscoveryReplySize];
    auto readWaiting = [&] {
        int count = 0;
        std::string sender;
        int n;
        while ((n = ReceiveUdpDatagram(s, sender, reply, sizeof reply)) >= 0) {
            if (!IsDiscoveryReply(reply, static_cast<size_t>(n))) continue;
            for (int r = ReplyRecordCount(reply); r > 0; --r) {
                auto record = std::make_unique<CIpPrintServer>(m_pWait.get());
                record->ParseDiscoveryReply(reply, static_cast<size_t>(n));
                Deliver(std::move(record));
            }
            ++count;
        }
        return count;
    };
    int result = 0;
    for (int first = 1; first <= 255 && result == 0; first += kScanBatch) {
        if (m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, kScanBatchWaitMs) ==
            CPleaseWaitDlg::kCancelled) {
            result = 2;
            break;
        }
        for (int host = first; host < first + kScanBatch && host <= 255; ++host) {
            const std::string address = prefix + std::to_string(host);
            SendDiscoveryDatagram(s, address.c_str(), request.data(),
                                  static_cast<int>(request.size()));
        }
        if (first + kScanBatch > 255) {
            int wait = m_pWait->WaitForMessage(WM_SOCKET_NOTIFY, kScanFinalWaitMs);
            // Replies of the last batches still on their way are collected
            // too, for as long as they keep coming.
            while (wait == WM_SOCKET_NOTIFY) {
                readWaiting();
                wait = m_pWait->WaitForMessage(WM_SOCKET_NOTIFY,
                                               static_cast<DWORD>(g_nBroadcastTimeout));
            }
            if (wait == CPleaseWaitDlg::kCancelled) result = 2;
        }
        readWaiting();
    }
    CloseDatagramSocket(s);
    return result;
}

void CIpSearchList::RunSearch() {
    CPleaseWaitDlg& wait = *m_pWait;
    wait.Show(m_hMainFrame);
    wait.SetTextId(IDS_SEARCHING_LOCAL);
    g_bReadPrinterIds.store((m_settings.m_dwColumns & kPrinterColumnBits) != 0);
    int result = 0;
    if (m_settings.m_bNetSearchBuild) result = DiscoverRound("255.255.255.255", 0);
    if (result != 2 && m_settings.m_bListBuild) {
        wait.SetTextId(IDS_SEARCHING_SPECIFIC);
        const std::string group = LoadString(IDS_DISCOVERY_GROUP).value_or(std::string());
        for (const std::string& entry : m_settings.m_searchList) {
            if (entry.find('*') != std::string::npos) {
                if (ScanSubnet(entry.c_str()) != 0) break;
            } else if (EndsWith(entry, "<DB>")) {
                const std::string address = entry.substr(0, entry.size() - 4);
                if (DiscoverRound(address.c_str(), 0) != 0) break;
            } else if (StartsWith(entry, "Multicast")) {
                const int ttl = std::atoi(Inner(entry, 10).c_str());
                if (DiscoverRound(group.c_str(), ttl) != 0) break;
            } else if (StartsWith(entry, "File")) {
                QueryAddressFile(Inner(entry, 5).c_str());
            } else if (QueryAddress(entry.c_str(), TRUE) == 2) {
                break;
            }
        }
    }
    wait.End();
}

void IpSearchThread(CSearchList* pList) {
    auto* list = static_cast<CIpSearchList*>(pList);
    list->RunSearch();
    list->EndWorker();
}

int CIpSearchList::Search(const CSearchSettings& settings) {
    SearchHere(settings, [this] { RunSearch(); });
    RemoveLaterDuplicates();
    return 0;
}

void CIpSearchList::StartSearch(const CSearchSettings& settings) {
    StartFreshWorker(settings, &IpSearchThread);
}
