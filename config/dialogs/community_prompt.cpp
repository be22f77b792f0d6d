/*
 * Checks a target's GET community and then its SET community against the device, asks again
 * through the supplied dialog callback until each one matches, and writes the accepted strings
 * back into the target's fixed-size buffers.
 */
#include "config/dialogs/community_prompt.h"

#include "access/discovery/print_server.h"
#include "access/discovery/spx_print_server.h"
#include "access/session/snmp_target.h"
#include "platform/ui/windows/ui_types.h"

bool CCommunityPrompt::IgnoreShown(const std::string& prompt) {
    return prompt.find("GET") == std::string::npos;
}

bool CCommunityPrompt::ReportsCommunities(const CPrintServer& device) {
    // Only an SPX server with reply format 0 is exempt; every other device is compared.
    return !(dynamic_cast<const CSpxPrintServer*>(&device) && device.GetReplyFormat() == 0);
}

int CCommunityPrompt::AskCommunities(const CPrintServer& device, CSnmpTarget& target,
                                     const RunDialog& run) {
    const bool compare = ReportsCommunities(device);
    std::string text = target.szGetCommunity;
    // When compare is false both loops are skipped, and the current strings are written back as
    // they are.
    while (compare && !device.IsGetCommunity(text.c_str())) {
        if (run(5030, text) != IDOK) return kCancelled;
    }
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, text.c_str());
    // An empty SET community means there is no SET check, so the result is read-only.
    if (target.szSetCommunity[0] == '\0') return kReadOnly;
    text = target.szSetCommunity;
    while (compare && !device.IsSetCommunity(text.c_str())) {
        const int rc = run(5029, text);
        // On the SET prompt, any non-OK result other than Cancel is passed through, for example
        // Ignore's kReadOnly. The GET string is already stored at this point.
        if (rc != IDOK) return rc == IDCANCEL ? kCancelled : rc;
    }
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, text.c_str());
    return kConfirmed;
}
