/*
 * Builds the Network Information dialog from CNetworkInfoDlgModel's line list in two steps.
 * BuildTemplate adds one selectable label per line, each first showing the model's unknown text.
 * OnInitDialog then replaces each label with the model's text for the given CNetworkInfo. Both
 * steps walk the same Lines(), so each value ID finds its label.
 */
#include "access/ui/network_info_dlg.h"

#include <QLabel>

#include "access/env/network_info_dlg_model.h"
#include "platform/ui/windows/dialog_layout.h"
#include "res/resource_ids.h"

CNetworkInfoDlg::CNetworkInfoDlg(CWnd* pParent, const CNetworkInfo& info)
    : CDialog(IDD_NETWORK_INFO, pParent), m_info(info) {}

void CNetworkInfoDlg::BuildTemplate() {
    CDialogRows rows(*this);
    for (const CNetworkInfoDlgModel::Line& line : CNetworkInfoDlgModel::Lines()) {
        auto* value = new QLabel(QString::fromUtf8(CNetworkInfoDlgModel::kUnknown));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rows.AddRow(line.nValueID, line.label, value, line.nValueID + IDC_NETINFO_LABEL_OFFSET);
    }
    rows.AddButtons({{IDOK, "OK"}});
    SetWindowText(CNetworkInfoDlgModel::kTitle);
}

BOOL CNetworkInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CNetworkInfoDlgModel model(m_info);
    for (const CNetworkInfoDlgModel::Line& line : CNetworkInfoDlgModel::Lines())
        SetDlgItemText(line.nValueID, model.GetText(line.nValueID));
    return TRUE;
}
