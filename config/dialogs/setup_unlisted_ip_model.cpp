/*
 * Runs the two steps of giving an unlisted print server its address, working on control state held
 * in m_ctl instead of on widgets. InitDialog shows only Next. OnNext checks the typed address,
 * proposes a send-to and reveals the second step's fields and OK. OnMulticast swaps the send-to
 * text. Once in the second step, OnOK checks both addresses, builds the set-address request from
 * the serial number and address, and sends it. Errors are reported here, so callers only see TRUE
 * or FALSE.
 */
#include "config/dialogs/setup_unlisted_ip_model.h"

#include "access/env/error_report.h"
#include "access/session/mib_value_text.h"
#include "config/dialogs/set_address_sender.h"
#include "res/string_ids_config_pages.h"
#include "res/string_ids_discovery.h"
#include "res/string_table.h"

namespace {

constexpr UINT kInvalidAddress = 5003;

bool IsAddress(const std::string& text) {
    std::uint8_t octets[4];
    // A return of 0 from ParseDottedQuad counts as a valid address; the parsed octets themselves
    // are not used.
    return ParseDottedQuad(text, octets) == 0;
}

void ReportInvalid() {
    ReportError(kInvalidAddress, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
}

}  // namespace

CSetupUnlistedIpModel::CSetupUnlistedIpModel(CPleaseWaitDlg* pWaitDlg) : m_pWaitDlg(pWaitDlg) {
    for (int id : {IDC_SERIAL_NUMBER, IDC_SEND_TO, IDC_IP_ADDRESS}) m_ctl.Add(id, CtlKind::Edit);
    m_ctl.Add(IDOK, CtlKind::Button);
    m_ctl.Add(IDC_NEXT, CtlKind::Button);
    m_ctl.Add(IDC_MULTICAST, CtlKind::Check);
}

void CSetupUnlistedIpModel::InitDialog() {
    m_ctl.SetLimit(IDC_IP_ADDRESS, 15);
    m_ctl.SetLimit(IDC_SEND_TO, 15);
    m_ctl.SetLimit(IDC_SERIAL_NUMBER, 8);
    // Reset so that every run of the dialog starts at the first step.
    m_bSecondStep = false;
    m_ctl.Show(IDOK, false);
    m_ctl.Show(IDC_NEXT, true);
    for (int id : {IDC_SEND_TO, IDC_MULTICAST}) m_ctl.Show(id, false);
}

std::string CSetupUnlistedIpModel::DirectedBroadcastOf(const std::string& address) {
    const size_t dot = address.rfind('.');
    return (dot == std::string::npos ? std::string() : address.substr(0, dot + 1)) + "255";
}

BOOL CSetupUnlistedIpModel::OnNext(DWORD serialNumber) {
    m_dwSerialNumber = serialNumber;
    m_strIpAddress = m_ctl.Text(IDC_IP_ADDRESS);
    if (!IsAddress(m_strIpAddress)) {
        ReportInvalid();
        return FALSE;
    }
    m_strSendTo = DirectedBroadcastOf(m_strIpAddress);
    m_bMulticast = 0;
    m_ctl.SetText(IDC_SEND_TO, m_strSendTo);
    m_ctl.SetCheck(IDC_MULTICAST, 0);
    m_ctl.Show(IDC_NEXT, false);
    m_ctl.Show(IDOK, true);
    for (int id : {IDC_SEND_TO, IDC_MULTICAST}) m_ctl.Show(id, true);
    m_bSecondStep = true;
    return TRUE;
}

void CSetupUnlistedIpModel::OnMulticast() {
    // Checking saves the typed send-to and shows the multicast text. Unchecking restores the saved
    // text, so a typed address survives a check followed by an uncheck.
    m_bMulticast = m_ctl.Check(IDC_MULTICAST) != 0;
    if (m_bMulticast) {
        m_strSavedSendTo = m_ctl.Text(IDC_SEND_TO);
        m_strSendTo = kMulticastText;
    } else {
        m_strSendTo = m_strSavedSendTo;
    }
    m_ctl.SetText(IDC_SEND_TO, m_strSendTo);
}

BOOL CSetupUnlistedIpModel::OnOK(DWORD serialNumber) {
    // In the first step, Enter acts as Next and never closes the dialog, even when Next succeeds.
    if (!m_bSecondStep) {
        OnNext(serialNumber);
        return FALSE;
    }
    m_dwSerialNumber = serialNumber;
    // Both fields are read again because the user may edit the address after Next.
    m_strIpAddress = m_ctl.Text(IDC_IP_ADDRESS);
    m_strSendTo = m_ctl.Text(IDC_SEND_TO);
    m_bMulticast = m_ctl.Check(IDC_MULTICAST) != 0;
    // With multicast, whatever the send-to field holds is accepted.
    if (!((m_bMulticast || IsAddress(m_strSendTo)) && IsAddress(m_strIpAddress))) {
        ReportInvalid();
        return FALSE;
    }
    BYTE request[kSetAddressRequestSize];
    BuildSetAddressRequest(m_dwSerialNumber, m_strIpAddress.c_str(), request);
    std::vector<std::string> to;
    if (m_bMulticast)
        to = {LoadString(IDS_DISCOVERY_GROUP).value_or(std::string()),
              LoadString(IDS_DISCOVERY_GROUP_2).value_or(std::string())};
    else
        to = {m_strSendTo};
    // Multicast goes to both discovery-group strings with kMulticastTtl; a directed send passes a
    // TTL of 0. NoSocket returns FALSE with no report made here, and only Failed reports
    // IDS_INIT_REQUEST_FAILED.
    switch (SendSetAddressRequest(m_pWaitDlg, request, to, m_bMulticast ? kMulticastTtl : 0)) {
        case SetAddressSent::Sent:
            return TRUE;
        case SetAddressSent::NoSocket:
            return FALSE;
        case SetAddressSent::Failed:
            break;
    }
    ReportError(IDS_INIT_REQUEST_FAILED, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
    return FALSE;
}
