#pragma once
// The rules of "Select Object" without widgets: one directory tree browsed
// by container (organizational units, organizations, countries and
// localities, with ".." one level up), and the objects of one kind in the
// current container, both lists filtered by name patterns. The dialog shows
// the two lists and passes the user's clicks here; the boxes of the browse
// go through the message-box hook.

#include <string>
#include <vector>

#include "netware/nds/nds_common.h"

class CSelectNdsObjectModel {
public:
    static constexpr UINT IDD = 3186;
    enum Kind : int { kQueue = 1, kContext = 3, kPrinter = 4, kPrintServer = 5, kVolume = 6 };
    // Images of bitmap 3137 beside the kinds' own numbers.
    enum Image : int {
        kImageUnit = 3,
        kImageOrganization = 7,
        kImageCountry = 8,
        kImageLocality = 9,
        kImageUp = 10,
        kImageNone = 11,
    };
    struct Entry {
        std::string text;
        int image = 0;
        bool operator==(const Entry&) const = default;
    };

    // Kind 3 starts one level above the given context, so that the context
    // the caller shows is one of the listed objects.
    CSelectNdsObjectModel(int kind, const std::string& startContext, const std::string& tree);

    static UINT KindTextId(int kind);
    static const char* KindClass(int kind);
    std::string KindText() const;
    // "&Select Printer:" and "Select Printer".
    std::string Label() const;
    std::string Title() const;

    // Opens the context, takes the tree and flags, fills both lists.
    void Start();
    // Refills the chosen lists; false (with the last error) on failure.
    bool Fill(bool objects, bool contexts);
    void GoUp();
    void OnContextDblClk(int index);
    // After Change Context's OK, with the typed text.
    void ChangeContext(const std::string& typed);
    void OnObjectClick(int index);
    void SetObjectFilter(const std::string& filter);
    void SetContextFilter(const std::string& filter);
    // False (3173 shown) while no object is selected.
    bool OnOK();

    // The chosen object's full name (the name alone at "[Root]").
    std::string FullName() const { return NdsFullName(m_strSelected, m_strContext); }

    const std::vector<Entry>& Objects() const { return m_objects; }
    const std::vector<Entry>& Contexts() const { return m_contexts; }
    bool ObjectsEnabled() const { return m_bObjectsEnabled; }
    bool OkEnabled() const { return m_bOkEnabled; }
    const std::string& Context() const { return m_strContext; }
    const std::string& Selected() const { return m_strSelected; }
    const std::string& ObjectFilter() const { return m_strObjectFilter; }
    const std::string& ContextFilter() const { return m_strContextFilter; }
    int LastError() const { return m_nLastError; }
    int Kind() const { return m_nKind; }
    const std::string& Tree() const { return m_strTree; }

private:
    void List(uint32_t buffer, const char* className, const std::string& filter, int image,
              std::vector<Entry>* primary, std::vector<Entry>* also);
    void Refill(bool objects, bool contexts);

    int m_nKind;
    std::string m_strTree;
    std::string m_strContext;
    std::string m_strSelected;
    std::string m_strObjectFilter = "*";
    std::string m_strContextFilter = "*";
    std::vector<Entry> m_objects;
    std::vector<Entry> m_contexts;
    bool m_bObjectsEnabled = true;
    bool m_bOkEnabled = false;
    bool m_bReady = false;
    int m_nLastError = 0;
    CNdsContext m_ctx;
};
