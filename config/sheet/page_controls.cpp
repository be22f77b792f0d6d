/*
 * Holds a page's control records by id, in the order they were first added, which is the order
 * pushes and pulls visit them. Getters take a missing id as hidden, disabled, empty, unchecked and
 * unselected. Setters go through Get, which creates a Static record for an unknown id. Text read
 * from outside keeps its original bytes, so Outside can write back what was loaded when the user
 * did not change it. Item edits keep the selection index pointing at the same entry.
 */
#include "config/sheet/page_controls.h"

#include <algorithm>

#include "platform/core/text_codec.h"

namespace {
// Missing ids return a reference to this, so references handed out stay valid.
const std::string kEmpty;
}

CControlState& CPageControls::Add(int id, CtlKind kind) {
    // Adding an existing id keeps its state and its place in the order; only its kind is replaced.
    auto [it, added] = m_map.try_emplace(id);
    if (added) m_order.push_back(id);
    it->second.kind = kind;
    return it->second;
}

CControlState& CPageControls::Get(int id) {
    auto it = m_map.find(id);
    if (it != m_map.end()) return it->second;
    // Unlike Find, an unknown id is created here as a Static record.
    return Add(id, CtlKind::Static);
}

const CControlState* CPageControls::Find(int id) const {
    auto it = m_map.find(id);
    return it == m_map.end() ? nullptr : &it->second;
}

bool CPageControls::IsVisible(int id) const {
    const CControlState* c = Find(id);
    return c ? c->visible : false;
}

bool CPageControls::IsEnabled(int id) const {
    const CControlState* c = Find(id);
    return c ? c->enabled : false;
}

const std::string& CPageControls::Text(int id) const {
    const CControlState* c = Find(id);
    return c ? c->text : kEmpty;
}

// A program value: it drops any loaded bytes and the user-changed mark.
void CPageControls::SetText(int id, const std::string& text) {
    CControlState& c = Get(id);
    c.text = text;
    c.original.reset();
    c.userChanged = false;
}

// Typing the same text again does not mark the control as changed.
void CPageControls::TypeText(int id, const std::string& text) {
    CControlState& c = Get(id);
    if (c.text == text) return;
    c.text = text;
    c.userChanged = true;
}

// Keeps the raw bytes beside their UTF-8 form so Outside can convert back against them.
void CPageControls::SetOutside(int id, const std::string& bytes) {
    CControlState& c = Get(id);
    c.text = textcodec::OutsideToUtf8(bytes);
    c.original = bytes;
    c.userChanged = false;
}

std::string CPageControls::Outside(int id) const {
    const CControlState* c = Find(id);
    if (!c) return {};
    // Name controls convert with the loaded bytes, or with an empty string when none were loaded.
    // Other controls with loaded bytes convert back against them, and text set by the program is
    // returned as it is.
    if (c->name) return textcodec::Utf8ToName(c->text, c->original.value_or(std::string()));
    if (c->original) return textcodec::Utf8ToOutside(c->text, *c->original);
    return c->text;
}

bool CPageControls::UserChanged(int id) const {
    const CControlState* c = Find(id);
    return c && c->userChanged;
}

bool CPageControls::HoldsOutside(int id) const {
    const CControlState* c = Find(id);
    // True only while the current text still converts back to exactly the loaded bytes.
    return c && c->original && textcodec::Utf8ToOutside(c->text, *c->original) == *c->original;
}

int CPageControls::Check(int id) const {
    const CControlState* c = Find(id);
    return c ? c->check : 0;
}

// Index in ids of the first checked control. Example: with ids {A, B, C} and only B checked the
// result is 1; with none checked it is -1.
int CPageControls::Radio(std::initializer_list<int> ids) const {
    int i = 0;
    for (int id : ids) {
        if (Check(id)) return i;
        ++i;
    }
    return -1;
}

// Checks the control at index and clears the rest; an index outside the list clears them all.
void CPageControls::SetRadio(std::initializer_list<int> ids, int index) {
    int i = 0;
    for (int id : ids) SetCheck(id, i++ == index ? 1 : 0);
}

void CPageControls::SetIp(int id, const std::string& dotted) {
    CControlState& c = Get(id);
    c.text = dotted;
    // Four fields for an address and none for blank, the same count PullOne reads back from the
    // widget.
    c.check = dotted.empty() ? 0 : 4;
}

bool CPageControls::IsIpBlank(int id) const {
    return Text(id).empty();
}

int CPageControls::AddItem(int id, const std::string& text, DWORD_PTR data, int check,
                           bool enabled) {
    CControlState& c = Get(id);
    CListEntry e{text, data, check, enabled};
    auto at = c.items.end();
    // upper_bound places an entry after any entries with equal text, so equal entries keep the
    // order they were added in.
    if (c.sorted)
        at = std::upper_bound(
            c.items.begin(), c.items.end(), e,
            [](const CListEntry& a, const CListEntry& b) { return a.text < b.text; });
    const int index = static_cast<int>(at - c.items.begin());
    c.items.insert(at, e);
    // Example: with sel 2 and an insert at 1, sel becomes 3 and still names the same entry.
    if (c.sel >= index) ++c.sel;
    return index;
}

void CPageControls::DeleteItem(int id, int index) {
    CControlState& c = Get(id);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return;
    c.items.erase(c.items.begin() + index);
    // Deleting the selected entry leaves no selection; deleting one before it shifts sel down by
    // one.
    if (c.sel == index)
        c.sel = -1;
    else if (c.sel > index)
        --c.sel;
}

void CPageControls::ResetItems(int id) {
    CControlState& c = Get(id);
    c.items.clear();
    c.sel = -1;
}

int CPageControls::Count(int id) const {
    const CControlState* c = Find(id);
    return c ? static_cast<int>(c->items.size()) : 0;
}

int CPageControls::Sel(int id) const {
    const CControlState* c = Find(id);
    return c ? c->sel : -1;
}

void CPageControls::SetSel(int id, int index) {
    CControlState& c = Get(id);
    // An index out of range becomes -1. A combo's text follows its selection, as PullOne's does.
    c.sel = index >= 0 && index < static_cast<int>(c.items.size()) ? index : -1;
    if (c.kind == CtlKind::Combo) c.text = c.sel >= 0 ? c.items[c.sel].text : std::string();
}

DWORD_PTR CPageControls::ItemData(int id, int index) const {
    const CControlState* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size()))
        return static_cast<DWORD_PTR>(-1);
    return c->items[index].data;
}

const std::string& CPageControls::ItemText(int id, int index) const {
    const CControlState* c = Find(id);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return kEmpty;
    return c->items[index].text;
}

int CPageControls::FindData(int id, DWORD_PTR data) const {
    const CControlState* c = Find(id);
    if (!c) return -1;
    for (size_t i = 0; i < c->items.size(); ++i)
        if (c->items[i].data == data) return static_cast<int>(i);
    return -1;
}

int CPageControls::SelectData(int id, DWORD_PTR data) {
    const int i = FindData(id, data);
    if (i >= 0) SetSel(id, i);
    return i;
}

// The pointer is null when the index is out of range. It stays valid only until the record's items
// change, since it points into the vector.
CListEntry* CPageControls::Item(int id, int index) {
    CControlState& c = Get(id);
    if (index < 0 || index >= static_cast<int>(c.items.size())) return nullptr;
    return &c.items[index];
}
