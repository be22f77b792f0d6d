/*
 * Widget side of the Advanced TCP/IP dialog. The constructor copies the TCP/IP page's values into
 * the model and maps each radio button to a model step, and BuildTemplate lays out the controls.
 * Each step goes through Run, which pulls the widget state into the model's record, runs the step
 * and pushes the result back. OK pulls once more and closes the dialog only when the model
 * accepts.
 */
#include "config/dialogs/adv_tcp_ip_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "config/pages/tcp_ip_page_model.h"
#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CAdvTcpIpModel;

CAdvTcpIpDlg::CAdvTcpIpDlg(const CTcpIpPageModel& page, CWnd* pParent)
    : CDialog(IDD_ADV_TCPIP, pParent) {
    m_nIDHelp = 14;
    page.FillAdvanced(m_model);
    // Both buttons of a pair call the same step, which reads which of the two is checked.
    for (int id : {M::IDC_TIMEOUT_DISABLED, M::IDC_RESET_AFTER})
        MapCommand(id, [this] { Run(&CAdvTcpIpModel::OnTimeoutRadio); });
    for (int id : {M::IDC_ARP_DISABLED, M::IDC_ARP_BROADCAST})
        MapCommand(id, [this] { Run(&CAdvTcpIpModel::OnArpRadio); });
}

void CAdvTcpIpDlg::BuildTemplate() {
    SetWindowText("Advanced TCP/IP Configuration");
    CDialogRows rows(*this);
    // Each pair of radio buttons sits in a frame of its own, which keeps the
    // two choices apart.
    CDialogRows timeout = rows.AddGroup(-1, "Connection Timeout");
    timeout.AddRadio(M::IDC_TIMEOUT_DISABLED, "&Timeout Disabled");
    timeout.AddInline({{M::IDC_RESET_AFTER, new QRadioButton("&Reset After: ")},
                       {M::IDC_TIMEOUT_SECONDS, new QLineEdit},
                       {-1, new QLabel("seconds")}});
    // Unlike the timeout frame's -1, the ARP frame has an id, so the model can hide it with the
    // other ARP controls.
    CDialogRows arp = rows.AddGroup(M::IDC_ARP_GROUP, "Unsolicited ARP");
    arp.AddRadio(M::IDC_ARP_DISABLED, "&Disabled (standard)");
    arp.AddInline({{M::IDC_ARP_BROADCAST, new QRadioButton("&Broadcast every:")},
                   {M::IDC_ARP_MINUTES, new QLineEdit},
                   {M::IDC_MINUTES_LABEL, new QLabel("minutes")}});
    rows.AddEdit(M::IDC_FIRST_RAW_PORT, "&First Raw Port:", 0, M::IDC_FIRST_RAW_PORT_LABEL);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "&Help"}});
}

BOOL CAdvTcpIpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The model sets the texts, radios, enabling and visibility first, then one push applies them
    // all.
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CAdvTcpIpDlg::Run(void (CAdvTcpIpModel::*step)()) {
    // Pull before the step so the model sees the radio just clicked, and push after so its enable
    // changes reach the edits.
    PullControlState(*this, m_model.m_ctl);
    (m_model.*step)();
    PushControlState(*this, m_model.m_ctl);
}

void CAdvTcpIpDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    EndDialogIfAccepted(*this, m_model.OnOK());
}
