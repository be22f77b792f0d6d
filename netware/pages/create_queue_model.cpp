#include "netware/pages/create_queue_model.h"

#include "access/env/error_report.h"
#include "access/env/nw_binding.h"
#include "netware/bindery_admin.h"
#include "netware/netware_config.h"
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
    if (m_bDefaultServerOnly) {
        std::string server;
        m_pConfig->GetDefaultFileServer(server);
        m_ctl.AddItem(IDC_SERVER, server);
    } else {
        std::string server;
        for (int i = 0; m_pConfig->GetAttachedServer(i, server) == 0; ++i) m_ctl.AddItem(IDC_SERVER, server);
    }
    m_ctl.SetSel(IDC_SERVER, m_ctl.Count(IDC_SERVER) > 0 ? 0 : -1);
}

bool CCreateQueueModel::OnOK() {
    const int sel = m_ctl.Sel(IDC_SERVER);
    m_strServerName = sel >= 0 ? m_ctl.ItemText(IDC_SERVER, sel) : std::string();
    m_strQueueName = m_ctl.Text(IDC_QUEUE_NAME);
    CWaitCursor wait;
    uint32_t conn = 0;
    if (NWRC rc = NwFindServerConnection(m_strServerName.c_str(), 0, &conn, 0); rc != 0) {
        ReportError(IDS_NW_NO_CONNECTION, ERRCAT_APP, rc, ERRCAT_NETWARE, TRUE);
        return false;
    }
    if (int rc = CreateBinderyQueue(m_strQueueName, conn); rc != 0) {
        ReportError(IDS_NW_QUEUE_CREATE_FAILED, ERRCAT_APP, static_cast<UINT>(rc), ERRCAT_NETWARE, TRUE);
        return false;
    }
    return true;
}
