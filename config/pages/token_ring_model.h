#pragma once
// The rules of the "Token Ring" page without widgets: the three combos (the
// packet size is hidden and written back as read), Early Token Release
// disabled on a 4 Mbps ring, and the locally administered address, used when
// its text compares above "000000000000" and checked before the page is left.

#include <string>

#include "access/groups/token_ring_group.h"
#include "config/sheet/page_controls.h"

class CTokenRingModel {
public:
    enum Control : int {
        IDD = 3021,
        IDC_PACKET_SIZE_LABEL = 3039,
        IDC_PACKET_SIZE = 3040,
        IDC_ROUTING = 3041,
        IDC_PRIORITY = 3086,
        IDC_EARLY_TOKEN_RELEASE = 3087,
        IDC_LOCAL_ADDRESS = 3089,
        IDC_LOCAL_ADDRESS_ENABLE = 3150,
    };
    static constexpr const char* kUnusedAddress = "000000000000";

    CTokenRingModel();
    // noSuchName (3157): the unit has no Token Ring interface.
    int LoadFromDevice(CSnmpSession& session) { return m_group.Refresh(session); }
    void InitControls();
    void UpdateControls();
    void OnEnableAddress();
    CPageCheck Validate() const;
    void CopyControls();
    // The combos' values and the address length, for a restore into the group.
    void SetFileRules();

    CTokenRingGroup& Group() { return m_group; }
    CPageControls m_ctl;

private:
    CTokenRingGroup m_group;
};
