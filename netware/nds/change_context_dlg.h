#pragma once
// CChangeContextDlg: "Change Context", which asks for a context name for
// Select Object. The caller reads m_strContext after IDOK.

#include <string>

#include "platform/ui/windows/dialog.h"

class CChangeContextDlg : public CDialog {
public:
    static constexpr UINT IDD = 3192;
    static constexpr int IDC_CONTEXT = 3254;
    explicit CChangeContextDlg(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    std::string m_strContext;

protected:
    void BuildTemplate() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
