/*
 * Holds the Advanced NetWare Configuration settings and their control state in a CPageControls,
 * with no widgets. The caller sets the fields first. InitControls then fills the frame-format and
 * packet-signature combos from the medium kind and level, and hides what the level and capability
 * bits rule out. The dialog pulls widget state into m_ctl, and OnOK then reads the selections back
 * into the fields.
 */
#include "netware/pages/adv_netware_model.h"

#include "res/string_ids_netware.h"
#include "res/string_table.h"

using M = CAdvNetWareModel;

CAdvNetWareModel::CAdvNetWareModel() {
    m_ctl.Add(IDC_FRAME_FORMAT, CtlKind::Combo);
    m_ctl.Add(IDC_PACKET_SIGNATURE, CtlKind::Combo);
    m_ctl.Add(IDC_CHECKSUM, CtlKind::Check);
    m_ctl.Add(IDC_SAP, CtlKind::Check);
    m_ctl.Add(IDC_SIGNATURE_LABEL, CtlKind::Static);
    m_ctl.Add(IDC_FRAME_LABEL, CtlKind::Static);
}

void CAdvNetWareModel::InitControls() {
    auto text = [](UINT id) { return LoadString(id).value_or(std::string()); };
    m_ctl.ResetItems(IDC_FRAME_FORMAT);
    m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_AUTO_SENSE), 1);
    // A Token Ring medium offers item data 6 and 7. Any other medium offers 2 to 5. Both lists
    // start with auto-sense as 1.
    if (m_nMediumKind == kMediumTokenRing) {
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_TOKEN_RING), 6);
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_TOKEN_RING_SNAP), 7);
    } else {
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_ETHERNET_II), 2);
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_ETHERNET_8023), 3);
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_ETHERNET_8022), 4);
        m_ctl.AddItem(IDC_FRAME_FORMAT, text(IDS_NW_ETHERNET_SNAP), 5);
    }
    m_ctl.SelectData(IDC_FRAME_FORMAT, static_cast<DWORD_PTR>(m_nFrameFormat));
    m_ctl.ResetItems(IDC_PACKET_SIGNATURE);
    if (m_nLevel > 1) {
        const UINT names[] = {IDS_NW_SIGNATURE_NONE, IDS_NW_SIGNATURE_REQUESTED,
                              IDS_NW_SIGNATURE_CAPABLE, IDS_NW_SIGNATURE_ALWAYS};
        // Item data runs 1 to 4 in the order of names, so a stored signature of 3 selects the
        // third entry.
        for (int i = 0; i < 4; ++i) m_ctl.AddItem(IDC_PACKET_SIGNATURE, text(names[i]), i + 1);
        m_ctl.SelectData(IDC_PACKET_SIGNATURE, static_cast<DWORD_PTR>(m_nPacketSignature));
        m_ctl.SetCheck(IDC_CHECKSUM, m_bChecksum);
    } else {
        for (int id : {IDC_SIGNATURE_LABEL, IDC_PACKET_SIGNATURE, IDC_CHECKSUM})
            m_ctl.Show(id, false);
    }
    m_ctl.SetCheck(IDC_SAP, m_bSapDisabled);
    // The SAP check is set at every level but shown only from level 5 up.
    if (m_nLevel < 5) m_ctl.Show(IDC_SAP, false);
    // The capability tests run after the level tests, so a clear bit hides controls that the level
    // would have shown.
    if (!(m_dwCapabilities & 0x1)) {
        m_ctl.Show(IDC_FRAME_LABEL, false);
        m_ctl.Show(IDC_FRAME_FORMAT, false);
    }
    if (!(m_dwCapabilities & 0x40000)) {
        m_ctl.Show(IDC_SIGNATURE_LABEL, false);
        m_ctl.Show(IDC_PACKET_SIGNATURE, false);
    }
}

void CAdvNetWareModel::OnOK() {
    const int frame = m_ctl.Sel(IDC_FRAME_FORMAT);
    // A combo with no selection leaves the stored frame format as it was.
    if (frame >= 0) m_nFrameFormat = static_cast<int>(m_ctl.ItemData(IDC_FRAME_FORMAT, frame));
    if (m_nLevel > 1) {
        const int sig = m_ctl.Sel(IDC_PACKET_SIGNATURE);
        if (sig >= 0)
            m_nPacketSignature = static_cast<int>(m_ctl.ItemData(IDC_PACKET_SIGNATURE, sig));
        m_bChecksum = m_ctl.Check(IDC_CHECKSUM);
    }
    // Fields whose controls the level hid are not read back, matching the level tests in
    // InitControls.
    if (m_nLevel >= 5) m_bSapDisabled = m_ctl.Check(IDC_SAP);
}
