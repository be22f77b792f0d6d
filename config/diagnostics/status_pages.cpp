/*
 * Builds and drives the six status pages of the diagnostics sheet. Each constructor sets the
 * caption, the help id and binds the model's control record, and BuildTemplate lays out labelled
 * read-only boxes. LoadFromDevice refreshes the model from an SNMP session, or returns
 * kSnmpSessionNotOpened when the session is null. UpdateControls lets the model recompute and
 * pushes its record into the widgets only once the page is initialized. The Printer and Network
 * pages add a combo whose selection goes to the model and re-runs the update, and the Network page
 * also widens its status box's tab stop to fit the widest label.
 */
#include "config/diagnostics/status_pages.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>

#include "config/diagnostics/diagnostics_ids.h"
#include "config/diagnostics/pjl_page.h"
#include "config/diagnostics/tech_support_edit.h"
#include "platform/ui/windows/dialog_layout.h"

namespace {

// Read-only boxes with their labels (label id: box id + 1000).
void AddBoxes(CDialogRows& rows, std::initializer_list<std::pair<int, const char*>> boxes) {
    // One read-only edit per pair, added in the order given, each with the label control whose id
    // LabelOf returns for the box.
    for (const auto& [id, label] : boxes)
        rows.AddEdit(id, label, 0, LabelOf(id))->setReadOnly(true);
}

// The status box's one tab stop is 90 dialog units. That was room for the
// longest labels ("Default Gateway Address:") in the font it was made for; in
// wider fonts they reach the stop or pass it, and the value then starts flush
// against the label. So the stop moves right until every text before a tab
// ends a little short of it.
void FitTabStop(QPlainTextEdit* edit) {
    // Widths are measured in the document's default font.
    const QFontMetricsF metrics(edit->document()->defaultFont());
    qreal widest = 0;
    for (const QString& line : edit->toPlainText().split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i + 1 < cells.size(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(cells[i]));
    }
    // Example: if the widest label is 150.3 px and 4 DLU is 6 px, the stop becomes ceil(156.3) =
    // 157 px, unless 90 DLU is wider; the stop never drops below 90 DLU.
    const qreal gap = CDialog::DluToPixelsX(4);
    edit->setTabStopDistance(std::max<qreal>(CDialog::DluToPixelsX(90), std::ceil(widest + gap)));
}

}  // namespace

// --- Printer ------------------------------------------------------------------

CPrinterPage::CPrinterPage() : CDevicePage(IDD_DIAG_PRINTER) {
    SetCaption("Printer");
    m_nIDHelp = 27;
    BindControls(&m_model.m_ctl);
}

int CPrinterPage::LoadFromDevice(CSnmpSession* pSession) {
    // Without a port index the load goes on with index 0.
    return LoadFromDevice(pSession, 0);
}

int CPrinterPage::LoadFromDevice(CSnmpSession* pSession, int) {
    // The port index is not used; only the model's group is refreshed from the session.
    return pSession != nullptr ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CPrinterPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(IDC_PR_PORT, "Port &Number:", false, LabelOf(IDC_PR_PORT));
    AddBoxes(rows, {{IDC_PR_PORT_NAME, "Port Name:"},
                    {IDC_PR_STATE, "State:"},
                    {IDC_PR_ERROR, "Error:"},
                    {IDC_PR_PROTOCOL, "Current Protocol:"},
                    {IDC_PR_MODEL, "Printer Model:"},
                    {IDC_PR_FRONT_PANEL, "Front Panel Display:"}});
    // On a new selection the model picks the port, then the combo is set to the model's
    // m_nSelectedPort so it shows the index the model kept; a missing combo counts as index 0.
    MapControl(CBN_SELCHANGE, IDC_PR_PORT, [this] {
        CComboBox* combo = GetComboBox(IDC_PR_PORT);
        m_model.SelectPort(combo != nullptr ? combo->GetCurSel() : 0);
        m_model.m_ctl.SetSel(IDC_PR_PORT, m_model.m_nSelectedPort);
        UpdateControls();
    });
}

void CPrinterPage::InitControls() {
    m_model.InitControls();
}

