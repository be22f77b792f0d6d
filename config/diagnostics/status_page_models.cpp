/*
 * Implements the five status-page models, each reading its MIB group's texts into members and,
 * once the page is initialised, pushing them into its CPageControls record, where every box is
 * paired with a label whose id is the box's id plus 1000. The printer model also gates boxes by a
 * capability word and grades each printer port for the PJL page. Models with report writers read
 * their group before checking initialised, so WriteReport can call Update(false) to refresh texts
 * without touching the controls.
 */
#include "config/diagnostics/status_page_models.h"

#include "config/diagnostics/pjl_page_model.h"
#include "config/diagnostics/status_report.h"
#include "res/string_table.h"

namespace {

// String ids whose loaded texts replace the State text of the infrared and serial input ports.
constexpr UINT kIdsSerialInput = 4313;
constexpr UINT kIdsInfraredInput = 4315;

// Registers each box's label as a static before the box itself as an edit.
void AddBoxes(CPageControls& ctl, std::initializer_list<int> boxes) {
    for (int box : boxes) {
        ctl.Add(LabelOf(box), CtlKind::Static);
        ctl.Add(box, CtlKind::Edit);
    }
}

// Show and enable act on the box and its label together, so a hidden box leaves no stray label.
void ShowBox(CPageControls& ctl, int box, bool shown) {
    ctl.Show(box, shown);
    ctl.Show(LabelOf(box), shown);
}

void EnableBox(CPageControls& ctl, int box, bool enabled) {
    ctl.Enable(box, enabled);
    ctl.Enable(LabelOf(box), enabled);
}

}  // namespace

// --- Printer ------------------------------------------------------------------

CPrinterStatusModel::CPrinterStatusModel() {
    // The port selector is registered by hand because it is a combo, not an edit like the boxes
    // AddBoxes adds.
    m_ctl.Add(LabelOf(IDC_PR_PORT), CtlKind::Static);
    m_ctl.Add(IDC_PR_PORT, CtlKind::Combo);
    AddBoxes(m_ctl, {IDC_PR_PORT_NAME, IDC_PR_STATE, IDC_PR_ERROR, IDC_PR_PROTOCOL, IDC_PR_MODEL,
                     IDC_PR_FRONT_PANEL});
}

void CPrinterStatusModel::InitControls() {
    // The word is zeroed before the read, so if the read leaves it unchanged every box gated by a
    // bit stays hidden.
    m_dwCapabilities = 0;
    m_group.GetCapabilityWord(m_dwCapabilities);
    int ports = 0;
    m_group.GetPortCount(ports);
    m_ctl.ResetItems(IDC_PR_PORT);
    // Items are the one-based port numbers "1" to ports; with no ports the combo is left empty.
    for (int i = 1; i <= ports; ++i) m_ctl.AddItem(IDC_PR_PORT, std::to_string(i));
    m_ctl.SetSel(IDC_PR_PORT, m_nSelectedPort);
    // The selector and its label show only for two or more ports.
    const bool combo = ports >= 2;
    m_ctl.Show(IDC_PR_PORT, combo);
    m_ctl.Show(LabelOf(IDC_PR_PORT), combo);
    // Each box shows only when its bit is set, e.g. 0x2000 for the model box; the protocol box has
    // no bit and is never hidden here.
    ShowBox(m_ctl, IDC_PR_PORT_NAME, (m_dwCapabilities & 0x2) != 0);
    ShowBox(m_ctl, IDC_PR_STATE, (m_dwCapabilities & 0x4) != 0);
    ShowBox(m_ctl, IDC_PR_ERROR, (m_dwCapabilities & 0x10) != 0);
    ShowBox(m_ctl, IDC_PR_MODEL, (m_dwCapabilities & 0x2000) != 0);
    ShowBox(m_ctl, IDC_PR_FRONT_PANEL, (m_dwCapabilities & 0x4000) != 0);
}

