#pragma once
// The rules of the Options sheet's pages, without windows: what each page
// shows, what its buttons do, what its OK writes to the profile and to the
// process-wide settings. The pages (options_prop_sheet.h) only move values
// between these and their controls.

#include <string>
#include <vector>

#include "access/env/access_list.h"
#include "platform/core/types.h"

// --- Device Access ------------------------------------------------------------

// Why an access entry was refused: the message and its category, or 0.
struct AccessEntryCheck {
    UINT message = 0;
    int category = 0;
    bool ok() const { return message == 0; }
};
// TCP/IP (6): one "*" at most, the rest a dotted address of one to four parts;
// NetWare (7): hexadecimal digits, "-" and "*" only.
AccessEntryCheck CheckAccessEntry(int protocol, const std::string& text);

class CDeviceAccessModel {
public:
    struct Protocol {
        UINT nameId;
        DWORD type;  // the view Type: 6, 7, 8
    };
    // The protocols the network environment offers, in the page's order.
    static std::vector<Protocol> Protocols(DWORD networkFlags);

    // Saves the shown section (when there is one), then loads the one of type.
    void SelectProtocol(DWORD type);
    DWORD GetType() const { return m_type; }
    const std::string& GetSection() const { return m_strSection; }
    BOOL CanAddDelete() const { return m_type != 8; }

    std::vector<std::string> EntryNames() const;
    void GetCommunities(int index, std::string& get, std::string& set) const;
    void SetCommunities(int index, const std::string& get, const std::string& set);
    // A new entry with the default communities; an existing name gets them back
    // and is not listed twice. The entry's index.
    int Add(const std::string& name);
    // Entry 0 stays.
    BOOL Delete(int index);
    // OK: the list into the shown section.
    void Save();

private:
    CAccessList m_list;
    std::string m_strSection;
    DWORD m_type = 0;
};

// --- Timeouts -----------------------------------------------------------------

struct TimeoutField {
    int controlId;
    const char* value;  // in section Timeouts
    int* setting;
    int defaultValue;
    int min, max;
};
// In the page's order: Get, Set, retries, reset, search, search retries.
const std::vector<TimeoutField>& TimeoutFields();
// The values the page shows at first: the store's, so a change made in
// another window since this one started is what the user sees.
std::vector<int> StoredTimeouts();
// The values as OK stores them: the settings, and in section Timeouts those
// that differ from what the page showed (every one when shown is null), so a
// value another window changed meanwhile stands.
void ApplyTimeouts(const std::vector<int>& values, const std::vector<int>* shown = nullptr);
// The settings as they stand, and put back without a write (an OK the store
// refused).
std::vector<int> CurrentTimeouts();
void RestoreTimeouts(const std::vector<int>& values);

// --- Status Icons -------------------------------------------------------------

constexpr DWORD kLevelFlagGood = 0x10000000;
constexpr DWORD kLevelFlagWarning = 0x20000000;
constexpr DWORD kLevelFlagError = 0x40000000;

class CIconsModel {
public:
    struct Row {
        UINT textId;
        DWORD bit;
        int level;  // 1 Good, 2 Warning, 3 Error
        DWORD ItemData() const;
        UINT LevelTextId() const;
    };
    // Levels from the masks: Error before Warning.
    CIconsModel(DWORD warningMask, DWORD errorMask);
    const std::vector<Row>& Rows() const { return m_rows; }
    // FALSE when the row is at that level already (nothing to redraw).
    BOOL SetLevel(int row, int level);
    // Good to Warning to Error to Good.
    void Cycle(int row);
    DWORD WarningMask() const;
    DWORD ErrorMask() const;
    // Whether a level differs from the one the page showed first.
    BOOL Changed() const;

private:
    std::vector<Row> m_rows;
    DWORD m_shownWarning = 0, m_shownError = 0;
};
// OK of the page: the app-icon flag when the user changed it and, when the
// user changed a level, both masks (settings and General\Icons), the settings
// only once the store took them. TRUE when the masks changed, so the list's
// levels want a refresh.
BOOL ApplyIcons(const CIconsModel& model, BOOL setAppIcon, BOOL shownAppIcon);

// --- Miscellaneous ------------------------------------------------------------

struct MiscChoice {
    UINT textId;  // 0: text is the number itself
    int value;
    std::string text;
};
class CMiscModel {
public:
    // Reads Access\IP's port and General's DoubleClick and RefreshAlways.
    CMiscModel();
    // "9", then 4201 to 4242, and a stored port the list lacks in its place.
    const std::vector<MiscChoice>& Ports() const { return m_ports; }
    const std::vector<MiscChoice>& DoubleClick() const { return m_doubleClick; }
    const std::vector<MiscChoice>& Refresh() const { return m_refresh; }
    int SelectedPort() const { return m_nPort; }
    int SelectedDoubleClick() const { return m_nDoubleClick; }
    int SelectedRefresh() const { return m_nRefresh; }
    // Index in a list of the entry with that value (0 when none).
    static int IndexOf(const std::vector<MiscChoice>& list, int value);
    // OK of the page: writes those of the three the user changed.
    void ApplyChanged(int port, int doubleClickCommand, int refreshAlways) const;

private:
    std::vector<MiscChoice> m_ports, m_doubleClick, m_refresh;
    int m_nPort, m_nDoubleClick, m_nRefresh;
};
