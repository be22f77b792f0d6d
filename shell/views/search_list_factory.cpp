/*
 * Keeps one search-list factory for each view Type from IP to serial, with the TCP/IP factory
 * built in and the others set at start, plus the main frame that every new list is built for. All
 * access to the table goes through one mutex. A Type outside the range is ignored by Set, reported
 * absent by Has and gets null from Create.
 */
#include "shell/views/search_list_factory.h"

#include <array>
#include <mutex>

#include "access/discovery/ip_search_list.h"
#include "shell/views/view_node.h"

namespace {

std::unique_ptr<CSearchList> CreateIpSearchList(HWND mainFrame) {
    return std::make_unique<CIpSearchList>(mainFrame);
}

struct FactoryTable {
    std::mutex mutex;
    // Slots are indexed by type - VIEW_TYPE_IP, so slot 0 is the TCP/IP list.
    std::array<SearchListFactory, 3> entries{CreateIpSearchList, nullptr, nullptr};
    HWND owner = 0;
};

FactoryTable& Table() {
    static FactoryTable table;
    return table;
}

bool InRange(DWORD type) {
    return type >= VIEW_TYPE_IP && type <= VIEW_TYPE_SERIAL;
}

}  // namespace

void SetSearchListFactory(DWORD type, SearchListFactory factory) {
    if (!InRange(type)) return;
    std::lock_guard lock(Table().mutex);
    Table().entries[type - VIEW_TYPE_IP] = factory;
}

void SetSearchListOwner(HWND mainFrame) {
    std::lock_guard lock(Table().mutex);
    Table().owner = mainFrame;
}

BOOL HasSearchListFactory(DWORD type) {
    if (!InRange(type)) return FALSE;
    std::lock_guard lock(Table().mutex);
    return Table().entries[type - VIEW_TYPE_IP] != nullptr;
}

std::unique_ptr<CSearchList> CreateSearchList(DWORD type) {
    SearchListFactory factory = nullptr;
    HWND owner = 0;
    if (InRange(type)) {
        std::lock_guard lock(Table().mutex);
        factory = Table().entries[type - VIEW_TYPE_IP];
        owner = Table().owner;
    }
    // The factory runs after the lock is released, so a factory can call into this table again
    // without deadlocking.
    return factory ? factory(owner) : nullptr;
}
