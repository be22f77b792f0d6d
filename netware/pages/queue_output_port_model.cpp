/*
 * Fills the list with "Port 1" to "Port n" and selects the queue's 0-based port, or nothing when
 * that port is out of range. OnOK keeps the old port when nothing is selected.
 */
#include "netware/pages/queue_output_port_model.h"

#include <string>

void CQueueOutputPortModel::InitControls() {
    m_ctl.ResetItems(IDC_PORTS);
    for (int p = 1; p <= m_nPortCount; ++p)
        m_ctl.AddItem(IDC_PORTS, std::string("Port ").append(std::to_string(p)));
    m_ctl.SetSel(IDC_PORTS, m_nPort >= 0 && m_nPort < m_nPortCount ? m_nPort : -1);
}

void CQueueOutputPortModel::OnOK() {
    const int sel = m_ctl.Sel(IDC_PORTS);
    if (sel >= 0) m_nPort = sel;
}
