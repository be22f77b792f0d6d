#pragma once
// CIpSearchList: the TCP/IP search. Its worker, IpSearchThread, walks the
// view's entries with the discovery datagram: a pass to the limited
// broadcast, directed broadcasts ("<DB>"), the multicast group with a
// time-to-live ("Multicast<n>"), subnet scans ("x.y.z.*"), address files
// ("File<path>") and single addresses.

#include <string>

#include "access/discovery/search_list.h"

class CIpSearchList : public CSearchList {
public:
    explicit CIpSearchList(HWND hMainFrame);
    ~CIpSearchList() override;

    int FindOrAdd(const char* address) override;
    int Search(const CSearchSettings& settings) override;
    void StartSearch(const CSearchSettings& settings) override;

    // A discovery pass: 0 done, 2 cancelled, -1 when the socket cannot be opened.
    int DiscoverRound(const char* address, int nTimeToLive);
    // Most requests of one pass. A pass ends when a round hears no new unit;
    // this only stops one that keeps hearing "new" units (a unit answering
    // with a fresh id every time). Not g_nMaxBroadcast: that setting is
    // stored and edited only.
    static constexpr int kMaxPassRequests = 32;
    // The receive buffer a pass asks for: room for the replies of a few
    // thousand units arriving together.
    static constexpr int kPassReceiveBuffer = 8 * 1024 * 1024;
    // Hosts 1 to 255 of the pattern's prefix: 0, or 2 when cancelled or no socket.
    int ScanSubnet(const char* pattern);
    // Queries one address; delivers the record when it answered, or always.
    int QueryAddress(const char* address, BOOL bPostAlways);
    // Each line's leading address, until one does not answer (still listed).
    int QueryAddressFile(const char* path);

private:
    friend void IpSearchThread(CSearchList* pList);
    // The worker's steps, also run by Search in the calling thread.
    void RunSearch();
};

void IpSearchThread(CSearchList* pList);
