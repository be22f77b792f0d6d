/*
 * Runs the Output Port page's logic from the ports group without touching widgets. InitControls
 * sets limits, the port list and the unit-wide combos once, and hides controls whose bit the
 * unit's capability word lacks. UpdateControls fills the controls for the port shown and refills
 * the language and output type lists from that port's bits. The change handlers enable or show the
 * dependent controls, and CopyControls writes the values back. OnPortChanged copies the shown port
 * before switching, so each port's edits stay in the group. SetFileRules builds the same value
 * lists per port so a file restore is held to them.
 */
#include "config/pages/output_port_model.h"

#include <algorithm>

#include "res/string_table.h"

namespace {

// A missing string gives an empty text instead of failing, so the combo entry still appears, only
// unlabelled.
std::string Text(UINT id) {
    return LoadString(id).value_or(std::string());
}

// Output types with the port capability bit that offers them, in list order.
struct TypeBit {
    int type;
    int bit;
    UINT text;
};
// Offered at every level, each entry when the port has its bit or when it is the port's current
// type.
const TypeBit kAnyLevel[] = {
    {32766, 0x40000000, 4237}, {32765, 0x20000000, 4236}, {32763, 0x800000, 4310},
    {32762, 0x400000, 4311},   {32764, 0x1000000, 4235},
};
// Offered only at level 6 and above, and only by the port's bit; the current type alone does not
// list one.
const TypeBit kLevel6[] = {
    {32758, 0x80000, 4315},
    {32761, 0x100000, 4313},
    {32760, 0x8000000, 4314},
    {32767, 0x10000000, 4238},
};
// Serial ports below level 6: the output type is the baud code.
const TypeBit kBaudCodes[] = {
    {1, 0x1, 4231},
    {2, 0x2, 4232},
    {3, 0x4, 4233},
    {4, 0x8, 4234},
};

// A port with this capability bit gets the PJL status box whatever its output type.
constexpr int kBidiPort = 0x2000000;

}  // namespace

using M = COutputPortModel;

COutputPortModel::COutputPortModel() {
    // The kind given here decides how the control table reads and writes each control.
    for (int id : {IDC_SERIAL_SETTINGS}) m_ctl.Add(id, CtlKind::Button);
    for (int id : {IDC_PRINTER_TYPE_LABEL, IDC_POST_JOB_LABEL, IDC_PRE_JOB_LABEL,
                   IDC_POSTSCRIPT_LABEL, IDC_PCL_LABEL, IDC_PORT_NUMBER_LABEL, IDC_PORT_NAME_LABEL,
                   IDC_MODE_LABEL, IDC_CONFIG_PAGE_LANGUAGE_LABEL, IDC_SWITCH_SEQUENCE,
                   IDC_LANGUAGE_SWITCHING, IDC_OUTPUT_TYPE_LABEL})
        m_ctl.Add(id, CtlKind::Static);
    m_ctl.Add(IDC_PJL_STATUS, CtlKind::Check);
    for (int id : {IDC_PORT_NAME, IDC_SEQUENCE_2, IDC_SEQUENCE_1}) m_ctl.Add(id, CtlKind::Edit);
    for (int id :
         {IDC_OUTPUT_TYPE, IDC_PRINTER_TYPE, IDC_PORT_NUMBER, IDC_MODE, IDC_CONFIG_PAGE_LANGUAGE})
        m_ctl.Add(id, CtlKind::Combo);
}

// The port index is stored before the refresh, so the page opens on that port even when the load
// fails.
int COutputPortModel::LoadFromDevice(CSnmpSession& session, int nPortIndex) {
    m_nCurrentPort = nPortIndex;
    int rc = m_ports.Refresh(session);
    if (rc != 0) return rc;
    // At level 5 or more, a word with none of the page's bits means there is nothing to show. For
    // example, a word of 0x8000 alone masks to 0 and gives kNoOutputPortInfo.
    if (m_ports.GetLevel() >= 5) {
        int word = 0;
        rc = m_ports.GetCapabilities(word);
        if (rc != 0) return rc;
        if ((word & (0x2 | 0x20 | 0x40 | 0x80 | 0x100 | 0x400 | 0x1000)) == 0)
            return kNoOutputPortInfo;
    }
    return 0;
}

