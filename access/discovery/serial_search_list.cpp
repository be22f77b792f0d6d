/*
 * Runs a serial view's search. RunSearch queries each search-list entry as a COM port, one fresh
 * record per entry, delivered whether it answered or not, and stops at the first cancel.
 * StartSearch runs it on the worker through SerialSearchThread; Search runs it in the calling
 * thread and keeps the records in the list.
 */
#include "access/discovery/serial_search_list.h"

#include <cstring>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/serial_print_server.h"
#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "res/message_ids.h"

CSerialSearchList::CSerialSearchList(HWND hMainFrame) : CSearchList(hMainFrame, PROTOCOL_SERIAL) {}

CSerialSearchList::~CSerialSearchList() {
    // The worker runs this class's RunSearch, so it must end before the derived part is destroyed.
    StopSearch();
}

int CSerialSearchList::FindOrAdd(const char* address) {
    if (!address) return -1;
    // Any column of any held record can match, compared exactly.
    for (int i = 0; i < GetSize(); ++i) {
        for (int c = 0; c < kColumnCount; ++c) {
            const char* text = m_devices[static_cast<size_t>(i)]->GetColumnText(c);
            if (text && std::strcmp(text, address) == 0) return i;
        }
    }
    if (!IsComPortName(address)) return -1;
    m_pWait->SetTextId(kCheckingPortsText);
    // Appended here at once, as the TCP/IP list does: no search runs now.
    auto record = std::make_unique<CSerialPrintServer>(m_pWait.get());
    // A port that did not answer is not kept; its record is destroyed here.
    if (record->QueryPort(address) != 0) return -1;
    return Add(std::move(record));
}

void CSerialSearchList::FillAddressList(std::vector<std::string>& addresses) {
    for (char n = '1'; n <= '9'; ++n) addresses.push_back(std::string("COM") + n);
}

int CSerialSearchList::QueryPort(const char* port, BOOL bPostAlways) {
    auto record = std::make_unique<CSerialPrintServer>(m_pWait.get());
    const int result = record->QueryPort(port);
    if (result == 0 || bPostAlways) Deliver(std::move(record));
    return result;
}

void CSerialSearchList::RunSearch() {
    CPleaseWaitDlg& wait = *m_pWait;
    wait.Show(m_hMainFrame);
    wait.SetTextId(kCheckingPortsText);
    // Set from whether the view shows any of the printer columns 15 to 19.
    g_bReadPrinterIds.store((m_settings.m_dwColumns & kPrinterColumnBits) != 0);
    for (const std::string& entry : m_settings.m_searchList)
        if (QueryPort(entry.c_str(), TRUE) == 2) break;
    wait.End();
}

void SerialSearchThread(CSearchList* pList) {
    auto* list = static_cast<CSerialSearchList*>(pList);
    list->RunSearch();
    // The flag is cleared before the end is posted, as EndWorker does.
    list->FinishWorker();
    PostMessage(list->GetMainFrame(), UM_SEARCHDONE);
}

int CSerialSearchList::Search(const CSearchSettings& settings) {
    m_settings = settings;
    m_bCollectHere = true;
    RunSearch();
    m_bCollectHere = false;
    return 0;
}

void CSerialSearchList::StartSearch(const CSearchSettings& settings) {
    StopSearch();
    m_bRunning.store(TRUE);
    m_settings = settings;
    RemoveAll();
    StartWorker(&SerialSearchThread);
}
