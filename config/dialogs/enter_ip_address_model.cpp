/*
 * Checks the typed address and builds a set-address request for the unit's hardware address. It
 * then sends the request to the limited broadcast address. Every failure except a socket failure
 * is reported here before FALSE is returned.
 */
#include "config/dialogs/enter_ip_address_model.h"

#include "access/env/error_report.h"
#include "access/session/mib_value_text.h"
#include "config/dialogs/set_address_sender.h"
#include "res/string_ids_config_pages.h"

namespace {
constexpr UINT kInvalidAddress = 5003;    // "The IP address is invalid."
constexpr UINT kInvalidHwAddress = 5000;  // "The hardware address is invalid."
}  // namespace

CEnterIpAddressModel::CEnterIpAddressModel(CPleaseWaitDlg* pWaitDlg, const std::string& hwAddress)
    : m_pWaitDlg(pWaitDlg), m_strHwAddress(hwAddress) {
    m_ctl.Add(IDC_ADDRESS, CtlKind::Edit);
}

void CEnterIpAddressModel::InitDialog() {
    m_ctl.SetLimit(IDC_ADDRESS, kMaxAddress);
}

BOOL CEnterIpAddressModel::OnOK() {
    // The text is stored before it is checked, so GetAddress returns the typed text even when OnOK
    // fails.
    m_strAddress = m_ctl.Text(IDC_ADDRESS);
    std::uint8_t octets[4];
    BYTE request[kSetAddressRequestSize];
    // A non-zero result means the text is not a valid dotted quad; the parsed octets are not used
    // afterwards.
    if (ParseDottedQuad(m_strAddress, octets) != 0) {
        ReportError(kInvalidAddress, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return FALSE;
    }
    if (!BuildSetAddressRequest(m_strHwAddress.c_str(), m_strAddress.c_str(), request)) {
        ReportError(kInvalidHwAddress, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
        return FALSE;
    }
    switch (SendSetAddressRequest(m_pWaitDlg, request, {"255.255.255.255"})) {
        case SetAddressSent::Sent:
            return TRUE;
        // The socket layer has already reported why it failed, so no second message is shown.
        case SetAddressSent::NoSocket:
            return FALSE;
        case SetAddressSent::Failed:
            break;
    }
    // Only the Failed case reaches this point, after every send attempt has failed.
    ReportError(IDS_INIT_REQUEST_FAILED, ERRCAT_APP, 0, ERRCAT_NONE, TRUE);
    return FALSE;
}
