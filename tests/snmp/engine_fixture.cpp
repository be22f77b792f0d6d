#include "tests/snmp/engine_fixture.h"

#include <cstdio>

namespace snmptest {

std::string ValueText(const smiVALUE& v) {
    char buf[64];
    std::string out;
    std::snprintf(buf, sizeof buf, "%X:", v.syntax);
    out = buf;
    switch (v.syntax) {
    case SNMP_SYNTAX_INT:
        out += std::to_string(v.value.sNumber);
        break;
    case SNMP_SYNTAX_CNTR32:
    case SNMP_SYNTAX_GAUGE32:
    case SNMP_SYNTAX_TIMETICKS:
    case SNMP_SYNTAX_UINT32:
        out += std::to_string(v.value.uNumber);
        break;
    case SNMP_SYNTAX_CNTR64:
        out += std::to_string((static_cast<unsigned long long>(v.value.hNumber.hipart) << 32) |
                              v.value.hNumber.lopart);
        break;
    case SNMP_SYNTAX_OID:
        out += OidText(v.value.oid);
        break;
    case SNMP_SYNTAX_OCTETS:
    case SNMP_SYNTAX_IPADDR:
    case SNMP_SYNTAX_OPAQUE:
    case SNMP_SYNTAX_NSAPADDR:
    case SNMP_SYNTAX_BITS: {
        const smiUINT32 n = v.syntax == SNMP_SYNTAX_BITS ? (v.value.string.len + 7) / 8
                                                          : v.value.string.len;
        if (v.syntax == SNMP_SYNTAX_BITS) out += std::to_string(v.value.string.len) + "b";
        for (smiUINT32 i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, "%02X", v.value.string.ptr[i]);
            out += buf;
        }
        break;
    }
    default:
        break;
    }
    return out;
}

std::vector<std::string> BindingTexts(HSNMP_VBL vbl) {
    std::vector<std::string> out;
    const smiUINT32 n = SnmpCountVbl(vbl);
    for (smiUINT32 i = 1; i <= n; ++i) {
        smiOID name;
        smiVALUE value;
        if (!SnmpGetVb(vbl, i, &name, &value)) {
            out.push_back("<unreadable>");
            continue;
        }
        out.push_back(OidText(name) + "=" + ValueText(value));
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
        SnmpFreeDescriptor(value.syntax, &value.value);
    }
    return out;
}

}  // namespace snmptest
