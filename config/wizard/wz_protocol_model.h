#pragma once
// The rules of the wizard's "Select Protocols" page without widgets: the
// unit's protocols with their enable switches (the one that reaches the
// unit locked on), the note under the list, the page-id list the user's
// choice makes, its summary section and its write.

#include <string>
#include <vector>

#include "config/sheet/page_controls.h"
#include "platform/core/types.h"

class CSnmpSession;

class CWzProtocolModel {
public:
    enum Control : int { IDC_INTRO = 4703, IDC_PROTOCOLS = 4773, IDC_NOTE = 4811 };
    struct Entry {
        std::string name;
        int enable = 1;  // 2 enabled, 1 disabled
        int row = 0;     // row of the unit's protocol table
    };

    CWzProtocolModel();
    // nKind: the target's transport (2 UDP/IP, 6 IPX, 0 serial); 0 or the code.
    int LoadFromDevice(CSnmpSession& session, int nKind, int bNetWare);
    void SetNetWareSkipped(int bSkipped) { m_bNetWareSkipped = bSkipped; }
    void InitControls();
    void OnSelChange() { m_bChanged = 1; }
    // The walk the checked protocols make: 106, 4607, a page per checked
    // item by its text, 4612; the entries take the items' checks.
    std::vector<UINT> BuildPageIds(int bNetWare);
    std::string GetChangeSummary() const;
    int Apply(CSnmpSession& session);

    const std::vector<Entry>& Entries() const { return m_entries; }
    int IsChanged() const { return m_bChanged; }

    CPageControls m_ctl;

private:
    std::vector<Entry> m_entries;
    int m_bNetWare = 0;
    int m_nKind = 0;
    int m_nCount = 0;
    int m_bNetWareSkipped = 0;
    int m_bChanged = 0;
};
