/*
 * Adapts the config/ sheets and dialogs to the small interfaces the device commands use. Each
 * adapter owns its concrete window as a member and forwards every interface call to it one for
 * one. Each Create method builds one adapter with the parent window the factory holds and hands it
 * to the caller by unique_ptr, so the window lives as long as the command keeps the object. The
 * multi-unit adapter owns the settings list and builds a fresh dialog on it for each RunDialog
 * call, so what the dialog filled in is still there for GetCount and Apply. Asking for communities
 * is not wrapped: it goes straight to a static of the community dialog.
 */
#include "shell/commands/config_command_factory.h"

#include "config/diagnostics/diagnostics_prop_sheet.h"
#include "config/dialogs/community_dlg.h"
#include "config/dialogs/enter_ip_address_dlg.h"
#include "config/dialogs/reset_dlg.h"
#include "config/dialogs/setup_unlisted_ip_dlg.h"
#include "config/multi/multi_config_dlg.h"
#include "config/multi/multi_config_list.h"
#include "config/multi/multi_config_log.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/wizard/wz_wizard_sheet.h"

namespace {

// These tie the interface's restore codes to the sheet's, so RestoreFromFile's value can be passed
// through unchanged and still compare equal to the IConfigSheetRun constants; if either side
// changes, the build stops here.
static_assert(IConfigSheetRun::kRestoreCancelled == CConfigPropSheet::kRestoreCancelled);
static_assert(IConfigSheetRun::kNothingRestored == CConfigPropSheet::kNothingRestored);

// The command flow calls Init first, then one of SaveToFile, RestoreFromFile or DoModal, and
// GetNewAddress only after DoModal.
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

// ReadStatus fills the sheet before DoModal shows it; the caller shows it only when ReadStatus
// returned 0.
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

// The session is the caller's and is only passed through; this adapter does not own it.
class CResetDlgRun : public IResetDlgRun {
public:
    explicit CResetDlgRun(CWnd* parent) : m_dlg(parent) {}
    int ReadDeviceInfo(CSnmpTarget* target, CSnmpSession* session) override {
        return m_dlg.ReadDeviceInfo(target, session);
    }
    INT_PTR DoModal() override { return m_dlg.DoModal(); }

private:
    CResetDlg m_dlg;
};

class CEnterIpAddressRun : public IAddressDlgRun {
public:
    CEnterIpAddressRun(CPleaseWaitDlg* wait, const std::string& hw, CWnd* parent)
        : m_dlg(wait, hw, parent) {}
    INT_PTR DoModal() override { return m_dlg.DoModal(); }
    std::string GetAddress() const override { return m_dlg.GetAddress(); }

private:
    CEnterIpAddressDlg m_dlg;
};

// GetAddress maps to the dialog's GetIpAddress, so both address dialogs fit IAddressDlgRun.
class CSetupUnlistedIpRun : public IAddressDlgRun {
public:
    CSetupUnlistedIpRun(CPleaseWaitDlg* wait, CWnd* parent) : m_dlg(wait, parent) {}
    INT_PTR DoModal() override { return m_dlg.DoModal(); }
    std::string GetAddress() const override { return m_dlg.GetIpAddress(); }

private:
    CSetupUnlistedIpDlg m_dlg;
};

class CWizardRun : public IWizardRun {
public:
    CWizardRun(const std::string& caption, CWnd* parent) : m_sheet(caption, parent) {}
    int Run(CSnmpTarget* target, int netWare) override { return m_sheet.Run(target, netWare); }
    // The zero-filled buffer leaves address empty when the sheet writes nothing into it, and any
    // nonzero return from the sheet becomes TRUE.
    BOOL GetNewIpAddress(std::string& address) override {
        char text[33] = {};
        const int changed = m_sheet.GetNewIpAddress(text, sizeof text);
        address = text;
        return changed ? TRUE : FALSE;
    }

private:
    CWzWizardSheet m_sheet;
};

class CMultiConfigRun : public IMultiConfigRun {
public:
    explicit CMultiConfigRun(CWnd* parent) : m_pParent(parent) {}
    // The dialog is built on the stack for each call and works on m_list, so the settings outlive
    // it and a second call starts from what the first one left.
    INT_PTR RunDialog(int lockedBox) override {
        CMultiConfigDlg dlg(&m_list, lockedBox, m_pParent);
        return dlg.DoModal();
    }
    int GetCount() const override { return m_list.GetCount(); }
    int Apply(CSnmpSession& session, int port) override { return m_list.Apply(session, port); }

private:
    CMultiConfigList m_list;
    // The parent is not owned; it is only handed to each dialog built by RunDialog.
    CWnd* m_pParent;
};

class CMultiConfigLogRun : public IMultiConfigLogRun {
public:
    void Open() override { m_log.Open(); }
    void WriteResult(const std::string& address, int port, int code, BOOL tcpIp) override {
        m_log.WriteResult(address, port, code, tcpIp);
    }
    void Close(int units, int errors) override { m_log.Close(units, errors); }
    void OfferToView(int resetting) override { m_log.OfferToView(resetting); }

private:
    CMultiConfigLog m_log;
};

}  // namespace

// No parent is passed here: the community dialog's static is given only the device and the target
// it fills.
int CConfigCommandFactory::AskCommunities(const CPrintServer* device, CSnmpTarget* target) {
    return CCommunityDlg::AskCommunities(device, target);
}

std::unique_ptr<IConfigSheetRun> CConfigCommandFactory::CreateConfigSheet(
    const std::string& caption) {
    return std::make_unique<CConfigSheetRun>(caption, m_pParent);
}

std::unique_ptr<IWizardRun> CConfigCommandFactory::CreateWizard(const std::string& caption) {
    return std::make_unique<CWizardRun>(caption, m_pParent);
}

std::unique_ptr<IStatusSheetRun> CConfigCommandFactory::CreateStatusSheet(
    const std::string& caption) {
    return std::make_unique<CStatusSheetRun>(caption, m_pParent);
}

std::unique_ptr<IResetDlgRun> CConfigCommandFactory::CreateResetDlg() {
    return std::make_unique<CResetDlgRun>(m_pParent);
}

std::unique_ptr<IAddressDlgRun> CConfigCommandFactory::CreateEnterIpAddressDlg(
    CPleaseWaitDlg* wait, const std::string& hw) {
    return std::make_unique<CEnterIpAddressRun>(wait, hw, m_pParent);
}

std::unique_ptr<IAddressDlgRun> CConfigCommandFactory::CreateSetupUnlistedIpDlg(
    CPleaseWaitDlg* wait) {
    return std::make_unique<CSetupUnlistedIpRun>(wait, m_pParent);
}

std::unique_ptr<IMultiConfigRun> CConfigCommandFactory::CreateMultiConfig() {
    return std::make_unique<CMultiConfigRun>(m_pParent);
}

// The log takes no parent window, unlike every other adapter made here.
std::unique_ptr<IMultiConfigLogRun> CConfigCommandFactory::CreateMultiConfigLog() {
    return std::make_unique<CMultiConfigLogRun>();
}
