/*
 * Declares the TCP/IP page as a thin shell over CWzTcpIpModel, forwarding the summary, address,
 * change and mode queries to it, with Model() giving direct access. The wizard sheet reads
 * GetAddress, IsChanged and IsDynamic after Apply to decide whether a new permanent address
 * reached the unit.
 */
#pragma once
// CWzTcpIpDlg: the wizard's "Configure TCP/IP" page (template 4608).

#include "config/wizard/wz_base_dlg.h"
#include "config/wizard/wz_tcp_ip_model.h"

class CWzTcpIpDlg : public CWzBaseDlg {
public:
    CWzTcpIpDlg();

    int LoadFromDevice(CSnmpSession* pSession);
    std::string GetChangeSummary() override { return m_model.GetChangeSummary(); }
    int Apply(CSnmpSession* pSession) override;
    BOOL OnKillActive() override;
    // Refuses a bad permanent address before the move.
    LRESULT OnWizardNext() override;

    const std::string& GetAddress() const { return m_model.GetAddress(); }
    int IsChanged() const { return m_model.IsChanged(); }
    int IsDynamic() const { return m_model.IsDynamic(); }
    CWzTcpIpModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;

private:
    CWzTcpIpModel m_model;
};
