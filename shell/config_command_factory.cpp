/*
 * Builds config's sheets and dialogs behind the command factory's interfaces. Each Run class owns
 * one concrete sheet or dialog, constructed with the factory's parent window, and passes every
 * interface call straight on to it. Each create call returns a new object owned by the caller's
 * unique_ptr, so the sheet or dialog lives exactly as long as that pointer. Asking for communities
 * goes directly to the community dialog's static method.
 */
#include "shell/config_command_factory.h"

#include "config/community_dlg.h"
#include "config/config_prop_sheet.h"
#include "config/diagnostics_prop_sheet.h"
#include "config/enter_ip_address_dlg.h"
#include "config/reset_dlg.h"
#include "config/setup_unlisted_ip_dlg.h"

namespace {

// Init, SaveToFile, RestoreFromFile and GetNewAddress reach the configuration sheet unchanged, so
// which of them runs is decided by the caller.
class CConfigSheetRun : public IConfigSheetRun {
public:
    CConfigSheetRun(const std::string& caption, CWnd* parent) : m_sheet(caption, parent) {}
    int Init(CSnmpTarget* target, int netWare, int port, const char* file) override {
        return m_sheet.Init(target, netWare, port, file);
    }
    int SaveToFile() override { return m_sheet.SaveToFile(); }
    int RestoreFromFile() override { return m_sheet.RestoreFromFile(); }
    INT_PTR DoModal() override { return m_sheet.DoModal(); }
    std::string GetNewAddress() const override { return m_sheet.GetNewAddress(); }

private:
    CConfigPropSheet m_sheet;
};

// ReadStatus and DoModal go straight to the owned diagnostics sheet.
class CStatusSheetRun : public IStatusSheetRun {
public:
    CStatusSheetRun(const std::string& caption, CWnd* parent) : m_sheet(caption, parent) {}
    int ReadStatus(CSnmpTarget* target, int port, const char* name, int netWare) override {
        return m_sheet.ReadStatus(target, port, name, netWare);
    }
    INT_PTR DoModal() override { return m_sheet.DoModal(); }

private:
    CDiagnosticsPropSheet m_sheet;
};

class CResetDlgRun : public IResetDlgRun {
public:
    explicit CResetDlgRun(CWnd* parent) : m_dlg(parent) {}
    // The caller's target and session pointers are handed to the reset dialog as they are.
    int ReadDeviceInfo(CSnmpTarget* target, CSnmpSession* session) override {
        return m_dlg.ReadDeviceInfo(target, session);
    }
    INT_PTR DoModal() override { return m_dlg.DoModal(); }

private:
    CResetDlg m_dlg;
};

class CEnterIpAddressRun : public IAddressDlgRun {
public:
    CEnterIpAddressRun(CPleaseWaitDlg* wait, const std::string& hw, CWnd* parent) : m_dlg(wait, hw, parent) {}
    INT_PTR DoModal() override { return m_dlg.DoModal(); }
    std::string GetAddress() const override { return m_dlg.GetAddress(); }

private:
    CEnterIpAddressDlg m_dlg;
};

// Shares IAddressDlgRun with the Enter IP Address dialog; here the address comes from
// GetIpAddress.
class CSetupUnlistedIpRun : public IAddressDlgRun {
public:
    CSetupUnlistedIpRun(CPleaseWaitDlg* wait, CWnd* parent) : m_dlg(wait, parent) {}
    INT_PTR DoModal() override { return m_dlg.DoModal(); }
    std::string GetAddress() const override { return m_dlg.GetIpAddress(); }

private:
    CSetupUnlistedIpDlg m_dlg;
};

}  // namespace

// Uses no factory state; the device and target go to the community dialog unchanged.
int CConfigCommandFactory::AskCommunities(const CPrintServer* device, CSnmpTarget* target) {
    return CCommunityDlg::AskCommunities(device, target);
}

std::unique_ptr<IConfigSheetRun> CConfigCommandFactory::CreateConfigSheet(const std::string& caption) {
    return std::make_unique<CConfigSheetRun>(caption, m_pParent);
}

std::unique_ptr<IWizardRun> CConfigCommandFactory::CreateWizard(const std::string&) {
    return nullptr;
}

std::unique_ptr<IStatusSheetRun> CConfigCommandFactory::CreateStatusSheet(const std::string& caption) {
    return std::make_unique<CStatusSheetRun>(caption, m_pParent);
}

std::unique_ptr<IResetDlgRun> CConfigCommandFactory::CreateResetDlg() {
    return std::make_unique<CResetDlgRun>(m_pParent);
}

std::unique_ptr<IAddressDlgRun> CConfigCommandFactory::CreateEnterIpAddressDlg(CPleaseWaitDlg* wait,
                                                                               const std::string& hw) {
    return std::make_unique<CEnterIpAddressRun>(wait, hw, m_pParent);
}

std::unique_ptr<IAddressDlgRun> CConfigCommandFactory::CreateSetupUnlistedIpDlg(CPleaseWaitDlg* wait) {
    return std::make_unique<CSetupUnlistedIpRun>(wait, m_pParent);
}

std::unique_ptr<IMultiConfigRun> CConfigCommandFactory::CreateMultiConfig() {
    return nullptr;
}

std::unique_ptr<IMultiConfigLogRun> CConfigCommandFactory::CreateMultiConfigLog() {
    return nullptr;
}
