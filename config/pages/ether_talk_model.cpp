/*
 * The widget-free model of an EtherTalk page over one CEtherTalkGroup. LoadFromDevice reads the
 * group and records the port to show, InitControls builds the port combo, and UpdateControls
 * copies the current port's values into the controls. CopyControls writes the control values back
 * to the group. Switching ports validates first and saves the old port before the new one is
 * shown, so edits to several ports collect in m_group. Names may not be empty or contain @ = : *,
 * except that "*" alone is allowed as a zone.
 */
#include "config/pages/ether_talk_model.h"

#include "res/string_table.h"

namespace {

bool IsSpecial(unsigned ch) {
    return ch == '@' || ch == '=' || ch == ':' || ch == '*';
}

// 3013 with the field's name.
CPageCheck Empty(int focus, const char* field) {
    std::string text = LoadString(3013).value_or("%s");
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, field);
    return CPageCheck::Refuse(3013, focus, text);
}

}  // namespace

CEtherTalkModel::CEtherTalkModel() {
    for (int id : {IDC_ZONE, IDC_TYPE_2, IDC_TYPE_1, IDC_NAME}) m_ctl.Add(id, CtlKind::Edit);
    m_ctl.Add(IDC_PORT_NUMBER_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_PORT_NUMBER, CtlKind::Combo);
    m_ctl.Add(IDC_PORT_ENABLED, CtlKind::Check);
}

int CEtherTalkModel::LoadFromDevice(CSnmpSession& session, int nPortIndex) {
    // Set before Refresh so that a later InitControls selects this port. Refresh's code is passed
    // back as is.
    m_nCurrentPort = nPortIndex;
    return m_group.Refresh(session);
}

void CEtherTalkModel::InitControls() {
    for (int id : {IDC_ZONE, IDC_TYPE_2, IDC_TYPE_1, IDC_NAME}) m_ctl.SetLimit(id, kMaxName);
    int count = 0;
    m_group.GetPortCount(count);
    m_ctl.ResetItems(IDC_PORT_NUMBER);
    // The items read "1" to count, with zero-based data, so a combo index equals a port index.
    for (int p = 0; p < count; ++p) m_ctl.AddItem(IDC_PORT_NUMBER, std::to_string(p + 1), p);
    m_ctl.SetSel(IDC_PORT_NUMBER, m_nCurrentPort);
    // With one port, or none, the port controls are hidden.
    for (int id : {IDC_PORT_NUMBER, IDC_PORT_NUMBER_LABEL, IDC_PORT_ENABLED})
        m_ctl.Show(id, count > 1);
}

void CEtherTalkModel::UpdateControls() {
    const int p = m_nCurrentPort;
    int state = 0;
    m_group.GetPortEnabled(state, p);
    // The device value 2 means enabled, matching CopyControls, which writes 2 for checked and 1
    // for clear.
    m_ctl.SetCheck(IDC_PORT_ENABLED, state == 2);
    std::string text;
    const std::pair<int, int (CEtherTalkGroup::*)(std::string&, int) const> fields[] = {
        {IDC_NAME, &CEtherTalkGroup::GetPrinterName},
        {IDC_TYPE_1, &CEtherTalkGroup::GetPrinterType1},
        {IDC_TYPE_2, &CEtherTalkGroup::GetPrinterType2},
        {IDC_ZONE, &CEtherTalkGroup::GetZone},
    };
    for (auto [id, get] : fields) {
        text.clear();
        (m_group.*get)(text, p);
        // Loaded as the unit's own text, so Validate can skip a value the user leaves alone.
        m_ctl.SetOutside(id, text);
    }
    // Applies the loaded enabled state to the four edits.
    OnPortEnabled();
}

void CEtherTalkModel::OnPortEnabled() {
    const bool on = m_ctl.Check(IDC_PORT_ENABLED) != 0;
    for (int id : {IDC_NAME, IDC_TYPE_1, IDC_TYPE_2, IDC_ZONE}) m_ctl.Enable(id, on);
}

