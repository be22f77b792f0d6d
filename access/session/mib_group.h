#pragma once
// CMibGroup: the base of every set of device variables a page, dialog or
// report reads and writes. A derived group binds its variables to object
// identifiers from the string table when it is made (a text beginning with
// "." is appended to g_strEnterpriseOid), probes the level of its part of the
// device's MIB, reads everything with the device's own tooBig error index
// driving the split, writes only what its setters changed, and files itself
// as one section of a configuration file.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "access/session/mib_value_text.h"
#include "access/session/snmp_session.h"
#include "access/session/value_rule.h"

// Result codes of the groups (besides the client layer's).
enum MibGroupError : int {
    kMibBadTag = 7,            // configuration file value with an unknown tag
    kMibFileWriteFailed = 99,  // a configuration file key could not be written
    kMibBadDottedQuad = 3329,  // also an e-mail address without "@"
    kMibValueRefused = 3330,   // a filed value outside what its page accepts
    kMibPortOutOfRange = 3331,
    kMibRowOutOfRange = 3332,  // or the rows are not made yet
    kMibNotThreeDots = 3333,
    kMibBadDigit = 3334,
    kMibTrapEntryOutOfRange = 3335,
};

constexpr int kMibLevelUnknown = 255;

// Largest counts taken from a unit; a count beyond its bound is cut to it, so
// a hostile or broken answer cannot make the client build (and ask for) more
// groups than a real unit has. Six output ports; nine trap or e-mail
// destinations (the section names carry one digit); 32 protocol rows.
constexpr int kMibMaxPorts = 6;
constexpr int kMibMaxTrapEntries = 9;
constexpr int kMibMaxProtocols = 32;

class CMibGroup {
public:
    // Variables beyond this many are read in a first request of 17 and the rest.
    static constexpr int kFirstRequest = 17;
    static constexpr int kMaxTextChars = 259;
    static constexpr int kMaxOctets = 512;
    static constexpr int kMaxIpOctets = 256;
    // Longest OCTET STRING a configuration file holds, and longest filed as hex digits.
    static constexpr int kMaxFileOctets = 255;
    static constexpr int kMaxFileHexOctets = 128;

    CMibGroup() = default;
    virtual ~CMibGroup() = default;
    CMibGroup(const CMibGroup&) = delete;
    CMibGroup& operator=(const CMibGroup&) = delete;

    virtual int SaveToFile(const char* section, const char* file);
    virtual int SaveToFileId(UINT sectionId, const char* file);
    virtual int LoadFromFile(const char* section, const char* file);
    virtual int LoadFromFileId(UINT sectionId, const char* file);
    // index -1: level 1 without a request; otherwise that variable read alone.
    virtual int Probe(CSnmpSession& session, int index);
    virtual int GetAll(CSnmpSession& session);
    virtual int Refresh(CSnmpSession& session);
    virtual int SetModified(CSnmpSession& session);

    int SplitGet(CSnmpSession& session, CSnmpVar** vars, int n);
    int SplitSet(CSnmpSession& session, CSnmpVar** vars, int n);
    int GetLevel() const { return m_nLevel; }
    int GetLastErrorStatus() const { return m_nErrorStatus; }
    int GetLastErrorIndex() const { return m_nErrorIndex; }

    // Typed accessors by index.
    int GetText(int i, std::string& text) const;
    // An OCTET STRING's octets as the unit holds them (any octet, any length):
    // the form of a value a page shows through the text codec and may write
    // back, where GetText's display form (hex for unprintable octets) would
    // come back as a different value.
    int GetValueBytes(int i, std::string& bytes) const;
    int GetInt(int i, int& n) const;
    int GetLong(int i, long& n) const;
    int GetUnsigned(int i, DWORD& n) const;
    int GetOidText(int i, std::string& text) const;
    int GetOctets(int i, BYTE* buffer, DWORD& len) const;
    int GetIpBytes(int i, BYTE* buffer, DWORD& len) const;
    // An INTEGER count read from the unit, brought into 0 to bound.
    int GetCount(int i, int bound, int& n) const;
    int SetText(int i, const std::string& text);
    int SetInt(int i, const int& n);
    int SetLong(int i, const long& n);
    int SetOctets(int i, const BYTE* octets, const DWORD& len);
    int SetIpBytes(int i, const BYTE* octets, const DWORD& len);
    int SetVariableOid(int i, const char* text);
    // IpAddress values as dotted quads and as four octets.
    int GetDottedQuad(int i, std::string& text) const;
    int SetDottedQuad(int i, const std::string& text);
    int GetIp4(int i, BYTE octets[4]) const;
    int SetIp4(int i, const BYTE octets[4]);

