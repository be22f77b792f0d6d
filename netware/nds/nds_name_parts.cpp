/*
 * Joins a name from its parts and splits the names passed between the NetWare page and its
 * dialogs.
 */
#include "netware/nds/nds_name_parts.h"

std::string CNdsNameParts::DirectoryName() const {
    std::string name = m_strObject;
    if (!m_strContext.empty()) name.append(".").append(m_strContext);
    return name;
}

void SplitName(const std::string& text, CNdsNameParts& parts) {
    const size_t at = text.find('@');
    // A bindery name sets only the object and the file server; the context and tree keep what they
    // held.
    if (at != std::string::npos) {
        parts.m_strObject = text.substr(0, at);
        parts.m_strFileServer = text.substr(at + 1);
        return;
    }
    const size_t dot = text.find('.');
    if (dot == std::string::npos) {
        parts.m_strObject = text;
        parts.m_strContext.clear();
        parts.m_strTree.clear();
        return;
    }
    // For example, "PRN.SALES.ACME.ACME" gives the object "PRN" and the rest "SALES.ACME.ACME".
    // From the rest, the tree is "ACME" and the context "SALES.ACME".
    parts.m_strObject = text.substr(0, dot);
    std::string rest = text.substr(dot + 1);
    rest.erase(0, rest.find_first_not_of('.'));
    const size_t last = rest.rfind('.');
    // A single component after the object becomes the context, with no tree.
    if (last == std::string::npos) {
        parts.m_strContext = rest;
        parts.m_strTree.clear();
        return;
    }
    parts.m_strTree = rest.substr(last + 1);
    std::string context = rest.substr(0, last);
    while (!context.empty() && context.back() == '.') context.pop_back();
    parts.m_strContext = context;
}
