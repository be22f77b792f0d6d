/*
 * Builds the multi-device settings dialog as two columns of Qt groups and forwards its controls to
 * CMultiConfigModel, which holds the rules and the control state in m_ctl. Every mapped click
 * except the password button goes through Run, which pulls the widgets into m_ctl, lets the model
 * react, and pushes the result back. OK pulls the state once more and closes the dialog only on
 * the model's verdict.
 */
#include "config/multi/multi_config_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/dialogs/change_password_dlg.h"
#include "config/sheet/device_page.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

using M = CMultiConfigModel;

CMultiConfigDlg::CMultiConfigDlg(CMultiConfigList* pList, int nLockedBox, CWnd* pParent)
    : CDialog(IDD_MULTI_CONFIG, pParent), m_model(pList, nLockedBox) {
    m_nIDHelp = M::kHelpContext;
    MapCommand(M::IDC_ADDRESS_MODE, [this] { Run([this] { m_model.OnAddressMode(); }); });
    MapCommand(M::IDC_UNSOLICITED_ARP, [this] { Run([this] { m_model.OnUnsolicitedArp(); }); });
    MapCommand(M::IDC_FORMS, [this] { Run([this] { m_model.OnFormsChecking(); }); });
    // The four enabling boxes share one model handler. The id is captured by value, so each lambda
    // passes its own box to OnEnablingBox.
    for (int id : {M::IDC_PCL_ON, M::IDC_POSTSCRIPT_ON, M::IDC_CONTACT_ON, M::IDC_QUEUE_SCAN_ON})
        MapCommand(static_cast<UINT>(id),
                   [this, id] { Run([this, id] { m_model.OnEnablingBox(id); }); });
    // Not wrapped in Run, because the password comes from a separate dialog and not from this
    // dialog's controls.
    MapCommand(M::IDC_PASSWORD, [this] { OnPassword(); });
}

