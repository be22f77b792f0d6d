/*
 * Turns a CNetworkInfo record into the dialog's texts. Lines gives the fixed order of labels and
 * value ids. GetText reads the record afresh on each call, showing flag-backed lines as Yes or No
 * and empty strings as kUnknown.
 */
#include "access/env/network_info_dlg_model.h"

#include "res/string_ids_access.h"
#include "res/string_table.h"

namespace {

std::string YesNo(bool yes) {
    // Falls back to the English word when the string table yields no text for the id.
    return LoadString(yes ? IDS_YES : IDS_NO).value_or(yes ? "Yes" : "No");
}

std::string OrUnknown(const std::string& text) {
    return text.empty() ? CNetworkInfoDlgModel::kUnknown : text;
}

}  // namespace

const std::vector<CNetworkInfoDlgModel::Line>& CNetworkInfoDlgModel::Lines() {
    // Built once on first call and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<Line> lines = {
        {IDC_NETINFO_OS, "Operating System:"},
        {IDC_NETINFO_WINSOCK, "Winsock:"},
        {IDC_NETINFO_IP, "IP Support:"},
        {IDC_NETINFO_HOST_NAME, "Host Name:"},
        {IDC_NETINFO_HOST_ADDRESS, "Host IP Address:"},
        {IDC_NETINFO_IPX, "IPX Support:"},
        {IDC_NETINFO_IPX_SUBNET, "IPX Subnet:"},
        {IDC_NETINFO_HW_ADDRESS, "Hardware Address:"},
        {IDC_NETINFO_NOVELL, "Novell Support:"},
        {IDC_NETINFO_VINES, "VINES Support:"},
    };
    return lines;
}

std::string CNetworkInfoDlgModel::GetText(int nValueID) const {
    const DWORD flags = m_info.GetFlags();
    switch (nValueID) {
        case IDC_NETINFO_OS:
            return OrUnknown(m_info.GetOsText());
        case IDC_NETINFO_WINSOCK:
            return OrUnknown(m_info.GetWinsockDescription());
        case IDC_NETINFO_IP:
            // IP support follows the UDP flag alone; a record with TCP but no UDP shows No.
            return YesNo(flags & NETINFO_UDP);
        case IDC_NETINFO_HOST_NAME:
            return OrUnknown(m_info.GetHostName());
        case IDC_NETINFO_HOST_ADDRESS:
            return OrUnknown(m_info.GetHostAddress());
        case IDC_NETINFO_IPX:
            return YesNo(flags & NETINFO_IPX);
        case IDC_NETINFO_IPX_SUBNET:
            return OrUnknown(m_info.GetIpxNetworks());
        case IDC_NETINFO_HW_ADDRESS:
            return OrUnknown(m_info.GetIpxNodes());
        case IDC_NETINFO_NOVELL:
            return YesNo(flags & NETINFO_NETWARE);
        case IDC_NETINFO_VINES:
            return YesNo(flags & NETINFO_VINES);
        // Label ids (value id plus 100) and any other id land here and get an empty string.
        default:
            return {};
    }
}
