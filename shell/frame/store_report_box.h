#pragma once
// Tells the user what is wrong with the settings store when the registry
// reports it: one box naming the file, the trouble and what the program does
// about it. The registry sits below the window framework and only reports;
// this turns its reports into boxes. While another program holds the store's
// lock and writes are kept, it retries them every second, and when it ends
// it waits a little for the lock and tells what could not be saved.

#include <string>

#include "platform/core/msg_target.h"
#include "platform/core/types.h"
#include "platform/registry/registry.h"

// The box's string id and its full text for a report.
UINT StoreReportStringId(const RegStoreReport& report);
std::string StoreReportText(const RegStoreReport& report);
// A report's changes as its box lists them: each once, below the
// application's key, and no more than fit a screen.
constexpr std::size_t kStoreChangesShown = 12;
std::string StoreChangesText(const std::string& changes);

// Shows each report in a box while it lives; restores the previous hook.
class CStoreReportBox : public CMsgTarget {
public:
    static constexpr UINT kRetryTimer = 1;
    static constexpr UINT kRetryMs = 1000;
    // How long the end waits for the lock before it gives the kept writes up.
    static constexpr int kEndWaitMs = 5000;

    CStoreReportBox();
    ~CStoreReportBox() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    RegReportHook m_previous;
    bool m_retrying = false;
};
