/*
 * Implements CSnmpVar's setters, its typed getters and the hand-off between its owned storage and
 * the engine's smiVALUE descriptors. Every setter goes through Reset, which zeroes the value and
 * sets its syntax, then writes the matching union member, the owned octet buffer or the owned OID.
 * Getters check the syntax first and return kSnmpWrongSyntax on a mismatch, leaving their outputs
 * untouched. Before a request, GetValueDescriptor points the descriptor at the owned storage;
 * after an answer, TakeReceived and TakeReceivedValue copy the engine's binding into the variable.
 */
#include "access/session/snmp_var.h"

#include <cstdio>
#include <cstring>

namespace {

// The syntaxes whose value lives in m_octets rather than in the smiVALUE union.
bool IsOctetSyntax(smiUINT32 s) {
    return s == SNMP_SYNTAX_OCTETS || s == SNMP_SYNTAX_IPADDR || s == SNMP_SYNTAX_OPAQUE ||
           s == SNMP_SYNTAX_NSAPADDR || s == SNMP_SYNTAX_BITS;
}

// The syntaxes carried in uNumber; each keeps its own syntax when set or received.
bool IsUnsignedSyntax(smiUINT32 s) {
    return s == SNMP_SYNTAX_CNTR32 || s == SNMP_SYNTAX_GAUGE32 || s == SNMP_SYNTAX_TIMETICKS ||
           s == SNMP_SYNTAX_UINT32;
}

// Printable ASCII or white space; any other octet (0x7F, or 0x80 and above)
// makes the value binary, shown in hexadecimal rather than handed on raw.
bool IsTextOctet(BYTE c) {
    return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
}

}  // namespace

CSnmpVar::CSnmpVar() {
    m_value.syntax = SNMP_SYNTAX_NULL;
}

CSnmpVar::CSnmpVar(const char* oidText) : CSnmpVar() {
    SetOidText(oidText);
}

CSnmpVar::CSnmpVar(const CSnmpVar& other)
    : m_name(other.m_name),
      m_value(other.m_value),
      m_oidValue(other.m_oidValue),
      m_octets(other.m_octets) {}

// Self-assignment is skipped; a copied string or OID descriptor can still point at the other
// variable's storage until GetValueDescriptor re-points it.
CSnmpVar& CSnmpVar::operator=(const CSnmpVar& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_value = other.m_value;
        m_oidValue = other.m_oidValue;
        m_octets = other.m_octets;
    }
    return *this;
}

// Zeroes the whole union so no member of an earlier syntax survives; m_octets and m_oidValue keep
// their old contents until a setter of their own kind overwrites them.
void CSnmpVar::Reset(smiUINT32 syntax) {
    m_value = smiVALUE{};
    m_value.syntax = syntax;
}

// Setting the name resets the value to NULL, so the name has to be set before the value.
void CSnmpVar::SetOid(const CSnmpOid& oid) {
    m_name.Copy(oid);
    SetNull();
}

void CSnmpVar::SetOidText(const char* text) {
    m_name.SetText(text);
    SetNull();
}

void CSnmpVar::SetInt(int n) {
    Reset(SNMP_SYNTAX_INT);
    m_value.value.sNumber = n;
}

void CSnmpVar::SetLong(long n) {
    // Narrowed through smiINT32, so on two's-complement targets a long beyond 32 bits keeps only
    // its low 32 bits, e.g. 4294967301 becomes 5.
    SetInt(static_cast<int>(static_cast<smiINT32>(n)));
}

void CSnmpVar::SetUnsigned(DWORD n) {
    SetUnsigned(n, SNMP_SYNTAX_UINT32);
}

void CSnmpVar::SetUnsigned(DWORD n, smiUINT32 syntax) {
    Reset(syntax);
    m_value.value.uNumber = n;
}

void CSnmpVar::SetCounter64(DWORD high, DWORD low) {
    Reset(SNMP_SYNTAX_CNTR64);
    m_value.value.hNumber.hipart = high;
    m_value.value.hNumber.lopart = low;
}

void CSnmpVar::SetOidValue(const CSnmpOid& oid) {
    Reset(SNMP_SYNTAX_OID);
    m_oidValue.Copy(oid);
}

void CSnmpVar::SetBytes(const BYTE* octets, size_t length) {
    Reset(SNMP_SYNTAX_OCTETS);
    m_octets.assign(octets, octets + length);
}

void CSnmpVar::SetOctets(const smiOCTETS& descriptor) {
    // A null pointer gives an empty value, whatever len says.
    SetBytes(descriptor.ptr, descriptor.ptr != nullptr ? descriptor.len : 0);
}

void CSnmpVar::SetString(const char* text) {
    SetBytes(reinterpret_cast<const BYTE*>(text), std::strlen(text));
}

// Shares the buffer with OCTET STRING values, but the IPADDR syntax means GetOctets rejects it;
// GetIpAddress and GetBytes read it back.
void CSnmpVar::SetIpAddress(size_t length, const BYTE* octets) {
    Reset(SNMP_SYNTAX_IPADDR);
    m_octets.assign(octets, octets + length);
}

void CSnmpVar::SetNull() {
    Reset(SNMP_SYNTAX_NULL);
}

void CSnmpVar::SetSyntax(smiUINT32 syntax) {
    Reset(syntax);
}

int CSnmpVar::GetInt(int& n) const {
    if (m_value.syntax != SNMP_SYNTAX_INT) return kSnmpWrongSyntax;
    n = m_value.value.sNumber;
    return 0;
}

int CSnmpVar::GetLong(long& n) const {
    int v = 0;
    int rc = GetInt(v);
    if (rc == 0) n = v;
    return rc;
}

