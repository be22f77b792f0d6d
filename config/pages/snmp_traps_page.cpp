/*
 * Puts CSnmpTrapsPageModel on a page. It lays out the protocol and address combos, an IP address
 * field for the SMTP server, the Add, Edit and Remove buttons and the two check lists, and routes
 * their notifications to the model. Add and Edit pull the controls, then run the Trap Destination
 * dialog until the model accepts its texts. After that they change the model and push the controls
 * back.
 */
#include "config/pages/snmp_traps_page.h"

#include <QComboBox>
#include <QListWidget>

#include "access/session/snmp_session.h"
#include "config/dialogs/item_check_list_box.h"
#include "config/dialogs/trap_dest_dlg.h"
#include "platform/ui/controls/ip_address_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "res/resource_ids.h"

using M = CSnmpTrapsPageModel;

CSnmpTrapsPage::CSnmpTrapsPage() : CTrapsPageBase(IDD_SNMP_TRAPS_PAGE) {
    SetCaption("SNMP Traps");
    m_nIDHelp = 24;
    BindControls(&m_model.m_ctl);
    MapControl(CBN_SELCHANGE, M::IDC_PROTOCOL,
               [this] { RunModel([this] { m_model.OnProtocol(); }); });
    MapControl(CBN_SELCHANGE, M::IDC_ADDRESS,
               [this] { RunModel([this] { m_model.OnAddress(); }); });
    // Add and Edit call PullControls and PushControls themselves rather than going through
    // RunModel.
    MapCommand(M::IDC_ADD, [this] { OnAdd(); });
    MapCommand(M::IDC_EDIT, [this] { OnEdit(); });
    MapCommand(M::IDC_REMOVE, [this] { RunModel([this] { m_model.RemoveDestination(); }); });
}

void CSnmpTrapsPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PROTOCOL, "&Protocol:");
    rows.AddCombo(M::IDC_ADDRESS, "TCP/IP &Address:", false, M::IDC_ADDRESS_LABEL);
    auto ip = std::make_unique<CIPAddressCtrl>();
    // The IP control is created on the page widget and registered with AddControl first. It is
    // then placed in a row under the SMTP server label.
    QWidget* w = ip->Create(GetWidget(), M::IDC_SMTP_SERVER);
    AddControl(M::IDC_SMTP_SERVER, std::move(ip), w);
    rows.AddRow(-1, "&SMTP Server:", w, M::IDC_SMTP_SERVER_LABEL);
    rows.AddButtons({{M::IDC_ADD, "A&dd"}, {M::IDC_EDIT, "&Edit"}, {M::IDC_REMOVE, "&Remove"}});
    // Both check lists are built the same way: an item check list box at least 48 dialog units
    // high, in a row with its label.
    for (auto [id, label] : {std::pair{M::IDC_PORTS, "P&orts to Trap:"},
                             std::pair{M::IDC_PRINTER_TRAPS, "Printer &Traps:"}}) {
        auto* lw = new QListWidget(GetWidget());
        lw->setMinimumHeight(CDialog::DluToPixelsY(48));
        AddControl(id, std::make_unique<CItemCheckListBox>(), lw);
        rows.AddRow(-1, label, lw);
    }
}

int CSnmpTrapsPage::LoadFromDevice(CSnmpSession* pSession) {
    return pSession ? m_model.LoadFromDevice(*pSession) : kSnmpSessionNotOpened;
}

void CSnmpTrapsPage::UpdateControls() {
    m_model.UpdateControls();
}

bool CSnmpTrapsPage::AskDestination(std::string& first, std::string& second) {
    // Focus starts on the first edit. After a refused input it moves to the edit the check named.
    int focus = 1;
    for (;;) {
        // Each round builds a fresh dialog from the last texts typed, so refused input is shown
        // again for correction.
        CTrapDestDlg dlg(m_model.GetProtocol(), first.c_str(), second.c_str(), this);
        if (dlg.RunWithFocus(focus) != IDOK) return false;
        first = dlg.m_strFirst;
        second = dlg.m_strSecond;
        const CPageCheck check = m_model.CheckDestination(first, second);
        if (check.ok()) return true;
        AfxMessageBox(check.message, MB_OK | MB_ICONEXCLAMATION);
        focus = check.focus == M::kSecondEdit ? 2 : 1;
    }
}

void CSnmpTrapsPage::OnAdd() {
    // The controls are pulled first, so CanAdd and the later model calls work from the page as it
    // is on screen.
    PullControls();
    const CPageCheck full = m_model.CanAdd();
    if (!full.ok()) {
        // The refusal carries its own text with the table size filled in, so the text form of the
        // message box is used.
        AfxMessageBoxText(full.message, full.text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string first, second;
    if (!AskDestination(first, second)) return;
    m_model.AddDestination(first, second);
    PushControls();
}

void CSnmpTrapsPage::OnEdit() {
    PullControls();
    std::string first, second;
    // EditTexts returns false while only the placeholder is shown, and then Edit does nothing.
    if (!m_model.EditTexts(first, second)) return;
    if (!AskDestination(first, second)) return;
    m_model.ReplaceDestination(first, second);
    PushControls();
}
