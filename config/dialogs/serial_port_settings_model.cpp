/*
 * Fills the serial settings combos from the port's capability bits and the page's values, keeps
 * the baud and flow lists consistent with the bidirectional choice, and reads the selections back.
 * Every setting lives in m_ctl as combo entries whose item data are the codes. InitDialog must run
 * before OnBidirectionalChanged and Chosen. m_nBidirectional holds the last applied choice so that
 * a change can be detected.
 */
#include "config/dialogs/serial_port_settings_model.h"

#include "res/string_table.h"

namespace {

std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// The index i selects both the port bit and the code for each of the five speeds.
const UINT kSpeedText[] = {4231, 4232, 4233, 4234, 4312};  // 9600 to 115200 baud

// Selects data, else the first entry.
void SelectOrFirst(CPageControls& ctl, int id, int data) {
    // If data is not in the list, the first entry is selected, or nothing when the list is empty.
    if (ctl.SelectData(id, static_cast<DWORD_PTR>(data)) < 0)
        ctl.SetSel(id, ctl.Count(id) > 0 ? 0 : -1);
}

}  // namespace

using M = CSerialPortSettingsModel;

CSerialPortSettingsModel::CSerialPortSettingsModel() {
    for (int id : {IDC_BAUD_RATE, IDC_STOP_BITS, IDC_PARITY, IDC_FLOW_CONTROL, IDC_DATA_BITS,
                   IDC_BIDIRECTIONAL})
        m_ctl.Add(id, CtlKind::Combo);
}

int CSerialPortSettingsModel::SelData(int id) const {
    const int sel = m_ctl.Sel(id);
    // Returns -1 when nothing is selected, otherwise the selected entry's item data.
    return sel < 0 ? -1 : static_cast<int>(m_ctl.ItemData(id, sel));
}

void CSerialPortSettingsModel::FillSpeedAndFlow(int bidirectional) {
    m_ctl.ResetItems(IDC_BAUD_RATE);
    m_ctl.ResetItems(IDC_FLOW_CONTROL);
    if (bidirectional) {
        // With bidirectional data, bits 0x20 to 0x100 enable the first four speeds with codes 6 to
        // 9. For example, portBits 0x60 offers codes 6 and 7. Only flow code 3 is listed, and it
        // is preselected.
        for (int i = 0; i < 4; ++i)
            if ((m_nPortBits & (0x20 << i)) != 0)
                m_ctl.AddItem(IDC_BAUD_RATE, Text(kSpeedText[i]), 6 + i);
        m_ctl.AddItem(IDC_FLOW_CONTROL, Text(4320), 3);
        m_ctl.SetSel(IDC_FLOW_CONTROL, 0);
    } else {
        // Without bidirectional data, bits 0x1 to 0x10 enable the five speeds with codes 1 to 5.
        // The flow entries are listed in the order 1, 2, 4, 3.
        for (int i = 0; i < 5; ++i)
            if ((m_nPortBits & (0x1 << i)) != 0)
                m_ctl.AddItem(IDC_BAUD_RATE, Text(kSpeedText[i]), 1 + i);
        for (auto [data, text] : {std::pair{1, 4317u}, {2, 4318u}, {4, 4319u}, {3, 4320u}})
            m_ctl.AddItem(IDC_FLOW_CONTROL, Text(text), data);
    }
}

