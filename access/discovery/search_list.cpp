/*
 * Keeps one view's found records and the search that fills them, plus the device list's column
 * table, a single static shared by every list. StartFreshWorker stops any old worker, clears the
 * records and starts a new one. The worker passes each record to Deliver, which posts it to the
 * main frame or, while Search collects here, appends it. StopSearch cancels again and again until
 * the worker clears the running flag, then joins it. Removing records takes a new number from one
 * process-wide counter.
 */
#include "access/discovery/search_list.h"

#include <mutex>

#include "access/env/please_wait_dlg.h"
#include "platform/core/message_queue.h"
#include "res/message_ids.h"
#include "res/string_table.h"

namespace {

std::vector<CColumnInfo>& Columns() {
    // One table for all lists, so a width set through any list is seen by every list; titles stay
    // empty until LoadColumnTitles fills them.
    static std::vector<CColumnInfo> table = {
        {"", 6010, 140, 10, 0, {}, 0, 0x1},
        {"", 6029, 150, 10, 0, {}, 0, 0x2},
        {"", 6011, 100, 10, 0, {}, 1, 0x4},
        {"", 6012, 100, 10, 0, {}, 0, 0x8},
        {"", 6013, 70, 10, 0, {}, 0, 0x10},
        {"", 6028, 60, 10, 0, {}, 0, 0x20},
        {"", 6014, 100, 10, 0, {}, 1, 0x40},
        {"", 6015, 100, 10, 0, {}, 1, 0x80},
        {"", 6016, 120, 10, 1, {}, 0, 0x100},
        {"", 6017, 60, 10, 1, {}, 0, 0x200},
        {"", 6018, 60, 10, 0, {}, 0, 0x400},
        {"", 6025, 140, 10, 0, {}, 0, 0x800},
        {"", 6026, 140, 10, 1, {}, 0, 0x1000},
        {"", 6027, 140, 10, 2, {"RPrinter", "PServer", "Unknown"}, 0, 0x2000},
        {"", 6019, 80, 10, 2, {"Good", "Warning", "Error"}, 0, 0x4800},
        {"", 6020, 110, 10, 0, {}, 0, 0x8000},
        {"", 6021, 180, 10, 1, {}, 0, 0x10000},
        {"", 6022, 150, 10, 1, {}, 0, 0x20000},
        {"", 6023, 140, 10, 1, {}, 0, 0x40000},
        {"", 6030, 40, 10, 0, {}, 0, 0x80000},
    };
    return table;
}

void LoadColumnTitles() {
    for (CColumnInfo& column : Columns()) {
        // A missing string gives an empty title; a longer one is cut to 24 characters.
        std::string title = LoadString(column.m_nTitleId).value_or(std::string());
        if (title.size() > 24) title.resize(24);
        column.m_strTitle = title;
    }
}

std::vector<CColumnInfo>& LoadedColumns() {
    static std::once_flag once;
    // Name lookups get loaded titles even when no list has been constructed yet.
    std::call_once(once, LoadColumnTitles);
    return Columns();
}

constexpr DWORD kStopStepMs = 50;

bool ValidColumn(int nIndex) {
    return nIndex >= 0 && nIndex < kColumnCount;
}

}  // namespace

CSearchList::CSearchList(HWND hMainFrame, int nProtocol)
    : m_pWait(std::make_unique<CPleaseWaitDlg>(hMainFrame, TRUE)),
      m_nProtocol(nProtocol),
      m_hMainFrame(hMainFrame) {
    LoadColumnTitles();
}

// The worker uses this list and its wait window, so it is joined here, before the records and the
// wait window member are destroyed.
CSearchList::~CSearchList() {
    StopSearch();
    RemoveAll();
}

void CSearchList::FillAddressList(std::vector<std::string>&) {}

unsigned CSearchList::NextGeneration() {
    // One counter for the whole process, so no two lists or changes share a number; the first is
    // 1.
    static std::atomic<unsigned> last{0};
    return ++last;
}

void CSearchList::RemoveAll() {
    while (!m_devices.empty()) m_devices.pop_back();
    m_nGeneration = NextGeneration();
}

int CSearchList::AddUnique(std::unique_ptr<CPrintServer> pDevice) {
    if (!pDevice) return -1;
    const char* hw = pDevice->GetColumnText(COL_HW_ADDRESS);
    for (const auto& held : m_devices) {
        const char* heldHw = held->GetColumnText(COL_HW_ADDRESS);
        // Only records that have replied count, and a record missing either address is always
        // added. A rejected record is destroyed when pDevice goes out of scope.
        if (held->HasReplied() && hw && heldHw && std::string(hw) == heldHw) return -1;
    }
    return Add(std::move(pDevice));
}

int CSearchList::Add(std::unique_ptr<CPrintServer> pDevice) {
    m_devices.push_back(std::move(pDevice));
    return static_cast<int>(m_devices.size()) - 1;
}

CPrintServer* CSearchList::GetDevice(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetSize()) return nullptr;
    return m_devices[static_cast<size_t>(nIndex)].get();
}

void CSearchList::Deliver(std::unique_ptr<CPrintServer> pDevice) {
    if (m_bCollectHere) {
        Add(std::move(pDevice));
        return;
    }
    // The pointer is taken before ownership moves into the payload, so wParam names the record the
    // main frame receives.
    const WPARAM pointer = reinterpret_cast<WPARAM>(pDevice.get());
    PostMessage(m_hMainFrame, UM_DEVICEFOUND, pointer, 0, CMsgPayload::Of(std::move(pDevice)));
}

