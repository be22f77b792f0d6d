/*
 * Drives the configuration sheet for one print server. The constructor takes each page from the
 * factory table. Init reads the attached NetWare servers, then LoadPages reads the protocol list
 * and every present page through one session and adds only those that loaded. m_nLoaded carries
 * that result into SaveToDevice, RestoreFromFile and SaveToFile, which all skip a page whose bit
 * is clear. OnCommand turns OK into checks, a confirmation and SaveToDevice, and closes the sheet
 * only when the save returns 0.
 */
#include "config/sheet/config_prop_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "access/discovery/ip_print_server.h"
#include "access/discovery/serial_print_server.h"
#include "access/discovery/spx_print_server.h"
#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/groups/device_command_group.h"
#include "access/groups/system_info_group.h"
#include "access/session/mib_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "access/session/snmp_target.h"
#include "config/dialogs/write_only_info_dlg.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_sheet_factories.h"
#include "config/sheet/unit_reset.h"
#include "platform/registry/private_profile.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_shell.h"
#include "res/string_table.h"

namespace {

// Results the sheet tells apart.
constexpr int kNoOutputPortInfo = 3164;
constexpr int kNoSuchName = 3157;
constexpr int kFileValuesFailed = 3336;
constexpr UINT kPartlySaved = 8060;

// Calls the factory slot when it holds a function; an empty slot gives null, and every later use
// of that page member tests for it.
template <class T>
std::unique_ptr<T> Make(const CConfigSheetFactories::Make<T>& make) {
    return make ? make() : nullptr;
}

std::string FormatAddress(const BYTE f[4]) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%hu.%hu.%hu.%hu", static_cast<unsigned short>(f[0]),
                  static_cast<unsigned short>(f[1]), static_cast<unsigned short>(f[2]),
                  static_cast<unsigned short>(f[3]));
    return buf;
}

}  // namespace

CConfigPropSheet::CConfigPropSheet(const std::string& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage) {
    // Removes the Apply button from the sheet, and OnInitDialog also hides the ID_APPLY_NOW
    // control, so the pages are written by OK's handler.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    const CConfigSheetFactories& f = ConfigSheetFactories();
    m_pEtherTalkPage = Make(f.etherTalk);
    m_pTcpIpPage = Make(f.tcpIp);
    m_pSnmpTrapsPage = Make(f.snmpTraps);
    m_pNetWarePage = Make(f.netWare);
    m_pNetWareBinderyPage = Make(f.netWareBindery);
    m_pNdsPage = Make(f.nds);
    m_pOutputPortPage = Make(f.outputPort);
    m_pProtocolsPage = Make(f.protocols);
    m_pSnmpPage = Make(f.snmp);
    m_pTokenRingPage = Make(f.tokenRing);
    m_pVinesPage = Make(f.vines);
    // The NetWare configuration is created whatever the factory slots hold; Init and LoadPages use
    // it without testing it for null.
    m_pNetWareConfig = CreateNetWareConfig();
}

CConfigPropSheet::~CConfigPropSheet() {
    // The pages go before the sheet's window does.
    DestroyWindow();
}

int CConfigPropSheet::TransportCategory(int nKind) {
    switch (nKind) {
        case kTargetSerial:
            return ERRCAT_SERIAL;
        case kTargetUdp:
            return ERRCAT_APP;
        case kTargetIpx:
            return ERRCAT_VINES;
        default:
            return ERRCAT_SNMP;
    }
}

int CConfigPropSheet::Category() const {
    // With no target yet, -1 falls to the default, the SNMP category.
    return TransportCategory(m_pTarget ? m_pTarget->nKind : -1);
}

void CConfigPropSheet::Progress(int percent) {
    // Values above 100 are held at 100, e.g. 95 plus a step of 13 shows 100. The value is kept
    // even without a wait window, so later steps add to it.
    m_nProgress = std::min(percent, 100);
    if (m_pWaitDlg) m_pWaitDlg->SetProgress(m_nProgress);
}

void CConfigPropSheet::Report(UINT message, int category, int code, int detailCategory) const {
    ReportError(message, category, static_cast<UINT>(code), detailCategory, TRUE);
}