void CMultiConfigDlg::BuildTemplate() {
    SetWindowText("Configure Multiple Devices");
    CDialogRows rows(*this);
    // These helpers create widgets with no id; each widget takes the id it is paired with in its
    // row.
    auto check = [](const char* text) { return new QCheckBox(QString::fromUtf8(text)); };
    auto edit = [] { return new QLineEdit; };
    // Each address row gets a CIPAddressCtrl. Its widget is created under the dialog's widget and
    // registered under the id with AddControl, which takes the control object, and the row shows
    // the returned widget.
    auto ipRow = [&](CDialogRows& group, int id, const char* label) {
        auto ip = std::make_unique<CIPAddressCtrl>();
        QWidget* w = ip->Create(GetWidget(), id);
        AddControl(id, std::move(ip), w);
        group.AddRow(-1, label, w);
    };

    // Two columns of groups, sized for an 800x600 screen: stacked in one the
    // dialog would be taller than any screen.
    CDialogRows::Pair columns = rows.AddPair({});
    // Protocols, Printer Ports and NetWare go in the left column; TCP/IP, SNMP and the note go in
    // the right.
    CDialogRows protocols = columns.left.AddGroup(-1, "Protocols");
    protocols.AddInline({{M::IDC_TCPIP, check("TCP&/IP")},
                         {M::IDC_NETWARE, check("Net&Ware")},
                         {M::IDC_ETHERTALK, check("&EtherTalk")}});
    protocols.AddInline(
        {{M::IDC_LANMANAGER, check("LAN Manage&r")}, {M::IDC_VINES, check("Banyan &VINES")}});
    protocols.AddInline({{M::IDC_IPX_DIRECT, check("IP&X Direct Print")},
                         {M::IDC_JETADMIN, check("&HP Jet Admin Support")}});

    CDialogRows ports = columns.left.AddGroup(-1, "Printer Ports");
    ports.AddCombo(M::IDC_LANGUAGE_SWITCHING, "&Language Switching:");
    ports.AddCombo(M::IDC_PRINTER_TYPE, "Printer &Type:");
    ports.AddInline({{M::IDC_PCL_ON, check("&PCL Switch Sequence:")}, {M::IDC_PCL, edit()}});
    ports.AddInline({{M::IDC_POSTSCRIPT_ON, check("P&ostScript Switch Sequence:")},
                     {M::IDC_POSTSCRIPT, edit()}});
    ports.AddCombo(M::IDC_CONFIG_PAGE_LANGUAGE, "&Configuration Page Language:");
    ports.AddInline({{M::IDC_JOB_NOTIFICATION, check("&Job Notification")},
                     {M::IDC_FORMS, check("For&ms Checking")},
                     {-1, new QLabel("Number")},
                     {M::IDC_FORM_NUMBER, edit()}});
    ports.AddCheck(M::IDC_PJL_STATUS, "P&JL Printer Status Support");

    CDialogRows tcp = columns.right.AddGroup(-1, "TCP/IP");
    ipRow(tcp, M::IDC_SUBNET_MASK, "&Subnet Mask:");
    ipRow(tcp, M::IDC_GATEWAY, "Default &Gateway:");
    ipRow(tcp, M::IDC_WINS, "W&INS Server:");
    tcp.AddCheck(M::IDC_DHCP_WINS, "&Use DHCP To Locate WINS Server");
    tcp.AddCheck(M::IDC_ADDRESS_MODE, "Get Address by Net Protocol");
    tcp.AddInline({{M::IDC_RARP, check("RARP")},
                   {M::IDC_BOOTP, check("BootP")},
                   {M::IDC_DHCP, check("DHCP")},
                   {M::IDC_GLEANING, check("Gleaning")}});
    tcp.AddInline({{M::IDC_ALLOW_TIMEOUT, check("AllowTimeout")},
                   {M::IDC_CONNECTION_TIMEOUT, check("Connection Timeout")}});
    auto* password = new QPushButton(QStringLiteral("Telnet/Http Password"));
    // With autoDefault on, a QPushButton in a dialog can become the default when it has focus and
    // catch the Enter meant for OK.
    password->setAutoDefault(false);
    tcp.AddInline({{M::IDC_UNSOLICITED_ARP, check("Unsolicited ARP")},
                   {M::IDC_ARP_MINUTES, edit()},
                   {M::IDC_PASSWORD, password}});

    CDialogRows netware = columns.left.AddGroup(-1, "NetWare");
    netware.AddCombo(M::IDC_FRAME_FORMAT, "&Frame Format:");
    netware.AddInline(
        {{M::IDC_QUEUE_SCAN_ON, check("&Queue Scan Time:")}, {M::IDC_QUEUE_SCAN, edit()}});
    netware.AddCombo(M::IDC_PACKET_SIGNATURE, "P&acket Signature:");
    netware.AddInline({{M::IDC_DISABLE_SAP, check("Disable SAP &Broadcast")},
                       {M::IDC_PACKET_CHECKSUM, check("Pac&ket Checksum")}});

    CDialogRows snmp = columns.right.AddGroup(-1, "SNMP");
    snmp.AddInline({{M::IDC_CONTACT_ON, check("S&ystem Contact:")}, {M::IDC_CONTACT, edit()}});
    ipRow(snmp, M::IDC_TRAP_DESTINATION, "First IP Trap &Destination:");
    // The three communities on one row: the column is short of height.
    auto labelled = [&](const char* text, QLineEdit* buddy) {
        auto* label = new QLabel(QString::fromUtf8(text));
        // The buddy ties each label to the edit that follows it in the row.
        label->setBuddy(buddy);
        return label;
    };
    QLineEdit* get = edit();
    QLineEdit* set = edit();
    QLineEdit* trap = edit();
    snmp.AddInline({{-1, new QLabel("Communities:")},
                    {-1, labelled("Get:", get)},
                    {M::IDC_GET_COMMUNITY, get},
                    {-1, labelled("Set:", set)},
                    {M::IDC_SET_COMMUNITY, set},
                    {-1, labelled("Trap:", trap)},
                    {M::IDC_TRAP_COMMUNITY, trap}});

    CDialogRows note = columns.right.AddGroup(-1, "Note on 3-state check boxes:");
    note.AddCheck(M::IDC_LEGEND_UNCHANGED, "Disabled check box settings will remain unchanged.");
    note.AddCheck(M::IDC_LEGEND_ENABLE, "Select check box once to enable setting.");
    note.AddCheck(M::IDC_LEGEND_DISABLE, "Select check box twice to disable setting. ");
    // The shorter column keeps its groups at their height, its spare room below them.
    for (QGridLayout* column : {columns.left.Layout(), columns.right.Layout()})
        column->setRowStretch(column->rowCount(), 1);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}});
}

BOOL CMultiConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The model fills m_ctl first, and the push then puts that state on the widgets before the
    // window is centred.
    m_model.InitControls();
    PushControlState(*this, m_model.m_ctl);
    CenterWindow();
    return TRUE;
}

void CMultiConfigDlg::Run(const std::function<void()>& step) {
    // Pulling first keeps the model from acting on stale values, and the push afterwards shows on
    // screen whatever the step changed.
    PullControlState(*this, m_model.m_ctl);
    step();
    PushControlState(*this, m_model.m_ctl);
}

void CMultiConfigDlg::OnPassword() {
    CChangePasswordDlg dlg(this);
    dlg.m_nMaxLength = M::kPasswordMax;
    dlg.m_nMinLength = M::kPasswordMin;
    // Only OK hands the new password to the model; Cancel keeps whatever the model already held.
    if (dlg.DoModal() == IDOK) m_model.SetPassword(dlg.GetNewPassword());
}

void CMultiConfigDlg::OnOK() {
    // The widgets are pulled so that the model's OnOK judges what is on screen.
    PullControlState(*this, m_model.m_ctl);
    EndDialogIfAccepted(*this, m_model.OnOK());
}
