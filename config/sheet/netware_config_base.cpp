/*
 * Supplies the NetWare configuration used when no subsystem has filled the factory slot. The null
 * configuration's status accessors clear their output and return 0, except the per-row accessors,
 * which return kMibRowOutOfRange as if no row existed. The base class's optional getters behave
 * the same way. CreateNetWareConfig prefers the factory's object and falls back to the null one.
 */
#include "config/sheet/netware_config_base.h"

#include "access/session/mib_group.h"
#include "config/sheet/config_sheet_factories.h"

int CNullNetWareConfig::GetEnabled(int& value) {
    value = 0;
    return 0;
}

int CNullNetWareConfig::GetErrorString(std::string& text) {
    text.clear();
    return 0;
}

int CNullNetWareConfig::GetServerCount(int& count) {
    count = 0;
    return 0;
}

// Reports every row as out of range, which matches the server count of 0 given above.
int CNullNetWareConfig::GetServerName(std::string& text, int) {
    text.clear();
    return kMibRowOutOfRange;
}

int CNullNetWareConfig::GetServerStatusText(std::string& text, int) {
    text.clear();
    return kMibRowOutOfRange;
}

int CNullNetWareConfig::GetFrameTypeText(std::string& text) {
    text.clear();
    return 0;
}

int CNullNetWareConfig::GetModeText(std::string& text) {
    text.clear();
    return 0;
}

int CNullNetWareConfig::FormatQueueReport(std::string& text) {
    text.clear();
    return 0;
}

int CNetWareConfigBase::GetPrintServerName(std::string& text) const {
    text.clear();
    return 0;
}

int CNetWareConfigBase::GetModeValue(int& value) const {
    value = 0;
    return 0;
}

int CNetWareConfigBase::GetNdsFileServer(std::string& text) const {
    text.clear();
    return 0;
}

int CNetWareConfigBase::GetNdsTree(std::string& text) const {
    text.clear();
    return 0;
}

int CNetWareConfigBase::GetNdsPrintServer(std::string& text) const {
    text.clear();
    return 0;
}

int CNetWareConfigBase::GetQueueScanTime(int& tenths) const {
    tenths = 0;
    return 0;
}

// Returns kMibRowOutOfRange for every port, which fits GetPortCount's default of 0.
int CNetWareConfigBase::GetPortFontQueues(int, std::string& pcl, std::string& postScript) const {
    pcl.clear();
    postScript.clear();
    return kMibRowOutOfRange;
}

std::unique_ptr<CNetWareConfigBase> CreateNetWareConfig() {
    // An empty slot, or a factory that returns null, falls through to the null configuration, so
    // callers always receive an object.
    if (const auto& make = ConfigSheetFactories().netWareConfig) {
        if (auto config = make()) return config;
    }
    return std::make_unique<CNullNetWareConfig>();
}
