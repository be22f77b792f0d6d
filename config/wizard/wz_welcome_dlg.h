#pragma once
// CWzWelcomeDlg: the wizard's "Welcome!" page (template 106). Its texts
// greet the user; two of them and the picture are links: the registration
// page (4799) and the maker's home page (4800 and the picture 4770).

#include "config/wizard/wz_base_dlg.h"

class CWzWelcomeDlg : public CWzBaseDlg {
public:
    enum Control : int {
        IDC_REGISTER_LINK = 4799,
        IDC_HOME_LINK = 4800,
        IDC_PICTURE = 4770,
    };
    CWzWelcomeDlg();

    std::string GetChangeSummary() override { return {}; }
    int Apply(CSnmpSession*) override { return 0; }

protected:
    void BuildTemplate() override;
};
