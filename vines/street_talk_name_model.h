#pragma once
// The Select StreetTalk Name dialog's rules without widgets: the listing of
// names through the VINES library's directory assistance (STDA), resolved
// by name from the module the creator gives, and the dialog's choices.
//
// The library fills records of a fixed size and says how many; neither is
// trusted further than the buffer: the count is cut to the records asked
// for and a name to 64 characters.

#include <cstdint>
#include <string>
#include <vector>

#include "config/sheet/page_controls.h"
#include "platform/core/types.h"
#include "platform/vnsapi/vnsclient.h"

// The names of the records a call returned (at most VNS_STDA_MAX_RECORDS
// records of VNS_STDA_RECORD bytes), in order.
std::vector<std::string> DecodeStdaNames(const uint8_t* records, size_t size, unsigned count);

class CStreetTalkNameModel {
public:
    enum Control : int {
        IDD = 129,
        IDC_SELECTED = 1000,
        IDC_LIST = 1005,
        IDC_NAME_PATTERN = 1006,
        IDC_REFRESH = 1007,
        IDC_DESCRIPTION_PATTERN = 1008,
    };
    static constexpr size_t kMaxName = 64;

    explicit CStreetTalkNameModel(void* module);
    ~CStreetTalkNameModel();
    CStreetTalkNameModel(const CStreetTalkNameModel&) = delete;
    CStreetTalkNameModel& operator=(const CStreetTalkNameModel&) = delete;

    void SetMode(BYTE mode) { m_nMode = mode; }
    BYTE GetMode() const { return m_nMode; }
    // 3137 user names, 3138 print services, 3136 any name.
    UINT TitleId() const;

    // Patterns "*", nothing selected, the list filled; 5359 when no session.
    void OnInitDialog();
    BOOL FillNameList();
    BOOL LoadStdaApi();
    void OnSelChange();
    // Refresh List: the patterns from the edits, the list again.
    void OnRefresh();
    // OK: 3135 and the list focused without a selection.
    CPageCheck OnOK() const;
    // The chosen name's octets, as the directory gave them.
    const std::string& GetSelectedName() const { return m_strSelected; }
    WORD GetLastError() const { return m_wLastError; }
    bool HasSession() const { return m_bSession; }

    CPageControls m_ctl;

private:
    void EndSession();
    void Insert(const uint8_t* records, unsigned count);

    void* m_hModule;
    std::string m_strSelected;
    std::vector<std::string> m_names;  // the listed names' octets, by item data
    std::string m_strDescriptionPattern = "*";
    std::string m_strNamePattern = "*";
    uint32_t m_hSession = 0;
    bool m_bSession = false;
    WORD m_wLastError = 0;
    BYTE m_nMode = 0;
    bool m_bResolved = false;
    VnsStartStdaSession_t* m_pStart = nullptr;
    VnsEndStdaSession_t* m_pEnd = nullptr;
    VnsGetStdaNames_t* m_pGetNames = nullptr;
};