void CSerialPortSettingsModel::InitDialog(int portBits, const Values& values) {
    m_nPortBits = portBits;
    m_nBidirectional = values.bidirectional ? 1 : 0;
    m_ctl.ResetItems(IDC_BIDIRECTIONAL);
    // The entry with data 1 is added only when some bidirectional speed bit (0x1E0) is set; the
    // entry with data 0 is always added.
    if ((portBits & 0x1E0) != 0) m_ctl.AddItem(IDC_BIDIRECTIONAL, Text(4367), 1);
    m_ctl.AddItem(IDC_BIDIRECTIONAL, Text(4366), 0);
    // The lists follow the choice the combo shows: one the port lacks is not offered.
    SelectOrFirst(m_ctl, IDC_BIDIRECTIONAL, m_nBidirectional);
    // When the port lacks bidirectional speeds, a stored 1 is not found and falls back to the only
    // entry, so the result is 0.
    m_nBidirectional = SelData(IDC_BIDIRECTIONAL) == 1;
    FillSpeedAndFlow(m_nBidirectional);
    m_ctl.ResetItems(IDC_STOP_BITS);
    m_ctl.AddItem(IDC_STOP_BITS, Text(4362), 1);
    m_ctl.AddItem(IDC_STOP_BITS, Text(4363), 2);
    m_ctl.ResetItems(IDC_PARITY);
    for (auto [data, text] : {std::pair{1, 4317u}, {2, 4364u}, {3, 4365u}})
        m_ctl.AddItem(IDC_PARITY, Text(text), data);
    m_ctl.ResetItems(IDC_DATA_BITS);
    m_ctl.AddItem(IDC_DATA_BITS, Text(4360), 7);
    m_ctl.AddItem(IDC_DATA_BITS, Text(4361), 8);

    // Any value missing from its list falls back to the first entry. For example, baud 3 with bit
    // 0x4 clear selects the first speed offered.
    SelectOrFirst(m_ctl, IDC_FLOW_CONTROL, values.flow);
    SelectOrFirst(m_ctl, IDC_PARITY, values.parity);
    SelectOrFirst(m_ctl, IDC_STOP_BITS, values.stopBits);
    SelectOrFirst(m_ctl, IDC_DATA_BITS, values.dataBits);
    SelectOrFirst(m_ctl, IDC_BAUD_RATE, values.baud);
}

CPageCheck CSerialPortSettingsModel::OnBidirectionalChanged() {
    m_bDropBaud = false;
    // Any selection other than data 1, including no selection, counts as 0.
    const int choice = SelData(IDC_BIDIRECTIONAL) == 1 ? 1 : 0;
    // When the choice is unchanged, the lists are not refilled.
    if (choice == m_nBidirectional) return CPageCheck::Accept();
    const int flow = SelData(IDC_FLOW_CONTROL);
    const int baud = SelData(IDC_BAUD_RATE);
    m_nBidirectional = choice;
    FillSpeedAndFlow(choice);
    // A shift of 5 maps each speed to the same speed in the other list: 2 becomes 7 when
    // bidirectional is switched on, and 7 becomes 2 when it is switched off. Code 5 becomes 10,
    // which never exists, so that switch is refused. A baud of -1 stays -1.
    const int moved = baud < 0 ? -1 : baud + (choice ? 5 : -5);
    if (m_ctl.SelectData(IDC_BAUD_RATE, moved) < 0) {
        // The flow selection is restored where possible. The baud combo falls back to its first
        // entry, or to nothing, and is flagged to drop down.
        m_ctl.SelectData(IDC_FLOW_CONTROL, flow);
        m_ctl.SetSel(IDC_BAUD_RATE, m_ctl.Count(IDC_BAUD_RATE) > 0 ? 0 : -1);
        m_bDropBaud = true;
        return CPageCheck::Refuse(5355, IDC_BAUD_RATE);
    }
    // For example, flow 1 is not present once bidirectional is on, because only code 3 is listed,
    // so the first entry is selected and the switch is refused.
    if (m_ctl.SelectData(IDC_FLOW_CONTROL, flow) < 0) {
        m_ctl.SetSel(IDC_FLOW_CONTROL, 0);
        return CPageCheck::Refuse(5355, IDC_FLOW_CONTROL);
    }
    return CPageCheck::Accept();
}

CSerialPortSettingsModel::Values CSerialPortSettingsModel::Chosen() const {
    Values v;
    // Any combo with no selection reports -1.
    v.bidirectional = SelData(IDC_BIDIRECTIONAL) == 1 ? 1 : 0;
    v.baud = SelData(IDC_BAUD_RATE);
    v.flow = SelData(IDC_FLOW_CONTROL);
    v.parity = SelData(IDC_PARITY);
    v.stopBits = SelData(IDC_STOP_BITS);
    v.dataBits = SelData(IDC_DATA_BITS);
    return v;
}
