#pragma once
// CStreetTalkNameDlg: "Select StreetTalk Name", the name browser the VINES
// client wrapper opens (it implements the wrapper's browser interface, and
// app/ installs the factory). It keeps its directory-assistance session from
// its first listing until it is deleted. Its rules are CStreetTalkNameModel's.

#include "access/env/vines_client.h"
#include "platform/ui/windows/dialog.h"
#include "vines/street_talk_name_model.h"

class CStreetTalkNameDlg : public CDialog, public IStreetTalkNameBrowser {
public:
    CStreetTalkNameDlg(void* module, CWnd* pParent = nullptr);

    void SetMode(BYTE mode) override { m_model.SetMode(mode); }
    bool RunModal() override { return DoModal() == IDOK; }
    std::string GetSelectedName() const override { return m_model.GetSelectedName(); }
    CStreetTalkNameModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnRefresh();

    CStreetTalkNameModel m_model;
};
