/*
 * Builds and runs the wizard's NetWare dialogs on the Qt-backed dialog layer. Each BuildTemplate
 * lays out controls by id, OnInitDialog fills them from the model, and the handlers move edited
 * text into the model, call it, and act on its result. The other two dialogs open Select Volume
 * through RunSelectVolume, which writes the user's choice into the caller's name parts.
 */
#include "netware/wizard/nw_wizard_dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "netware/pages/netware_name_edit.h"
#include "netware/wizard/nw_wizard_images.h"
#include "platform/core/text_codec.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/windows/dialog_layout.h"
#include "platform/ui/windows/msgbox.h"
#include "platform/ui/windows/ui_types.h"

namespace {

// An edit with a "..." button beside it, both registered under their ids.
void AddBrowseRow(CDialog& dlg, CDialogRows& rows, int edit, const std::string& label, int button) {
    // The row itself gets id -1, so only the edit and its button are reachable by id. The edit
    // takes the spare width.
    auto* holder = new QWidget;
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(holder);
    auto* browse = new QPushButton("...", holder);
    line->addWidget(field, 1);
    line->addWidget(browse);
    rows.AddRow(-1, label, holder);
    dlg.AddControl(edit, field);
    dlg.AddControl(button, browse);
}

// Opens Select Volume; true after OK (the parts hold the choice).
bool RunSelectVolume(CWnd* parent, CNetWareConfig* config, CNdsNameParts& parts, bool nds,
                     const CSelectVolumeRequest& request) {
    CSelectVolumeDlg dlg(parent);
    dlg.Init(config, &parts, nds, request);
    return dlg.DoModal() == IDOK;
}

}  // namespace

// --- Add New Queue ---------------------------------------------------------------------

void CAddQueueDlg::BuildTemplate() {
    SetWindowText("Add New Queue");
    CDialogRows rows(*this);
    rows.AddText(CAddQueueModel::IDC_PROMPT, "");
    // A bindery queue name, typed through the same filter as Create Queue's.
    auto edit = std::make_unique<CNetWareNameEdit>();
    // The raw pointer is taken before the edit is moved into the row, so the length limit can
    // still be set on it afterwards.
    CNetWareNameEdit* queue = edit.get();
    rows.AddRow(std::move(edit), CAddQueueModel::IDC_QUEUE, "&New Queue Name:", new QLineEdit);
    queue->LimitText(CAddQueueModel::kMaxQueue);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CAddQueueDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(CAddQueueModel::IDC_PROMPT, m_model.Prompt());
    return TRUE;
}

void CAddQueueDlg::OnOK() {
    // The typed text is turned from UTF-8 into name octets, and the dialog ends with whatever code
    // the model's OnOK chooses.
    m_model.m_strQueue = textcodec::Utf8ToName(GetDlgItemText(CAddQueueModel::IDC_QUEUE));
    EndDialog(m_model.OnOK());
}

// --- Select Volume ---------------------------------------------------------------------

CSelectVolumeDlg::CSelectVolumeDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // Only expansions are passed on, and only once OnInitDialog has made the sink. Earlier
    // notifications are ignored.
    MapNotify(TVN_ITEMEXPANDED, IDC_TREE, [this](NMHDR* hdr, LRESULT*) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        if (nm->action == TVE_EXPAND && m_pSink) m_model.OnExpanding(*m_pSink, nm->itemNew);
    });
    // A double click goes through the same acceptance check as OK.
    MapNotify(NM_DBLCLK, IDC_TREE, [this](NMHDR*, LRESULT*) { OnOK(); });
}

CSelectVolumeDlg::~CSelectVolumeDlg() = default;

void CSelectVolumeDlg::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddText(IDC_LABEL, "");
    auto tree = std::make_unique<CTreeCtrl>();
    m_pTree = tree.get();
    QWidget* w = tree->Create(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                              GetWidget());
    w->setMinimumHeight(DluToPixelsY(120));
    rows.AddRow(std::move(tree), IDC_TREE, "", w);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CSelectVolumeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // If the images fail to load, the tree still fills, without icons, after one error box.
    if (LoadNwWizardImages(m_images))
        m_pTree->SetImageList(&m_images, TVSIL_NORMAL);
    else
        AfxMessageBox("Couldn't create our Image map", MB_OK | MB_ICONERROR);
    SetWindowText(m_model.Title());
    // The sink wraps the tree and must exist before Fill, since the model reaches the tree only
    // through it.
    m_pSink = std::make_unique<CTreeCtrlBrowseSink>(*m_pTree);
    m_model.Fill(*m_pSink);
    return TRUE;
}

void CSelectVolumeDlg::OnOK() {
    // If the model refuses the selection, the dialog stays open.
    if (m_pSink && m_model.Accept(*m_pSink, m_pTree->GetSelectedItem())) EndDialog(IDOK);
}

// --- Add New Print Server --------------------------------------------------------------

using AP = CAddPrintServerModel;

CAddPrintServerDlg::CAddPrintServerDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // Each change to the printer name lets the model derive the queue name again, and the result
    // shows in the read-only queue edit.
    MapControl(EN_CHANGE, AP::IDC_PRINTER, [this] {
        m_model.m_strPrinter = GetDlgItemText(AP::IDC_PRINTER);
        m_model.OnPrinterNameChanged();
        SetDlgItemText(AP::IDC_QUEUE, m_model.m_strQueue);
    });
    MapCommand(AP::IDC_BROWSE_VOLUME, [this] { OnBrowseVolume(); });
}

