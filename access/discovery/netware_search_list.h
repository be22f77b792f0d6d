#pragma once
// CNetWareSearchList: the search of a NetWare view. Its worker,
// NetWareSearchThread, scans the primary file server's bindery for the
// device lines' objects (falling back to SAP when there are none), then
// walks the view's entries: serial numbers, and "<All on Network> NNNNNNNN"
// entries that query every device-line object on that network. The keyword
// "SAP" runs SapSearchThread instead: SAP queries of rising query types.

#include <string>
#include <vector>

#include "access/discovery/search_list.h"

class CSpxPrintServer;

class CNetWareSearchList : public CSearchList {
public:
    static constexpr UINT kSearchingNetworkText = 6174;
    static constexpr UINT kSapSocketErrorText = 5041;
    static constexpr UINT kSapSendErrorText = 5042;
    static constexpr DWORD kSapWaitMs = 5000;

    explicit CNetWareSearchList(HWND hMainFrame);
    ~CNetWareSearchList() override;

    int FindOrAdd(const char* address) override;
    int Search(const CSearchSettings& settings) override;
    void StartSearch(const CSearchSettings& settings) override;

    // Starts the SAP search from a query type; the held records stay.
    void StartSapSearch(BYTE firstQueryType);
    // 0, or 2 when cancelled or SAP could not be used.
    int SearchLocalNetwork();
    int QueryBySerial(const char* serial, BOOL bPostAlways);
    // name: what the unit was found under (its SAP name), or empty.
    int QueryIpxAddress(const std::string& address, const std::string& name, BOOL bPostAlways);

    // The network of an object's NET_ADDRESS as eight hexadecimal digits;
    // empty when it cannot be read. type: the call word.
    static std::string GetObjectNetworkText(const char* name, WORD type);

private:
    friend void NetWareSearchThread(CSearchList* pList);
    friend void SapSearchThread(CSearchList* pList);
    struct Found {
        std::string m_strAddress;
        std::string m_strName;
    };
    void RunSearch();
    void RunSapSearch();
    // Bindery objects of the device-line types with an accepted prefix: each
    // with its name; network (non-empty) keeps only the objects on it.
    int QueryBinderyObjects(const std::string& network, int* found);
    // Sends the two requests of a query type: 0 or the WinSock error.
    int SendSapRequests(class CIpxSocket& socket, WORD queryType);
    void CollectSapReplies(class CIpxSocket& socket, std::vector<Found>& found);
    // Collects while replies come, for ms: 0, or 2 when cancelled.
    int CollectSapRepliesFor(class CIpxSocket& socket, std::vector<Found>& found, DWORD ms);
    int QueryCollected(const std::vector<Found>& found);

    BYTE m_nFirstQueryType = 3;
};

void NetWareSearchThread(CSearchList* pList);
void SapSearchThread(CSearchList* pList);