// Gives the selected entry's item data, or -1 with nothing selected; callers skip writing on a
// negative result.
int COutputPortModel::SelData(int id) const {
    const int sel = m_ctl.Sel(id);
    return sel < 0 ? -1 : static_cast<int>(m_ctl.ItemData(id, sel));
}

void COutputPortModel::InitControls() {
    const int level = GetLevel();
    // The word is zeroed before the read, so no word from an earlier load is carried over.
    m_nUnitWord = 0;
    m_ports.GetCapabilityWord(m_nUnitWord);
    m_nDeviceWord = m_nUnitWord;
    m_ctl.SetLimit(IDC_PORT_NAME, kMaxPortName);
    m_ctl.SetLimit(IDC_SEQUENCE_1, 127);
    m_ctl.SetLimit(IDC_SEQUENCE_2, 127);

    int count = 0;
    m_ports.GetPortCount(count);
    m_ctl.ResetItems(IDC_PORT_NUMBER);
    // Entries show 1-based numbers and carry the 0-based port index as item data. The combo and
    // its label appear only with two or more ports.
    for (int p = 0; p < count; ++p) m_ctl.AddItem(IDC_PORT_NUMBER, std::to_string(p + 1), p);
    m_ctl.SetSel(IDC_PORT_NUMBER, m_nCurrentPort);
    m_ctl.Show(IDC_PORT_NUMBER, count >= 2);
    m_ctl.Show(IDC_PORT_NUMBER_LABEL, count >= 2);

    Fill(IDC_MODE, ModeItems(level));
    // The printer list depends only on the unit's word, so it is filled once here; the language
    // and output type lists depend on the port and are refilled in UpdateControls.
    Fill(IDC_PRINTER_TYPE, PrinterTypeItems(m_nUnitWord));

    const int w = m_nUnitWord;
    // Hides the listed controls when the unit's word lacks the bit; when the bit is set, their
    // visibility is left as it was.
    auto hide = [&](int bit, std::initializer_list<int> ids) {
        if ((w & bit) != 0) return;
        for (int id : ids) m_ctl.Show(id, false);
    };
    hide(0x2, {IDC_PORT_NAME_LABEL, IDC_PORT_NAME});
    hide(0x20, {IDC_PRINTER_TYPE_LABEL, IDC_PRINTER_TYPE});
    hide(0x40, {IDC_MODE_LABEL, IDC_MODE});
    hide(0x80, {IDC_CONFIG_PAGE_LANGUAGE_LABEL, IDC_CONFIG_PAGE_LANGUAGE});
    hide(0x100, {IDC_SWITCH_SEQUENCE, IDC_PCL_LABEL, IDC_POSTSCRIPT_LABEL, IDC_PRE_JOB_LABEL,
                 IDC_POST_JOB_LABEL, IDC_SEQUENCE_1, IDC_SEQUENCE_2});
    // The language switching group goes only when all three of its parts (printer type, mode and
    // sequences) lack their bits.
    if ((w & (0x20 | 0x40 | 0x100)) == 0) m_ctl.Show(IDC_LANGUAGE_SWITCHING, false);
    hide(0x400, {IDC_OUTPUT_TYPE_LABEL, IDC_OUTPUT_TYPE});
    hide(0x1000, {IDC_PJL_STATUS});
    // The serial settings button needs both level 6 and bit 0x8000 in the unit's word.
    if (level < 6 || (w & 0x8000) == 0) m_ctl.Show(IDC_SERIAL_SETTINGS, false);
    // Until a port asks for the pre/post labels, the sequence labels read PCL/PostScript.
    if ((w & 0x100) != 0) ShowSequenceLabels(false);
}

