#pragma once
// CSerialSearchList: the search of a serial view. Its worker,
// SerialSearchThread, queries every COM port named in the view's entries,
// one record per port: a port without an answering unit is listed as No
// Response. The view's build flags are not consulted.

#include "access/discovery/search_list.h"

class CSerialSearchList : public CSearchList {
public:
    static constexpr UINT kCheckingPortsText = 6104;

    explicit CSerialSearchList(HWND hMainFrame);
    ~CSerialSearchList() override;

    int FindOrAdd(const char* address) override;
    void FillAddressList(std::vector<std::string>& addresses) override;
    int Search(const CSearchSettings& settings) override;
    void StartSearch(const CSearchSettings& settings) override;

    // Queries one port; delivers the record when it answered, or always.
    // 0, 2 cancelled, -1.
    int QueryPort(const char* port, BOOL bPostAlways);

private:
    friend void SerialSearchThread(CSearchList* pList);
    void RunSearch();
};

void SerialSearchThread(CSearchList* pList);