void CPrinterStatusModel::Update(bool initialised) {
    if (!initialised) return;
    const int p = m_nSelectedPort;
    m_group.GetName(p, m_strPortName);
    m_group.GetStateText(p, m_strState);
    m_group.GetErrorText(p, m_strError);
    m_group.GetCurrentProtocolText(p, m_strProtocol);
    // Front panel and model are read only above level 1; otherwise they keep their last texts,
    // "Unknown" at first.
    if (m_group.GetLevel() > 1) {
        m_group.GetFrontPanelDisplay(p, m_strFrontPanel);
        m_group.GetPrinterModel(p, m_strModel);
    }
    int type = 0;
    m_group.GetOutputType(p, type);
    const bool input = type == kOutputInfraredInput || type == kOutputSerialInput;
    // For input ports the loaded string replaces the state; value_or keeps the group's state text
    // when the string is missing.
    if (type == kOutputInfraredInput)
        m_strState = LoadString(kIdsInfraredInput).value_or(m_strState);
    if (type == kOutputSerialInput) m_strState = LoadString(kIdsSerialInput).value_or(m_strState);
    // These boxes and their labels are greyed for input ports and enabled again for any other
    // type.
    for (int box : {IDC_PR_PROTOCOL, IDC_PR_MODEL, IDC_PR_FRONT_PANEL})
        EnableBox(m_ctl, box, !input);
    m_ctl.SetOutside(IDC_PR_PORT_NAME, m_strPortName);
    m_ctl.SetText(IDC_PR_STATE, m_strState);
    m_ctl.SetText(IDC_PR_ERROR, m_strError);
    m_ctl.SetText(IDC_PR_PROTOCOL, m_strProtocol);
    m_ctl.SetOutside(IDC_PR_MODEL, m_strModel);
    m_ctl.SetOutside(IDC_PR_FRONT_PANEL, m_strFrontPanel);
}

void CPrinterStatusModel::SelectPort(int index) {
    // A negative index becomes 0; no upper bound is applied here.
    m_nSelectedPort = index < 0 ? 0 : index;
}

void CPrinterStatusModel::FillPjlPortStates(CPjlPageModel& pjl) const {
    int ports = 0;
    m_group.GetPortCount(ports);
    pjl.SetPortCount(ports);
    for (int p = 0; p < ports; ++p) {
        int error = 0, mode = 0;
        m_group.GetError(p, error);
        m_group.GetMode(p, mode);
        // An error of 2 marks the port kPjlNoPrinter whatever its mode; otherwise mode 4 gives
        // kPjlPadded and any other mode kPjlPlain, e.g. error 0 with mode 3 gives kPjlPlain.
        pjl.SetPortState(p, error == 2 ? kPjlNoPrinter : mode == 4 ? kPjlPadded : kPjlPlain);
    }
}

// --- Print Server -------------------------------------------------------------

CPrintServerStatusModel::CPrintServerStatusModel() {
    AddBoxes(m_ctl, {IDC_PS_PRODUCT_NAME, IDC_PS_PRODUCT_NUMBER, IDC_PS_SERIAL, IDC_PS_HW_ADDRESS,
                     IDC_PS_CABLE, IDC_PS_DATE_CODE, IDC_PS_FIRMWARE, IDC_PS_MIB_VERSION,
                     IDC_PS_NET_SPEED});
}

void CPrintServerStatusModel::Update(bool initialised) {
    m_group.GetProductName(m_strProductName);
    m_group.GetProductNumber(m_strProductNumber);
    m_group.GetSerialNumber(m_strSerialNumber);
    m_group.GetHwAddressHex(m_strHwAddress);
    m_group.GetCableTypeText(m_strCableType);
    m_group.GetDateCode(m_strDateCode);
    m_group.GetFwVersion(m_strFwVersion);
    m_group.GetMibVersionText(m_strMibVersion);
    m_group.GetNetSpeedText(m_strNetSpeed);
    if (!initialised) return;
    std::string texts[9];
    Texts(texts);
    // The box order matches Texts index for index, so each text lands in its own box.
    const int boxes[9] = {IDC_PS_PRODUCT_NAME, IDC_PS_PRODUCT_NUMBER, IDC_PS_SERIAL,
                          IDC_PS_HW_ADDRESS,   IDC_PS_CABLE,          IDC_PS_DATE_CODE,
                          IDC_PS_FIRMWARE,     IDC_PS_MIB_VERSION,    IDC_PS_NET_SPEED};
    for (int i = 0; i < 9; ++i) m_ctl.SetOutside(boxes[i], texts[i]);
}

void CPrintServerStatusModel::Texts(std::string (&texts)[9]) const {
    // The order here is the report's order, not the members' declaration order, and Update's boxes
    // array follows it.
    const std::string* members[9] = {&m_strProductName, &m_strProductNumber, &m_strSerialNumber,
                                     &m_strHwAddress,   &m_strCableType,     &m_strDateCode,
                                     &m_strFwVersion,   &m_strMibVersion,    &m_strNetSpeed};
    for (int i = 0; i < 9; ++i) texts[i] = *members[i];
}

void CPrintServerStatusModel::WriteReport(CReportFile& file) {
    // Update(false) refreshes the members from the group without touching controls; each text then
    // passes through ReportText.
    Update(false);
    std::string texts[9];
    Texts(texts);
    for (std::string& text : texts) text = ReportText(text);
    file.Write(PrintServerSection(texts));
}

