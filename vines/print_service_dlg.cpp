/*
 * Widget side of the Print Service dialog: it lays out a port combo, a StreetTalk name edit with a
 * "..." browse button, and OK and Cancel, and leaves every decision to CPrintServiceModel. Each
 * handler copies the widgets into the model's control table, lets the model act, then copies the
 * table back to the widgets. This way the model never touches a widget.
 */
#include "vines/print_service_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "vines/street_talk_edit.h"

using M = CPrintServiceModel;

CPrintServiceDlg::CPrintServiceDlg(const std::string& name, int port, int portCount,
                                   CVinesClient* pClient, CWnd* pParent)
    : CDialog(M::IDD, pParent), m_model(name, port, portCount, pClient) {
    MapCommand(M::IDC_BROWSE, [this] {
        // Pulling first puts a name typed before browsing into the table; pushing afterwards
        // carries a browsed name into the edit.
        PullControlState(*this, m_model.m_ctl);
        m_model.OnBrowse();
        PushControlState(*this, m_model.m_ctl);
    });
}

void CPrintServiceDlg::BuildTemplate() {
    SetWindowText("Print Service");
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PORT, "Select Print Server Output &Port:");
    rows.AddText(-1, "Type or browse to the StreetTalk name of the print service:");
    std::vector<CDialogRows::Cell> name;
    auto* edit = new QLineEdit;
    edit->setMinimumWidth(DluToPixelsX(150));
    // The name edit gets CStreetTalkEdit's filtering, so special characters are refused with a
    // beep as they are typed.
    name.push_back({M::IDC_NAME, edit, std::make_unique<CStreetTalkEdit>()});
    name.push_back({M::IDC_BROWSE, new QPushButton(QStringLiteral("...")), nullptr});
    rows.AddInlineCells(std::move(name));
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CPrintServiceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.InitDialog();
    PushControlState(*this, m_model.m_ctl);
    return TRUE;
}

void CPrintServiceDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    // The model's check is made only after the widgets are pulled, so it sees the text and port as
    // they are on screen.
    EndDialogIfAccepted(*this, m_model.OnOK());
}