void CPrinterPage::UpdateControls() {
    // PushControls runs only after the page is initialized; before that only the model's record
    // changes.
    m_model.Update(IsInitialized() != 0);
    if (IsInitialized()) PushControls();
}

// Reads this page's model only, to fill the port states in the PJL page's model.
void CPrinterPage::FillPjlPortStates(CPjlPage& pjl) const {
    m_model.FillPjlPortStates(pjl.Model());
}

// --- Print Server -------------------------------------------------------------

CPrintServerPage::CPrintServerPage() : CDevicePage(IDD_DIAG_PRINT_SERVER) {
    SetCaption("Print Server");
    m_nIDHelp = 28;
    BindControls(&m_model.m_ctl);
}

int CPrintServerPage::LoadFromDevice(CSnmpSession* pSession) {
    return pSession != nullptr ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CPrintServerPage::BuildTemplate() {
    CDialogRows rows(*this);
    // Product Number right after Product Name, also in the tab order.
    AddBoxes(rows, {{IDC_PS_PRODUCT_NAME, "Product Name:"},
                    {IDC_PS_PRODUCT_NUMBER, "Product Number:"},
                    {IDC_PS_SERIAL, "Serial Number:"},
                    {IDC_PS_HW_ADDRESS, "H/W Address:"},
                    {IDC_PS_CABLE, "Cable Type:"},
                    {IDC_PS_DATE_CODE, "Date Code:"},
                    {IDC_PS_FIRMWARE, "F/W Version:"},
                    {IDC_PS_MIB_VERSION, "MIB Version:"},
                    {IDC_PS_NET_SPEED, "Net Speed:"}});
}

void CPrintServerPage::UpdateControls() {
    m_model.Update(IsInitialized() != 0);
    if (IsInitialized()) PushControls();
}

void CPrintServerPage::WriteReport(CReportFile& file) {
    // The model is updated first, the same step the page runs before showing, so the report holds
    // the same texts as the boxes.
    UpdateControls();
    m_model.WriteReport(file);
}

// --- Statistics ---------------------------------------------------------------

CStatisticsPage::CStatisticsPage() : CDevicePage(IDD_DIAG_STATISTICS) {
    SetCaption("Statistics");
    m_nIDHelp = 30;
    BindControls(&m_model.m_ctl);
}

int CStatisticsPage::LoadFromDevice(CSnmpSession* pSession) {
    return pSession != nullptr ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CStatisticsPage::BuildTemplate() {
    CDialogRows rows(*this);
    // Id -1: the heading text has no control id of its own.
    rows.AddText(-1, "Receive Packets");
    AddBoxes(rows, {{IDC_ST_RX_TOTAL, "Total:"},
                    {IDC_ST_NO_ECB, "ECBs Unavailable:"},
                    {IDC_ST_RX_ERRORS, "Errors:"},
                    {IDC_ST_CHECKSUM, "Checksum Errors:"}});
    rows.AddText(-1, "Transmit Packets");
    AddBoxes(
        rows,
        {{IDC_ST_TX_TOTAL, "Total:"}, {IDC_ST_TX_ERRORS, "Errors:"}, {IDC_ST_RETRIES, "Retries:"}});
}

void CStatisticsPage::UpdateControls() {
    m_model.Update(IsInitialized() != 0);
    if (IsInitialized()) PushControls();
}

// --- System -------------------------------------------------------------------

CSystemPage::CSystemPage() : CDevicePage(IDD_DIAG_SYSTEM) {
    SetCaption("System");
    m_nIDHelp = 31;
    BindControls(&m_model.m_ctl);
}

int CSystemPage::LoadFromDevice(CSnmpSession* pSession) {
    return pSession != nullptr ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CSystemPage::BuildTemplate() {
    CDialogRows rows(*this);
    AddBoxes(rows, {{IDC_SY_NAME, "Name:"},
                    {IDC_SY_DESCRIPTION, "Description:"},
                    {IDC_SY_CONTACT, "Contact:"},
                    {IDC_SY_LOCATION, "Location:"},
                    {IDC_SY_UP_TIME, "Up Time:"}});
}

void CSystemPage::UpdateControls() {
    m_model.Update(IsInitialized() != 0);
    if (IsInitialized()) PushControls();
}

void CSystemPage::WriteReport(CReportFile& file) {
    UpdateControls();
    m_model.WriteReport(file);
}

// --- Tech Support -------------------------------------------------------------

CTechSupportPage::CTechSupportPage() : CDevicePage(IDD_DIAG_TECH_SUPPORT) {
    SetCaption("Tech Support");
    m_nIDHelp = 76;
    BindControls(&m_model.m_ctl);
}

int CTechSupportPage::LoadFromDevice(CSnmpSession* pSession) {
    return pSession != nullptr ? m_model.m_group.Refresh(*pSession) : kSnmpSessionNotOpened;
}

void CTechSupportPage::BuildTemplate() {
    CDialogRows rows(*this);
    AddBoxes(
        rows,
        {{IDC_TS_COMPANY, "Company:"}, {IDC_TS_LOCATION, "Location:"}, {IDC_TS_PHONE, "Phone:"}});
    // A CTechSupportEdit has no context menu; it is kept read-only and at least 60 dialog units
    // tall, then placed in a row with its label.
    auto* support = new CTechSupportEdit;
    support->setReadOnly(true);
    support->setMinimumHeight(DluToPixelsY(60));
    rows.AddRow(IDC_TS_SUPPORT, "Technical Support:", support, LabelOf(IDC_TS_SUPPORT));
}

void CTechSupportPage::UpdateControls() {
    m_model.Update(IsInitialized() != 0);
    if (IsInitialized()) PushControls();
}

void CTechSupportPage::WriteReport(CReportFile& file) {
    UpdateControls();
    m_model.WriteReport(file);
}

// --- Network ------------------------------------------------------------------

CNetworkPage::CNetworkPage() : CDevicePage(IDD_DIAG_NETWORK) {
    SetCaption("Network");
    m_nIDHelp = 29;
    BindControls(&m_model.m_ctl);
}

int CNetworkPage::LoadFromDevice(CSnmpSession* pSession) {
    return LoadFromDevice(pSession, 0);
}

int CNetworkPage::LoadFromDevice(CSnmpSession* pSession, int nNetWareFlag) {
    // Unlike the other pages, the whole load is left to the network model, which takes the NetWare
    // flag; the one-argument form passes 0.
    return pSession != nullptr ? m_model.LoadFromDevice(*pSession, nNetWareFlag)
                               : kSnmpSessionNotOpened;
}

void CNetworkPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(IDC_NET_PROTOCOL, "&Protocol:", false, IDC_NET_PROTOCOL_LABEL);
    QPlainTextEdit* status = rows.AddMultiLineEdit(IDC_NET_STATUS, "Status:", 140);
    status->setReadOnly(true);
    // The starting tab stop; FitTabStop widens it after each update once the status text is in.
    status->setTabStopDistance(DluToPixelsX(90));
    MapControl(CBN_SELCHANGE, IDC_NET_PROTOCOL, [this] {
        CComboBox* combo = GetComboBox(IDC_NET_PROTOCOL);
        // Without a combo the model gets -1, where the Printer page uses 0.
        m_model.SelectEntry(combo != nullptr ? combo->GetCurSel() : -1);
        UpdateControls();
    });
    // The caret at the start, nothing selected.
    MapControl(EN_SETFOCUS, IDC_NET_STATUS, [this] {
        if (CEdit* edit = GetEdit(IDC_NET_STATUS)) edit->SetSel(0, 0);
    });
}

void CNetworkPage::InitControls() {
    m_model.InitControls();
}

void CNetworkPage::UpdateControls() {
    m_model.Update(IsInitialized() != 0);
    // Nothing to push or refit before the page is initialized.
    if (!IsInitialized()) return;
    PushControls();
    // The refit follows PushControls so it measures the status text just written.
    if (CWnd* status = GetDlgItem(IDC_NET_STATUS))
        if (auto* edit = qobject_cast<QPlainTextEdit*>(status->GetWidget())) FitTabStop(edit);
}

void CNetworkPage::SetPjlBasePort(CPjlPage& pjl) const {
    m_model.SetPjlBasePort(pjl.Model());
}

void CNetworkPage::WriteReport(CReportFile& file) {
    // Unlike Print Server, System and Tech Support, this writes without calling UpdateControls
    // first.
    m_model.WriteReport(file);
}
