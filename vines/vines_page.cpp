/*
 * The VINES property page: a user name with a browse button, a password button, and kRows rows,
 * each holding a print service name, a browse button and a port list, all bound to
 * CVinesPageModel's control table. Browse clicks run model methods through RunModel. Leaving the
 * page pulls the widgets and lets the model validate, focusing the control it names. Loading and
 * saving go through the model's group, either from a device session or from a file.
 */
#include "vines/vines_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "access/session/snmp_session.h"
#include "config/dialogs/change_password_dlg.h"
#include "platform/ui/windows/dialog_layout.h"
#include "vines/street_talk_edit.h"

using M = CVinesPageModel;

CVinesPage::CVinesPage() : CVinesPageBase(M::IDD) {
    SetCaption("VINES");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
    MapCommand(M::IDC_PASSWORD, [this] { OnPassword(); });
    MapCommand(M::IDC_BROWSE_USER, [this] { RunModel([this] { m_model.OnBrowseUser(); }); });
    // r is captured by value, so each row's button browses its own row.
    for (int r = 0; r < M::kRows; ++r)
        MapCommand(M::kBrowseButtons[r],
                   [this, r] { RunModel([this, r] { m_model.OnBrowseService(r); }); });
}

void CVinesPage::BuildTemplate() {
    // Names, their browse buttons and the port lists in columns of one width each.
    const int nameWidth = DluToPixelsX(150), browseWidth = DluToPixelsX(16),
              portWidth = DluToPixelsX(36);
    CDialogRows rows(*this);
    // Every name edit, user and service alike, filters special characters as they are typed
    // through CStreetTalkEdit.
    auto nameEdit = [&](int id) {
        auto* w = new QLineEdit;
        w->setFixedWidth(nameWidth);
        return CDialogRows::Cell{id, w, std::make_unique<CStreetTalkEdit>()};
    };
    auto browse = [&](int id) {
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setFixedWidth(browseWidth);
        // Hidden without a StreetTalk client, it still holds its column.
        QSizePolicy keep = b->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        b->setSizePolicy(keep);
        return CDialogRows::Cell{id, b, nullptr};
    };
    QLabel* userLabel = rows.AddText(-1, "&User Name:");
    std::vector<CDialogRows::Cell> user;
    user.push_back(nameEdit(M::IDC_USER_NAME));
    // The label's "&" mnemonic moves focus to the user name edit.
    userLabel->setBuddy(user.back().control);
    user.push_back(browse(M::IDC_BROWSE_USER));
    rows.AddInlineCells(std::move(user));
    rows.AddInline({{M::IDC_PASSWORD, new QPushButton(QStringLiteral("VINES &Password"))}});
    auto* serviceLabel = new QLabel(QStringLiteral("Print &Service Name:"));
    serviceLabel->setFixedWidth(nameWidth);
    auto* portLabel = new QLabel(QStringLiteral("&Port:"));
    portLabel->setFixedWidth(portWidth);
    // The headings sit in the same cells as the rows below them.
    auto* gap = new QWidget;
    gap->setFixedWidth(browseWidth);
    rows.AddInline({{-1, serviceLabel}, {-1, gap}, {M::IDC_PORT_LABEL, portLabel}});
    for (int r = 0; r < M::kRows; ++r) {
        std::vector<CDialogRows::Cell> row;
        row.push_back(nameEdit(M::kNameEdits[r]));
        // Only the first row's edit and port list take the headings' mnemonics.
        if (r == 0) serviceLabel->setBuddy(row.back().control);
        row.push_back(browse(M::kBrowseButtons[r]));
        auto* ports = new QComboBox;
        ports->setFixedWidth(portWidth);
        if (r == 0) portLabel->setBuddy(ports);
        row.push_back({M::kPortLists[r], ports, nullptr});
        rows.AddInlineCells(std::move(row));
    }
}

int CVinesPage::LoadFromDevice(CSnmpSession* pSession) {
    // Without a session nothing is read, and kSnmpSessionNotOpened is returned.
    return pSession ? m_model.LoadFromDevice(*pSession) : kSnmpSessionNotOpened;
}

void CVinesPage::FocusEdit(int id) {
    if (CWnd* w = GetDlgItem(id)) {
        GotoDlgCtrl(w);
        // Selecting all the text lets the user retype a refused value at once. Controls that are
        // not edits only take focus.
        if (auto* e = dynamic_cast<CEdit*>(w)) e->SetSel(0, -1);
    }
}

void CVinesPage::UpdateControls() {
    // Before the widgets exist this does nothing, so the model is not updated either.
    if (!GetWidget()) return;
    m_model.UpdateControls();
    PushControls();
    // A focus id of 0 means no control is to be focused.
    if (m_model.m_nFocus) FocusEdit(m_model.m_nFocus);
}

BOOL CVinesPage::OnKillActive() {
    // The base class check comes first, and validation runs only if it allows leaving. Validate
    // returns 0 to accept, or the id of the control to focus.
    if (!CVinesPageBase::OnKillActive()) return FALSE;
    PullControls();
    const int focus = m_model.Validate();
    if (focus == 0) return TRUE;
    FocusEdit(focus);
    return FALSE;
}

int CVinesPage::LoadGroupsFromFile(const char* file) {
    // The user name edit's limit holds for a restored name too.
    m_model.m_group.SetFileRule(CVinesGroup::kUserName, CValueRule::MaxOctets(M::kMaxName));
    return m_model.m_group.LoadFromFileId(M::kSection, file);
}

int CVinesPage::SaveGroupsToFile(const char* file, const std::string& password) {
    return m_model.m_group.SaveToFileWithPassword(M::kSection, file, password);
}

void CVinesPage::OnPassword() {
    CChangePasswordDlg dlg(this);
    dlg.m_nMaxLength = M::kMaxPassword;
    // Cancel leaves the password unchanged. The dialog limits the new password to kMaxPassword.
    if (dlg.DoModal() == IDOK) m_model.SetNewPassword(dlg.GetNewPassword());
}

bool CVinesPage::HasChanges() {
    // Without user input no change is reported, whatever the model holds.
    if (!HasUserInput()) return false;
    // Before the widgets are made, nothing is pulled, and PrepareSave works on the model's values
    // as they stand.
    if (IsInitialized()) {
        PullControls();
        m_model.CopyControls();
    }
    return m_model.PrepareSave();
}
