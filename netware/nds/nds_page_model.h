#pragma once
// NdsPageModel: the rules of the "NDS" page without widgets. It works out
// the page's state from the unit's NDS settings and the directory (the
// print-server object found, standard or made by the administrator's
// extension, and the user's rights on it), shows per port the printer object
// the print server services and that printer's queues, remembers what the
// two object dialogs changed, and on Apply changes the print-server password
// in the directory and links each changed port's printer to the print
// server. The device-side values go through the CNetWareConfig, which the
// sheet writes afterwards.

#include <string>
#include <vector>

#include "config/sheet/page_controls.h"
#include "netware/nds/nds_common.h"

class CNetWareConfig;

class NdsPageModel {
public:
    static constexpr UINT IDD = 3049;
    static constexpr UINT kHelpContext = 17;
    enum Control : int {
        IDC_NAME_LABEL = 3158,
        IDC_TREE_LABEL = 3157,
        IDC_SERVER_LABEL = 3308,
        IDC_PORT = 3263,
        IDC_PORT_LABEL = 3267,
        IDC_QUEUES = 3264,
        IDC_MODIFY_PRINTER = 3268,
        IDC_MODIFY_PRINT_SERVER = 3269,
        IDC_PRINTER = 3278,
        IDC_SERVER = 3279,
        IDC_TREE = 3280,
        IDC_NAME = 3282,
        IDC_MODE = 3318,
    };
    enum State : int { kInvalid = 0, kNoNds = 1, kNotConfigured = 2, kStandard = 3, kCustom = 4 };
    static constexpr unsigned kNoNumber = 255;

    struct Port {
        std::string previous;  // found on the directory before the user's first change
        std::string chosen;
        unsigned chosenNumber = 0;
        unsigned deviceNumber = 0;
        bool changed = false;
    };

    NdsPageModel();

    // LoadFromConfig and LoadFromDevice: the ports and the page's context.
    int Load(CNetWareConfig* pConfig, int nPortIndex);
    void InitControls();
    // Mode 1 becomes PServer; then the state.
    void UpdateControls();
    void OnSetActive();
    void ReadNdsState();
    void Refresh();
    void OnPortChanged();
    void ReadPortPrinter();
    void SyncBinderyName();

    // Both modify buttons: false (5373 shown) in RPrinter mode.
    bool CanModify() const;
    // What the print-server dialog starts with.
    void PrintServerDialogInput(std::string& name, std::string& server, std::string& tree) const;
    // After its OK. A name the unit cannot hold is shown with 5370 and not taken.
    void OnPrintServerChosen(const std::string& name, const std::string& server,
                             const std::string& tree, bool passwordChanged,
                             const std::string& newPassword, const std::string& oldPassword);
    // What the printer dialog starts with, and after its OK.
    struct PrinterInput {
        std::string printer, tree, printServer;
        int mode = 2;
        int port = 0;
        unsigned number = 1;
    };
    PrinterInput PrinterDialogInput() const;
    void OnPrinterChosen(const std::string& printer, unsigned number);

    // 0, the password change's code, or the last failed assignment's.
    int Apply(bool shown);
    bool HasChanges() const;

    CPageControls m_ctl;

    int GetState() const { return m_nState; }
    int LastError() const { return m_nLastError; }
    int CurrentPort() const { return m_nCurrentPort; }
    const std::vector<Port>& Ports() const { return m_ports; }
    bool PrintServerChanged() const { return m_bPrintServerChanged; }
    bool PrinterChanged() const { return m_bPrinterChanged; }
    bool PasswordChanged() const { return m_bPasswordChanged; }
    bool PageHidden() const { return m_bPageHidden; }
    uint32_t Context() const { return m_ctx.Handle(); }
    // The bindery name made from an NDS leaf: at most 47 characters, blanks
    // and characters the bindery refuses turned into '_'.
    static std::string BinderyNameFrom(const std::string& text);

private:
    bool IsRPrinterDisplay() const;
    void UnassignPrinter(const std::string& printer);
    int AssignPrinter(const std::string& printer, unsigned number);

    CNetWareConfig* m_pConfig = nullptr;
    CNdsContext m_ctx;
    std::vector<Port> m_ports;
    std::string m_strDeviceTree;
    std::string m_strPrintServer;
    std::string m_strServer;
    std::string m_strUser;
    std::string m_strFoundPrinter;
    std::string m_strPrinterText;
    std::string m_strNewPassword;
    std::string m_strOldPassword;
    int m_nState = kInvalid;
    int m_nLastError = 0;
    bool m_bPrintServerChanged = false;
    bool m_bPrinterChanged = false;
    bool m_bPasswordChanged = false;
    bool m_bPrinterFound = false;
    bool m_bPageHidden = false;
    unsigned m_nPrinterNumber = kNoNumber;
    int m_nPortCount = 0;
    int m_nCurrentPort = 0;
};
