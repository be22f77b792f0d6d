/*
 * Implements the NDS name helpers and CNdsContext, a wrapper around one directory-context handle.
 * Names are compared without regard to case, and a full name is the object, a '.' and the context.
 * Tree names are padded or unpadded with '_'. CNdsContext uses 0 as its closed handle, and Open
 * closes any earlier handle first. Each setter copies into a zero-filled fixed buffer, so a value
 * longer than the buffer is cut short.
 */
#include "netware/nds/nds_common.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "access/env/nw_binding.h"
#include "platform/ui/windows/msgbox.h"
#include "res/string_ids_nds.h"
#include "res/string_table.h"

namespace {
constexpr uint32_t kStandardFlags = 0x01 | 0x02 | 0x04 | 0x40;
// The tree buffer's size less one, the byte left for the terminator.
constexpr size_t kPaddedTree = NW_MAX_TREE_NAME - 1;
}  // namespace

void NdsErrorBox(int code) {
    std::string text = "NDS error = ";
    text.append(std::to_string(code));
    AfxMessageBox(text);
}

bool IsNdsRoot(const std::string& context) {
    return SameNdsName(context, kNdsRoot);
}

std::string NdsFullName(const std::string& object, const std::string& context) {
    // An empty or root context gives the object alone; ("PRN", "SALES.ACME") gives
    // "PRN.SALES.ACME".
    if (context.empty() || IsNdsRoot(context)) return object;
    std::string full = object;
    full.push_back('.');
    full.append(context);
    return full;
}

std::string NdsAfterFirstDot(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool SameNdsName(const std::string& a, const std::string& b) {
    // Sizes are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string NotConfiguredText() {
    // A string that cannot be loaded gives "", and IsNotConfigured then matches only empty values.
    return LoadString(IDS_NDS_NOT_CONFIGURED).value_or(std::string());
}

bool IsNotConfigured(const std::string& value) {
    return value.empty() || value == NotConfiguredText();
}

std::string PadNdsTree(const std::string& tree) {
    std::string padded = tree;
    // Only pads; a name already that long or longer comes back unchanged.
    if (padded.size() < kPaddedTree) padded.resize(kPaddedTree, '_');
    return padded;
}

std::string UnpadNdsTree(std::string tree) {
    while (!tree.empty() && tree.back() == '_') tree.pop_back();
    return tree;
}

int CNdsContext::Open() {
    Close();
    const int rc = NwOpenDirContext(&m_handle);
    // A failed open leaves the handle 0, so IsOpen is false and Close does nothing.
    if (rc != 0) m_handle = 0;
    return rc;
}

void CNdsContext::Close() {
    if (m_handle) NwCloseDirContext(m_handle);
    m_handle = 0;
}

int CNdsContext::SetStandardFlags(bool fullNames) {
    uint32_t flags = 0;
    // A failed read returns its code without writing any flags.
    if (int rc = NwGetDirContextValue(m_handle, NW_CTX_FLAGS, &flags)) return rc;
    flags |= kStandardFlags;
    if (fullNames) flags &= ~static_cast<uint32_t>(NW_CTX_FLAG_CANONICALIZE);
    return NwSetDirContextValue(m_handle, NW_CTX_FLAGS, &flags);
}

int CNdsContext::GetTree(std::string& tree) const {
    char name[NW_MAX_TREE_NAME] = {};
    const int rc = NwGetDirContextValue(m_handle, NW_CTX_TREE_NAME, name);
    // On failure the tree comes back empty, together with the code.
    tree = rc == 0 ? std::string(name) : std::string();
    return rc;
}

int CNdsContext::SetTree(const std::string& tree) {
    char name[NW_MAX_TREE_NAME] = {};
    tree.copy(name, sizeof name - 1);
    return NwSetDirContextValue(m_handle, NW_CTX_TREE_NAME, name);
}

int CNdsContext::SetNameContext(const std::string& context) {
    char name[NW_MAX_DN] = {};
    context.copy(name, sizeof name - 1);
    return NwSetDirContextValue(m_handle, NW_CTX_NAME_CONTEXT, name);
}

std::string CNdsContext::UserContext() const {
    char user[NW_MAX_DN] = {};
    if (NwQueryDirUserName(m_handle, user) != 0) return kNdsRoot;
    std::string context = NdsAfterFirstDot(user);
    // For example, the user "ADMIN.SALES.ACME." gives "SALES.ACME." after the first dot and
    // "SALES.ACME" once the trailing dot is dropped. A name without '.' gives "", and so "[Root]".
    const size_t first = context.find_first_not_of('.');
    if (first == std::string::npos) return kNdsRoot;
    context = context.substr(first);
    while (!context.empty() && context.back() == '.') context.pop_back();
    return context;
}