void COutputPortModel::FillPortCombos() {
    // The language combo is made anew for each port: ZPL/EPL only where the port offers it.
    Fill(IDC_CONFIG_PAGE_LANGUAGE, LanguageItems(GetLevel(), m_nPortBits));
}

void COutputPortModel::FillOutputTypes(int type) {
    Fill(IDC_OUTPUT_TYPE, OutputTypeItems(GetLevel(), m_nPortBits, type));
}

// The combo is cleared first, so each fill replaces the list instead of appending to it.
void COutputPortModel::Fill(int id, const Items& items) {
    m_ctl.ResetItems(id);
    for (const auto& [data, text] : items) m_ctl.AddItem(id, Text(text), data);
}

M::Items COutputPortModel::ModeItems(int level) {
    // The pre/post mode entry is offered only from level 4.
    Items items = {{1, 4221u}, {2, 4226u}, {3, 4227u}, {4, 4230u}};
    if (level >= 4) items.push_back({kModePrePost, 4309u});
    return items;
}

M::Items COutputPortModel::PrinterTypeItems(int unitWord) {
    Items items;
    const std::pair<UINT, int> printers[] = {{8050, 0x40000}, {8051, 0x80000}, {8052, 0x100000}};
    // A printer is listed when its string is not "*" and the unit's word does not have its bit.
    // Its item data is its position, 1 to 3. The no-specific-printer entry always ends the list,
    // and OnModeChanged relies on it being last.
    for (int i = 0; i < 3; ++i)
        if (Text(printers[i].first) != "*" && (unitWord & printers[i].second) == 0)
            items.push_back({i + 1, printers[i].first});
    items.push_back({kNoSpecificPrinter, 8053u});
    return items;
}

M::Items COutputPortModel::LanguageItems(int level, int portBits) {
    // Entry 4 needs level 4, and entry 5 needs the port's bit 0x40000. That is why the list is
    // rebuilt per port.
    Items items = {{1, 4228u}, {2, 4226u}, {3, 4227u}};
    if (level >= 4) items.push_back({4, 4229u});
    if ((portBits & 0x40000) != 0) items.push_back({5, 4225u});
    return items;
}

// Collects the texts of all three tables plus the two entries added by hand in OutputTypeItems, so
// the combo can be sized before any port fills it.
std::vector<std::string> COutputPortModel::OutputTypeTexts() {
    std::vector<std::string> texts;
    for (const TypeBit& t : kAnyLevel) texts.push_back(Text(t.text));
    for (const TypeBit& t : kLevel6) texts.push_back(Text(t.text));
    for (const TypeBit& t : kBaudCodes) texts.push_back(Text(t.text));
    for (UINT id : {4312u, 4238u}) texts.push_back(Text(id));
    return texts;
}

// Worked case: level 5, bits 0, type 0 matches nothing in kAnyLevel, so all four baud codes and
// Tarnlink are listed (bit 0x10 is clear, so no 5). With bits 0x40000000 instead, kEcp is listed,
// and since the list is not empty and bit 0x8000000 is clear, kEcp is the only entry.
M::Items COutputPortModel::OutputTypeItems(int level, int bits, int type) {
    Items items;
    for (const TypeBit& t : kAnyLevel)
        if (t.type == type || (bits & t.bit) != 0) items.push_back({t.type, t.text});
    if (level >= 6) {
        for (const TypeBit& t : kLevel6)
            if ((bits & t.bit) != 0) items.push_back({t.type, t.text});
    } else if ((bits == 0 && items.empty()) || (bits & 0x8000000) != 0) {
        for (const TypeBit& t : kBaudCodes)
            if (bits == 0 || (bits & t.bit) != 0) items.push_back({t.type, t.text});
        if ((bits & 0x10) != 0) items.push_back({5, 4312u});
        if (bits == 0 || (bits & 0x10000000) != 0) items.push_back({kTarnlink, 4238u});
    }
    return items;
}

