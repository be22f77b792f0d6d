#pragma once
// The rules of the three create dialogs ("Create Print Server", "Create
// Printer", "Create Print Queue") without widgets: the edits that must all be
// filled before the default button is enabled, the containers and volume
// chosen by browsing, and the creation with its messages. A failed creation
// leaves every typed value as it was, so the user can try again.

#include <string>

#include "netware/nds/nds_common.h"

class CCreateNdsObjectModel {
public:
    enum Kind { kPrintServer, kPrinter, kPrintQueue };
    enum Control : int {
        IDC_CONTEXT = 1157,
        IDC_BROWSE_CONTEXT = 1158,
        IDC_BROWSE_VOLUME = 1160,
        IDC_VOLUME = 1161,
        IDC_NAME = 1190,
    };
    static constexpr int kMaxName = 63;

    CCreateNdsObjectModel(Kind kind, const std::string& context, const std::string& tree);

    static UINT TemplateId(Kind kind) { return 147 + static_cast<UINT>(kind); }
    Kind GetKind() const { return m_kind; }
    bool HasVolume() const { return m_kind == kPrintQueue; }
    // The default button: every edit of the dialog filled.
    bool CanCreate() const;

    // Browsing: kind 3 from the dialog's context, kind 6 from "[Root]".
    void OnContextChosen(const std::string& fullName) { m_strContext = fullName; }
    void OnVolumeChosen(const std::string& fullName) { m_strVolume = fullName; }

    // Creates the object: 0, or the code after its box was shown.
    int Create();
    // The message a creation code gives.
    static UINT MessageFor(int code);

    // The created object's full name.
    std::string FullName() const { return NdsFullName(m_strName, m_strContext); }

    std::string m_strContext;
    std::string m_strName;
    std::string m_strVolume;
    std::string m_strTree;
    std::string m_strFullName;  // print server: set when created

private:
    int CreateObject(CNdsContext& ctx);
    Kind m_kind;
};
