#pragma once
// CPrintServiceDlg: "Print Service", one VINES print service of the wizard's
// Banyan page: its StreetTalk name (typed or browsed) and its printer port.
// Its rules are CPrintServiceModel's.

#include "platform/ui/windows/dialog.h"
#include "vines/print_service_model.h"

class CPrintServiceDlg : public CDialog {
public:
    CPrintServiceDlg(const std::string& name, int port, int portCount, CVinesClient* pClient,
                     CWnd* pParent = nullptr);
    std::string GetName() const { return m_model.GetName(); }
    int GetPort() const { return m_model.GetPort(); }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CPrintServiceModel m_model;
};
