#pragma once
// CSerialPortSettingsDlg: "Serial Port Settings" of one serial port of the
// Output Port page. Its rules are CSerialPortSettingsModel's; on OK the page
// receives the chosen values.

#include "config/dialogs/serial_port_settings_model.h"
#include "platform/ui/windows/dialog.h"

class COutputPortPage;

class CSerialPortSettingsDlg : public CDialog {
public:
    explicit CSerialPortSettingsDlg(COutputPortPage* pPage);

    CSerialPortSettingsModel& Model() { return m_model; }

protected:
    void BuildTemplate() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void OnBidirectional();

    CSerialPortSettingsModel m_model;
    COutputPortPage* m_pPage;
};
