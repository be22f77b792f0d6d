#pragma once
// The "Invalid Community Name" prompt's logic without widgets: before a
// device command opens a session, the target's GET and SET communities are
// checked against those the unit reported in its discovery reply, and the
// user is asked until they match. Only the command's target changes.

#include <functional>
#include <string>

#include "platform/core/types.h"

class CPrintServer;
struct CSnmpTarget;

class CCommunityPrompt {
public:
    // 1 both confirmed; 1001 the SET community ignored or none (read-only);
    // 2 cancelled.
    enum Result : int { kConfirmed = 1, kCancelled = 2, kReadOnly = 1001 };
    // Runs the dialog once with the prompt's string id and the text to edit;
    // returns IDOK, IDCANCEL or kReadOnly ("&Ignore").
    using RunDialog = std::function<int(UINT prompt, std::string& text)>;

    static int AskCommunities(const CPrintServer& device, CSnmpTarget& target,
                              const RunDialog& run);
    // "&Ignore" is offered for the SET prompt only.
    static bool IgnoreShown(const std::string& prompt);
    // False where the unit reported no communities (SPX units of the oldest
    // reply format): nothing can be compared there.
    static bool ReportsCommunities(const CPrintServer& device);
};