void CEtherTalkModel::CopyControls() {
    const int p = m_nCurrentPort;
    m_group.SetPortEnabled(m_ctl.Check(IDC_PORT_ENABLED) ? 2 : 1, p);
    m_group.SetPrinterName(m_ctl.Outside(IDC_NAME), p);
    m_group.SetPrinterType1(m_ctl.Outside(IDC_TYPE_1), p);
    m_group.SetPrinterType2(m_ctl.Outside(IDC_TYPE_2), p);
    m_group.SetZone(m_ctl.Outside(IDC_ZONE), p);
}

// On a refusal the combo returns to the current port and nothing is copied. Otherwise the old port
// is saved, and the new index (0 if there is no selection) is loaded.
CPageCheck CEtherTalkModel::OnPortChanged() {
    const CPageCheck check = Validate();
    if (!check.ok()) {
        m_ctl.SetSel(IDC_PORT_NUMBER, m_nCurrentPort);
        return check;
    }
    CopyControls();
    const int sel = m_ctl.Sel(IDC_PORT_NUMBER);
    m_nCurrentPort = sel < 0 ? 0 : sel;
    UpdateControls();
    return check;
}

bool CEtherTalkModel::HasSpecial(const std::string& text) {
    for (unsigned char c : text)
        if (IsSpecial(c)) return true;
    return false;
}

CPageCheck CEtherTalkModel::Validate() const {
    // A unit without EtherTalk ports has nothing here to check (or to write).
    int count = 0;
    m_group.GetPortCount(count);
    if (count <= 0) return CPageCheck::Accept();
    // What the unit holds and the user left alone is no entry to refuse.
    const std::pair<int, const char*> named[] = {{IDC_NAME, "Name"}, {IDC_TYPE_1, "Type 1"}};
    // Only Name and Type 1 are checked here; Type 2 is not checked. Zone comes last and may be "*"
    // alone.
    for (auto [id, field] : named)
        if (!m_ctl.HoldsOutside(id))
            if (CPageCheck check = CheckName(m_ctl.Text(id), id, field, false); !check.ok())
                return check;
    if (m_ctl.HoldsOutside(IDC_ZONE)) return CPageCheck::Accept();
    return CheckName(m_ctl.Text(IDC_ZONE), IDC_ZONE, "Zone", true);
}

CPageCheck CEtherTalkModel::CheckName(const std::string& text, int focus, const char* field,
                                      bool zone) {
    if (text.empty()) return Empty(focus, field);
    if (zone && text == "*") return CPageCheck::Accept();
    if (HasSpecial(text)) return CPageCheck::Refuse(3005, focus);
    return CPageCheck::Accept();
}

bool CEtherTalkModel::AcceptsChar(unsigned ch, const std::string& text, int selStart, int selEnd,
                                  bool zone) {
    // Backspace (8) is always accepted.
    if (ch == 8) return true;
    // The selection counts characters; the text is UTF-8.
    int length = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++length;
    // Characters are counted by skipping UTF-8 continuation bytes, so "é" counts as 1.
    const bool replacesAll = text.empty() || (selStart <= 0 && selEnd >= length);
    if (zone && ch == '*') return replacesAll;
    // Once the text holds a special character, such as a loaded zone "*", a key is accepted only
    // if it is not special and it replaces the whole text. For example, with "*" selected, 'A' is
    // accepted, but 'A' typed after "*" is refused.
    if (HasSpecial(text)) return !IsSpecial(ch) && replacesAll;
    return !IsSpecial(ch);
}

void CEtherTalkModel::SetFileRules() {
    int count = 0;
    m_group.GetPortCount(count);
    // Each port's four string values are limited to kMaxName octets; a port without a group is
    // skipped.
    for (int p = 0; p < count; ++p)
        if (CEtherTalkPortGroup* port = m_group.GetPortGroup(p))
            for (int i : {CEtherTalkPortGroup::kPrinterName, CEtherTalkPortGroup::kPrinterType1,
                          CEtherTalkPortGroup::kPrinterType2, CEtherTalkPortGroup::kZone})
                port->SetFileRule(i, CValueRule::MaxOctets(kMaxName));
}
