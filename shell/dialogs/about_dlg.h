#pragma once
// The About box: the product, its maker and version, with the maker's
// picture and web address as links to the home page.

#include "platform/ui/windows/dialog.h"

constexpr int IDC_ABOUT_BITMAP = 1079;
constexpr int IDC_ABOUT_LINK = 1105;

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* pParent = nullptr);

protected:
    void BuildTemplate() override;
};
