#pragma once
// CPageControls: what a page or dialog shows, by control id, without widgets.
//
// A model class keeps the rules of its page (what is shown and enabled, the
// checks, how values go into the MIB groups) and works only on this record;
// the page moves it to its controls and back (CDevicePage::PushControls,
// PullControls). So a test drives a page's model as the user would drive the
// page, and no rule lives in widget code.
//
// Texts are UTF-8. A text that came from outside (a device OCTET STRING, a
// file) is set with SetOutside: it is shown through the text codec, and
// Outside() gives the original bytes back while the shown text is unchanged.

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

enum class CtlKind { Static, Edit, Check, Radio, Button, Combo, List, CheckList, IpAddress };

struct CListEntry {
    std::string text;
    DWORD_PTR data = 0;
    int check = 0;
    bool enabled = true;
    bool operator==(const CListEntry&) const = default;
};

struct CControlState {
    CtlKind kind = CtlKind::Static;
    std::string text;  // IP address: dotted, or empty when blank
    int check = 0;     // buttons; IP address: the number of fields filled
    bool visible = true;
    bool enabled = true;
    int limit = 0;  // edits: what the user may type (UTF-8 bytes), 0 none
    std::vector<CListEntry> items;
    int sel = -1;
    bool sorted = false;                  // combos and lists: items kept in text order
    bool userChanged = false;             // edits: the user typed since the last program fill
    std::optional<std::string> original;  // outside bytes behind the text
    bool name = false;  // a NetWare, NDS or VINES name: typed text goes out by the name rule
};

// The framework's "Please enter an integer." for a number field that holds none.
constexpr UINT kParseIntMessage = 61697;
// The framework's "Please enter an integer between %1 and %2." for a number out of range.
constexpr UINT kParseIntRangeMessage = 61715;

// A refusal: the message (a string id, with its formatted text when it has
// arguments) and the control that gets the focus. message 0: accepted.
struct CPageCheck {
    UINT message = 0;
    int focus = 0;
    std::string text;
    bool ok() const { return message == 0; }
    static CPageCheck Accept() { return {}; }
    static CPageCheck Refuse(UINT message, int focus, std::string text = {}) {
        return {message, focus, std::move(text)};
    }
};

class CPageControls {
public:
    CControlState& Add(int id, CtlKind kind);
    bool Has(int id) const { return m_map.count(id) != 0; }
    // Missing ids: Get adds a static; the const readers give defaults.
    CControlState& Get(int id);
    const CControlState* Find(int id) const;
    const std::vector<int>& Ids() const { return m_order; }

    void Show(int id, bool shown = true) { Get(id).visible = shown; }
    void Enable(int id, bool enabled = true) { Get(id).enabled = enabled; }
    bool IsVisible(int id) const;
    bool IsEnabled(int id) const;

    const std::string& Text(int id) const;
    // A program fill: the edit counts as unchanged by the user.
    void SetText(int id, const std::string& text);
    // As the user's typing (tests, and the page's change notifications).
    void TypeText(int id, const std::string& text);
    void SetOutside(int id, const std::string& bytes);
    // The control holds a NetWare, NDS or VINES name (textcodec::Utf8ToName).
    void MarkName(int id) { Get(id).name = true; }
    // The bytes to write: the original bytes while the text is unchanged.
    std::string Outside(int id) const;
    bool UserChanged(int id) const;
    // Still the outside bytes it was filled with: nothing to write, and no
    // check of what may be typed applies to it.
    bool HoldsOutside(int id) const;
    void SetLimit(int id, int limit) { Get(id).limit = limit; }

    int Check(int id) const;
    void SetCheck(int id, int check) { Get(id).check = check; }
    // Radio groups by their ids in order: the index of the checked one, -1 none.
    int Radio(std::initializer_list<int> ids) const;
    void SetRadio(std::initializer_list<int> ids, int index);

    // IP address controls: dotted text, "" when blank.
    void SetIp(int id, const std::string& dotted);
    bool IsIpBlank(int id) const;

    // Combos and lists.
    int AddItem(int id, const std::string& text, DWORD_PTR data = 0, int check = 0,
                bool enabled = true);
    void DeleteItem(int id, int index);
    void ResetItems(int id);
    int Count(int id) const;
    int Sel(int id) const;
    void SetSel(int id, int index);
    DWORD_PTR ItemData(int id, int index) const;
    const std::string& ItemText(int id, int index) const;
    // The first item whose data equals data, selected; -1 (selection kept) when none.
    int SelectData(int id, DWORD_PTR data);
    int FindData(int id, DWORD_PTR data) const;
    CListEntry* Item(int id, int index);

private:
    std::map<int, CControlState> m_map;
    std::vector<int> m_order;
};
