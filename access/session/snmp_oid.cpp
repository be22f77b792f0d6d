/*
 * Wraps one engine OID descriptor and frees its array whenever the value is replaced or the object
 * is destroyed. SetText, Copy and Adopt each call Clear first, so an object owns at most one
 * engine array at a time.
 */
#include "access/session/snmp_oid.h"

#include <cstring>

CSnmpOid::CSnmpOid(const char* text) {
    SetText(text);
}

CSnmpOid::CSnmpOid(const CSnmpOid& other) {
    Copy(other);
}

CSnmpOid& CSnmpOid::operator=(const CSnmpOid& other) {
    if (this != &other) Copy(other);
    return *this;
}

CSnmpOid::~CSnmpOid() {
    Clear();
}

void CSnmpOid::Clear() {
    if (m_oid.ptr != nullptr) SnmpFreeDescriptor(SNMP_SYNTAX_OID, &m_oid);
    m_oid.ptr = nullptr;
    m_oid.len = 0;
}

BOOL CSnmpOid::SetText(const char* text) {
    Clear();
    // A null or empty text leaves the identifier empty and counts as success.
    if (text == nullptr || *text == '\0') return TRUE;
    m_status = SnmpStrToOid(text, &m_oid);
    if (m_status == SNMPAPI_FAILURE) {
        m_oid.ptr = nullptr;
        m_oid.len = 0;
        return FALSE;
    }
    return TRUE;
}

void CSnmpOid::Copy(const CSnmpOid& other) {
    Clear();
    if (other.m_oid.len == 0) return;
    m_status = SnmpOidCopy(&other.m_oid, &m_oid);
    if (m_status == SNMPAPI_FAILURE) {
        m_oid.ptr = nullptr;
        m_oid.len = 0;
    }
}

void CSnmpOid::Adopt(smiOID& descriptor) {
    Clear();
    m_oid = descriptor;
    // Zeroing the source hands ownership over, so the caller's descriptor no longer refers to the
    // array.
    descriptor.len = 0;
    descriptor.ptr = nullptr;
}

char* CSnmpOid::GetText(char* buffer) const {
    buffer[0] = '\0';
    // An empty identifier gives an empty text without calling the engine.
    if (m_oid.len != 0) SnmpOidToStr(&m_oid, kTextSize, buffer);
    return buffer;
}

std::string CSnmpOid::GetText() const {
    std::string text(kTextSize, '\0');
    GetText(text.data());
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Goes through the dotted text and back, so appending "5" to 1.3.6 yields 1.3.6.5. If the result
// is not an identifier, the old value is lost.
BOOL CSnmpOid::AppendText(const char* text) {
    std::string dotted = GetText();
    dotted += '.';
    dotted += text;
    return SetText(dotted.c_str());
}

BOOL CSnmpOid::AppendNumber(DWORD n) {
    return AppendText(std::to_string(n).c_str());
}

bool CSnmpOid::operator==(const CSnmpOid& other) const {
    // Lengths are compared first, then the sub-identifiers as raw words. Two empty identifiers are
    // equal.
    if (m_oid.len != other.m_oid.len) return false;
    return m_oid.len == 0 ||
           std::memcmp(m_oid.ptr, other.m_oid.ptr, m_oid.len * sizeof(smiUINT32)) == 0;
}
