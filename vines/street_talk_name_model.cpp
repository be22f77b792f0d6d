/*
 * Lists StreetTalk names through three functions looked up by name in the module the creator
 * passes, and keeps the dialog's patterns, list and choice. LoadStdaApi resolves the functions.
 * FillNameList opens a session on first use, keeps it across refreshes, and pages through the
 * names into both the list control and m_names; each item's data is its index in m_names. The
 * destructor ends the session through EndSession. OnSelChange copies the picked name out of
 * m_names, and OnOK refuses an empty choice.
 */
#include "vines/street_talk_name_model.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/core/text_codec.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_vines.h"
#include "res/string_table.h"

namespace {

template <typename F>
F* Resolve(void* module, const char* name) {
    // A null module gives null pointers, so LoadStdaApi then fails without calling dlsym.
    return module ? reinterpret_cast<F*>(::dlsym(module, name)) : nullptr;
}

void ShowStdaError(WORD error) {
    char text[256];
    // The loaded string is the format. Without it, only the error number is shown. snprintf cuts
    // the text to 255 characters.
    std::snprintf(text, sizeof text, LoadString(IDS_VINES_STDA_ERROR).value_or("%u").c_str(),
                  static_cast<unsigned>(error));
    AfxMessageBoxText(IDS_VINES_STDA_ERROR, text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

std::vector<std::string> DecodeStdaNames(const uint8_t* records, size_t size, unsigned count) {
    std::vector<std::string> names;
    // Record r's name starts at r times VNS_STDA_RECORD plus VNS_STDA_NAME_OFFSET. Decoding stops
    // at the first name that would start at or past size.
    count = std::min<unsigned>(count, VNS_STDA_MAX_RECORDS);
    for (unsigned r = 0; r < count; ++r) {
        const size_t at = static_cast<size_t>(r) * VNS_STDA_RECORD + VNS_STDA_NAME_OFFSET;
        if (!records || at >= size) break;
        const char* name = reinterpret_cast<const char*>(records + at);
        const size_t room = std::min<size_t>(size - at, CStreetTalkNameModel::kMaxName);
        // A name ends at its first zero byte, at the end of the buffer or after 64 octets,
        // whichever comes first, so a name with no zero byte in its first 64 octets keeps exactly
        // 64.
        names.emplace_back(name, ::strnlen(name, room));
    }
    return names;
}

CStreetTalkNameModel::CStreetTalkNameModel(void* module) : m_hModule(module) {
    m_ctl.Add(IDC_SELECTED, CtlKind::Edit);
    m_ctl.Add(IDC_LIST, CtlKind::List);
    m_ctl.Add(IDC_NAME_PATTERN, CtlKind::Edit);
    m_ctl.Add(IDC_REFRESH, CtlKind::Button);
    m_ctl.Add(IDC_DESCRIPTION_PATTERN, CtlKind::Edit);
}

CStreetTalkNameModel::~CStreetTalkNameModel() {
    EndSession();
}

void CStreetTalkNameModel::EndSession() {
    // Ends the session only if one was opened and the end function resolved. Clearing the flag
    // makes a second call, or the destructor after one, do nothing.
    if (m_bSession && m_pEnd) m_pEnd(m_hSession);
    m_bSession = false;
    m_hSession = 0;
}

UINT CStreetTalkNameModel::TitleId() const {
    switch (m_nMode) {
        case VNS_STDA_USERS:
            return IDS_VINES_SELECT_USER_NAME;
        case VNS_STDA_PRINT_SERVICES:
            return IDS_VINES_SELECT_PRINT_SERVICE;
        default:
            return IDS_VINES_SELECT_NAME;
    }
}

BOOL CStreetTalkNameModel::LoadStdaApi() {
    m_pStart = Resolve<VnsStartStdaSession_t>(m_hModule, "VnsStartStdaSession");
    m_pEnd = Resolve<VnsEndStdaSession_t>(m_hModule, "VnsEndStdaSession");
    m_pGetNames = Resolve<VnsGetStdaNames_t>(m_hModule, "VnsGetStdaNames");
    // All three functions must resolve. Otherwise m_bResolved stays false and the next
    // FillNameList tries again.
    m_bResolved = m_pStart && m_pEnd && m_pGetNames;
    return m_bResolved ? TRUE : FALSE;
}

void CStreetTalkNameModel::Insert(const uint8_t* records, unsigned count) {
    for (const std::string& name :
         DecodeStdaNames(records, VNS_STDA_MAX_RECORDS * VNS_STDA_RECORD, count)) {
        // The item data is the name's index, taken before the push. The list shows UTF-8 text
        // while m_names keeps the directory's octets.
        m_ctl.AddItem(IDC_LIST, textcodec::OutsideToUtf8(name), m_names.size());
        m_names.push_back(name);
    }
}

BOOL CStreetTalkNameModel::FillNameList() {
    if (!m_bResolved && !LoadStdaApi()) {
        AfxMessageBox(IDS_VINES_NO_STDA_SESSION, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!m_bSession) {
        uint32_t session = 0;
        const VNSERR error = m_pStart(0, &session);
        if (error != 0) {
            // A failed start that still returned a handle has that handle ended. The error is kept
            // but not shown here; OnInitDialog shows its own box.
            if (session != 0) m_pEnd(session);
            m_wLastError = error;
            return FALSE;
        }
        m_hSession = session;
        m_bSession = true;
    }
    // The list and m_names are cleared together so that each item's data stays a valid index.
    m_ctl.ResetItems(IDC_LIST);
    m_names.clear();
    // Seven names a call; the count byte then holds what came back and is
    // what the next call asks for.
    uint8_t count = VNS_STDA_MAX_RECORDS;
    // The continuation buffer starts zeroed, and the same buffer goes to every call in this
    // listing.
    uint8_t continuation[VNS_STDA_CONT_SIZE] = {};
    std::vector<uint8_t> records(VNS_STDA_MAX_RECORDS * VNS_STDA_RECORD);
    VNSERR error = m_pGetNames(m_hSession, 1, m_nMode, &count, 1, m_strNamePattern.c_str(),
                               m_strDescriptionPattern.c_str(), "a", continuation, records.data());
    // Each batch is inserted before the next call. For example, batches of 7, 7 and 3 followed by
    // an empty one list 17 names.
    while (count > 0 && error == 0) {
        Insert(records.data(), count);
        error = m_pGetNames(m_hSession, 3, m_nMode, &count, 1, m_strNamePattern.c_str(),
                            m_strDescriptionPattern.c_str(), "a", continuation, records.data());
    }
    // An error on any call, even after some names were inserted, is shown with its number and
    // returns FALSE. The names already inserted stay in the list.
    if (error != 0) {
        m_wLastError = error;
        ShowStdaError(error);
        return FALSE;
    }
    Insert(records.data(), count);
    return TRUE;
}

void CStreetTalkNameModel::OnInitDialog() {
    // The patterns go back to "*" each time the dialog starts, even on a model used before.
    m_strNamePattern = m_strDescriptionPattern = "*";
    m_ctl.SetText(IDC_NAME_PATTERN, m_strNamePattern);
    m_ctl.SetText(IDC_DESCRIPTION_PATTERN, m_strDescriptionPattern);
    m_strSelected.clear();
    m_ctl.SetText(IDC_SELECTED, m_strSelected);
    const bool resolvedBefore = m_bResolved;
    const BOOL filled = FillNameList();
    // Missing functions were just reported with this very box.
    const bool reported = !resolvedBefore && !m_bResolved;
    // A failed start or listing shows this box. A listing error was also shown by ShowStdaError
    // inside FillNameList.
    if ((!filled || !m_bSession) && !reported)
        AfxMessageBox(IDS_VINES_NO_STDA_SESSION, MB_OK | MB_ICONEXCLAMATION);
}

void CStreetTalkNameModel::OnSelChange() {
    const int sel = m_ctl.Sel(IDC_LIST);
    // With no selection, or with item data that is not an index into m_names, the previous choice
    // stays.
    if (sel < 0) return;
    const size_t index = m_ctl.ItemData(IDC_LIST, sel);
    if (index >= m_names.size()) return;
    m_strSelected = m_names[index];
    m_ctl.SetOutside(IDC_SELECTED, m_strSelected);
}

void CStreetTalkNameModel::OnRefresh() {
    m_strNamePattern = m_ctl.Text(IDC_NAME_PATTERN);
    m_strDescriptionPattern = m_ctl.Text(IDC_DESCRIPTION_PATTERN);
    // The result is ignored. Resolve and listing failures are reported inside FillNameList, while
    // a failed session start is only kept in m_wLastError.
    FillNameList();
}

CPageCheck CStreetTalkNameModel::OnOK() const {
    if (m_strSelected.empty()) return CPageCheck::Refuse(IDS_VINES_NO_NAME_SELECTED, IDC_LIST);
    return CPageCheck::Accept();
}
