/*
 * Holds the dialog's rules over a control record rather than widgets. The constructor registers
 * each control with its kind. InitControls writes the stored values and hides what the unit's
 * level and feature bits rule out. The radio handlers enable the edit of their pair, and OnOK
 * checks the texts and takes them. Until OnOK, the m_n fields keep the values the model was filled
 * with.
 */
#include "config/dialogs/adv_tcp_ip_model.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A decimal number (blanks around allowed); false for anything else.
bool ParseInt(const std::string& text, int& value) {
    // strtol skips leading blanks, trailing blanks and tabs are skipped below, and anything else
    // left over fails. Accepted values run from -2147483647 to 2147483647. Example: " 42 " gives
    // 42, while "4x" and "" fail.
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

CAdvTcpIpModel::CAdvTcpIpModel() {
    for (int id : {IDC_ARP_DISABLED, IDC_ARP_BROADCAST, IDC_TIMEOUT_DISABLED, IDC_RESET_AFTER})
        m_ctl.Add(id, CtlKind::Radio);
    for (int id : {IDC_ARP_GROUP, IDC_MINUTES_LABEL, IDC_FIRST_RAW_PORT_LABEL})
        m_ctl.Add(id, CtlKind::Static);
    for (int id : {IDC_ARP_MINUTES, IDC_TIMEOUT_SECONDS, IDC_FIRST_RAW_PORT})
        m_ctl.Add(id, CtlKind::Edit);
}

void CAdvTcpIpModel::InitControls() {
    m_ctl.SetText(IDC_ARP_MINUTES, std::to_string(m_nArpMinutes));
    m_ctl.SetText(IDC_TIMEOUT_SECONDS, std::to_string(m_nTimeoutSeconds));
    m_ctl.SetText(IDC_FIRST_RAW_PORT, std::to_string(m_nFirstRawPort));
    m_ctl.SetRadio({IDC_TIMEOUT_DISABLED, IDC_RESET_AFTER}, m_nTimeoutRadio);
    m_ctl.SetRadio({IDC_ARP_DISABLED, IDC_ARP_BROADCAST}, m_nArpRadio);
    const int arpIds[] = {IDC_ARP_DISABLED, IDC_ARP_BROADCAST, IDC_ARP_GROUP, IDC_ARP_MINUTES};
    // Below level 3 the ARP controls are hidden and the seconds edit stays disabled whatever the
    // radio. From level 3 the seconds edit follows the radio, and the minutes edit starts enabled
    // when a non-zero interval is stored.
    if (m_nLevel < 3) {
        for (int id : arpIds) m_ctl.Show(id, false);
        m_ctl.Show(IDC_MINUTES_LABEL, false);
        m_ctl.Enable(IDC_TIMEOUT_SECONDS, false);
    } else {
        m_ctl.Enable(IDC_TIMEOUT_SECONDS, m_nTimeoutRadio == 1);
        m_ctl.Enable(IDC_ARP_MINUTES, m_nArpMinutes != 0);
    }
    // Nothing in InitControls shows a control again, so the level and feature checks add up.
    // Example: level 4 with bit 0x400 set still hides the first raw port, since the level is below
    // 5.
    if (m_nLevel < 5) {
        m_ctl.Show(IDC_FIRST_RAW_PORT_LABEL, false);
        m_ctl.Show(IDC_FIRST_RAW_PORT, false);
    }
    if (!(m_nFeatures & 0x4)) {
        m_ctl.Show(IDC_TIMEOUT_SECONDS, false);
        m_ctl.Show(IDC_MINUTES_LABEL, false);
    }
    if (!(m_nFeatures & 0x200))
        for (int id : arpIds) m_ctl.Show(id, false);
    if (!(m_nFeatures & 0x400)) {
        m_ctl.Show(IDC_FIRST_RAW_PORT_LABEL, false);
        m_ctl.Show(IDC_FIRST_RAW_PORT, false);
    }
}

void CAdvTcpIpModel::OnTimeoutRadio() {
    m_nTimeoutRadio = m_ctl.Radio({IDC_TIMEOUT_DISABLED, IDC_RESET_AFTER});
    // Below level 3 the seconds edit stays disabled even with Reset After picked, as InitControls
    // left it.
    if (m_nLevel >= 3) m_ctl.Enable(IDC_TIMEOUT_SECONDS, m_nTimeoutRadio == 1);
}

void CAdvTcpIpModel::OnArpRadio() {
    m_nArpRadio = m_ctl.Radio({IDC_ARP_DISABLED, IDC_ARP_BROADCAST});
    m_ctl.Enable(IDC_ARP_MINUTES, m_nArpRadio == 1);
}

CPageCheck CAdvTcpIpModel::OnOK() {
    m_nTimeoutRadio = m_ctl.Radio({IDC_TIMEOUT_DISABLED, IDC_RESET_AFTER});
    m_nArpRadio = m_ctl.Radio({IDC_ARP_DISABLED, IDC_ARP_BROADCAST});
    // Both edits are parsed even when their radio is off. A failed parse then does not refuse, and
    // the stored value stays as it was.
    int seconds = -1, minutes = -1, port = m_nFirstRawPort;
    const bool secondsRead = ParseInt(m_ctl.Text(IDC_TIMEOUT_SECONDS), seconds);
    const bool minutesRead = ParseInt(m_ctl.Text(IDC_ARP_MINUTES), minutes);
    // Example: Reset After with "5" refuses with 3131, since 5 is below 10, while "3600" passes.
    if (m_nTimeoutRadio == 1 &&
        (!secondsRead || seconds < kMinTimeoutSeconds || seconds > kMaxTimeoutSeconds))
        return CPageCheck::Refuse(3131, IDC_TIMEOUT_SECONDS);
    // Minutes from 0 to 30 pass, so 0 is accepted with Broadcast on.
    if (m_nArpRadio == 1 && (!minutesRead || minutes < 0 || minutes > kMaxArpMinutes))
        return CPageCheck::Refuse(3188, IDC_ARP_MINUTES);
    // The first raw port is checked only when shown; while hidden it keeps m_nFirstRawPort.
    if (m_ctl.IsVisible(IDC_FIRST_RAW_PORT) && !ParseInt(m_ctl.Text(IDC_FIRST_RAW_PORT), port))
        return CPageCheck::Refuse(kParseIntMessage, IDC_FIRST_RAW_PORT, "Please enter an integer.");
    // The three numbers are stored only after every check passes, so a refusal leaves all of them
    // unchanged; the two radio fields were already taken above.
    if (secondsRead) m_nTimeoutSeconds = seconds;
    if (minutesRead) m_nArpMinutes = minutes;
    m_nFirstRawPort = port;
    return CPageCheck::Accept();
}
