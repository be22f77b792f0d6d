#pragma once
// CMultiConfigDlg: "Configure Multiple Devices", in which the user marks the
// settings that multi-unit configuration writes to every checked unit. Its
// rules are CMultiConfigModel's; OK fills the caller's settings list.

#include "config/multi/multi_config_model.h"
#include "platform/ui/windows/dialog.h"

class CMultiConfigList;

class CMultiConfigDlg : public CDialog {
public:
    // nLockedBox: the protocol box of the view's protocol (0 none), left as it is.
    CMultiConfigDlg(CMultiConfigList* pList, int nLockedBox, CWnd* pParent = nullptr);

    CMultiConfigModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Run(const std::function<void()>& step);
    void OnPassword();

    CMultiConfigModel m_model;
};
