/*
 * Runs the whole wizard. Run opens one session, and LoadPages reads each page and adds it to the
 * sheet. DoModal lets the user walk the pages, and SaveToDevice writes the loaded pages back
 * through the same session. Which pages exist is fixed per load by the unit's protocol table,
 * while the walk order comes from m_pageIds, filtered by NextPageId and PreviousPageId against the
 * pages present. m_nProgress drives the wait window in both phases, and m_bAddressWritten carries
 * the save's outcome to GetNewIpAddress.
 */
#include "config/wizard/wz_wizard_sheet.h"

#include <algorithm>
#include <initializer_list>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/groups/protocol_list_group.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "config/sheet/unit_reset.h"
#include "platform/ui/windows/msgbox.h"
#include "res/resource_ids.h"

namespace {

constexpr int kProgressStep = 9;

// Codes a page reports itself (1) or that the user chose (2).
bool Silent(int rc) {
    return rc == 1 || rc == 2;
}

}  // namespace

CWzWizardSheet::CWzWizardSheet(const std::string& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage) {
    // An empty factory slot leaves its pointer null, and LoadPages then adds no page for that
    // protocol's row.
    const CConfigSheetFactories& f = ConfigSheetFactories();
    if (f.wzNetWare) m_pNetwareDlg = f.wzNetWare();
    if (f.wzBanyan) m_pBanyanDlg = f.wzBanyan();
    ResetPageIds();
    // A unit without NetWare or VINES leaves their pages out, but the wizard
    // keeps the size it has with them: one size from run to run.
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{
             &m_WelcomeDlg, &m_ProtocolDlg, &m_TcpIpDlg, m_pNetwareDlg.get(), m_pBanyanDlg.get(),
             &m_EtherTalkDlg, &m_FinishDlg})
        SizeForPage(page);
}

CWzWizardSheet::~CWzWizardSheet() {
    // The pages go before the sheet's window does.
    DestroyWindow();
}

void CWzWizardSheet::ResetPageIds() {
    m_pageIds = {IDD_WZ_WELCOME, IDD_WZ_PROTOCOL, IDD_WZ_FINISH};
}

BOOL CWzWizardSheet::HasPageId(UINT id) const {
    // Looks at the pages added to the sheet, not at the id list, so a listed id with no page is
    // treated as absent.
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->GetTemplateId() == id) return TRUE;
    return FALSE;
}

LRESULT CWzWizardSheet::NextPageId(UINT id) const {
    // Example: with ids {106, 4607, 4608, 4612} and no 4608 page added, a call from 4607 skips
    // 4608 and returns 4612. An id missing from the list returns -1.
    auto at = std::find(m_pageIds.begin(), m_pageIds.end(), id);
    if (at == m_pageIds.end()) return -1;
    for (++at; at != m_pageIds.end(); ++at)
        if (HasPageId(*at)) return static_cast<LRESULT>(*at);
    return -1;
}

LRESULT CWzWizardSheet::PreviousPageId(UINT id) const {
    // The same search over the list backwards, so in that example a call from 4612 returns 4607.
    auto at = std::find(m_pageIds.rbegin(), m_pageIds.rend(), id);
    if (at == m_pageIds.rend()) return -1;
    for (++at; at != m_pageIds.rend(); ++at)
        if (HasPageId(*at)) return static_cast<LRESULT>(*at);
    return -1;
}

int CWzWizardSheet::Category() const {
    return CConfigPropSheet::TransportCategory(m_pTarget ? m_pTarget->nKind : -1);
}

void CWzWizardSheet::Progress(int percent) {
    // Capped because each loaded or written page adds kProgressStep without checking the total.
    m_nProgress = std::min(percent, 100);
    if (m_pTarget && m_pTarget->pWaitDlg) m_pTarget->pWaitDlg->SetProgress(m_nProgress);
}

BOOL CWzWizardSheet::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    // Cancel is the last button of the row once Help is gone.
    ShowDlgItem(IDHELP, SW_HIDE);
    CenterWindow();
    return result;
}

int CWzWizardSheet::Run(CSnmpTarget* pTarget, int bNetWare) {
    m_bNetWare = bNetWare;
    m_pTarget = pTarget;
    m_bAddressWritten = 0;
    m_loaded.clear();
    // The fields above are reset before this check, so a later Run never sees an earlier unit's
    // loaded pages or address flag.
    if (!pTarget) return kMibRowOutOfRange;
    if (pTarget->pWaitDlg) pTarget->pWaitDlg->SetTextId(3132);
    Progress(0);

    int rc = 0;
    CSnmpSession session(pTarget, rc);
    if (rc != 0) {
        // Every read would fail the same way: one message is enough.
        AfxMessageBox(5021u, MB_OK | MB_ICONSTOP);
        return rc;
    }
    if ((rc = LoadPages(session)) != 0) return rc;

    // Cancel returns 0 without writing anything.
    if (DoModal() == ID_WIZFINISH) SaveToDevice(session);
    return 0;
}

