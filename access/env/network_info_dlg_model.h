#pragma once
// What the Network Information dialog shows, per control id: a label and a
// value for each line, taken from a CNetworkInfo. The window (access/ui)
// only puts these texts into its controls.

#include <string>
#include <vector>

#include "access/env/network_info.h"

enum NetworkInfoDlgControl : int {
    IDC_NETINFO_OS = 1000,
    IDC_NETINFO_WINSOCK = 1001,
    IDC_NETINFO_IP = 1002,
    IDC_NETINFO_HOST_NAME = 1003,
    IDC_NETINFO_HOST_ADDRESS = 1004,
    IDC_NETINFO_IPX = 1005,
    IDC_NETINFO_IPX_SUBNET = 1006,
    IDC_NETINFO_HW_ADDRESS = 1007,
    IDC_NETINFO_NOVELL = 1008,
    IDC_NETINFO_VINES = 1009,
    // The label of value control n is n + this.
    IDC_NETINFO_LABEL_OFFSET = 100,
};

class CNetworkInfoDlgModel {
public:
    struct Line {
        int nValueID;
        const char* label;
    };
    // The lines in the order the dialog shows them.
    static const std::vector<Line>& Lines();
    static constexpr const char* kTitle = "Network Information";
    // What a text control shows before it is filled, and while its text is empty.
    static constexpr const char* kUnknown = "Unknown";

    explicit CNetworkInfoDlgModel(const CNetworkInfo& info) : m_info(info) {}
    // The value shown in control nValueID ("" for an id that is not a value).
    std::string GetText(int nValueID) const;

private:
    const CNetworkInfo& m_info;
};
