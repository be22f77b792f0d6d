/*
 * Backs the Create Queue dialog without widgets. InitControls lists the file servers, keeping
 * their raw names in m_servers while the combo shows converted text. OnOK maps the chosen row back
 * to its raw name, finds that server's connection and creates the queue there. A failure at either
 * step is reported and makes OnOK return false.
 */
#include "netware/pages/create_queue_model.h"

#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/netware_config.h"
#include "platform/core/text_codec.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_ids_netware.h"

CCreateQueueModel::CCreateQueueModel(CNetWareConfig* pConfig, bool bDefaultServerOnly)
    : m_pConfig(pConfig), m_bDefaultServerOnly(bDefaultServerOnly) {
    m_ctl.Add(IDC_SERVER, CtlKind::Combo);
    m_ctl.Add(IDC_QUEUE_NAME, CtlKind::Edit);
}

void CCreateQueueModel::InitControls() {
    m_ctl.SetLimit(IDC_QUEUE_NAME, kMaxName);
    m_ctl.ResetItems(IDC_SERVER);
    m_servers.clear();
    std::string server;
    if (m_bDefaultServerOnly) {
        m_pConfig->GetDefaultFileServer(server);
        m_servers.push_back(server);
    } else {
        // Attached servers are asked for by index until the configuration returns nonzero, so the
        // list holds indices 0 up to the first failure.
        for (int i = 0; m_pConfig->GetAttachedServer(i, server) == 0; ++i)
            m_servers.push_back(server);
    }
    for (size_t i = 0; i < m_servers.size(); ++i)
        m_ctl.AddItem(IDC_SERVER, textcodec::OutsideToUtf8(m_servers[i]), i);
    // With no servers the selection is set to -1.
    m_ctl.SetSel(IDC_SERVER, m_ctl.Count(IDC_SERVER) > 0 ? 0 : -1);
}

bool CCreateQueueModel::OnOK() {
    const int sel = m_ctl.Sel(IDC_SERVER);
    // With no selection the index lands past the end of m_servers. The name then falls back to the
    // row's text, or to the empty string when no row is selected.
    const size_t index = sel >= 0 ? m_ctl.ItemData(IDC_SERVER, sel) : m_servers.size();
    m_strServerName = index < m_servers.size() ? m_servers[index]
                      : sel >= 0               ? m_ctl.ItemText(IDC_SERVER, sel)
                                               : "";
    // The bindery's other clients read its names in the ANSI code page.
    m_strQueueName = textcodec::Utf8ToName(m_ctl.Text(IDC_QUEUE_NAME));
    CWaitCursor wait;
    uint32_t conn = 0;
    if (NWRC rc = NwFindServerConnection(m_strServerName.c_str(), 0, &conn, 0); rc != 0) {
        ReportError(IDS_NW_NO_CONNECTION, ERRCAT_APP, rc, ERRCAT_NETWARE, TRUE);
        return false;
    }
    if (int rc = CreateBinderyQueue(m_strQueueName, conn); rc != 0) {
        ReportError(IDS_NW_QUEUE_CREATE_FAILED, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_NETWARE,
                    TRUE);
        return false;
    }
    return true;
}
