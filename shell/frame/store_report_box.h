#pragma once
// Tells the user what is wrong with the settings store when the registry
// reports it: one box naming the file, the trouble and what the program does
// about it. The registry sits below the window framework and only reports;
// this turns its reports into boxes.

#include <string>

#include "platform/core/types.h"
#include "platform/registry/registry.h"

// The box's string id and its full text for a report.
UINT StoreReportStringId(const RegStoreReport& report);
std::string StoreReportText(const RegStoreReport& report);

// Shows each report in a box while it lives; restores the previous hook.
class CStoreReportBox {
public:
    CStoreReportBox();
    ~CStoreReportBox();
    CStoreReportBox(const CStoreReportBox&) = delete;
    CStoreReportBox& operator=(const CStoreReportBox&) = delete;

private:
    RegReportHook m_previous;
};
