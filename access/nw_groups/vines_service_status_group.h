#pragma once
// CVinesServiceStatusGroup: the status of one VINES print service (one row
// of the device's service status table), read for the diagnostics sheet.
// Nothing of it is written or filed.

#include <string>

#include "access/session/mib_group.h"

class CVinesServiceStatusGroup : public CMibGroup {
public:
    enum Index {
        kName,
        kStatus,
        kDestinationPort,
        kPrinterStatus,
        kJobActive,
        kJobSource,
        kJobTitle,
        kJobSize,
        kJobNumber
    };
    explicit CVinesServiceStatusGroup(int row);

    int GetName(std::string& t) const { return GetText(kName, t); }
    int GetStatus(std::string& t) const { return GetText(kStatus, t); }
    int GetDestinationPort(int& n) const { return GetInt(kDestinationPort, n); }
    int GetPrinterStatus(std::string& t) const { return GetText(kPrinterStatus, t); }
    int GetJobActive(int& n) const { return GetInt(kJobActive, n); }
    int GetJobSource(std::string& t) const { return GetText(kJobSource, t); }
    int GetJobTitle(std::string& t) const { return GetText(kJobTitle, t); }
    int GetJobSize(std::string& t) const { return GetText(kJobSize, t); }
    int GetJobNumber(std::string& t) const { return GetText(kJobNumber, t); }
};
