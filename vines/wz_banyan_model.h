#pragma once
// The wizard's Banyan page without widgets: the StreetTalk login of the
// print server (user name by browse only, password typed twice) and its
// print services, one list item per filled service row. The checks on Next
// run against the VINES client library; without it, or without a login, the
// page shows why in its status text and stays read-only.
//
// Adding, editing and removing a print service mark the page changed, as
// the browse and the password do: the summary and the write depend on it.

#include <string>
#include <vector>

#include "access/env/vines_client.h"
#include "access/nw_groups/vines_group.h"
#include "config/sheet/page_controls.h"

class CWzBanyanModel {
public:
    enum Control : int {
        IDD = 4610,
        IDC_INTRO = 4740,
        IDC_USER_NAME = 4742,
        IDC_BROWSE = 4743,
        IDC_USER_LABEL = 4744,
        IDC_PASSWORD_LABEL = 4774,
        IDC_PASSWORD = 4775,
        IDC_CONFIRM_LABEL = 4776,
        IDC_CONFIRM = 4777,
        IDC_SERVICES = 4807,
        IDC_ADD = 4808,
        IDC_EDIT = 4809,
        IDC_REMOVE = 4810,
        IDC_STATUS = 4815,
    };
    static constexpr int kMaxName = 63;
    static constexpr int kMaxPassword = 15;

    CWzBanyanModel();
    int LoadFromDevice(CSnmpSession& session);
    void InitDialog();
    void OnSetActive();
    void OnBrowse();
    void OnPasswordChange();

    // The list: one item per filled row, in the order they were added.
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    int GetItemRow(int item) const { return m_items[item]; }
    std::string GetItemName(int item) const { return m_names[m_items[item]]; }
    std::string GetItemPortText(int item) const;
    bool CanAdd() const { return GetItemCount() < m_nServiceCount; }
    // Puts a service into the first free row; the new item's index, -1 when full.
    int AddService(const std::string& name, int port);
    void EditService(int item, const std::string& name, int port);
    void RemoveService(int item);
    int GetRowPort(int item) const { return static_cast<int>(m_ports[m_items[item]]); }

    // Next: 0 to go on, -1 to stay (m_nFocus holds the control to focus).
    int OnWizardNext();
    std::string GetChangeSummary() const;
    int Apply(CSnmpSession& session);

    int IsChanged() const { return m_bChanged; }
    int IsPasswordChanged() const { return m_bPasswordChanged; }
    bool IsVinesAvailable() const { return m_bVinesAvailable != 0; }
    int GetPortCount() const { return m_nPortCount; }

    CVinesGroup m_group;
    CVinesClient m_client;
    CPageControls m_ctl;
    int m_nFocus = 0;

private:
    void UpdateButtons();
    void EnableEntries(bool enabled);
    std::string WithError(UINT id) const;
    int AskWithName(UINT id, const std::string& name, UINT type);

    int m_bPasswordChanged = 0;
    int m_bChanged = 0;
    std::string m_strUserName;
    int m_nPortCount = 0;
    int m_nServiceCount = 0;
    int m_bVinesAvailable = 0;
    std::vector<std::string> m_names;
    std::vector<DWORD> m_ports;
    std::vector<int> m_items;  // the row of each list item
};