int CConfigPropSheet::Init(CSnmpTarget* pTarget, int bNetWareEnabled, int nPortIndex,
                           const char* file) {
    // A null file keeps the name from an earlier Init; a null target likewise keeps the earlier
    // target and wait window.
    m_bNetWareEnabled = bNetWareEnabled;
    if (file) m_strFile = file;
    // A load from the unit starts unedited; RestoreFromFile marks the configuration as edited
    // again.
    m_pNetWareConfig->SetTakenAsEdited(false);
    if (pTarget) {
        m_pTarget = pTarget;
        m_pWaitDlg = pTarget->pWaitDlg;
    }
    if (m_pWaitDlg) m_pWaitDlg->SetTextId(3132);
    if (m_bNetWareEnabled) {
        // A failed server read is reported and turns NetWare off for this sheet, so LoadPages
        // skips the NetWare rows instead of failing.
        if (int rc = m_pNetWareConfig->ReadAttachedServers(); rc != 0) {
            Report(5325, ERRCAT_NETWARE, rc, ERRCAT_NETWARE);
            m_bNetWareEnabled = 0;
        }
    }
    return LoadPages(nPortIndex);
}

int CConfigPropSheet::ProtocolStep() const {
    int count = 0;
    // A failed count or an empty list gives 0, so the protocol loops add nothing to the progress.
    // Otherwise the rows share 40 points, e.g. 3 rows give 13 each.
    if (m_ProtocolList.GetProtocolCount(count) != 0 || count <= 0) return 0;
    return 40 / count;
}

std::vector<int> CConfigPropSheet::ProtocolTypes() const {
    std::vector<int> types;
    int count = 0;
    if (m_ProtocolList.GetProtocolCount(count) != 0) return types;
    for (int row = 0; row < count; ++row) {
        int type = 0;
        // Rows whose type cannot be read are left out, so the result may be shorter than the
        // count.
        if (m_ProtocolList.GetType(row, type) == 0) types.push_back(type);
    }
    return types;
}

std::unique_ptr<CSnmpSession> CConfigPropSheet::OpenSession(int& rc) {
    // The progress counter restarts for every operation, whether or not the session opened.
    auto session = std::make_unique<CSnmpSession>(m_pTarget, rc);
    m_nProgress = 0;
    if (rc == 0) return session;
    Report(5035, Category(), rc);
    return nullptr;
}

