#pragma once
// The device commands' factory on the real sheets and dialogs of config/,
// the setup wizard and the multi-unit configuration included.

#include "shell/commands/device_command_factory.h"

class CWnd;

class CConfigCommandFactory : public IDeviceCommandFactory {
public:
    // The sheets and dialogs are owned by parent (the main frame).
    explicit CConfigCommandFactory(CWnd* parent) : m_pParent(parent) {}

    int AskCommunities(const CPrintServer* device, CSnmpTarget* target) override;
    std::unique_ptr<IConfigSheetRun> CreateConfigSheet(const std::string& caption) override;
    std::unique_ptr<IWizardRun> CreateWizard(const std::string& caption) override;
    std::unique_ptr<IStatusSheetRun> CreateStatusSheet(const std::string& caption) override;
    std::unique_ptr<IResetDlgRun> CreateResetDlg() override;
    std::unique_ptr<IAddressDlgRun> CreateEnterIpAddressDlg(CPleaseWaitDlg* wait,
                                                            const std::string& hwAddress) override;
    std::unique_ptr<IAddressDlgRun> CreateSetupUnlistedIpDlg(CPleaseWaitDlg* wait) override;
    std::unique_ptr<IMultiConfigRun> CreateMultiConfig() override;
    std::unique_ptr<IMultiConfigLogRun> CreateMultiConfigLog() override;

private:
    CWnd* m_pParent;
};