// Reads each port's bits and output type the same way UpdateControls does, so the restore rules
// match what the page would list for that port.
void COutputPortModel::SetFileRules() {
    const int level = GetLevel();
    int unitWord = 0;
    m_ports.GetCapabilityWord(unitWord);
    int count = 0;
    m_ports.GetPortCount(count);
    for (int port = 0; port < count; ++port) {
        CPortEntryGroup* group = m_ports.GetPortGroup(port);
        // A port without a group gets no rules.
        if (!group) continue;
        int bits = 0;
        if (level >= 3) group->GetPortCapabilities(bits);
        int type = 0;
        group->GetOutputType(type);
        // As in UpdateControls, the bidirectional type is folded into serial output before the
        // list is built, because the list holds only serial output.
        if (type == kSerialOutputBidi) type = kSerialOutput;
        CValueRule types = CValueRule::OneOfItems(OutputTypeItems(level, bits, type));
        // The list's serial output is written as the bidirectional type when the port has it.
        if (std::find(types.values.begin(), types.values.end(), kSerialOutput) !=
            types.values.end())
            types.values.push_back(kSerialOutputBidi);
        group->SetFileRule(CPortEntryGroup::kName, CValueRule::MaxOctets(kMaxPortName));
        group->SetFileRule(CPortEntryGroup::kMode, CValueRule::OneOfItems(ModeItems(level)));
        group->SetFileRule(CPortEntryGroup::kPrinterType,
                           CValueRule::OneOfItems(PrinterTypeItems(unitWord)));
        group->SetFileRule(CPortEntryGroup::kConfigPageLanguage,
                           CValueRule::OneOfItems(LanguageItems(level, bits)));
        group->SetFileRule(CPortEntryGroup::kOutputType, std::move(types));
        group->SetFileRule(CPortEntryGroup::kPjlStatusSupport, CValueRule::OneOf({1, 2}));
    }
}