int CConfigPropSheet::LoadPages(int nPortIndex) {
    const int cat = Category();
    int rc = 0;
    auto open = OpenSession(rc);
    if (!open) return rc;
    CSnmpSession& session = *open;
    // Each load starts with no page marked, so a second LoadPages keeps nothing from the first.
    m_nLoaded = 0;

    // Without the protocol list nothing else is read: the protocol loop and the Protocols and
    // Traps pages depend on it.
    if ((rc = m_ProtocolList.Refresh(session)) != 0) {
        Report(5302, cat, rc);
        return rc;
    }
    Progress(10);
    if (m_pProtocolsPage) m_pProtocolsPage->SetProtocolList(&m_ProtocolList);
    if (m_pSnmpTrapsPage) m_pSnmpTrapsPage->SetProtocolList(&m_ProtocolList);

    // Reads one page (skipped when its slot is empty); false after a
    // reported failure, whose code rc keeps.
    auto load = [&](unsigned bit, const void* page, const std::function<int()>& read, UINT message,
                    int category, int detail = ERRCAT_SNMP) {
        // An absent page counts as success, so an empty factory slot never stops the load; the bit
        // is set only after a successful read.
        if (!page) return true;
        if ((rc = read()) != 0) {
            Report(message, category, rc, detail);
            return false;
        }
        m_nLoaded |= bit;
        return true;
    };
    auto& config = *m_pNetWareConfig;

    if (m_pOutputPortPage) {
        rc = m_pOutputPortPage->LoadFromDevice(&session, nPortIndex);
        // The code saying the port has no information leaves the page out without failing; any
        // other failure ends the load.
        if (rc != 0 && rc != kNoOutputPortInfo) {
            Report(5300, cat, rc);
            return rc;
        }
        if (rc == 0) m_nLoaded |= kOutputPort;
    }
    Progress(20);
    if (!load(
            kSnmp, m_pSnmpPage.get(),
            [&] { return m_pSnmpPage->LoadFromDevice(&session, m_pTarget->szSetCommunity); }, 5301,
            cat))
        return rc;
    Progress(30);
    if (!load(
            kTraps, m_pSnmpTrapsPage.get(),
            [&] { return m_pSnmpTrapsPage->LoadFromDevice(&session); }, 5303, cat))
        return rc;
    Progress(40);
    if (m_pTokenRingPage) {
        rc = m_pTokenRingPage->LoadFromDevice(&session);
        // noSuchName means the unit has no Token Ring interface: the medium kind becomes 1, the
        // page is left out and m_bTokenRing stays 0. A successful read sets kind 2 and marks Token
        // Ring present for restore and file save.
        if (rc == kNoSuchName) {
            config.SetMediumKind(1);
        } else if (rc != 0) {
            Report(5319, cat, rc);
            return rc;
        } else {
            config.SetMediumKind(2);
            m_nLoaded |= kTokenRing;
            m_bTokenRing = 1;
        }
    }
    Progress(50);

    // Every row advances the progress by this step, including NetWare rows skipped while disabled,
    // LAN Manager rows and unknown types. E.g. from 50 with 3 rows: 63, 76, 89, then 99 after
    // Protocols, and finally 100.
    const int step = ProtocolStep();
    for (int type : ProtocolTypes()) {
        bool ok = true;
        switch (type) {
            case kProtocolTcpIp:
                ok = load(
                    kTcpIp, m_pTcpIpPage.get(),
                    [&] { return m_pTcpIpPage->LoadFromDevice(&session); }, 5304, cat);
                break;
            case kProtocolNetWare:
                if (!m_bNetWareEnabled) break;
                // The shared configuration is read first, under bit 0 so it marks no page, then
                // the NetWare and Bindery pages from it. && stops at the first failure and leaves
                // its code in rc.
                ok = load(
                         0, &config, [&] { return config.LoadFromDevice(&session); }, 5315, cat) &&
                     load(
                         kNetWare, m_pNetWarePage.get(),
                         [&] {
                             return m_pNetWarePage->LoadFromConfig(&config, &session, nPortIndex);
                         },
                         5315, ERRCAT_NETWARE) &&
                     load(
                         kBindery, m_pNetWareBinderyPage.get(),
                         [&] {
                             return m_pNetWareBinderyPage->LoadFromConfig(&config, &session,
                                                                          nPortIndex);
                         },
                         5330, ERRCAT_NETWARE) &&
                     (config.GetNetWareLevel() < 2 ||
                      load(
                          kNds, m_pNdsPage.get(),
                          [&] { return m_pNdsPage->LoadFromConfig(&config, &session, nPortIndex); },
                          5317, ERRCAT_NETWARE, ERRCAT_NETWARE));
                break;
            case kProtocolVines:
                ok = load(
                    kVines, m_pVinesPage.get(),
                    [&] { return m_pVinesPage->LoadFromDevice(&session); }, 5318, cat);
                break;
            case kProtocolLanManager:
                break;
            case kProtocolEtherTalk:
                ok = load(
                    kEtherTalk, m_pEtherTalkPage.get(),
                    [&] { return m_pEtherTalkPage->LoadFromDevice(&session, nPortIndex); }, 5305,
                    cat);
                break;
            default:
                // An unknown protocol type is reported with code 0 but does not stop the load,
                // because ok stays true.
                Report(5306, cat, 0, ERRCAT_NONE);
                break;
        }
        if (!ok) return rc;
        Progress(m_nProgress + step);
    }

    // Protocols is read after the loop; it takes the NetWare configuration, which a NetWare row
    // reads first when present.
    if (!load(
            kProtocols, m_pProtocolsPage.get(),
            [&] {
                return m_pProtocolsPage->LoadFromDevice(
                    &config, static_cast<short>(m_pTarget->nKind), &session);
            },
            5302, cat))
        return rc;
    Progress(m_nProgress + 10);

    // Tabs are added in this order, which is not the reading order; pages absent or not loaded get
    // no tab.
    const std::pair<unsigned, CDevicePage*> order[] = {
        {kTcpIp, m_pTcpIpPage.get()},
        {kNetWare, m_pNetWarePage.get()},
        {kNds, m_pNdsPage.get()},
        {kBindery, m_pNetWareBinderyPage.get()},
        {kVines, m_pVinesPage.get()},
        {kEtherTalk, m_pEtherTalkPage.get()},
        {kOutputPort, m_pOutputPortPage.get()},
        {kSnmp, m_pSnmpPage.get()},
        {kProtocols, m_pProtocolsPage.get()},
        {kTokenRing, m_pTokenRingPage.get()},
        {kTraps, m_pSnmpTrapsPage.get()},
    };
    for (const auto& [bit, page] : order)
        if (page && IsLoaded(bit)) AddPage(page);
    Progress(100);
    return 0;
}

