// CIpPrintServer::ReadPrinterIds: the printer display and printer id of each
// port, read from the unit's port table under its device line's prefix.

#include <cstring>
#include <vector>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_print_server.h"
#include "access/session/mib_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "res/string_ids_mib.h"

namespace {

constexpr UINT kOwnTag = 8000;     // "QKP"
constexpr UINT kOwnPrefix = 8002;  // the maker's enterprise prefix
constexpr size_t kTabsChecked = 64;
constexpr size_t kColumnChars = 29;

}  // namespace

// Chooses the OID prefix from the record's tag. The own prefix is used unless the tag matches a
// device-line entry, whose OID then wins. When an entry appears twice, the later one overrides the
// earlier.
int CIpPrintServer::ReadPrinterIds() {
    std::string prefix = MibString(kOwnPrefix);
    const std::string tag = GetVendorTag();
    if (tag != MibString(kOwnTag))
        for (int i = 0; i < g_nOemCount && i < kMaxOemEntries; ++i)
            if (g_strOemTags[i] == tag) prefix = g_strOemOids[i];
    // The count is capped at kMaxPorts, and zero ports returns 0 without opening a session.
    const int ports = m_nPortCount < kMaxPorts ? m_nPortCount : kMaxPorts;
    if (ports <= 0) return 0;

    // Each port gets two variables, display then model, so port n uses slots 2(n-1) and 2(n-1)+1.
    // For example, port 3 uses slots 4 and 5.
    std::vector<CSnmpVar> vars(static_cast<size_t>(2 * ports));
    const std::string display = MibString(IDS_OID_PORT_DISPLAY_COL);
    const std::string model = MibString(IDS_OID_PORT_MODEL_COL);
    for (int n = 1; n <= ports; ++n) {
        // Each OID is the prefix, the column and the port number. All ports go in one Get.
        vars[2 * (n - 1)].SetOidText((prefix + display + std::to_string(n)).c_str());
        vars[2 * (n - 1) + 1].SetOidText((prefix + model + std::to_string(n)).c_str());
    }

    CSnmpTarget target;
    target.nKind = m_nTargetKind;
    // The session uses the query address, the GET community parsed from the reply, and the same
    // target kind as discovery.
    CopyTargetText(target.szAddress, sizeof target.szAddress, m_pQueryAddress);
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, m_szGetCommunity);
    target.pWaitDlg = m_pWait;
    int rc = 0;
    CSnmpSession session(&target, rc);
    // A nonzero session code, including the cancel code, is returned unchanged.
    if (rc != 0) return rc;
    session.SetTimeout(g_nGetTimeout);
    int status = 0, index = 0;
    rc = session.Get(vars.data(), 2 * ports, status, index);
    if (rc != 0) return rc;

    for (int k = 0; k < ports; ++k) {
        for (int which = 0; which < 2; ++which) {
            std::string text;
            // A variable that fails to read leaves its text empty instead of failing the whole
            // call.
            if (vars[static_cast<size_t>(2 * k + which)].GetText(text) != 0) text.clear();
            // Only the first 64 characters are checked, and each tab found becomes a space so the
            // column text holds no tab.
            for (size_t i = 0; i < text.size() && i < kTabsChecked; ++i)
                if (text[i] == '\t') text[i] = ' ';
            if (which == 0)
                CopyField(m_szPrinterDisplay[k], text.c_str(), kColumnChars);
            else
                CopyField(m_szPrinterId[k], text.c_str(), kColumnChars);
        }
    }
    return 0;
}