// --- Statistics ---------------------------------------------------------------

CStatisticsStatusModel::CStatisticsStatusModel() {
    AddBoxes(m_ctl, {IDC_ST_RX_TOTAL, IDC_ST_NO_ECB, IDC_ST_RX_ERRORS, IDC_ST_CHECKSUM,
                     IDC_ST_TX_TOTAL, IDC_ST_TX_ERRORS, IDC_ST_RETRIES});
}

void CStatisticsStatusModel::Update(bool initialised) {
    // Unlike the other models this one reads nothing before the check, so its texts stay empty
    // until the page is initialised.
    if (!initialised) return;
    m_group.GetRxPacketsText(m_strRxTotal);
    m_group.GetTxPacketsText(m_strTxTotal);
    m_group.GetNoEcbText(m_strNoEcb);
    m_group.GetRxErrorsText(m_strRxErrors);
    m_group.GetTxErrorsText(m_strTxErrors);
    m_group.GetTxRetriesText(m_strRetries);
    m_group.GetChecksumErrorsText(m_strChecksum);
    m_ctl.SetText(IDC_ST_RX_TOTAL, m_strRxTotal);
    m_ctl.SetText(IDC_ST_TX_TOTAL, m_strTxTotal);
    m_ctl.SetText(IDC_ST_NO_ECB, m_strNoEcb);
    m_ctl.SetText(IDC_ST_RX_ERRORS, m_strRxErrors);
    m_ctl.SetText(IDC_ST_TX_ERRORS, m_strTxErrors);
    m_ctl.SetText(IDC_ST_RETRIES, m_strRetries);
    m_ctl.SetText(IDC_ST_CHECKSUM, m_strChecksum);
}

// --- System -------------------------------------------------------------------

CSystemStatusModel::CSystemStatusModel() {
    AddBoxes(m_ctl,
             {IDC_SY_DESCRIPTION, IDC_SY_UP_TIME, IDC_SY_CONTACT, IDC_SY_NAME, IDC_SY_LOCATION});
}

void CSystemStatusModel::Update(bool initialised) {
    m_group.GetContact(m_strContact);
    m_group.GetDescription(m_strDescription);
    m_group.GetLocation(m_strLocation);
    m_group.GetName(m_strName);
    m_group.GetUpTimeText(m_strUpTime);
    if (!initialised) return;
    m_ctl.SetOutside(IDC_SY_DESCRIPTION, m_strDescription);
    m_ctl.SetText(IDC_SY_UP_TIME, m_strUpTime);
    m_ctl.SetOutside(IDC_SY_CONTACT, m_strContact);
    m_ctl.SetOutside(IDC_SY_NAME, m_strName);
    m_ctl.SetOutside(IDC_SY_LOCATION, m_strLocation);
}

void CSystemStatusModel::WriteReport(CReportFile& file) {
    Update(false);
    file.Write(SystemSection(ReportText(m_strName), ReportText(m_strDescription),
                             ReportText(m_strContact), ReportText(m_strLocation)));
}

// --- Tech Support -------------------------------------------------------------

CTechSupportStatusModel::CTechSupportStatusModel() {
    AddBoxes(m_ctl, {IDC_TS_COMPANY, IDC_TS_LOCATION, IDC_TS_PHONE, IDC_TS_SUPPORT});
}

void CTechSupportStatusModel::Update(bool initialised) {
    m_group.GetCompanyName(m_strCompanyName);
    m_group.GetCompanyLocation(m_strCompanyLocation);
    m_group.GetCompanyPhone(m_strCompanyPhone);
    std::string support;
    // The support text is replaced only when the read returns 0; otherwise the previous text,
    // empty at first, is kept.
    if (m_group.GetTechnicalSupport(support) == 0) m_strTechSupport = BreakSupportLines(support);
    if (!initialised) return;
    m_ctl.SetOutside(IDC_TS_COMPANY, m_strCompanyName);
    m_ctl.SetOutside(IDC_TS_LOCATION, m_strCompanyLocation);
    m_ctl.SetOutside(IDC_TS_PHONE, m_strCompanyPhone);
    m_ctl.SetOutside(IDC_TS_SUPPORT, m_strTechSupport);
}

void CTechSupportStatusModel::WriteReport(CReportFile& file) {
    Update(false);
    file.Write(TechSupportSection(ReportText(m_strCompanyName), ReportText(m_strCompanyLocation),
                                  ReportText(m_strCompanyPhone), ReportText(m_strTechSupport)));
}