int CSnmpVar::GetUnsigned(DWORD& n) const {
    if (!IsUnsignedSyntax(m_value.syntax)) return kSnmpWrongSyntax;
    n = m_value.value.uNumber;
    return 0;
}

int CSnmpVar::GetCounter64(DWORD& high, DWORD& low) const {
    if (m_value.syntax != SNMP_SYNTAX_CNTR64) return kSnmpWrongSyntax;
    high = m_value.value.hNumber.hipart;
    low = m_value.value.hNumber.lopart;
    return 0;
}

int CSnmpVar::GetOidValue(CSnmpOid& oid) const {
    if (m_value.syntax != SNMP_SYNTAX_OID) return kSnmpWrongSyntax;
    // An OID syntax with no components counts as no value.
    if (m_oidValue.IsEmpty()) return kSnmpNoValue;
    oid.Copy(m_oidValue);
    return 0;
}

int CSnmpVar::GetOctets(BYTE* buffer, DWORD& length) const {
    if (m_value.syntax != SNMP_SYNTAX_OCTETS) return kSnmpWrongSyntax;
    // With too little room the result is kSnmpNoValue, and buffer and length stay untouched; e.g.
    // room for 4 octets with a 6-octet value.
    if (length < m_octets.size()) return kSnmpNoValue;
    if (!m_octets.empty()) std::memcpy(buffer, m_octets.data(), m_octets.size());
    length = static_cast<DWORD>(m_octets.size());
    return 0;
}

int CSnmpVar::GetIpAddress(BYTE* buffer, DWORD& length) const {
    if (m_value.syntax != SNMP_SYNTAX_IPADDR) return kSnmpWrongSyntax;
    if (length < m_octets.size()) return kSnmpNoValue;
    if (!m_octets.empty()) std::memcpy(buffer, m_octets.data(), m_octets.size());
    length = static_cast<DWORD>(m_octets.size());
    return 0;
}

int CSnmpVar::GetBytes(std::vector<BYTE>& out) const {
    // Unlike GetOctets, this accepts every octet syntax and has no room limit.
    if (!IsOctetSyntax(m_value.syntax)) return kSnmpWrongSyntax;
    out = m_octets;
    return 0;
}

int CSnmpVar::GetText(std::string& text) const {
    if (m_value.syntax != SNMP_SYNTAX_OCTETS) return kSnmpWrongSyntax;
    bool printable = true;
    // A single non-text octet anywhere switches the whole value to hexadecimal.
    for (BYTE c : m_octets)
        if (!IsTextOctet(c)) printable = false;
    if (printable) {
        // Printable text is cut at 259 characters, with no mark that it was cut.
        size_t n = m_octets.size() < kMaxText ? m_octets.size() : kMaxText;
        text.assign(reinterpret_cast<const char*>(m_octets.data()), n);
        return 0;
    }
    text.clear();
    // Octets 00 and FF render as "00 FF"; at most 85 octets are shown, which makes 85 x 2 digits +
    // 84 blanks = 254 characters.
    size_t n = m_octets.size() < kMaxHexOctets ? m_octets.size() : kMaxHexOctets;
    char pair[3];
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) text += ' ';
        std::snprintf(pair, sizeof pair, "%02X", m_octets[i]);
        text += pair;
    }
    return 0;
}

const smiVALUE* CSnmpVar::GetValueDescriptor() {
    // Re-point the descriptor at the owned storage: copies and vector growth move it.
    if (IsOctetSyntax(m_value.syntax)) {
        // An empty buffer gives a null ptr with len 0; the descriptor is re-derived only here, so
        // call this again after any change to the value.
        m_value.value.string.len = static_cast<smiUINT32>(m_octets.size());
        m_value.value.string.ptr = m_octets.empty() ? nullptr : m_octets.data();
    } else if (m_value.syntax == SNMP_SYNTAX_OID) {
        m_value.value.oid = *m_oidValue.GetDescriptor();
    }
    return &m_value;
}

void CSnmpVar::TakeReceivedValue(smiVALUE& value) {
    smiUINT32 syntax = value.syntax;
    if (syntax == SNMP_SYNTAX_INT) {
        SetInt(value.value.sNumber);
    } else if (IsUnsignedSyntax(syntax)) {
        SetUnsigned(value.value.uNumber, syntax);
    } else if (syntax == SNMP_SYNTAX_CNTR64) {
        SetCounter64(value.value.hNumber.hipart, value.value.hNumber.lopart);
    } else if (IsOctetSyntax(syntax)) {
        Reset(syntax);
        size_t len = value.value.string.len;
        // e.g. 12 bits give (12 + 7) / 8 = 2 octets.
        if (syntax == SNMP_SYNTAX_BITS) len = (len + 7) / 8;  // BITS counts bits
        if (value.value.string.ptr != nullptr)
            m_octets.assign(value.value.string.ptr, value.value.string.ptr + len);
        else
            m_octets.clear();
        // The engine's string is released only after its octets have been copied into m_octets.
        SnmpFreeDescriptor(syntax, &value.value.string);
    } else if (syntax == SNMP_SYNTAX_OID) {
        Reset(SNMP_SYNTAX_OID);
        m_oidValue.Adopt(value.value.oid);
    } else {
        // Any other syntax, NULL included, keeps only its syntax number.
        Reset(syntax);
    }
}

void CSnmpVar::TakeReceived(smiOID& name, smiVALUE& value) {
    const smiOID& own = *m_name.GetDescriptor();
    // A zero-length name never counts as a match and goes to Adopt; a matching name keeps the
    // variable's own name, and the received copy is freed.
    if (name.len == own.len && name.len != 0 &&
        std::memcmp(name.ptr, own.ptr, name.len * sizeof(smiUINT32)) == 0)
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
    else
        m_name.Adopt(name);
    TakeReceivedValue(value);
}