int CWzWizardSheet::LoadPages(CSnmpSession& session) {
    const int cat = Category();
    // Codes 1 and 2 return without a message, since the page or the user already dealt with them.
    auto fail = [&](UINT message, int rc) {
        if (!Silent(rc)) ReportError(message, cat, static_cast<UINT>(rc), ERRCAT_SNMP, TRUE);
        return rc;
    };
    ResetPageIds();
    AddPage(&m_WelcomeDlg);
    AddPage(&m_ProtocolDlg);
    // The Protocol page is read before the table walk, and its failure stops the load before any
    // protocol page is added.
    int rc = m_ProtocolDlg.LoadFromDevice(&session, m_pTarget->nKind, m_bNetWare);
    if (rc != 0) return fail(5302, rc);
    m_loaded.push_back(&m_ProtocolDlg);
    // Each page read adds 9. With the Protocol page and three protocol pages the bar reaches 36,
    // then Verify's step makes 45, and the load ends at 100.
    Progress(m_nProgress + kProgressStep);

    CProtocolListGroup list;
    int count = 0;
    if ((rc = list.Refresh(session)) != 0 || (rc = list.GetProtocolCount(count)) != 0)
        return fail(5302, rc);

    // Reads one page, adds it to the sheet and to the loaded pages.
    auto load = [&](CWzBaseDlg* page, int result, UINT message) {
        if (result != 0) return fail(message, result);
        AddPage(page);
        m_loaded.push_back(page);
        Progress(m_nProgress + kProgressStep);
        return 0;
    };
    // Set when a NetWare row gets no page because the workstation flag is off or the slot is
    // empty. It is handed to the Protocol page only once the whole load succeeds.
    bool netWareLeftOut = false;
    for (int row = 0; row < count; ++row) {
        int type = 0;
        if ((rc = list.GetType(row, type)) != 0) return fail(5302, rc);
        rc = 0;
        switch (type) {
            case kProtocolTcpIp:
                rc = load(&m_TcpIpDlg, m_TcpIpDlg.LoadFromDevice(&session), 5304);
                break;
            case kProtocolNetWare:
                if (m_bNetWare && m_pNetwareDlg)
                    rc = load(m_pNetwareDlg.get(), m_pNetwareDlg->LoadFromDevice(&session), 5315);
                else
                    netWareLeftOut = true;
                break;
            case kProtocolVines:
                if (m_pBanyanDlg)
                    rc = load(m_pBanyanDlg.get(), m_pBanyanDlg->LoadFromDevice(&session), 5318);
                break;
            case kProtocolLanManager:
                break;
            case kProtocolEtherTalk:
                rc = load(&m_EtherTalkDlg, m_EtherTalkDlg.LoadFromDevice(&session), 5305);
                break;
            default:
                // An unknown protocol type is reported without stopping the load, and its row adds
                // no page.
                ReportError(5306, cat, 0, ERRCAT_NONE, TRUE);
                break;
        }
        if (rc != 0) return rc;
    }
    AddPage(&m_FinishDlg);
    Progress(m_nProgress + kProgressStep);
    Progress(100);
    SetWizardMode();
    m_ProtocolDlg.SetNetWareSkipped(netWareLeftOut ? 1 : 0);
    return 0;
}

void CWzWizardSheet::SaveToDevice(CSnmpSession& session) {
    CPleaseWaitDlg* wait = m_pTarget->pWaitDlg;
    if (wait) {
        wait->SetTextId(3133);
        wait->Show();
    }
    m_nProgress = 0;
    Progress(kProgressStep);
    // A failed write is reported and the loop goes on, so one page's error does not keep the later
    // pages from being written.
    for (CWzBaseDlg* page : m_loaded) {
        const int rc = page->Apply(&session);
        if (rc != 0)
            ReportError(5012, Category(), static_cast<UINT>(rc), page->ApplyErrorCategory(), TRUE);
        // Only a permanent address that reached the unit moves it.
        if (page == &m_TcpIpDlg && rc == 0 && m_TcpIpDlg.IsChanged() && !m_TcpIpDlg.IsDynamic())
            m_bAddressWritten = 1;
        Progress(m_nProgress + kProgressStep);
    }
    // The NetWare configuration is passed only if that page was read and added in this run.
    CNetWareConfigBase* config = nullptr;
    if (m_bNetWare && m_pNetwareDlg &&
        std::find(m_loaded.begin(), m_loaded.end(), m_pNetwareDlg.get()) != m_loaded.end())
        config = m_pNetwareDlg->GetNetWareConfig();
    // Runs after every page has been written, so the reset decision sees all of this Finish's
    // changes.
    ResetUnitIfNeeded(session, m_pTarget, config,
                      m_bAddressWritten ? m_TcpIpDlg.GetAddress() : std::string(), Category());
    Progress(100);
    if (wait) wait->End();
}

int CWzWizardSheet::GetNewIpAddress(char* pBuffer, size_t nSize) {
    // A null or zero-size buffer only reports whether a permanent address was written.
    if (!pBuffer || nSize == 0) return m_bAddressWritten;
    if (m_bAddressWritten) {
        CopyTargetText(pBuffer, nSize, m_TcpIpDlg.GetAddress().c_str());
        return 1;
    }
    CopyTargetText(pBuffer, nSize, m_pTarget ? m_pTarget->szAddress : "");
    return 0;
}
