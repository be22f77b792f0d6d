#pragma once
// The rules of the wizard's "Configure EtherTalk" page without widgets: a
// printer name and a zone per port, one port shown at a time, the checks
// before Next, the summary section and the write.

#include <string>
#include <vector>

#include "access/groups/ether_talk_group.h"
#include "config/sheet/page_controls.h"

class CWzEtherTalkModel {
public:
    enum Control : int { IDC_INTRO = 4753, IDC_PORT = 4756, IDC_NAME = 4759, IDC_ZONE = 4760 };

    CWzEtherTalkModel();
    int LoadFromDevice(CSnmpSession& session);
    void InitControls();
    // The port combo got the focus: the edits go to the port shown.
    void OnPortFocus() { StoreEdits(); }
    // A new port chosen: the edits go to the port shown, then the new one is shown.
    void OnPortChanged();
    // The user typed in the name or zone edit.
    void OnEditChanged();
    void OnKillActive() { StoreEdits(); }
    // The names and zones the user edited, by the EtherTalk page's rules
    // (3013, 3005): a refused port is shown with the focus on its edit.
    CPageCheck Validate();
    std::string GetChangeSummary() const;
    int Apply(CSnmpSession& session);

    int IsChanged() const { return m_bChanged; }
    const std::vector<std::string>& Names() const { return m_names; }
    const std::vector<std::string>& Zones() const { return m_zones; }
    CEtherTalkGroup& Group() { return m_group; }

    CPageControls m_ctl;

private:
    void StoreEdits();
    void ShowPort(int port);

    int m_bChanged = 0;
    CEtherTalkGroup m_group;
    std::vector<std::string> m_zones;
    std::vector<std::string> m_names;
    std::vector<bool> m_edited;  // per port: the user changed its texts
    int m_nPortCount = 0;
    int m_nShown = 0;  // 0-based port in the edits
};