// The order matters: port bits are read before the language and output lists are refilled, and
// each list is refilled before its value is selected.
void COutputPortModel::UpdateControls() {
    const int port = m_nCurrentPort;
    const int level = GetLevel();
    // The word restarts from the unit's word, so the PJL bit 0x1000 set for an earlier port is not
    // carried over.
    m_nDeviceWord = m_nUnitWord;

    std::string text;
    // When the name cannot be read, the edit is left as it was.
    if (m_ports.GetName(port, text) == 0) m_ctl.SetOutside(IDC_PORT_NAME, text);
    text.clear();
    m_ports.GetPclSequence(port, text);
    m_ctl.SetText(IDC_SEQUENCE_1, text);
    text.clear();
    m_ports.GetPostScriptSequence(port, text);
    m_ctl.SetText(IDC_SEQUENCE_2, text);

    int value = 0;
    // A mode that fails to read or is not listed leaves the combo with no selection, and
    // CopyControls then skips it.
    if (m_ports.GetMode(port, value) != 0 || m_ctl.SelectData(IDC_MODE, value) < 0)
        m_ctl.SetSel(IDC_MODE, -1);
    value = 0;
    m_ports.GetPrinterType(port, value);
    // An unlisted printer type is shown as no specific printer and flagged. CopyControls then
    // keeps the device's value unless the user picks another entry.
    m_bTypeNotListed = m_ctl.SelectData(IDC_PRINTER_TYPE, value) < 0;
    if (m_bTypeNotListed) m_ctl.SelectData(IDC_PRINTER_TYPE, kNoSpecificPrinter);

    m_nPortBits = 0;
    if (level >= 3) m_ports.GetPortCapabilities(port, m_nPortBits);
    FillPortCombos();
    value = 0;
    m_ports.GetConfigPageLanguage(port, value);
    m_ctl.SelectData(IDC_CONFIG_PAGE_LANGUAGE, value);

    int type = 0;
    m_ports.GetOutputType(port, type);
    // The bidirectional serial type is shown as plain serial output with the flag kept in
    // m_bBidirectional; CopyControls turns it back.
    m_bBidirectional = type == kSerialOutputBidi;
    if (type == kSerialOutputBidi) type = kSerialOutput;
    FillOutputTypes(type);
    m_ctl.SelectData(IDC_OUTPUT_TYPE, type);
    m_ctl.Enable(IDC_PJL_STATUS, true);
    // A compatibility port has the box disabled only while the box is visible.
    if (type == kCompatibility && m_ctl.IsVisible(IDC_PJL_STATUS))
        m_ctl.Enable(IDC_PJL_STATUS, false);

    // At level 2, ECP and MIO ports count as bidirectional and turn on the PJL bit for this port
    // only. At other levels only kBidiPort decides.
    const bool bidiPort =
        (level == 2 && (type == kEcp || type == kMio)) || (m_nPortBits & kBidiPort) != 0;
    if (level == 2 && (type == kEcp || type == kMio)) m_nDeviceWord |= 0x1000;

    if (level >= 6) {
        m_ports.GetDataBits(port, m_nDataBits);
        m_ports.GetStopBits(port, m_nStopBits);
        m_ports.GetParity(port, m_nParity);
        m_ports.GetFlowControl(port, m_nFlowControl);
        m_ports.GetBaudRate(port, m_nBaudCode);
        if ((m_nDeviceWord & 0x8000) != 0) {
            // The serial types run from kSerialOutputBidi to kSerialInput, 32759 to 32761.
            const bool serial = type >= kSerialOutputBidi && type <= kSerialInput;
            m_ctl.Show(IDC_SERIAL_SETTINGS, serial);
            if (serial) BringBaudIntoRange();
        }
    }

    // A bidirectional port shows the box checked when the device reports 2. Any other port loses
    // the PJL bit and gets the box unchecked and hidden.
    if (bidiPort) {
        value = 0;
        m_ports.GetPjlStatusSupport(port, value);
        m_ctl.SetCheck(IDC_PJL_STATUS, value == 2);
        m_ctl.Show(IDC_PJL_STATUS, (m_nDeviceWord & 0x1000) != 0);
    } else {
        m_nDeviceWord &= ~0x1000;
        m_ctl.SetCheck(IDC_PJL_STATUS, 0);
        m_ctl.Show(IDC_PJL_STATUS, false);
    }

    // The mode and printer handlers run only when the mode controls exist. The output type handler
    // always runs last and may show or hide the serial button again.
    if ((m_nDeviceWord & 0x40) != 0) {
        OnPrinterTypeChanged();
        OnModeChanged();
    }
    OnOutputTypeChanged();
}

void COutputPortModel::ShowSequenceLabels(bool prePost) {
    // Without the sequence bit, the labels stay as InitControls left them.
    if ((m_nDeviceWord & 0x100) == 0) return;
    m_ctl.Show(IDC_PCL_LABEL, !prePost);
    m_ctl.Show(IDC_POSTSCRIPT_LABEL, !prePost);
    m_ctl.Show(IDC_PRE_JOB_LABEL, prePost);
    m_ctl.Show(IDC_POST_JOB_LABEL, prePost);
}

// Mode 1 disables printer type and sequences. Pre/post forces the last printer entry and enables
// the sequences under pre/post labels. Any other mode frees printer type and lets
// OnPrinterTypeChanged decide the sequences.
void COutputPortModel::OnModeChanged() {
    if ((m_nDeviceWord & 0x40) == 0) return;
    const bool sequences = (m_nDeviceWord & 0x100) != 0;
    const int mode = SelData(IDC_MODE);
    if (mode == 1) {
        ShowSequenceLabels(false);
        m_ctl.Enable(IDC_PRINTER_TYPE_LABEL, false);
        m_ctl.Enable(IDC_PRINTER_TYPE, false);
        if (sequences)
            for (int id : {IDC_SEQUENCE_1, IDC_SEQUENCE_2, IDC_PCL_LABEL, IDC_POSTSCRIPT_LABEL})
                m_ctl.Enable(id, false);
    } else if (mode == kModePrePost) {
        // This relies on PrinterTypeItems putting no specific printer last.
        m_ctl.SetSel(IDC_PRINTER_TYPE, m_ctl.Count(IDC_PRINTER_TYPE) - 1);
        ShowSequenceLabels(true);
        m_ctl.Enable(IDC_PRINTER_TYPE_LABEL, false);
        m_ctl.Enable(IDC_PRINTER_TYPE, false);
        if (sequences)
            for (int id : {IDC_PRE_JOB_LABEL, IDC_POST_JOB_LABEL, IDC_SEQUENCE_1, IDC_SEQUENCE_2})
                m_ctl.Enable(id, true);
    } else {
        m_ctl.Enable(IDC_PRINTER_TYPE_LABEL, true);
        m_ctl.Enable(IDC_PRINTER_TYPE, true);
        ShowSequenceLabels(false);
        OnPrinterTypeChanged();
    }
}

