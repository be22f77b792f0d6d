#pragma once
// The rules of "Modify NDS Print Server Object" without widgets: the tree,
// the server and the directory print-server object the unit logs in as, and
// a new password. Nothing is written to the directory here; the NDS page
// takes the choices after IDOK. "(not configured)" marks an empty value.
//
// The configured server survives the start (the listing of the tree's
// servers does not replace it), so OK without a change keeps the unit where
// it is; a tree chosen in the combo takes that tree's listing.

#include <string>
#include <vector>

#include "netware/nds/nds_common.h"

class CNetWareConfig;

class CNdsPrintServerModel {
public:
    static constexpr UINT IDD = 3188;
    enum Control : int {
        IDC_NAME = 3154,
        IDC_SERVER_LABEL = 3156,
        IDC_TREE_LABEL = 3157,
        IDC_NAME_LABEL = 3158,
        IDC_TREE = 3263,
        IDC_BROWSE = 3277,
        IDC_NEW = 3278,
        IDC_SERVER = 3289,
        IDC_PASSWORD = 3261,
        IDC_HIDDEN_CHECK = 3284,
        IDC_CLEAR = 3317,
    };
    static constexpr int kPasswordLimit = 9;

    explicit CNdsPrintServerModel(CNetWareConfig* pConfig) : m_pConfig(pConfig) {}

    // False when the dialog must close itself (5367, 5378, 5371).
    bool Start();
    bool ShowsName() const;
    bool ShowsTree() const;
    bool ShowsServer() const;

    int SetTreeContext();
    // Lists the tree's servers; takeLast leaves the last listed one chosen.
    void FillServers(bool takeLast);
    void OnTreeChanged(const std::string& tree);
    void OnServerChanged(const std::string& server) { m_strServer = server; }
    std::string GetBrowseContext() const;
    void OnObjectChosen(const std::string& fullName) { m_strName = fullName; }
    // Before Change Password opens.
    void OnPasswordStart() { SetTreeContext(); }
    // After its OK: false (nothing taken) when the user declines 5366.
    bool OnPasswordEntered(const std::string& newPassword, const std::string& oldPassword);
    void OnClear();
    // False (a message shown) while the choice cannot be taken.
    bool OnOK();

    std::string m_strName;
    std::string m_strServer;
    std::string m_strTree;
    std::string m_strOldPassword;
    std::string m_strNewPassword;
    int m_bPasswordChanged = 0;
    std::vector<std::string> m_trees;
    std::vector<std::string> m_servers;

    uint32_t Context() const { return m_ctx.Handle(); }

private:
    int Validate();
    CNetWareConfig* m_pConfig;
    CNdsContext m_ctx;
};
