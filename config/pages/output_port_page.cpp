/*
 * Connects the Output Port page's widgets to COutputPortModel. The constructor binds the model's
 * control table and routes each combo change and the serial settings button to the model.
 * BuildTemplate lays out the rows, including two labels per sequence edit. Loading, applying, and
 * file save and restore all go through the model's ports group.
 */
#include "config/pages/output_port_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "access/session/snmp_session.h"
#include "config/dialogs/serial_port_settings_dlg.h"
#include "platform/ui/windows/dialog_layout.h"

using M = COutputPortModel;

namespace {
constexpr UINT kPortSection = 3158;  // "Port%c"
}

COutputPortPage::COutputPortPage() : CPortPageBase(M::IDD) {
    SetCaption("Output Port");
    m_nIDHelp = M::kHelpContext;
    BindControls(&m_model.m_ctl);
    MapControl(CBN_SELCHANGE, M::IDC_PORT_NUMBER,
               [this] { RunModel([this] { m_model.OnPortChanged(); }); });
    MapControl(CBN_SELCHANGE, M::IDC_MODE,
               [this] { RunModel([this] { m_model.OnModeChanged(); }); });
    MapControl(CBN_SELCHANGE, M::IDC_PRINTER_TYPE,
               [this] { RunModel([this] { m_model.OnPrinterTypeChanged(); }); });
    MapControl(CBN_SELCHANGE, M::IDC_OUTPUT_TYPE,
               [this] { RunModel([this] { m_model.OnOutputTypeChanged(); }); });
    MapCommand(M::IDC_SERIAL_SETTINGS, [this] { OnSerialSettings(); });
}

void COutputPortPage::BuildTemplate() {
    CDialogRows rows(*this);
    rows.AddCombo(M::IDC_PORT_NUMBER, "Port &Number:", false, M::IDC_PORT_NUMBER_LABEL);
    rows.AddEdit(M::IDC_PORT_NAME, "Port N&ame:", 0, M::IDC_PORT_NAME_LABEL);
    CDialogRows switching = rows.AddGroup(M::IDC_LANGUAGE_SWITCHING, "Language Switching");
    switching.AddCombo(M::IDC_MODE, "Mode:", false, M::IDC_MODE_LABEL);
    switching.AddCombo(M::IDC_PRINTER_TYPE, "Printer &Type:", false, M::IDC_PRINTER_TYPE_LABEL);
    CDialogRows sequences = switching.AddGroup(M::IDC_SWITCH_SEQUENCE, "Switch Sequence");
    // Each sequence edit has two labels; the mode shows one of them.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(text), GetWidget());
        l->setBuddy(buddy);
        return l;
    };
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    sequences.AddInline({{M::IDC_PCL_LABEL, label("&PCL:", first)},
                         {M::IDC_PRE_JOB_LABEL, label("&Pre-job:", first)},
                         {M::IDC_SEQUENCE_1, first}});
    sequences.AddInline({{M::IDC_POSTSCRIPT_LABEL, label("P&ostScript:", second)},
                         {M::IDC_POST_JOB_LABEL, label("P&ost-job:", second)},
                         {M::IDC_SEQUENCE_2, second}});
    rows.AddCombo(M::IDC_CONFIG_PAGE_LANGUAGE, "&Configuration Page Language:", false,
                  M::IDC_CONFIG_PAGE_LANGUAGE_LABEL);
    QComboBox* output =
        rows.AddCombo(M::IDC_OUTPUT_TYPE, "&Output Type:", false, M::IDC_OUTPUT_TYPE_LABEL);
    // The sheet is measured before a port fills the list: room for any type.
    FitComboToTexts(output, M::OutputTypeTexts());
    rows.AddCheck(M::IDC_PJL_STATUS, "P&JL Printer Status Support");
    rows.AddInline(
        {{M::IDC_SERIAL_SETTINGS, new QPushButton(QStringLiteral("&Serial Settings..."))}});
}

int COutputPortPage::LoadFromDevice(CSnmpSession* pSession, int nPortIndex) {
    // Without a session the page reports kMibRowOutOfRange and reads nothing.
    if (!pSession) return kMibRowOutOfRange;
    return m_model.LoadFromDevice(*pSession, nPortIndex);
}

// Reloads the port now shown, so a refresh keeps the user on the same port.
int COutputPortPage::LoadFromDevice(CSnmpSession* pSession) {
    return LoadFromDevice(pSession, m_model.GetCurrentPort());
}

void COutputPortPage::InitControls() {
    m_model.InitControls();
}

void COutputPortPage::UpdateControls() {
    // Before the widget exists there is nothing to push to, and the model is not filled either.
    if (!GetWidget()) return;
    m_model.UpdateControls();
    PushControls();
}

void COutputPortPage::OnSerialSettings() {
    // The widgets are pulled into the control table first, so it matches what is shown when the
    // dialog opens.
    PullControls();
    CSerialPortSettingsDlg dlg(this);
    // Cancelling leaves every serial value as it was.
    if (dlg.DoModal() != IDOK) return;
    const CSerialPortSettingsModel::Values v = dlg.Model().Chosen();
    // The chosen values go to the model through RunModel, the same way the combo changes do.
    RunModel([&] {
        m_model.SetSerialSettings(v.bidirectional, v.baud, v.flow, v.parity, v.stopBits,
                                  v.dataBits);
    });
}

int COutputPortPage::LoadGroupsFromFile(const char* file) {
    // The rules go in before the read, so the restore is held to lists built from this device's
    // level and each port's bits.
    m_model.SetFileRules();
    return m_model.Ports().LoadFromFileId(kPortSection, file);
}

void COutputPortPage::CopyControls() {
    m_model.CopyControls();
}

int COutputPortPage::ApplyGroups(CSnmpSession& session) {
    // Writes the group's modified values; this covers every port edited, since switching ports
    // keeps each port's edits in the group.
    return m_model.Ports().SetModified(session);
}

int COutputPortPage::SaveGroupsToFile(const char* file, const std::string&) {
    return m_model.Ports().SaveToFileId(kPortSection, file);
}