void COutputPortModel::OnPrinterTypeChanged() {
    if ((m_nDeviceWord & 0x40) == 0 || (m_nDeviceWord & 0x100) == 0) return;
    bool pcl = false, postScript = false;
    // The sequences are enabled only with no specific printer: mode 4 enables both, mode 2 only
    // PCL, mode 3 only PostScript, and mode 1 neither.
    if (SelData(IDC_PRINTER_TYPE) == kNoSpecificPrinter) {
        const int mode = SelData(IDC_MODE);
        pcl = mode == 2 || mode == 4;
        postScript = mode == 3 || mode == 4;
    }
    m_ctl.Enable(IDC_PCL_LABEL, pcl);
    m_ctl.Enable(IDC_SEQUENCE_1, pcl);
    m_ctl.Enable(IDC_POSTSCRIPT_LABEL, postScript);
    m_ctl.Enable(IDC_SEQUENCE_2, postScript);
}

void COutputPortModel::OnOutputTypeChanged() {
    // The PJL box and the serial button are touched only when the current port's word has their
    // bits.
    const bool pjl = (m_nDeviceWord & 0x1000) != 0;
    // The serial settings exist only from level 6.
    const bool button = (m_nDeviceWord & 0x8000) != 0 && GetLevel() >= 6;
    switch (SelData(IDC_OUTPUT_TYPE)) {
        case kInfrared:
        case kTarnlink:
            if (pjl) m_ctl.Enable(IDC_PJL_STATUS, false);
            if (button) m_ctl.Show(IDC_SERIAL_SETTINGS, false);
            break;
        case kSerialOutput:
            if (button) m_ctl.Show(IDC_SERIAL_SETTINGS, true);
            // Serial output enables the PJL box only when bidirectional, and then moves the baud
            // code into the range that fits that flag.
            if (pjl) m_ctl.Enable(IDC_PJL_STATUS, m_bBidirectional != 0);
            BringBaudIntoRange();
            break;
        case kSerialInput:
            if (pjl) m_ctl.Enable(IDC_PJL_STATUS, false);
            if (button) m_ctl.Show(IDC_SERIAL_SETTINGS, true);
            break;
        case kCompatibility:
            if (pjl) m_ctl.Enable(IDC_PJL_STATUS, false);
            break;
        case kStdNibble:
        case kZLink:
        case kMio:
        case kEcp:
            if (pjl) m_ctl.Enable(IDC_PJL_STATUS, true);
            break;
        default:
            break;
    }
}

// Codes 1 to 5 without bidirectional data, 6 to 9 with it: a code outside
// its range becomes the first one the port offers there (the first of the
// range when it offers none).
void COutputPortModel::BringBaudIntoRange() {
    // Example: bidirectional, code 3, port bits 0x40. The range is 6 to 9 with base 0x20. Code 6
    // tests 0x20, which is clear; code 7 tests 0x40, which is set, so the code becomes 7.
    const int first = m_bBidirectional ? 6 : 1;
    const int last = m_bBidirectional ? 9 : 5;
    if (m_nBaudCode >= first && m_nBaudCode <= last) return;
    const int base = m_bBidirectional ? 0x20 : 0x1;
    for (int code = first; code <= last; ++code) {
        if ((m_nPortBits & (base << (code - first))) != 0) {
            m_nBaudCode = code;
            return;
        }
    }
    m_nBaudCode = first;
}

