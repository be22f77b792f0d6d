#pragma once
// What the device commands open: the sheets and dialogs of config/ behind
// small interfaces, so the commands' flows run against recording fakes in
// tests and against the real windows in the program
// (shell/commands/config_command_factory.h). Each object lives for one command.

#include <memory>
#include <string>

#include "platform/ui/windows/ui_types.h"

class CPleaseWaitDlg;
class CPrintServer;
class CSnmpSession;
struct CSnmpTarget;

// The configuration sheet.
class IConfigSheetRun {
public:
    virtual ~IConfigSheetRun() = default;
    virtual int Init(CSnmpTarget* target, int netWare, int port, const char* file) = 0;
    virtual int SaveToFile() = 0;
    // kRestoreCancelled when the user cancelled the wait window;
    // kNothingRestored when the file held nothing for the unit (told).
    virtual int RestoreFromFile() = 0;
    static constexpr int kRestoreCancelled = 2;
    static constexpr int kNothingRestored = 3337;
    virtual INT_PTR DoModal() = 0;
    // The address the unit answers on after OK.
    virtual std::string GetNewAddress() const = 0;
};

// The setup wizard.
class IWizardRun {
public:
    virtual ~IWizardRun() = default;
    virtual int Run(CSnmpTarget* target, int netWare) = 0;
    // TRUE, with the address, when a finished wizard gave the unit a new one.
    virtual BOOL GetNewIpAddress(std::string& address) = 0;
};

// The status (diagnostics) sheet.
class IStatusSheetRun {
public:
    virtual ~IStatusSheetRun() = default;
    virtual int ReadStatus(CSnmpTarget* target, int port, const char* name, int netWare) = 0;
    virtual INT_PTR DoModal() = 0;
};

// The Reset dialog on a session the command opened.
class IResetDlgRun {
public:
    virtual ~IResetDlgRun() = default;
    virtual int ReadDeviceInfo(CSnmpTarget* target, CSnmpSession* session) = 0;
    virtual INT_PTR DoModal() = 0;
};

// A dialog that gives a unit an address: IDOK once the request went out.
class IAddressDlgRun {
public:
    virtual ~IAddressDlgRun() = default;
    virtual INT_PTR DoModal() = 0;
    virtual std::string GetAddress() const = 0;
};

// The settings of a multiple configuration: the dialog fills them.
class IMultiConfigRun {
public:
    virtual ~IMultiConfigRun() = default;
    // The dialog with the protocol box to lock (0 none): IDOK or IDCANCEL.
    virtual INT_PTR RunDialog(int lockedBox) = 0;
    virtual int GetCount() const = 0;
    virtual int Apply(CSnmpSession& session, int port) = 0;
};

// The results log of a multiple configuration.
class IMultiConfigLogRun {
public:
    virtual ~IMultiConfigLogRun() = default;
    virtual void Open() = 0;
    virtual void WriteResult(const std::string& address, int port, int code, BOOL tcpIp) = 0;
    virtual void Close(int units, int errors) = 0;
    virtual void OfferToView(int resetting) = 0;
};

class IDeviceCommandFactory {
public:
    virtual ~IDeviceCommandFactory() = default;
    // 2 when the user cancelled; the communities confirmed go into the target.
    virtual int AskCommunities(const CPrintServer* device, CSnmpTarget* target) = 0;
    virtual std::unique_ptr<IConfigSheetRun> CreateConfigSheet(const std::string& caption) = 0;
    // Null while the program has no wizard.
    virtual std::unique_ptr<IWizardRun> CreateWizard(const std::string& caption) = 0;
    virtual std::unique_ptr<IStatusSheetRun> CreateStatusSheet(const std::string& caption) = 0;
    virtual std::unique_ptr<IResetDlgRun> CreateResetDlg() = 0;
    virtual std::unique_ptr<IAddressDlgRun> CreateEnterIpAddressDlg(
        CPleaseWaitDlg* wait, const std::string& hwAddress) = 0;
    virtual std::unique_ptr<IAddressDlgRun> CreateSetupUnlistedIpDlg(CPleaseWaitDlg* wait) = 0;
    // Null while the program has no multi-unit configuration.
    virtual std::unique_ptr<IMultiConfigRun> CreateMultiConfig() = 0;
    virtual std::unique_ptr<IMultiConfigLogRun> CreateMultiConfigLog() = 0;
};
