#pragma once
// The device commands of the application object: the single-device commands
// on the focused print server (configuration, save and restore, wizard,
// status, print configuration sheet, reset, what's wrong, IP addresses), the
// commands on the checked rows of multi-select mode, and the launchers of
// outside programs.
//
// They reach the rest of the program through narrow seams: the views core
// (rows, the focused device, the re-read), a factory for config/'s sheets
// and dialogs, and the ui hooks for boxes, file dialogs and launches. So the
// flows run against fakes in tests and against simulated units end to end.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/types.h"

class CAccessList;
class CIpPrintServer;
class CPleaseWaitDlg;
class CPrintServer;
class CViewManager;
class IDeviceCommandFactory;
struct CSnmpTarget;

// BuildTarget's codes beside 0.
constexpr int kTargetNoSnmp = 3326;        // a TCP/IP unit of reply format 2 (telnet only)
constexpr int kTargetNoProtocol = 6196;    // the view's Type has no transport
constexpr int kResultBadCommunity = 3325;  // log code of a refused community
constexpr int kResultResetFailed = 3327;   // log code of a failed reset read

class CDeviceCommands {
public:
    struct Host {
        CViewManager* views = nullptr;
        CAccessList* access = nullptr;
        CPleaseWaitDlg* wait = nullptr;
        HWND mainFrame = 0;
        // The Stop step (the application's).
        std::function<void()> stopStep;
        // Whether the list shows its check boxes.
        std::function<BOOL()> multiSelect;
    };

    CDeviceCommands(Host host, IDeviceCommandFactory& factory);

    // FALSE when the id is none of these commands.
    BOOL OnCommand(UINT id);
    static BOOL HandlesCommand(UINT id);

    // The target of a listed device in the current view: 0, kTargetNoSnmp
    // (not filled) or kTargetNoProtocol.
    int BuildTarget(CSnmpTarget& target, const CPrintServer* device) const;
    // Where the support mail goes (a build setting).
    static std::string SupportAddress();

    // The alert utility's path chosen in this run.
    const std::string& GetAlertPath() const { return m_strAlertPath; }

    // Single-device commands.
    void OnConfiguration();
    void OnSaveConfiguration();
    void OnRestoreConfiguration();
    void OnConfigurationWizard();
    void OnStatus();
    void OnPrintConfigurationSheet();
    void OnReset();
    void OnWhatsWrong();
    void OnEnterIpAddress();
    void OnSetupUnlistedIp();
    // Checked rows.
    void OnMultipleConfiguration();
    void OnResetChecked();
    // Outside programs.
    void OnTelnet();
    void OnHttp();
    void OnEmailSupport();
    void OnAlertUtility();

private:
    DWORD ViewType() const;
    // The device the user chose when he started the command, when its row is
    // still the selected one; null (and 5018 under category when another
    // row stands in for it) otherwise.
    CPrintServer* ChosenDevice(int category);
    // Steps 2 and 3 of the preamble: the focused device, re-read once when
    // it did not reply; null (5018 reported under category) when it stays silent.
    CPrintServer* FocusedRepliedDevice(int category);
    // The configuration driver: mode 0 open, 1 save to file, 2 restore.
    void RunConfigDriver(int mode, const std::string& file);
    // Gives an unconfigured unit an address; FALSE (reported) when it failed.
    BOOL AssignIpAddress(CPrintServer* device);
    // The unit answered at the address with its own hardware address.
    BOOL AskAtAddress(CIpPrintServer& device, const std::string& address);
    void PostCommand(UINT id) const;
    std::string Caption(UINT captionId, const CSnmpTarget& target) const;
    // Shared by the single-device commands before their exchange: target,
    // prefix, telnet-only and community checks. FALSE when the command ends.
    BOOL PrepareTarget(CSnmpTarget& target, CPrintServer* device, BOOL getOnly,
                       const char* noProtocolText);
    // Status and Print Configuration Sheet: the Stop step, the replied and
    // configured focused device and its prepared target; null when the command ends.
    CPrintServer* ConfiguredDevice(CSnmpTarget& target, BOOL getOnly);
    // A checked row's unit: the wait text names it, its target is built and
    // its prefix chosen. FALSE when it has no SNMP target.
    BOOL StartUnit(CPrintServer* device, CSnmpTarget& target);
    // The checked rows, with none or one handled as said; FALSE when done.
    BOOL TakeCheckedRows(std::vector<int>& rows, UINT singleCommand);
    CPrintServer* RowDevice(int row, int& port) const;
    BOOL StartAlertUtility(const std::string& path);

    Host m_host;
    IDeviceCommandFactory& m_factory;
    std::string m_strAlertPath;
};

// The address after a configuration file's value tag ("<0>10.1.2.3").
std::string FileValueAddress(const std::string& value);
