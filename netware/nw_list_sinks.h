#pragma once
// Where CNetWareConfig's list fillers put their items: a narrow tree and
// combo interface, so the fillers are tested without widgets, with adapters
// for platform/ui's CTreeCtrl and CComboBox that the pages use.

#include <string>

#include "platform/ui/windows/ui_types.h"

class CTreeCtrl;
class CComboBox;

class CNwTreeSink {
public:
    using Item = void*;  // null: the top level
    virtual ~CNwTreeSink() = default;
    virtual void DeleteAll() = 0;
    virtual Item FirstRoot() = 0;
    virtual Item Insert(Item parent, const std::string& text, int image, DWORD data) = 0;
};

class CNwComboSink {
public:
    virtual ~CNwComboSink() = default;
    virtual int AddString(const std::string& text) = 0;
    virtual void SetItemData(int index, DWORD data) = 0;
};

class CTreeCtrlSink : public CNwTreeSink {
public:
    explicit CTreeCtrlSink(CTreeCtrl& tree) : m_tree(tree) {}
    void DeleteAll() override;
    Item FirstRoot() override;
    Item Insert(Item parent, const std::string& text, int image, DWORD data) override;

private:
    CTreeCtrl& m_tree;
};

class CComboBoxSink : public CNwComboSink {
public:
    explicit CComboBoxSink(CComboBox& combo) : m_combo(combo) {}
    int AddString(const std::string& text) override;
    void SetItemData(int index, DWORD data) override;

private:
    CComboBox& m_combo;
};