void COutputPortModel::OnPortChanged() {
    // The shown port is written back first, so switching never loses its edits; a negative
    // selection falls back to port 0.
    CopyControls();
    const int sel = m_ctl.Sel(IDC_PORT_NUMBER);
    m_nCurrentPort = sel < 0 ? 0 : sel;
    UpdateControls();
}

void COutputPortModel::CopyControls() {
    const int port = m_nCurrentPort;
    const int level = GetLevel();
    // Each value goes to the port that was shown when the controls were filled, so this must run
    // before m_nCurrentPort changes.
    m_ports.SetName(port, m_ctl.Outside(IDC_PORT_NAME));
    m_ports.SetPclSequence(port, m_ctl.Text(IDC_SEQUENCE_1));
    m_ports.SetPostScriptSequence(port, m_ctl.Text(IDC_SEQUENCE_2));
    // A negative selection writes nothing, keeping the group's value.
    if (int mode = SelData(IDC_MODE); mode >= 0) m_ports.SetMode(port, mode);
    const int printer = SelData(IDC_PRINTER_TYPE);
    // An unlisted type of the unit's stays unless the user picked a listed one.
    if (printer >= 0 && !(printer == kNoSpecificPrinter && m_bTypeNotListed))
        m_ports.SetPrinterType(port, printer);
    if (int language = SelData(IDC_CONFIG_PAGE_LANGUAGE); language >= 0)
        m_ports.SetConfigPageLanguage(port, language);
    int type = SelData(IDC_OUTPUT_TYPE);
    if (type >= 0) {
        // Plain serial output with the flag set is stored as the bidirectional type, undoing the
        // fold made in UpdateControls.
        if (type == kSerialOutput && m_bBidirectional) type = kSerialOutputBidi;
        m_ports.SetOutputType(port, type);
    }
    // The PJL value is written as 2 for checked and 1 for unchecked. With no output type selected,
    // type is -1 and only kBidiPort can lead here.
    if ((level >= 2 && (type == kEcp || type == kMio)) || (m_nPortBits & kBidiPort) != 0)
        m_ports.SetPjlStatusSupport(port, m_ctl.Check(IDC_PJL_STATUS) ? 2 : 1);
    // The serial values come from the members, not the controls, because UpdateControls and the
    // serial dialog keep them there.
    if (level >= 6) {
        m_ports.SetDataBits(port, m_nDataBits);
        m_ports.SetStopBits(port, m_nStopBits);
        m_ports.SetParity(port, m_nParity);
        m_ports.SetFlowControl(port, m_nFlowControl);
        m_ports.SetBaudRate(port, m_nBaudCode);
    }
}

int COutputPortModel::GetChosenOutputType() const {
    return SelData(IDC_OUTPUT_TYPE);
}

std::string COutputPortModel::SerialDialogTitle() const {
    return Text(GetChosenOutputType() == kSerialInput ? 4313 : 4314) + Text(3163);
}

void COutputPortModel::SetSerialSettings(int bidirectional, int baud, int flow, int parity,
                                         int stopBits, int dataBits) {
    // A list left empty (a speed the port lacks) keeps the value it had.
    auto take = [](int& member, int value) {
        if (value >= 0) member = value;
    };
    // The bidirectional flag is always taken, and turning it off clears the PJL box. The output
    // type handler then re-applies the box, the button and the baud range.
    m_bBidirectional = bidirectional;
    take(m_nBaudCode, baud);
    take(m_nFlowControl, flow);
    take(m_nParity, parity);
    take(m_nStopBits, stopBits);
    take(m_nDataBits, dataBits);
    if (!bidirectional) m_ctl.SetCheck(IDC_PJL_STATUS, 0);
    OnOutputTypeChanged();
}
