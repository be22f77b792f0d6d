/*
 * Keeps the Protocols page's state between the device groups and its check list. LoadFromDevice
 * reads the protocol count, builds a fresh enable group and reads the JetAdmin and direct printing
 * flags. UpdateControls turns these into list items, CopyControls writes the checks back, and
 * ApplyGroups sends the enable group and then the protocol list. The protocol list and the
 * configuration are borrowed pointers set from outside; only the enable group is owned. Protocol
 * rows are neither shown nor written back until a load has built that group.
 */
#include "config/pages/protocols_model.h"

#include "access/session/mib_group.h"
#include "res/string_table.h"

CProtocolsModel::CProtocolsModel() {
    m_ctl.Add(IDC_PROTOCOLS, CtlKind::CheckList);
}

// Maps the target's transport kind to a protocol type. In UpdateControls the row whose type equals
// the result is added with false as AddItem's last argument, and every other row with true.
int CProtocolsModel::OwnProtocol(short nTargetKind) {
    switch (nTargetKind) {
        case 2:
            return kProtocolTcpIp;  // UDP/IP
        case 6:
            return kProtocolNetWare;  // IPX
        case 21:
            return kProtocolVines;
        default:
            return 6;  // a serial line carries none of them
    }
}

int CProtocolsModel::LoadFromDevice(CNetWareConfigBase* pConfig, short nTargetKind,
                                    CSnmpSession& session) {
    m_pConfig = pConfig;
    m_nTargetKind = nTargetKind;
    return LoadFromDevice(session);
}

int CProtocolsModel::LoadFromDevice(CSnmpSession& session) {
    // With no protocol list nothing is read, and any enable group from an earlier load is kept.
    if (!m_pList) return kMibRowOutOfRange;
    int rc = m_pList->GetProtocolCount(m_nCount);
    // The enable group is rebuilt only when the count read succeeds. A failed count leaves the old
    // group in place and its code is returned.
    if (rc == 0) {
        m_pEnable = std::make_unique<CProtocolEnableGroup>(*m_pList);
        rc = m_pEnable->Refresh(session);
    }
    int jetAdmin = 0;
    // The return code is ignored: on failure jetAdmin stays 0, which reads as off.
    m_pList->GetJetAdminEnabled(jetAdmin);
    m_bJetAdminOn = jetAdmin == 2;
    m_bSpxOffered = 0;
    m_bSpxOn = 0;
    // Direct printing is considered only when a client configuration is in use and its NetWare
    // level is above 2. Otherwise both SPX flags stay 0.
    if (ClientUsed() && m_pConfig->GetNetWareLevel() > 2) {
        m_bSpxOffered = m_pConfig->IsDirectPrintingSupported();
        if (m_bSpxOffered) m_bSpxOn = m_pConfig->IsDirectPrintingOn();
    }
    return rc;
}

void CProtocolsModel::UpdateControls() {
    const int own = OwnProtocol(m_nTargetKind);
    m_ctl.ResetItems(IDC_PROTOCOLS);
    for (int row = 0; m_pEnable && row < m_pEnable->GetRowCount(); ++row) {
        int type = 0, enabled = 0;
        std::string name;
        m_pEnable->GetType(row, type);
        m_pEnable->GetName(row, name);
        m_pEnable->GetEnabled(row, enabled);
        m_ctl.AddItem(IDC_PROTOCOLS, name, static_cast<DWORD_PTR>(type), enabled == 2, type != own);
    }
    // Without a client in use the mask is 0x2 alone, so the JetAdmin item shows and the SPX item
    // never does.
    const DWORD mask = ClientUsed() ? m_pConfig->GetCapabilities() : 0x2;
    if ((mask & 0x2) != 0)
        m_ctl.AddItem(IDC_PROTOCOLS, LoadString(4304).value_or(std::string()), kJetAdminItem,
                      m_bJetAdminOn);
    if (m_bSpxOffered && (mask & 0x80000) != 0)
        m_ctl.AddItem(IDC_PROTOCOLS, LoadString(4305).value_or(std::string()), kSpxItem, m_bSpxOn);
}

void CProtocolsModel::CopyControls() {
    const int count = m_ctl.Count(IDC_PROTOCOLS);
    // Each enable row takes the check of the first list item whose data equals its type. A row
    // with no matching item keeps its value.
    for (int row = 0; m_pEnable && row < m_pEnable->GetRowCount(); ++row) {
        int type = 0;
        m_pEnable->GetType(row, type);
        for (int i = 0; i < count; ++i) {
            if (m_ctl.ItemData(IDC_PROTOCOLS, i) != static_cast<DWORD_PTR>(type)) continue;
            m_pEnable->SetEnabled(row, m_ctl.Item(IDC_PROTOCOLS, i)->check ? 2 : 1);
            break;
        }
    }
    // The service items are found by their data, not by their position. If one is absent, its flag
    // keeps the loaded value.
    for (int i = 0; i < count; ++i) {
        const CListEntry* item = m_ctl.Item(IDC_PROTOCOLS, i);
        if (item->data == kJetAdminItem) m_bJetAdminOn = item->check != 0;
        if (item->data == kSpxItem) m_bSpxOn = item->check != 0;
    }
    // Written back as 2 for on and 1 for off, the same coding LoadFromDevice reads as on when it
    // equals 2.
    if (m_pList) m_pList->SetJetAdminEnabled(m_bJetAdminOn ? 2 : 1);
    if (ClientUsed()) m_pConfig->SetDirectPrinting(m_bSpxOn);
}

int CProtocolsModel::ApplyGroups(CSnmpSession& session) {
    if (m_pEnable) {
        // A failed enable write returns here, so the protocol list's changes are not sent.
        if (int rc = m_pEnable->SetModified(session)) return rc;
    }
    return m_pList ? m_pList->SetModified(session) : 0;
}
