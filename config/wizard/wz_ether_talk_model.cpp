/*
 * Holds a name and a zone per EtherTalk port, read from the group, and shows one port in the name
 * and zone edits. The edits are stored back before another port is shown, on kill-active and
 * before validating. Only ports whose texts the user changed are checked. Once the user has typed
 * anywhere, the write sends every port's texts and then commits the group.
 */
#include "config/wizard/wz_ether_talk_model.h"

#include "config/pages/ether_talk_model.h"
#include "config/wizard/wz_summary.h"

CWzEtherTalkModel::CWzEtherTalkModel() {
    m_ctl.Add(IDC_INTRO, CtlKind::Static);
    m_ctl.Add(IDC_PORT, CtlKind::Combo);
    m_ctl.Add(IDC_NAME, CtlKind::Edit);
    m_ctl.Add(IDC_ZONE, CtlKind::Edit);
}

int CWzEtherTalkModel::LoadFromDevice(CSnmpSession& session) {
    // Cleared before the read, so a read that fails part way leaves names and zones of equal
    // length, holding only the ports read so far.
    m_bChanged = 0;
    m_names.clear();
    m_zones.clear();
    m_nPortCount = 0;
    if (int rc = m_group.Refresh(session); rc != 0) return rc;
    if (int rc = m_group.GetPortCount(m_nPortCount); rc != 0) return rc;
    for (int p = 0; p < m_nPortCount; ++p) {
        std::string name, zone;
        if (int rc = m_group.GetPrinterName(name, p); rc != 0) return rc;
        if (int rc = m_group.GetZone(zone, p); rc != 0) return rc;
        m_names.push_back(std::move(name));
        m_zones.push_back(std::move(zone));
    }
    m_edited.assign(m_names.size(), false);
    return 0;
}

void CWzEtherTalkModel::InitControls() {
    m_ctl.ResetItems(IDC_PORT);
    for (size_t p = 0; p < m_names.size(); ++p)
        m_ctl.AddItem(IDC_PORT, std::to_string(p + 1), static_cast<DWORD_PTR>(p + 1));
    m_ctl.SetSel(IDC_PORT, 0);
    ShowPort(0);
}

void CWzEtherTalkModel::ShowPort(int port) {
    m_nShown = port;
    // m_nShown is set even for an out-of-range port, so StoreEdits does nothing until a valid port
    // is shown.
    if (port < 0 || port >= static_cast<int>(m_names.size())) return;
    m_ctl.SetSel(IDC_PORT, port);
    m_ctl.SetOutside(IDC_NAME, m_names[port]);
    m_ctl.SetOutside(IDC_ZONE, m_zones[port]);
}

void CWzEtherTalkModel::StoreEdits() {
    if (m_nShown < 0 || m_nShown >= static_cast<int>(m_names.size())) return;
    if (m_ctl.UserChanged(IDC_NAME) || m_ctl.UserChanged(IDC_ZONE)) m_edited[m_nShown] = true;
    // Outside gives the original device bytes while the text is unchanged, so an untouched port
    // keeps its exact bytes.
    m_names[m_nShown] = m_ctl.Outside(IDC_NAME);
    m_zones[m_nShown] = m_ctl.Outside(IDC_ZONE);
}

void CWzEtherTalkModel::OnPortChanged() {
    StoreEdits();
    const int sel = m_ctl.Sel(IDC_PORT);
    // With no selection, port 0 is shown.
    ShowPort(sel < 0 ? 0 : sel);
}

void CWzEtherTalkModel::OnEditChanged() {
    m_bChanged = 1;
}

CPageCheck CWzEtherTalkModel::Validate() {
    StoreEdits();
    // Ports the user left alone keep what the unit has.
    for (size_t p = 0; p < m_names.size(); ++p) {
        if (!m_edited[p]) continue;
        CPageCheck check = CEtherTalkModel::CheckName(m_names[p], IDC_NAME, "Port Name", false);
        if (check.ok())
            check = CEtherTalkModel::CheckName(m_zones[p], IDC_ZONE, "EtherTalk Zone", true);
        if (!check.ok()) {
            // The refused port is shown so that the focus the check names lands on that port's own
            // text.
            ShowPort(static_cast<int>(p));
            return check;
        }
    }
    return CPageCheck::Accept();
}

std::string CWzEtherTalkModel::GetChangeSummary() const {
    if (!m_bChanged)
        return std::string(kWzSummarySeparator).append("EtherTalk:  No Changes Detected");
    std::string s = kWzSummarySeparator;
    s.append("EtherTalk:\r\n");
    for (size_t p = 0; p < m_names.size(); ++p) {
        s.append("Changes for port #").append(std::to_string(p + 1));
        if (!m_names[p].empty())
            s.append("\r\n\tPort Name: ")
                .append(m_names[p])
                .append("\r\n\tZone: ")
                .append(m_zones[p]);
    }
    return s;
}

int CWzEtherTalkModel::Apply(CSnmpSession& session) {
    if (!m_bChanged) return 0;
    for (size_t p = 0; p < m_names.size(); ++p) {
        const int port = static_cast<int>(p);
        if (int rc = m_group.SetPrinterName(m_names[p], port); rc != 0) return rc;
        if (int rc = m_group.SetZone(m_zones[p], port); rc != 0) return rc;
    }
    return m_group.SetModified(session);
}
