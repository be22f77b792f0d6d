#pragma once
// CSetupUnlistedIpDlg: "Setup Unlisted IP Print Server" for a print server
// that was not found, known by its serial number. Its rules are
// CSetupUnlistedIpModel's; the dialog grows by its second step. DoModal
// returns IDOK once the request went out.

#include "config/dialogs/setup_unlisted_ip_model.h"
#include "platform/ui/windows/dialog.h"

class CSetupUnlistedIpDlg : public CDialog {
public:
    explicit CSetupUnlistedIpDlg(CPleaseWaitDlg* pWaitDlg, CWnd* pParent = nullptr);

    const std::string& GetIpAddress() const { return m_model.GetIpAddress(); }
    CSetupUnlistedIpModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    // The serial number by the framework's number check (its box and focus on failure).
    bool TakeSerialNumber(DWORD& serial);
    void OnNext();
    void OnMulticast();
    void Show();

    CSetupUnlistedIpModel m_model;
};