    // Octet strings as the upper-case hexadecimal digits the pages show.
    int GetOctetsHex(int i, std::string& text) const;
    int SetOctetsHex(int i, const std::string& text);

    static std::string FormatHex(const BYTE* octets, size_t len);
    static std::string FormatColonHex(const BYTE* octets, size_t len);
    static std::string FormatIpAddress(const BYTE* octets, size_t len);
    static int ParseHex(const std::string& text, Octets& octets);
    static int ParseIpAddress(const std::string& text, Octets& octets);

    // An octet string as a configuration file holds it: "<4>" and the octets
    // when a line carries them unchanged, else "<x>" and hexadecimal digits
    // (a NUL, a line break, blanks the reader trims). False when longer than
    // kMaxFileOctets.
    static bool FileOctets(const Octets& octets, std::string& value);
    // The octets of a "<4>" or "<x>" value; false for another tag or digits
    // that are not an even count of hexadecimal ones.
    static bool ReadFiledOctets(const std::string& value, Octets& octets);

    // For tests and the pages that walk a group.
    int GetVariableCount() const { return static_cast<int>(m_vars.size()); }
    CSnmpVar* GetVariable(int i) const;
    bool IsModified(int i) const;
    // The variable holds what the unit holds again: nothing to write.
    void ClearModified(int i);
    bool IsExcluded(int i) const;
    // What LoadFromFile accepts for variable i: a value outside the rule is
    // not loaded (the variable keeps the unit's value) and the load ends
    // with kMibValueRefused. A later rule for i replaces the earlier one.
    void SetFileRule(int i, CValueRule rule);
    // The full identifier an identifier text binds to now.
    static std::string ResolveOid(const std::string& text);

protected:
    // Adds a variable bound to the identifier text of a string id (with
    // "." and the row appended when row > 0); returns its index.
    int AddVariable(UINT oidStringId, int row = 0);
    int AddVariableText(const std::string& oidText);
    void Exclude(int index);
    void Include(int index);
    // A binary octet string (an address) is filed as the hexadecimal digits the
    // pages show: its raw octets would be cut at a NUL or line break in a file.
    void FileAsHex(int index);
    // Removes variables from the end (write-only variables appended for one operation).
    void TruncateVariables(int count);
    static std::string OidText(UINT oidStringId, int row = 0);
    // The text of a value from a table of (value, string id); "UNKNOWN" otherwise.
    struct CodeName {
        long value;
        UINT id;
    };
    static std::string CodeText(long value, const CodeName* table, size_t count);
    template <size_t N>
    static std::string CodeText(long value, const CodeName (&table)[N]) {
        return CodeText(value, table, N);
    }

    std::vector<std::unique_ptr<CSnmpVar>> m_vars;
    std::vector<int> m_excluded;  // ascending
    std::vector<int> m_fileHex;   // ascending
    std::vector<std::pair<int, CValueRule>> m_fileRules;
    std::vector<BYTE> m_modified;
    int m_nErrorStatus = 0;
    int m_nErrorIndex = 0;
    int m_nLevel = kMibLevelUnknown;

private:
    int Split(CSnmpSession& session, CSnmpVar** vars, int n, bool set);
    int Send(CSnmpSession& session, CSnmpVar** vars, int n, bool set);
    bool InRange(int i) const { return i >= 0 && i < static_cast<int>(m_vars.size()); }
    const CValueRule* FileRule(int i) const;
    static constexpr size_t kInitialRoom = 16;
    void MakeRoom();
};

// The section name formatted from a string with a "%c" (and for trap
// destinations a "%s"): "Port%c" with port 0 gives "Port1".
std::string FormatSectionName(UINT formatId, int entry, UINT kindId = 0);
// The text of a string-table id ("" when missing).
std::string MibString(UINT id);
