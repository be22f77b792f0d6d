/*
 * Widget side of the Select StreetTalk Name dialog: a read-only selected-name edit, the name list,
 * two pattern edits, and OK, Cancel and Refresh List. Each handler pulls the widgets into the
 * model's control table, calls the model, and pushes the table back. A double click selects the
 * item and then runs OnOK, as if OK were pressed.
 */
#include "vines/street_talk_name_dlg.h"

#include <QLineEdit>

#include "config/sheet/device_page.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"
#include "res/string_table.h"

using M = CStreetTalkNameModel;

CStreetTalkNameDlg::CStreetTalkNameDlg(void* module, CWnd* pParent)
    : CDialog(M::IDD, pParent), m_model(module) {
    auto select = [this] {
        PullControlState(*this, m_model.m_ctl);
        m_model.OnSelChange();
        PushControlState(*this, m_model.m_ctl);
    };
    MapControl(LBN_SELCHANGE, M::IDC_LIST, select);
    MapControl(LBN_DBLCLK, M::IDC_LIST, [this, select] {
        select();
        OnOK();
    });
    MapCommand(M::IDC_REFRESH, [this] { OnRefresh(); });
}

void CStreetTalkNameDlg::BuildTemplate() {
    // The title comes from the model's mode. OnInitDialog sets it again from the mode current when
    // the dialog starts.
    SetWindowText(LoadString(m_model.TitleId()).value_or(std::string()));
    CDialogRows rows(*this);
    // Its own letter: "StreetTalk &Names:" has N.
    rows.AddEdit(M::IDC_SELECTED, "&Selected Name:")->setReadOnly(true);
    rows.AddListAbove(M::IDC_LIST, "StreetTalk &Names:", 80);
    rows.AddEdit(M::IDC_NAME_PATTERN, "Name &Pattern:");
    rows.AddEdit(M::IDC_DESCRIPTION_PATTERN, "&Description Pattern:");
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {M::IDC_REFRESH, "&Refresh List"}});
}

BOOL CStreetTalkNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadString(m_model.TitleId()).value_or(std::string()));
    m_model.OnInitDialog();
    PushControlState(*this, m_model.m_ctl);
    // The user picks from the list: the focus starts there, not in the
    // read-only edit above it.
    if (CWnd* list = GetDlgItem(M::IDC_LIST)) {
        GotoDlgCtrl(list);
        // FALSE tells the framework that focus was already set here.
        return FALSE;
    }
    return TRUE;
}

void CStreetTalkNameDlg::OnRefresh() {
    // The wait cursor lasts until the listing through the library has finished and the list is
    // pushed.
    CWaitCursor wait;
    PullControlState(*this, m_model.m_ctl);
    m_model.OnRefresh();
    PushControlState(*this, m_model.m_ctl);
}

void CStreetTalkNameDlg::OnOK() {
    PullControlState(*this, m_model.m_ctl);
    m_model.OnSelChange();  // the list's current string is the choice
    EndDialogIfAccepted(*this, m_model.OnOK());
}
