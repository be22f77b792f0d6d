#pragma once
// CWzWizardSheet: the setup wizard, one print server's settings in a fixed
// sequence of pages.
//
// Run reads the unit first (the Protocol page, then one page per row of the
// unit's protocol table), shows the wizard, and on Finish writes every page
// that was read, in reading order (a page with nothing changed writes
// nothing), then resets the unit when its settings need it and finds it
// again. The sheet's tabs only decide which pages exist; the user walks the
// page-id list, which always starts with Welcome and Select Protocols and
// ends with Verify, and which the Protocol page rebuilds from the protocols
// the user keeps.
//
// The NetWare and Banyan pages come from the factory table's wzNetWare and
// wzBanyan slots (config_sheet_factories.h); without them a NetWare row
// counts as NetWare left out and a VINES row adds no page.
//
// The caller (the Wizard command) makes the sheet, shows the target's wait
// window, calls Run, closes the wait window and, for a TCP/IP view when Run
// returned 0, asks GetNewIpAddress where the unit answers now.

#include <memory>
#include <string>
#include <vector>

#include "config/wizard/wz_ether_talk_dlg.h"
#include "config/wizard/wz_finish_dlg.h"
#include "config/wizard/wz_protocol_dlg.h"
#include "config/wizard/wz_slot_pages.h"
#include "config/wizard/wz_tcp_ip_dlg.h"
#include "config/wizard/wz_welcome_dlg.h"
#include "platform/ui/windows/property_sheet.h"

class CSnmpSession;
struct CSnmpTarget;

class CWzWizardSheet : public CPropertySheet {
public:
    // caption: "Print Server Configuration - <address>".
    CWzWizardSheet(const std::string& caption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CWzWizardSheet() override;

    // Reads the unit, runs the wizard and writes on Finish. 0 (also after
    // Cancel), or the code of a failed read after its message (1 and 2,
    // reported by the page itself or cancelled, stay silent). bNetWare: the
    // workstation's NetWare client is usable.
    int Run(CSnmpTarget* pTarget, int bNetWare);
    // The address the unit answers on now into pBuffer (at most nSize - 1
    // characters): the new one, with 1, when Finish wrote a permanent
    // address; the target's own, with 0, otherwise.
    int GetNewIpAddress(char* pBuffer, size_t nSize);

    // --- The pages' view of the walk ------------------------------------
    const std::vector<UINT>& GetPageIds() const { return m_pageIds; }
    void SetPageIds(std::vector<UINT> ids) { m_pageIds = std::move(ids); }
    // 106, 4607, 4612.
    void ResetPageIds();
    // The id after / before id in the page-id list that the sheet holds a
    // page for; -1 (stay) when there is none.
    LRESULT NextPageId(UINT id) const;
    LRESULT PreviousPageId(UINT id) const;
    BOOL HasPageId(UINT id) const;
    int GetNetWareFlag() const { return m_bNetWare; }
    // The pages read from the unit, in reading order.
    const std::vector<CWzBaseDlg*>& GetLoadedPages() const { return m_loaded; }
    CSnmpTarget* GetTarget() const { return m_pTarget; }

    // The seven pages (the NetWare and Banyan ones null without their slot).
    CWzEtherTalkDlg m_EtherTalkDlg;
    CWzFinishDlg m_FinishDlg;
    std::unique_ptr<CWzNetwarePageBase> m_pNetwareDlg;
    CWzWelcomeDlg m_WelcomeDlg;
    CWzTcpIpDlg m_TcpIpDlg;
    CWzProtocolDlg m_ProtocolDlg;
    std::unique_ptr<CWzBanyanPageBase> m_pBanyanDlg;

protected:
    // Help goes; Cancel takes its place.
    BOOL OnInitDialog() override;

private:
    int Category() const;
    void Progress(int percent);
    // Reads the pages; 0 or the failed read's code (reported unless 1 or 2).
    int LoadPages(CSnmpSession& session);
    void SaveToDevice(CSnmpSession& session);

    std::vector<UINT> m_pageIds;
    CSnmpTarget* m_pTarget = nullptr;
    std::vector<CWzBaseDlg*> m_loaded;
    int m_bNetWare = 1;
    int m_nProgress = 0;
    int m_bAddressWritten = 0;
};
