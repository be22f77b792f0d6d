#pragma once
// A started engine per test, and small helpers to build values and lists.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "snmp/winsnmp.h"

namespace snmptest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    }
    void TearDown() override { SnmpCleanup(); }
};

// An owned smiOID parsed from dotted text.
struct Oid {
    explicit Oid(const char* text) { SnmpStrToOid(text, &oid); }
    ~Oid() { SnmpFreeDescriptor(SNMP_SYNTAX_OID, &oid); }
    Oid(const Oid&) = delete;
    Oid& operator=(const Oid&) = delete;
    smiOID oid;
};

inline smiVALUE IntValue(smiINT v) {
    smiVALUE value;
    value.syntax = SNMP_SYNTAX_INT;
    value.value.sNumber = v;
    return value;
}

inline smiVALUE NullValue() {
    smiVALUE value;
    value.syntax = SNMP_SYNTAX_NULL;
    return value;
}

// Not owned: points into text.
inline smiVALUE OctetsValue(const std::string& text, smiUINT32 syntax = SNMP_SYNTAX_OCTETS) {
    smiVALUE value;
    value.syntax = syntax;
    value.value.string.len = static_cast<smiUINT32>(text.size());
    value.value.string.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(text.data()));
    return value;
}

inline std::string OidText(const smiOID& oid) {
    char buf[1408];
    return SnmpOidToStr(&oid, sizeof buf, buf) ? std::string(buf) : std::string("<bad>");
}

inline HSNMP_CONTEXT Community(HSNMP_SESSION session, const std::string& text) {
    smiOCTETS o;
    o.len = static_cast<smiUINT32>(text.size());
    o.ptr = reinterpret_cast<smiLPBYTE>(const_cast<char*>(text.data()));
    return SnmpStrToContext(session, &o);
}

using ByteVec = std::vector<smiBYTE>;

inline ByteVec Bytes(std::initializer_list<int> list) {
    ByteVec v;
    for (int b : list) v.push_back(static_cast<smiBYTE>(b));
    return v;
}

// Hand-built BER, independent of the engine's encoder.
ByteVec Cat(std::initializer_list<ByteVec> parts);
// Tag, definite length and content.
ByteVec Tlv(int tag, const ByteVec& content);
ByteVec Message(int version, const ByteVec& pdu, const std::string& community = "public");
// A GetResponse (id below 128) with the given binding octets.
ByteVec Response(int id, const ByteVec& bindings);
// 1.3.6.1.2.1.1.<last> = NULL.
ByteVec NullBinding(int last);
ByteVec Bindings(int n);
// An SNMPv1 trap from enterprise 1.3.6.1.4.1.99, agent 127.0.0.9, time 1234.
ByteVec V1Trap(int generic, int specific, const ByteVec& bindings);

// A value's text for comparisons: "syntax:value".
std::string ValueText(const smiVALUE& v);
// The bindings of a list as "name=syntax:value" lines.
std::vector<std::string> BindingTexts(HSNMP_VBL vbl);

}  // namespace snmptest
