#pragma once
// CConfigPropSheet: the modal sheet in which the administrator edits one
// print server's settings.
//
// Init reads every page the unit supports through one SNMP session before
// the sheet is shown (LoadPages), and adds only the pages that loaded, in a
// fixed order. On OK the active page validates (once), the user confirms, and
// SaveToDevice writes the pages back in a fixed order (each writes only what
// changed), then resets the unit when its settings need it and waits for it
// to answer again; a step that fails after part of the save reached the unit
// says the unit is partly written. Without being shown the same sheet saves the unit's
// settings to a configuration file (SaveToFile), or loads a file into its
// pages before it is shown (RestoreFromFile).
//
// The pages come from the factory table (config_sheet_factories.h); an empty
// slot is skipped. Sessions live for one operation.

#include <memory>
#include <string>
#include <vector>

#include "access/groups/protocol_list_group.h"
#include "config/sheet/config_pages.h"
#include "config/sheet/netware_config_base.h"
#include "platform/ui/windows/property_sheet.h"

class CPleaseWaitDlg;
class CSnmpSession;
struct CSnmpTarget;

class CConfigPropSheet : public CPropertySheet {
public:
    // The caller's caption: "Print Server Configuration - <address>".
    CConfigPropSheet(const std::string& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CConfigPropSheet() override;

    int Init(CSnmpTarget* pTarget, int bNetWareEnabled, int nPortIndex, const char* file = nullptr);
    int LoadPages(int nPortIndex);
    int SaveToDevice();
    // 2 when the user cancelled the wait window: the restore is abandoned
    // (no message) and the caller does not show the sheet. kNothingRestored,
    // told in the box of a failed restore, when the file held no value for
    // this unit's pages (not a configuration file, or its lines outside their
    // sections): the caller does not show the sheet either.
    int RestoreFromFile();
    // A file was restored into the pages, or the user acted on one of them:
    // OK has something to save (and asks before it resets the unit).
    bool HasEdits();
    std::vector<CDevicePage*> AllPages() const;
    int SaveToFile();
    static constexpr int kRestoreCancelled = 2;
    static constexpr int kNothingRestored = 3337;

    // The address the unit answers on after the save (TCP/IP units).
    const std::string& GetNewAddress() const { return m_strNewAddress; }
    int IsTokenRingPresent() const { return m_bTokenRing; }
    int IsNetWareEnabled() const { return m_bNetWareEnabled; }
    CProtocolListGroup& GetProtocolList() { return m_ProtocolList; }
    CNetWareConfigBase* GetNetWareConfig() const { return m_pNetWareConfig.get(); }
    // Transport category of this sheet's reports: serial 6, UDP/IP 1, IPX 8, else 4.
    static int TransportCategory(int nKind);

    // The member pages (null where the program has no such page).
    std::unique_ptr<CPortPageBase> m_pEtherTalkPage;
    std::unique_ptr<CTcpIpPageBase> m_pTcpIpPage;
    std::unique_ptr<CTrapsPageBase> m_pSnmpTrapsPage;
    std::unique_ptr<CNetWareConfigPage> m_pNetWarePage;
    std::unique_ptr<CNetWareConfigPage> m_pNetWareBinderyPage;
    std::unique_ptr<CNetWareConfigPage> m_pNdsPage;
    std::unique_ptr<CPortPageBase> m_pOutputPortPage;
    std::unique_ptr<CProtocolsPageBase> m_pProtocolsPage;
    std::unique_ptr<CSnmpPageBase> m_pSnmpPage;
    std::unique_ptr<CDevicePage> m_pTokenRingPage;
    std::unique_ptr<CVinesPageBase> m_pVinesPage;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    // Pages read by LoadPages: only they are added, written, restored and saved.
    enum Loaded : unsigned {
        kTcpIp = 1u << 0,
        kNetWare = 1u << 1,
        kNds = 1u << 2,
        kBindery = 1u << 3,
        kVines = 1u << 4,
        kEtherTalk = 1u << 5,
        kOutputPort = 1u << 6,
        kSnmp = 1u << 7,
        kProtocols = 1u << 8,
        kTokenRing = 1u << 9,
        kTraps = 1u << 10,
    };
    bool IsLoaded(unsigned page) const { return (m_nLoaded & page) != 0; }
    int Category() const;
    void Progress(int percent);
    bool RestoreCancelled();
    void Report(UINT message, int category, int code, int detailCategory = 4) const;
    // The types of the protocol rows that can be read, and the progress
    // share of one (40 / rows).
    std::vector<int> ProtocolTypes() const;
    int ProtocolStep() const;
    // A session on the target; null after reporting 5035 (rc holds the code).
    std::unique_ptr<CSnmpSession> OpenSession(int& rc);

    std::string m_strNewAddress;
    CProtocolListGroup m_ProtocolList;
    std::string m_strFile;
    std::unique_ptr<CNetWareConfigBase> m_pNetWareConfig;
    int m_bTokenRing = 0;
    CSnmpTarget* m_pTarget = nullptr;
    CPleaseWaitDlg* m_pWaitDlg = nullptr;
    int m_bNetWareEnabled = 0;
    unsigned m_nLoaded = 0;
    int m_nProgress = 0;
    bool m_bRestored = false;
    bool m_bResetAllowed = true;  // OK of an untouched sheet asked nothing: nothing is reset
};
