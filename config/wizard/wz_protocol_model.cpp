/*
 * Reads the unit's protocols and their enable states and shows them as a check list, with the
 * protocol used to reach the unit checked and locked. The checked items become the wizard's
 * page-id list, and each check is copied back into the entries. The summary and the write then use
 * those entries, which keep the table row each came from.
 */
#include "config/wizard/wz_protocol_model.h"

#include "access/groups/protocol_enable_group.h"
#include "access/groups/protocol_list_group.h"
#include "config/wizard/wz_summary.h"
#include "res/resource_ids.h"
#include "res/string_table.h"

CWzProtocolModel::CWzProtocolModel() {
    m_ctl.Add(IDC_INTRO, CtlKind::Static);
    m_ctl.Add(IDC_PROTOCOLS, CtlKind::CheckList);
    m_ctl.Add(IDC_NOTE, CtlKind::Static);
}

int CWzProtocolModel::LoadFromDevice(CSnmpSession& session, int nKind, int bNetWare) {
    m_entries.clear();
    // Starts as changed, so the summary lists every protocol and Apply writes every row even when
    // nothing was toggled.
    m_bChanged = 1;
    m_nKind = nKind;
    m_bNetWare = bNetWare;
    m_nCount = 0;
    CProtocolListGroup list;
    if (int rc = list.Refresh(session); rc != 0) return rc;
    if (int rc = list.GetProtocolCount(m_nCount); rc != 0) return rc;
    CProtocolEnableGroup enable(list);
    // The refresh code is not checked; only GetEnabled's code for a row can stop the load.
    enable.Refresh(session);
    for (int row = 0; row < m_nCount; ++row) {
        Entry e;
        e.row = row;
        if (int rc = list.GetName(row, e.name); rc != 0) return rc;
        if (int rc = enable.GetEnabled(row, e.enable); rc != 0) return rc;
        // No page and no switch of its own in the wizard.
        if (e.name == "Lan Manager") continue;
        m_entries.push_back(std::move(e));
    }
    return 0;
}

void CWzProtocolModel::InitControls() {
    // The protocol that reaches the unit cannot be switched off.
    const char* locked = m_nKind == 2 ? "TCP/IP" : m_nKind == 6 ? "NetWare" : nullptr;
    m_ctl.ResetItems(IDC_PROTOCOLS);
    for (const Entry& e : m_entries) {
        const bool lock = locked && e.name == locked;
        // A locked item is checked and disabled; any other item is checked when its enable value
        // is 2.
        m_ctl.AddItem(IDC_PROTOCOLS, e.name, 0, lock || e.enable == 2 ? 1 : 0, !lock);
    }
    std::string note;
    if (m_nKind == 2 || m_nKind == 6) {
        note = LoadString(4839).value_or(std::string());
        // The first %s in string 4839 is replaced with the locked protocol's name.
        if (auto at = note.find("%s"); at != std::string::npos)
            note.replace(at, 2, m_nKind == 2 ? "TCP/IP" : "NetWare (IPX)");
    }
    if (m_bNetWareSkipped) note.append("  ").append(LoadString(4845).value_or(std::string()));
    m_ctl.SetText(IDC_NOTE, note);
}

std::vector<UINT> CWzProtocolModel::BuildPageIds(int bNetWare) {
    std::vector<UINT> ids{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL};
    const int count = m_ctl.Count(IDC_PROTOCOLS);
    for (int i = 0; i < count; ++i) {
        const CListEntry* item = m_ctl.Item(IDC_PROTOCOLS, i);
        const bool checked = item->check != 0;
        const std::string& text = item->text;
        if (checked) {
            if (text == "TCP/IP")
                ids.push_back(IDD_WZ_TCPIP);
            else if (text == "NetWare" && bNetWare)
                ids.push_back(IDD_WZ_NETWARE);
            else if (text == "Banyan VINES" || text == "Banyan Vines")
                ids.push_back(IDD_WZ_BANYAN);
            else if (text == "EtherTalk")
                ids.push_back(IDD_WZ_ETHERTALK);
        }
        // Every item, checked or not, sets the entry of the same name to 2 when checked and 1 when
        // not. A checked NetWare item without bNetWare adds no page but is still enabled.
        for (Entry& e : m_entries)
            if (e.name == text) {
                e.enable = checked ? 2 : 1;
                break;
            }
    }
    ids.push_back(IDD_WZ_FINISH);
    return ids;
}

std::string CWzProtocolModel::GetChangeSummary() const {
    std::string s = kWzSummarySeparator;
    s.append("Supported Protocols:\r\n");
    if (!m_bChanged) return s;
    for (const Entry& e : m_entries)
        s.append("\t").append(e.name).append(e.enable == 2 ? ":  Enabled\r\n" : ":  Disabled\r\n");
    return s;
}

int CWzProtocolModel::Apply(CSnmpSession& session) {
    if (!m_bChanged) return 0;
    CProtocolListGroup list;
    list.Refresh(session);
    CProtocolEnableGroup enable(list);
    enable.Refresh(session);
    for (const Entry& e : m_entries)
        if (int rc = enable.SetEnabled(e.row, e.enable); rc != 0) return rc;
    return enable.SetModified(session);
}
