/*
 * Drives the three create dialogs from one CCreateNdsObjectModel. Each edit change copies every
 * edit into the model and enables OK only while CanCreate holds. The browse buttons fill an edit
 * from a Select Object dialog and then rerun the same check. OK creates the object under a wait
 * cursor and closes the dialog only when the model reports 0.
 */
#include "netware/nds/create_nds_object_dlg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "netware/nds/select_nds_object_dlg.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/wait_cursor.h"

using M = CCreateNdsObjectModel;

CCreateNdsObjectDlg::CCreateNdsObjectDlg(M::Kind kind, const std::string& context,
                                         const std::string& tree, CWnd* pParent)
    : CDialog(M::TemplateId(kind), pParent), m_model(kind, context, tree) {
    for (int id : {M::IDC_CONTEXT, M::IDC_NAME, M::IDC_VOLUME})
        MapControl(EN_CHANGE, id, [this] { OnEditChange(); });
    MapCommand(M::IDC_BROWSE_CONTEXT, [this] { OnBrowseContext(); });
    MapCommand(M::IDC_BROWSE_VOLUME, [this] { OnBrowseVolume(); });
}

void CCreateNdsObjectDlg::BuildTemplate() {
    static const char* titles[] = {"Create Print Server", "Create Printer", "Create Print Queue"};
    // Indexed by Kind, so the titles must stay in the enum's order: kPrintServer 0, kPrinter 1,
    // kPrintQueue 2.
    SetWindowText(titles[m_model.GetKind()]);
    CDialogRows rows(*this);
    // Puts an edit and a "..." button on one row. The row itself gets no id (-1), while the edit
    // and the button are registered under their own ids so that MapControl and GetDlgItemText
    // reach them.
    auto withBrowse = [&](int edit, const std::string& label, int button) {
        auto* holder = new QWidget;
        auto* line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto* field = new QLineEdit(holder);
        auto* browse = new QPushButton("...", holder);
        line->addWidget(field, 1);
        line->addWidget(browse);
        rows.AddRow(-1, label, holder);
        AddControl(edit, field);
        AddControl(button, browse);
    };
    withBrowse(M::IDC_CONTEXT, "Con&text:", M::IDC_BROWSE_CONTEXT);
    rows.AddEdit(M::IDC_NAME, "&Name:");
    if (m_model.HasVolume()) withBrowse(M::IDC_VOLUME, "&Volume:", M::IDC_BROWSE_VOLUME);
    rows.AddButtons({{IDOK, m_model.GetKind() == M::kPrintQueue ? "C&reate" : "&Create"},
                     {IDCANCEL, "Cancel"}});
}

BOOL CCreateNdsObjectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterWindow();
    // The name edit takes at most kMaxName, 63 characters.
    GetEdit(M::IDC_NAME)->LimitText(M::kMaxName);
    SetDlgItemText(M::IDC_CONTEXT, m_model.m_strContext);
    SetDlgItemText(M::IDC_NAME, m_model.m_strName);
    if (m_model.HasVolume()) SetDlgItemText(M::IDC_VOLUME, m_model.m_strVolume);
    // Runs once so OK starts in the right state; the model's name starts empty, so OK starts
    // disabled.
    OnEditChange();
    return TRUE;
}

void CCreateNdsObjectDlg::OnEditChange() {
    m_model.m_strContext = GetDlgItemText(M::IDC_CONTEXT);
    m_model.m_strName = GetDlgItemText(M::IDC_NAME);
    if (m_model.HasVolume()) m_model.m_strVolume = GetDlgItemText(M::IDC_VOLUME);
    EnableDlgItem(IDOK, m_model.CanCreate());
}

void CCreateNdsObjectDlg::OnBrowseContext() {
    CSelectNdsObjectDlg dlg(CSelectNdsObjectModel::kContext, m_model.m_strContext,
                            m_model.m_strTree, this);
    if (dlg.DoModal() != IDOK) return;
    SetDlgItemText(M::IDC_CONTEXT, dlg.GetFullName());
    OnEditChange();
}

void CCreateNdsObjectDlg::OnBrowseVolume() {
    // Volumes are always browsed from "[Root]", not from the typed context.
    CSelectNdsObjectDlg dlg(CSelectNdsObjectModel::kVolume, kNdsRoot, m_model.m_strTree, this);
    if (dlg.DoModal() != IDOK) return;
    SetDlgItemText(M::IDC_VOLUME, dlg.GetFullName());
    OnEditChange();
}

void CCreateNdsObjectDlg::OnOK() {
    // Re-reads the edits before the check, so Create works on exactly what the dialog shows.
    OnEditChange();
    if (!m_model.CanCreate()) return;
    int rc;
    {
        CWaitCursor wait;
        rc = m_model.Create();
    }
    // On a nonzero code the dialog stays open with every value kept; Create has already shown the
    // message.
    if (rc == 0) EndDialog(IDOK);
}
