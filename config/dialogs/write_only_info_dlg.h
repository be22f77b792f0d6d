#pragma once
// CWriteOnlyInfoDlg: "Write Only Information", shown before a configuration
// file is saved. The unit never reports its SET community and passwords, so
// the user may type the ones to put into the file; a blank field stays out.
// Its one button is OK; closing it with Escape leaves all four texts empty.

#include <string>

#include "config/dialogs/write_only_info_model.h"
#include "platform/ui/windows/dialog.h"

class CProtocolListGroup;

class CWriteOnlyInfoDlg : public CDialog {
public:
    CWriteOnlyInfoDlg(CProtocolListGroup* pList, BOOL bTelnetAllowed, CWnd* pParent = nullptr);

    const std::string& GetTelnetPassword() const { return m_model.m_strTelnetPassword; }
    const std::string& GetVinesPassword() const { return m_model.m_strVinesPassword; }
    const std::string& GetNetWarePassword() const { return m_model.m_strNetWarePassword; }
    const std::string& GetSetCommunity() const { return m_model.m_strSetCommunity; }
    CWriteOnlyInfoModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CWriteOnlyInfoModel m_model;
    CProtocolListGroup* m_pList;
    BOOL m_bTelnetAllowed;
};
