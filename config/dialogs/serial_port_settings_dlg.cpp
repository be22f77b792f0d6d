/*
 * "Serial Port Settings" dialog for one port of the Output Port page. It builds six combos and
 * seeds the model with the page's current values and the port's capability bits. When the
 * bidirectional choice changes, it round-trips the control state through the model. OK copies the
 * window's selections into the model's controls and ends with IDOK.
 */
#include "config/dialogs/serial_port_settings_dlg.h"

#include "config/pages/output_port_page.h"
#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"

using S = CSerialPortSettingsModel;

CSerialPortSettingsDlg::CSerialPortSettingsDlg(COutputPortPage* pPage)
    : CDialog(S::IDD, pPage), m_pPage(pPage) {
    MapControl(CBN_SELCHANGE, S::IDC_BIDIRECTIONAL, [this] { OnBidirectional(); });
}

void CSerialPortSettingsDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(S::IDC_BAUD_RATE, "&Baud Rate:");
    rows.AddCombo(S::IDC_DATA_BITS, "&Data Bits:");
    rows.AddCombo(S::IDC_PARITY, "&Parity:");
    rows.AddCombo(S::IDC_STOP_BITS, "&Stop Bits:");
    rows.AddCombo(S::IDC_FLOW_CONTROL, "&Flow Control:");
    rows.AddCombo(S::IDC_BIDIRECTIONAL, "B&idirectional Data:");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CSerialPortSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    COutputPortModel& page = m_pPage->Model();
    SetWindowText(page.SerialDialogTitle());
    // The page's fields go into Values by name. portBits decides which speeds and which
    // bidirectional entries are offered.
    m_model.InitDialog(page.GetPortBits(), {.bidirectional = page.m_bBidirectional,
                                            .baud = page.m_nBaudCode,
                                            .flow = page.m_nFlowControl,
                                            .parity = page.m_nParity,
                                            .stopBits = page.m_nStopBits,
                                            .dataBits = page.m_nDataBits});
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CSerialPortSettingsDlg::OnBidirectional() {
    // The state is pulled so the model sees the new choice, and pushed afterwards so the refilled
    // baud and flow lists reach the window.
    PullControlState(*this, m_model.m_ctl);
    const CPageCheck check = m_model.OnBidirectionalChanged();
    PushControlState(*this, m_model.m_ctl);
    ShowPageCheck(*this, check);
    // The baud list drops down only when the previous speed has no equivalent in the new list, so
    // the user picks one.
    if (!check.ok() && m_model.DropBaudList())
        if (CComboBox* baud = GetComboBox(S::IDC_BAUD_RATE)) baud->ShowDropDown(TRUE);
}

void CSerialPortSettingsDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    EndDialog(IDOK);
}