void CAddPrintServerDlg::BuildTemplate() {
    SetWindowText("Add New Print Server");
    CDialogRows rows(*this);
    rows.AddText(AP::IDC_INTRO,
                 "Just select a Volume for the new queue.  All other necessary objects will be "
                 "created for you automatically. ");
    // The name's suffix (context and tree) reads on beside the printer name.
    std::vector<CDialogRows::Cell> name;
    name.push_back({AP::IDC_PRINTER, new QLineEdit, nullptr});
    name.push_back({AP::IDC_SUFFIX, new QLineEdit, nullptr});
    rows.AddRowAcross("&Printer Name:", std::move(name));
    GetEdit(AP::IDC_PRINTER)->LimitText(AP::kMaxPrinter);
    rows.AddEdit(AP::IDC_QUEUE, "&Queue Name:");
    AddBrowseRow(*this, rows, AP::IDC_VOLUME, "Queue &Volume:", AP::IDC_BROWSE_VOLUME);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CAddPrintServerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_model.OnInitDialog();
    // The suffix and queue are shown but cannot be typed in, and the volume edit is disabled, so
    // only the browse button can fill it.
    GetEdit(AP::IDC_SUFFIX)->SetReadOnly(TRUE);
    GetEdit(AP::IDC_QUEUE)->SetReadOnly(TRUE);
    EnableDlgItem(AP::IDC_VOLUME, FALSE);
    SetDlgItemText(AP::IDC_SUFFIX, m_model.m_strSuffix);
    SetDlgItemText(AP::IDC_PRINTER, m_model.m_strPrinter);
    SetDlgItemText(AP::IDC_QUEUE, m_model.m_strQueue);
    EnableDlgItem(AP::IDC_PRINTER, m_model.m_bPrinterEditable);
    return TRUE;
}

void CAddPrintServerDlg::OnBrowseVolume() {
    CNdsNameParts parts;
    // The request is built into fresh name parts, and on Cancel the volume stays as it was.
    const CSelectVolumeRequest request = m_model.VolumeRequest(parts);
    if (!RunSelectVolume(this, m_model.m_pConfig, parts, true, request)) return;
    m_model.OnVolumeChosen(parts);
    SetDlgItemText(AP::IDC_VOLUME, m_model.m_strVolume);
}

void CAddPrintServerDlg::OnOK() {
    m_model.m_strPrinter = GetDlgItemText(AP::IDC_PRINTER);
    const int result = m_model.OnOK();
    // IDOK closes the dialog. A result of 0 moves focus to the control the model names, if that
    // control exists. Any other result leaves the dialog open as it is.
    if (result == IDOK) {
        EndDialog(IDOK);
    } else if (result == 0 && GetDlgItem(m_model.m_nFocus)) {
        GetDlgItem(m_model.m_nFocus)->SetFocus();
    }
}

// --- Edit Print Server Name ------------------------------------------------------------

using EP = CEditPrintServerNameModel;

CEditPrintServerNameDlg::CEditPrintServerNameDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    MapCommand(EP::IDC_BROWSE_CONTEXT, [this] { Browse(false); });
    MapCommand(EP::IDC_BROWSE_NAME, [this] { Browse(true); });
}

void CEditPrintServerNameDlg::BuildTemplate() {
    SetWindowText("Edit Print Server Name");
    CDialogRows rows(*this);
    AddBrowseRow(*this, rows, EP::IDC_NAME, "&Print Server Name:", EP::IDC_BROWSE_NAME);
    AddBrowseRow(*this, rows, EP::IDC_CONTEXT, "&Context:", EP::IDC_BROWSE_CONTEXT);
    rows.AddButtons({{IDOK, "OK"}, {IDCANCEL, "Cancel"}});
}

BOOL CEditPrintServerNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetEdit(EP::IDC_NAME)->LimitText(EP::kMaxName);
    m_model.OnInitDialog();
    ShowNames();
    // The context changes only through its browse button.
    EnableDlgItem(EP::IDC_CONTEXT, FALSE);
    return TRUE;
}

// The model holds the names' octets; the edits show them as text, and what
// the user left alone goes back as the octets it showed.
void CEditPrintServerNameDlg::ShowNames() {
    SetDlgItemText(EP::IDC_NAME, textcodec::OutsideToUtf8(m_model.m_strName));
    SetDlgItemText(EP::IDC_CONTEXT, textcodec::OutsideToUtf8(m_model.m_strContext));
}

void CEditPrintServerNameDlg::TakeNames() {
    m_model.m_strName = textcodec::Utf8ToName(GetDlgItemText(EP::IDC_NAME), m_model.m_strName);
    m_model.m_strContext =
        textcodec::Utf8ToName(GetDlgItemText(EP::IDC_CONTEXT), m_model.m_strContext);
}

void CEditPrintServerNameDlg::Browse(bool name) {
    // Typed names go into the model first, so the browse starts from what the edits show. After a
    // choice the edits are refilled.
    TakeNames();
    const CSelectVolumeRequest request = name ? m_model.NameRequest() : m_model.ContextRequest();
    if (!RunSelectVolume(this, m_model.m_pConfig, *m_model.m_pParts, m_model.m_bNds, request))
        return;
    if (name)
        m_model.OnNameChosen();
    else
        m_model.OnContextChosen();
    ShowNames();
}

void CEditPrintServerNameDlg::OnOK() {
    TakeNames();
    // The dialog closes with IDOK whatever the model's OnOK did.
    m_model.OnOK();
    EndDialog(IDOK);
}
