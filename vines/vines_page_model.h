#pragma once
// The "VINES" page's rules without widgets: the StreetTalk user name and
// password the print server logs in with and its print services, each with
// the port it prints to. Names and the password are checked against the
// workstation's VINES client library when the page is left; without the
// library the page takes free text. Every message and question goes through
// the message-box hook; what the page should focus is returned or kept in
// m_nFocus for the page to apply.

#include <string>

#include "access/env/vines_client.h"
#include "access/nw_groups/vines_group.h"
#include "access/session/loaded_values.h"
#include "config/sheet/page_controls.h"

class CVinesPageModel {
public:
    enum Control : int {
        IDD = 3029,
        IDC_USER_NAME = 3090,
        IDC_PASSWORD = 3116,
        IDC_PORT_LABEL = 3117,
        IDC_BROWSE_USER = 3291,
    };
    static constexpr int kRows = CVinesGroup::kMaxServiceRows;
    static constexpr int kNameEdits[kRows] = {3118, 3119, 3120, 3121, 3126, 3128};
    static constexpr int kBrowseButtons[kRows] = {3285, 3286, 3287, 3288, 3289, 3290};
    static constexpr int kPortLists[kRows] = {3122, 3123, 3124, 3125, 3127, 3129};
    static constexpr int kHelpContext = 19;
    static constexpr int kMaxName = 63;
    static constexpr int kMaxPassword = 15;
    static constexpr UINT kSection = 3153;  // "VINES"

    CVinesPageModel();

    // Keeps the values read, to tell the user's changes from them.
    int LoadFromDevice(CSnmpSession& session);
    void InitControls();
    // The group's values into the controls, with the session and rights checks.
    void UpdateControls();
    // A browse: the choice replaces the row's text (the controls hold the rest).
    void OnBrowseUser();
    void OnBrowseService(int row);
    void SetNewPassword(const std::string& password);
    // Leaving the page: 0 to leave, otherwise the control to focus.
    int Validate();
    // The controls into the group (only when the page is editable).
    void CopyControls();
    // What the unit holds already is taken out of the save; true when
    // something is left to write.
    bool PrepareSave();

    bool IsLibraryLoaded() const { return m_bLibrary; }
    int IsEditable() const { return m_bEditable; }
    int IsPasswordChanged() const { return m_bPasswordChanged; }

    CVinesGroup m_group;
    CVinesClient m_client;
    CPageControls m_ctl;
    // A control UpdateControls wants focused (its text selected), 0 none.
    int m_nFocus = 0;

private:
    void EnableAll(bool enabled);
    // A question or box with a name and the client's last error.
    int AskWithName(UINT id, const std::string& name, UINT type);

    CLoadedValues m_unitLogin, m_unitRows;
    bool m_bLibrary = false;
    int m_bEditable = 1;
    std::string m_strNewPassword;
    int m_bPasswordChanged = 0;
    int m_nRows = 0;
};
