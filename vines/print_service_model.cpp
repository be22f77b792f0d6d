/*
 * Holds the Print Service dialog's name and port and checks them against a control table rather
 * than widgets. InitDialog fills the port list with 1 to portCount and shows the name. OnBrowse
 * asks the VINES client for a name. OnOK checks the name and only then stores the name and port
 * that GetName and GetPort return.
 */
#include "vines/print_service_model.h"

#include "access/env/vines_client.h"
#include "res/string_ids_vines.h"
#include "vines/street_talk_name.h"

CPrintServiceModel::CPrintServiceModel(const std::string& name, int port, int portCount,
                                       CVinesClient* pClient)
    : m_strName(name), m_nPort(port), m_nPortCount(portCount), m_pClient(pClient) {
    m_ctl.Add(IDC_PORT, CtlKind::Combo);
    m_ctl.Add(IDC_NAME, CtlKind::Edit);
    m_ctl.MarkName(IDC_NAME);
    m_ctl.Add(IDC_BROWSE, CtlKind::Button);
}

void CPrintServiceModel::InitDialog() {
    m_ctl.ResetItems(IDC_PORT);
    for (int p = 1; p <= m_nPortCount; ++p)
        m_ctl.AddItem(IDC_PORT, std::to_string(p), static_cast<DWORD_PTR>(p));
    // If the given port has no entry, for example port 0, or port 5 when portCount is 4, the first
    // entry (port 1) is selected. An empty list keeps no selection.
    if (m_ctl.SelectData(IDC_PORT, static_cast<DWORD_PTR>(m_nPort)) < 0 &&
        m_ctl.Count(IDC_PORT) > 0)
        m_ctl.SetSel(IDC_PORT, 0);
    m_ctl.SetLimit(IDC_NAME, kMaxName);
    m_ctl.SetOutside(IDC_NAME, m_strName);
}

void CPrintServiceModel::OnBrowse() {
    std::string name;
    // With no client, or a browse that returns false, the edit keeps its text.
    if (m_pClient && m_pClient->BrowsePrintService(name)) m_ctl.SetOutside(IDC_NAME, name);
}

CPageCheck CPrintServiceModel::OnOK() {
    // The rule holds for the text; the limit for the octets the unit stores.
    const std::string name = m_ctl.Outside(IDC_NAME);
    // The empty test is needed here because IsValidStreetTalkName accepts an empty name.
    if (name.empty() || !IsValidStreetTalkName(m_ctl.Text(IDC_NAME)) ||
        name.size() > static_cast<size_t>(kMaxName))
        return CPageCheck::Refuse(IDS_VINES_INVALID_NAME, IDC_NAME);
    m_strName = name;
    const int sel = m_ctl.Sel(IDC_PORT);
    // No entry (a unit without ports): port 1, never the list's error value.
    m_nPort = sel >= 0 ? static_cast<int>(m_ctl.ItemData(IDC_PORT, sel)) : 1;
    return CPageCheck::Accept();
}
