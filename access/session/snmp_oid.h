#pragma once
// CSnmpOid: an object identifier held in the engine's descriptor, whose array
// the engine allocates and SnmpFreeDescriptor frees.

#include <string>

#include "snmp/winsnmp.h"

class CSnmpOid {
public:
    // Room for the dotted form that GetText (buffer) writes.
    static constexpr size_t kTextSize = 1408;

    CSnmpOid() = default;
    explicit CSnmpOid(const char* text);
    CSnmpOid(const CSnmpOid& other);
    CSnmpOid& operator=(const CSnmpOid& other);
    ~CSnmpOid();

    // FALSE (status kept) when the text is not an identifier; the old value is gone then.
    BOOL SetText(const char* text);
    void Copy(const CSnmpOid& other);
    // Takes over an array the engine allocated (a received binding's name).
    void Adopt(smiOID& descriptor);
    void Clear();

    char* GetText(char* buffer) const;  // buffer of kTextSize
    std::string GetText() const;
    BOOL AppendText(const char* text);
    BOOL AppendNumber(DWORD n);

    bool IsEmpty() const { return m_oid.len == 0; }
    smiUINT32 GetLength() const { return m_oid.len; }
    const smiUINT32* GetIds() const { return m_oid.ptr; }
    smiOID* GetDescriptor() { return &m_oid; }
    const smiOID* GetDescriptor() const { return &m_oid; }
    SNMPAPI_STATUS GetStatus() const { return m_status; }
    bool operator==(const CSnmpOid& other) const;

private:
    smiOID m_oid;
    SNMPAPI_STATUS m_status = SNMPAPI_SUCCESS;
};