BOOL CConfigPropSheet::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->ShowWindow(SW_HIDE);
    CenterWindow();
    return result;
}

BOOL CConfigPropSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only a click on OK is handled here; every other command goes to the base sheet.
    if (LOWORD(wParam) != IDOK || HIWORD(wParam) != BN_CLICKED)
        return CPropertySheet::OnCommand(wParam, lParam);
    // Returning TRUE without EndDialog keeps the sheet open: the active page rejected its values,
    // or a page refused the save.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return TRUE;
    for (CDevicePage* page : AllPages())
        if (page && !page->CheckBeforeSave()) return TRUE;
    // Nothing edited: nothing to ask about. The pages still write what differs,
    // which is nothing when each left the unit's values alone.
    m_bResetAllowed = HasEdits();
    // Cancel in the confirmation box leaves the sheet open with nothing written.
    if (m_bResetAllowed && AfxMessageBox(3126u, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return TRUE;
    int rc = 0;
    if (m_pWaitDlg) {
        m_pWaitDlg->SetTextId(3133);
        m_pWaitDlg->Show(GetSafeHwnd(), GetSafeHwnd());
    }
    // The wait window is closed whatever the result. A failure has already been reported by
    // SaveToDevice and keeps the sheet open.
    rc = SaveToDevice();
    if (m_pWaitDlg) m_pWaitDlg->End();
    if (rc != 0) return TRUE;
    // The active page was checked and everything written: the base sheet's OK
    // would check the page again (its questions a second time) after the save.
    EndDialog(IDOK);
    return TRUE;
}

int CConfigPropSheet::SaveToDevice() {
    // The category is taken once and used for every report of this save.
    const int cat = Category();
    int rc = 0;
    auto open = OpenSession(rc);
    if (!open) return rc;
    CSnmpSession& session = *open;
    Progress(0);

    struct Step {
        CDevicePage* page;  // null: the NetWare configuration's own save
        unsigned loaded;
        UINT message;
        int category;
        int detailCategory;
        int progress;
    };
    // Pages are written in this order, which differs from both the reading and the tab order. The
    // null step saves the NetWare configuration after Protocols. The shares add to 102, and
    // Progress holds the total at 100.
    const Step steps[] = {
        {m_pTcpIpPage.get(), kTcpIp, 5307, cat, ERRCAT_SNMP, 9},
        {m_pOutputPortPage.get(), kOutputPort, 5308, cat, ERRCAT_SNMP, 9},
        {m_pSnmpPage.get(), kSnmp, 5309, cat, ERRCAT_SNMP, 9},
        {m_pNetWarePage.get(), kNetWare, 5316, ERRCAT_NETWARE, ERRCAT_SNMP, 3},
        {m_pNetWareBinderyPage.get(), kBindery, 5331, ERRCAT_NETWARE, ERRCAT_NETWARE, 9},
        {m_pNdsPage.get(), kNds, 5324, ERRCAT_NETWARE, ERRCAT_NONE, 3},
        {m_pProtocolsPage.get(), kProtocols, 5310, cat, ERRCAT_SNMP, 9},
        {nullptr, 0, 5316, cat, ERRCAT_SNMP, 15},
        {m_pVinesPage.get(), kVines, 5323, cat, ERRCAT_SNMP, 9},
        {m_pTokenRingPage.get(), kTokenRing, 5320, cat, ERRCAT_SNMP, 9},
        {m_pEtherTalkPage.get(), kEtherTalk, 5311, cat, ERRCAT_SNMP, 9},
        {m_pSnmpTrapsPage.get(), kTraps, 5312, cat, ERRCAT_SNMP, 9},
    };
    bool first = true;
    for (const Step& s : steps) {
        if (s.page) {
            // A page that was left out was never shown nor restored into.
            rc = IsLoaded(s.loaded) ? s.page->Apply(&session) : 0;
        } else {
            // The NetWare configuration is saved whether or not any NetWare page loaded.
            rc = m_pNetWareConfig->SaveToDevice(&session);
        }
        if (rc != 0) {
            Report(s.message, s.category, rc, s.detailCategory);
            // What went before is on the unit: it holds neither its old
            // settings nor the new ones.
            if (session.GetAcceptedSets() > 0)
                AfxMessageBox(kPartlySaved, MB_OK | MB_ICONEXCLAMATION);
            return rc;
        }
        Progress(m_nProgress + s.progress);
        // After the first step, the TCP/IP write, the answering address is recorded. Four fields
        // in the control give their dotted form; fewer fields, as from a blank control giving 0,
        // keep the target's address. Without a loaded TCP/IP page the address stays empty.
        if (first) {
            first = false;
            m_strNewAddress.clear();
            if (m_pTcpIpPage && IsLoaded(kTcpIp)) {
                BYTE f[4] = {};
                if (m_pTcpIpPage->GetAddressFields(f) == 4)
                    m_strNewAddress = FormatAddress(f);
                else
                    m_strNewAddress = m_pTarget->szAddress;
            }
        }
    }

    // The unit comes back at the address the TCP/IP page gave it (the
    // target's own when the control was blank).
    if (m_bResetAllowed)
        rc = ResetUnitIfNeeded(session, m_pTarget, m_pNetWareConfig.get(), m_strNewAddress, cat);
    Progress(100);
    return rc;
}

// Every member page in one list, null slots included, in an order of its own; callers test each
// entry.
std::vector<CDevicePage*> CConfigPropSheet::AllPages() const {
    return {m_pEtherTalkPage.get(),  m_pTcpIpPage.get(),          m_pSnmpTrapsPage.get(),
            m_pNetWarePage.get(),    m_pNetWareBinderyPage.get(), m_pNdsPage.get(),
            m_pOutputPortPage.get(), m_pProtocolsPage.get(),      m_pSnmpPage.get(),
            m_pTokenRingPage.get(),  m_pVinesPage.get()};
}

bool CConfigPropSheet::HasEdits() {
    // A restored file counts as an edit even when it matched the unit, so OK asks first and may
    // reset.
    if (m_bRestored) return true;
    for (CDevicePage* page : AllPages())
        if (page && page->HasChanges()) return true;
    return false;
}

bool CConfigPropSheet::RestoreCancelled() {
    // The wait window's Cancel is only seen while its messages flow.
    return m_pWaitDlg && m_pWaitDlg->WaitForMessage(WM_NULL, 0) == CPleaseWaitDlg::kCancelled;
}

int CConfigPropSheet::RestoreFromFile() {
    // Set before anything else, so even a cancelled restore counts as an edit in HasEdits.
    m_bRestored = true;
    m_pNetWareConfig->SetTakenAsEdited(true);
    const char* file = m_strFile.c_str();
    bool failed = false;
    m_nProgress = 0;
    Progress(0);
    // Cancel is checked before the file is read, after reading it, and after each page or protocol
    // row. A cancel returns at once and leaves the pages restored so far as they are.
    if (RestoreCancelled()) return kRestoreCancelled;
    // Every page's keys come from one reading of the file.
    CPrivateProfileSnapshot snapshot(file);
    if (RestoreCancelled()) return kRestoreCancelled;
    // Each common page takes 10 points, 50 with Token Ring, and the protocol rows add up to 40
    // more.
    const std::pair<unsigned, CDevicePage*> common[] = {
        {kOutputPort, m_pOutputPortPage.get()}, {kSnmp, m_pSnmpPage.get()},
        {kProtocols, m_pProtocolsPage.get()},   {kTraps, m_pSnmpTrapsPage.get()},
        {kTokenRing, m_pTokenRingPage.get()},
    };
    for (const auto& [bit, page] : common) {
        // Token Ring is skipped, without advancing the progress, when the unit showed no Token
        // Ring interface.
        if (bit == kTokenRing && !m_bTokenRing) continue;
        // Pages left out at loading get nothing: a restored value there
        // would be written by a page the user cannot see.
        if (page && IsLoaded(bit) && page->LoadFromFile(file) != 0) failed = true;
        Progress(m_nProgress + 10);
        if (RestoreCancelled()) return kRestoreCancelled;
    }
    const int step = ProtocolStep();
    for (int type : ProtocolTypes()) {
        int rc = 0;
        switch (type) {
            case kProtocolTcpIp:
                if (m_pTcpIpPage && IsLoaded(kTcpIp)) rc = m_pTcpIpPage->LoadFromFile(file);
                break;
            case kProtocolNetWare:
                // The NetWare configuration takes the file whenever the list has a NetWare row,
                // whether NetWare pages loaded or not.
                rc = m_pNetWareConfig->LoadFromFile(file);
                break;
            case kProtocolVines:
                if (m_pVinesPage && IsLoaded(kVines)) rc = m_pVinesPage->LoadFromFile(file);
                break;
            case kProtocolLanManager:
                break;
            case kProtocolEtherTalk:
                if (m_pEtherTalkPage && IsLoaded(kEtherTalk))
                    rc = m_pEtherTalkPage->LoadFromFile(file);
                break;
            default:
                Report(5306, ERRCAT_APP, 0, ERRCAT_NONE);
                break;
        }
        if (rc != 0) failed = true;
        Progress(m_nProgress + step);
        if (RestoreCancelled()) return kRestoreCancelled;
    }
    // Success needs both no failed page and at least one value found in the snapshot. Otherwise
    // the same box is shown and the returned code tells the two cases apart.
    if (!failed && snapshot.GetValuesFound() != 0) return 0;
    AfxMessageBox(5356u, MB_OK | MB_ICONEXCLAMATION);
    return failed ? kFileValuesFailed : kNothingRestored;
}

int CConfigPropSheet::SaveToFile() {
    // The Telnet/HTTP password is offered only when TCP/IP loaded at level 3 or more; the dialog
    // also gets the protocol list.
    const BOOL telnetAllowed = m_pTcpIpPage && IsLoaded(kTcpIp) && m_pTcpIpPage->GetLevel() >= 3;
    CWriteOnlyInfoDlg dlg(&m_ProtocolList, telnetAllowed, this);
    dlg.DoModal();

    const char* file = m_strFile.c_str();
    // The file starts empty: a SET community or password that an earlier
    // save put there must not survive a save that left it blank. It is made
    // whole in memory and put in place at once, so a full disk leaves the
    // earlier file as it was instead of a part of the new one.
    CPrivateProfileBatch batch(file, true);
    bool failed = false;
    m_nProgress = 0;
    Progress(0);
    // Pages not loaded write nothing; a page failure is remembered and the remaining pages still
    // write.
    auto save = [&](unsigned bit, CDevicePage* page, const std::string& writeOnly) {
        if (page && IsLoaded(bit) && page->SaveToFile(file, writeOnly) != 0) failed = true;
    };
    save(kOutputPort, m_pOutputPortPage.get(), {});
    Progress(m_nProgress + 10);
    save(kSnmp, m_pSnmpPage.get(), dlg.GetSetCommunity());
    Progress(m_nProgress + 10);
    save(kProtocols, m_pProtocolsPage.get(), {});
    Progress(m_nProgress + 10);
    save(kTraps, m_pSnmpTrapsPage.get(), {});
    Progress(m_nProgress + 10);
    // Token Ring gets its share only when present, so the common part totals 40 or 50 points.
    if (m_bTokenRing) {
        save(kTokenRing, m_pTokenRingPage.get(), {});
        Progress(m_nProgress + 10);
    }
    const int step = ProtocolStep();
    for (int type : ProtocolTypes()) {
        switch (type) {
            case kProtocolTcpIp:
                save(kTcpIp, m_pTcpIpPage.get(), dlg.GetTelnetPassword());
                break;
            case kProtocolNetWare:
                // The NetWare configuration is written with the typed NetWare password whenever a
                // NetWare row is listed.
                if (m_pNetWareConfig->SaveToFile(file, dlg.GetNetWarePassword()) != 0)
                    failed = true;
                break;
            case kProtocolVines:
                save(kVines, m_pVinesPage.get(), dlg.GetVinesPassword());
                break;
            case kProtocolLanManager:
                break;
            case kProtocolEtherTalk:
                save(kEtherTalk, m_pEtherTalkPage.get(), {});
                break;
            default:
                Report(5306, ERRCAT_APP, 0, ERRCAT_NONE);
                break;
        }
        Progress(m_nProgress + step);
    }
    // Nothing reaches the disk before Commit. A failed commit leaves the earlier file as it was
    // and returns its own code before any page failure is considered.
    if (!batch.Commit()) {
        std::string text = LoadString(IDS_CONFIG_FILE_NOT_WRITTEN).value_or(std::string());
        // The message's first %s becomes the file name and the second the system's text for the
        // error; without them the message is shown as loaded.
        for (const std::string& part : {m_strFile, std::string(std::strerror(batch.GetError()))})
            if (std::size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, part);
        AfxMessageBoxText(IDS_CONFIG_FILE_NOT_WRITTEN, text, MB_OK | MB_ICONEXCLAMATION);
        return kMibFileWriteFailed;
    }
    // Page failures do not stop the commit, so the values the other pages wrote are kept and a
    // warning follows.
    if (!failed) return 0;
    AfxMessageBox(5357u, MB_OK | MB_ICONEXCLAMATION);
    return kFileValuesFailed;
}
