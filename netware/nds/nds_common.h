#pragma once
// What the NDS page and its dialogs share: the typeless name rules
// (leaf first, '.' between components, "[Root]" at the top), the tree-name
// padding of the client's scans, and a directory context that closes itself.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/windows/ui_types.h"

// "NDS error = %i", a literal of its own (no string-table text).
void NdsErrorBox(int code);

constexpr const char* kNdsRoot = "[Root]";
bool IsNdsRoot(const std::string& context);
// The object name, "." and the context; the name alone at "[Root]".
std::string NdsFullName(const std::string& object, const std::string& context);
// The part after the first '.', or "" when there is none.
std::string NdsAfterFirstDot(const std::string& name);
// Whole names, ignoring case.
bool SameNdsName(const std::string& a, const std::string& b);
// The "(not configured)" text, and whether a value is empty or that text.
std::string NotConfiguredText();
bool IsNotConfigured(const std::string& value);
// A tree name padded with '_' to 32 characters, as the client's scans give it.
std::string PadNdsTree(const std::string& tree);
std::string UnpadNdsTree(std::string tree);

// One directory context of a dialog or page, closed when it goes.
class CNdsContext {
public:
    CNdsContext() = default;
    ~CNdsContext() { Close(); }
    CNdsContext(const CNdsContext&) = delete;
    CNdsContext& operator=(const CNdsContext&) = delete;

    int Open();
    void Close();
    bool IsOpen() const { return m_handle != 0; }
    uint32_t Handle() const { return m_handle; }

    // Reads the flags, sets 0x01, 0x02, 0x04 and 0x40 (and clears 0x10 when
    // asked, so names are full) and writes them back.
    int SetStandardFlags(bool fullNames);
    int GetTree(std::string& tree) const;
    int SetTree(const std::string& tree);
    int SetNameContext(const std::string& context);
    // The logged-in user's context: its name from the first '.' without
    // leading and trailing dots; "[Root]" when the name cannot be read.
    std::string UserContext() const;

private:
    uint32_t m_handle = 0;
};
