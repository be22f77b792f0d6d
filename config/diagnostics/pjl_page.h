#pragma once
// CPjlPage: the PJL tab of the diagnostics sheet, for a print server reached
// over TCP/IP. A plain property page (it reads no MIB group); its logic is
// CPjlPageModel, the page only shows and collects.

#include "config/diagnostics/pjl_page_model.h"
#include "platform/ui/windows/property_page.h"

class CPjlPage : public CPropertyPage {
public:
    CPjlPage();

    CPjlPageModel& Model() { return m_model; }
    const CPjlPageModel& Model() const { return m_model; }

    BOOL OnSetActive() override;

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnSend();
    void OnClear();
    void OnPortChange();
    void ShowMembers();

    CPjlPageModel m_model;
};
