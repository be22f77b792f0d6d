#pragma once
// CSnmpVar: one variable binding, a name and a value. The value lives in the
// engine's smiVALUE shape; an OCTET STRING or IpAddress value sits in a buffer
// the variable owns, an OBJECT IDENTIFIER value in an owned CSnmpOid, so the
// descriptors handed to the engine stay valid as long as the variable.

#include <string>
#include <vector>

#include "access/session/snmp_oid.h"

// Client-layer result codes of a variable's accessors.
constexpr int kSnmpWrongSyntax = 3152;
constexpr int kSnmpNoValue = 3153;

class CSnmpVar {
public:
    // GetText renders at most this many characters of printable text.
    static constexpr size_t kMaxText = 259;
    // Hexadecimal renderings show this many octets.
    static constexpr size_t kMaxHexOctets = 85;

    CSnmpVar();
    explicit CSnmpVar(const char* oidText);
    CSnmpVar(const CSnmpVar& other);
    CSnmpVar& operator=(const CSnmpVar& other);
    ~CSnmpVar() = default;

    void SetOid(const CSnmpOid& oid);
    void SetOidText(const char* text);
    void GetOid(CSnmpOid& oid) const { oid.Copy(m_name); }
    const CSnmpOid& GetName() const { return m_name; }

    void SetInt(int n);
    void SetLong(long n);
    void SetUnsigned(DWORD n);
    // Counter32, Gauge32 and TimeTicks keep their own syntax.
    void SetUnsigned(DWORD n, smiUINT32 syntax);
    void SetCounter64(DWORD high, DWORD low);
    void SetOidValue(const CSnmpOid& oid);
    void SetBytes(const BYTE* octets, size_t length);
    void SetOctets(const smiOCTETS& descriptor);
    void SetString(const char* text);
    void SetIpAddress(size_t length, const BYTE* octets);
    void SetNull();
    // NULL and the exception syntaxes carry only their number.
    void SetSyntax(smiUINT32 syntax);

    int GetInt(int& n) const;
    int GetLong(long& n) const;
    int GetUnsigned(DWORD& n) const;
    int GetCounter64(DWORD& high, DWORD& low) const;
    int GetOidValue(CSnmpOid& oid) const;
    // length: the room on entry, the value's length on return.
    int GetOctets(BYTE* buffer, DWORD& length) const;
    int GetIpAddress(BYTE* buffer, DWORD& length) const;
    // The octets themselves (any length), for callers that keep them whole.
    int GetBytes(std::vector<BYTE>& out) const;
    // OCTET STRING only: printable text as it is (at most kMaxText
    // characters), otherwise the first 85 octets as "%02X" joined by blanks.
    int GetText(std::string& text) const;

    smiUINT32 GetSyntax() const { return m_value.syntax; }
    smiOID* GetNameDescriptor() { return m_name.GetDescriptor(); }
    const smiVALUE* GetValueDescriptor();

    // Takes a received binding's value; the engine's descriptors are freed.
    void TakeReceivedValue(smiVALUE& value);
    // Takes a received binding whole: its name (kept as it is when it names
    // this variable already, as a Get's answer does) and its value.
    void TakeReceived(smiOID& name, smiVALUE& value);

private:
    void Reset(smiUINT32 syntax);

    CSnmpOid m_name;
    smiVALUE m_value;
    CSnmpOid m_oidValue;
    std::vector<BYTE> m_octets;
};
