#pragma once
// The rules of "Advanced NetWare Configuration" without widgets: the frame
// formats the medium offers (item data 1 to 7), the packet-signature list
// from level 2, SAP from level 5, and what the capabilities hide.

#include "config/sheet/page_controls.h"
#include "platform/core/types.h"

class CAdvNetWareModel {
public:
    enum Control : int {
        IDD = 3149,
        IDC_FRAME_FORMAT = 3067,
        IDC_PACKET_SIGNATURE = 3159,
        IDC_CHECKSUM = 3160,
        IDC_SIGNATURE_LABEL = 3161,
        IDC_FRAME_LABEL = 3232,
        IDC_SAP = 3247,
    };
    static constexpr int kHelpContext = 26;
    static constexpr int kMediumTokenRing = 2;

    CAdvNetWareModel();
    void InitControls();
    void OnOK();

    CPageControls m_ctl;
    int m_nFrameFormat = 0;
    int m_nMediumKind = 0;
    int m_nLevel = 0;
    int m_nPacketSignature = 1;
    int m_bChecksum = 0;
    int m_bSapDisabled = 0;
    DWORD m_dwCapabilities = 0;
};