void CSearchList::RemoveLaterDuplicates() {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (!m_devices[i]->HasReplied()) continue;
        const std::string hw = m_devices[i]->GetColumnText(COL_HW_ADDRESS);
        // j walks from the end down to i+1, so an erase never shifts an index still to be visited,
        // and the record at i is kept. Example: A replied with X, then B and C show X: C goes at
        // j=2, then B at j=1.
        for (size_t j = m_devices.size(); j-- > i + 1;) {
            const char* other = m_devices[j]->GetColumnText(COL_HW_ADDRESS);
            if (other && hw == other) {
                m_devices.erase(m_devices.begin() + static_cast<long>(j));
                m_nGeneration = NextGeneration();
            }
        }
    }
}

void CSearchList::StartWorker(void (*fn)(CSearchList*)) {
    // Assigning to a thread that is still joinable calls std::terminate, so a finished earlier
    // worker is joined first.
    if (m_worker.joinable()) m_worker.join();
    m_worker = std::thread(fn, this);
}

void CSearchList::FinishWorker() {
    m_bRunning.store(FALSE);
}

void CSearchList::StartFreshWorker(const CSearchSettings& settings, void (*fn)(CSearchList*)) {
    StopSearch();
    // The flag is set before the thread starts, so a StopSearch right after it waits for this
    // worker. The settings are copied before the start, so the worker never reads them while they
    // change.
    m_bRunning.store(TRUE);
    m_settings = settings;
    RemoveAll();
    StartWorker(fn);
}

void CSearchList::EndWorker() {
    FinishWorker();
    // The flag is cleared first, so a waiting StopSearch can join while the end is still queued;
    // its final drain gives the message time to arrive.
    PostMessage(m_hMainFrame, UM_SEARCHDONE);
}

void CSearchList::StopSearch() {
    // Held until the worker has ended: a cancel that fell between two of its
    // waits would let it ask one more unit before the next repetition.
    const bool stopping = m_bRunning.load();
    // Only a stop that found a running search holds the cancel, so only that one releases it.
    if (stopping) m_pWait->HoldCancel(TRUE);
    // Each outer step lasts about 50 ms, and the cancel is repeated on every sixth, roughly every
    // 300 ms.
    int step = 0;
    while (m_bRunning.load()) {
        // A serial handshake or an SPX connect can take seconds: the window
        // keeps painting and posted messages flow meanwhile, but no user input
        // is taken, so no command starts inside this one.
        const DWORD start = GetTickCount();
        for (DWORD elapsed = 0; elapsed < kStopStepMs && m_bRunning.load();
             elapsed = TicksSince(start)) {
            PumpNonInputMessages();
            // Waits in slices of at most 10 ms, shorter at the end of a step: with 45 ms elapsed
            // it waits 5.
            WaitForThreadMessage(kStopStepMs - elapsed < 10 ? kStopStepMs - elapsed : 10);
        }
        // A cancel that arrives between two waits of the worker is lost: repeat it.
        if (++step % 6 == 0) m_pWait->Cancel();
    }
    const bool hadWorker = m_worker.joinable();
    if (hadWorker) m_worker.join();
    if (stopping) m_pWait->HoldCancel(FALSE);
    // Without a worker nothing was posted, so there is nothing to drain.
    if (!hadWorker) return;
    // Let what the worker posted last reach its targets.
    while (m_pWait->WaitForMessage(WM_NULL, 10) != CPleaseWaitDlg::kTimedOut) {
    }
}

std::string CSearchList::GetColumnName(int nIndex) {
    if (!ValidColumn(nIndex)) return {};
    return LoadedColumns()[static_cast<size_t>(nIndex)].m_strTitle;
}

int CSearchList::GetColumnIndex(const std::string& title) {
    const auto& columns = LoadedColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].m_strTitle == title) return static_cast<int>(i);
    return kNoColumn;
}

BOOL CSearchList::IsPrinterColumn(int nIndex) {
    // Only columns 15 to 19 have bits inside 0xF8000: column 15's 0x8000 is inside it, column 14's
    // 0x4800 is not.
    return ValidColumn(nIndex) &&
           (Columns()[static_cast<size_t>(nIndex)].m_dwBits & kPrinterColumnBits) != 0;
}

int CSearchList::GetAutoWidth(int nIndex) {
    return ValidColumn(nIndex) ? Columns()[static_cast<size_t>(nIndex)].m_nAutoWidth : 0;
}

void CSearchList::SetAutoWidth(int nIndex, int nWidth) {
    if (ValidColumn(nIndex)) Columns()[static_cast<size_t>(nIndex)].m_nAutoWidth = nWidth;
}

int CSearchList::GetColumnWidth(int nIndex) {
    return ValidColumn(nIndex) ? Columns()[static_cast<size_t>(nIndex)].m_nWidth : 0;
}

void CSearchList::SetColumnWidth(int nIndex, int nWidth) {
    // An index outside 0..19 is ignored.
    if (ValidColumn(nIndex)) Columns()[static_cast<size_t>(nIndex)].m_nWidth = nWidth;
}

const CColumnInfo* CSearchList::GetColumnInfo(int nIndex) {
    return ValidColumn(nIndex) ? &LoadedColumns()[static_cast<size_t>(nIndex)] : nullptr;
}
