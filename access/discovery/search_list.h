#pragma once
// CSearchList: the device records found for one view, and the search that
// finds them on a worker thread. Records reach the main frame only as posted
// UM_DEVICEFOUND messages (the record is the payload, a CPrintServer, and its
// pointer is in wParam); the end of a search is UM_SEARCHDONE. The array of
// held records is touched only on the user-interface thread.
//
// Also the static column table of the device list, shared by every list and
// by the view code.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "access/discovery/print_server.h"
#include "platform/core/types.h"

class CPleaseWaitDlg;

// What a search reads of its view: the two build flags, the search-list
// entries in their stored order, and the column bits the view shows.
struct CSearchSettings {
    BOOL m_bNetSearchBuild = FALSE;  // "Search Local Network"
    BOOL m_bListBuild = FALSE;       // "Specify Devices/Networks"
    std::vector<std::string> m_searchList;
    DWORD m_dwColumns = 0;
};

// One entry of the column table.
struct CColumnInfo {
    std::string m_strTitle;  // up to 24 characters, from the string table
    UINT m_nTitleId;
    int m_nWidth;
    int m_nAutoWidth;
    int m_nFilterKind;  // 0 text pattern, 1 values in the list, 2 fixed values
    std::vector<std::string> m_fixedValues;
    int m_nSortKind;  // 1 as IP addresses, 0 as text
    DWORD m_dwBits;
};

constexpr DWORD kPrinterColumnBits = 0xF8000;
constexpr BYTE kNoColumn = 255;

class CSearchList {
public:
    enum Protocol : int {
        PROTOCOL_NONE = 0,
        PROTOCOL_TCPIP = 6,
        PROTOCOL_NETWARE = 7,
        PROTOCOL_SERIAL = 8
    };

    // hMainFrame receives the found records, the end, and the status texts.
    CSearchList(HWND hMainFrame, int nProtocol);
    virtual ~CSearchList();
    CSearchList(const CSearchList&) = delete;
    CSearchList& operator=(const CSearchList&) = delete;

    // Index of the held record that shows the text in any column; otherwise
    // the protocol may query the address and append what answered; -1.
    virtual int FindOrAdd(const char* address) = 0;
    // Addresses a user may pick for this protocol.
    virtual void FillAddressList(std::vector<std::string>& addresses);
    // The whole search in the calling thread, the records appended here; then
    // later duplicates of a replied record are deleted.
    virtual int Search(const CSearchSettings& settings) = 0;
    // Clears the held records and starts the worker.
    virtual void StartSearch(const CSearchSettings& settings) = 0;

    void RemoveAll();
    // -1 (and the record deleted) when a held record that has replied shows
    // the same H/W Address; otherwise appended and its index returned.
    int AddUnique(std::unique_ptr<CPrintServer> pDevice);
    int Add(std::unique_ptr<CPrintServer> pDevice);
    CPrintServer* GetDevice(int nIndex) const;
    int GetSize() const { return static_cast<int>(m_devices.size()); }
    // Changes whenever held records go (a new search, duplicates dropped), and
    // differs between lists: an index kept under one generation names the
    // same record only while the generation stays.
    unsigned GetGeneration() const { return m_nGeneration; }
    // Cancels a running search again and again until its worker has ended.
    void StopSearch();
    BOOL IsRunning() const { return m_bRunning.load(); }
    int GetProtocol() const { return m_nProtocol; }
    CPleaseWaitDlg& GetWaitDlg() const { return *m_pWait; }
    HWND GetMainFrame() const { return m_hMainFrame; }

    // Column table.
    static std::string GetColumnName(int nIndex);
    // Exact comparison; kNoColumn when no title matches.
    static int GetColumnIndex(const std::string& title);
    static BOOL IsPrinterColumn(int nIndex);
    static int GetAutoWidth(int nIndex);
    // The device list sizes columns to their titles and texts through this.
    static void SetAutoWidth(int nIndex, int nWidth);
    static int GetColumnWidth(int nIndex);
    static void SetColumnWidth(int nIndex, int nWidth);
    static const CColumnInfo* GetColumnInfo(int nIndex);

protected:
    // Where a record found by this list goes: posted to the main frame, or,
    // in a search run in the calling thread, appended here.
    void Deliver(std::unique_ptr<CPrintServer> pDevice);
    // Starts fn on the worker thread; the running flag is already set.
    void StartWorker(void (*fn)(CSearchList*));
    void FinishWorker();
    void RemoveLaterDuplicates();
    // Search's frame: the view settings taken, walk run with the records
    // kept in this list instead of posted.
    template <class Walk>
    void SearchHere(const CSearchSettings& settings, Walk walk) {
        m_settings = settings;
        m_bCollectHere = true;
        walk();
        m_bCollectHere = false;
    }
    // StartSearch's frame: a running search stopped, the held records
    // cleared, fn started on the worker with the new settings.
    void StartFreshWorker(const CSearchSettings& settings, void (*fn)(CSearchList*));
    // A worker's last steps: the running flag cleared, the end posted.
    void EndWorker();

    std::vector<std::unique_ptr<CPrintServer>> m_devices;
    std::atomic<BOOL> m_bRunning{FALSE};
    CSearchSettings m_settings;
    std::unique_ptr<CPleaseWaitDlg> m_pWait;
    int m_nProtocol;
    HWND m_hMainFrame;
    bool m_bCollectHere = false;  // Search: records stay in this list

private:
    static unsigned NextGeneration();

    unsigned m_nGeneration = NextGeneration();
    std::thread m_worker;
};
