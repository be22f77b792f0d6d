/*
 * Builds SNMP messages as raw BER octets by nesting tag, length and content triples, so decoding
 * tests do not rely on the engine's own encoder. It also turns decoded values and binding lists
 * back into text for comparison. Tlv is the single primitive. Message, Response, NullBinding,
 * Bindings and V1Trap each wrap Tlv parts joined by Cat inside an outer Tlv. ValueText and
 * BindingTexts work the other way: they read through SnmpGetVb and free what it hands back.
 */
#include "tests/snmp/engine_fixture.h"

#include <cstdio>

namespace snmptest {

ByteVec Cat(std::initializer_list<ByteVec> parts) {
    ByteVec out;
    // Joins the parts in argument order, so the order of the arguments is the order of the fields
    // on the wire.
    for (const ByteVec& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

ByteVec Tlv(int tag, const ByteVec& content) {
    ByteVec out{static_cast<smiBYTE>(tag)};
    const size_t n = content.size();
    // Length forms: below 128 the length takes one octet; 200 octets give 0x81 0xC8; 300 octets
    // give 0x82 0x01 0x2C, high byte first.
    if (n < 0x80) {
        out.push_back(static_cast<smiBYTE>(n));
    } else if (n < 0x100) {
        out.push_back(0x81);
        out.push_back(static_cast<smiBYTE>(n));
    } else {
        out.push_back(0x82);
        out.push_back(static_cast<smiBYTE>(n >> 8));
        out.push_back(static_cast<smiBYTE>(n));
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

ByteVec Message(int version, const ByteVec& pdu, const std::string& community) {
    return Tlv(0x30, Cat({Tlv(0x02, {static_cast<smiBYTE>(version)}),
                          Tlv(0x04, ByteVec(community.begin(), community.end())), pdu}));
}

ByteVec Response(int id, const ByteVec& bindings) {
    // The id is written as a single content octet, which is why the header keeps ids below 128.
    // The two zero integers fill the status and index fields.
    return Tlv(0xA2, Cat({Tlv(0x02, {static_cast<smiBYTE>(id)}), Tlv(0x02, {0}), Tlv(0x02, {0}),
                          Tlv(0x30, bindings)}));
}

ByteVec NullBinding(int last) {
    // 0x2B is the first octet of 1.3 (40 × 1 + 3). last sits in one octet, so it must stay below
    // 128.
    return Tlv(0x30, Cat({Tlv(0x06, Bytes({0x2B, 6, 1, 2, 1, 1, last})), Bytes({0x05, 0x00})}));
}

ByteVec Bindings(int n) {
    ByteVec out;
    for (int i = 0; i < n; ++i) {
        // i % 100 keeps each last subidentifier in one octet: 150 bindings give names ending 0 to
        // 99, then 0 to 49.
        const ByteVec b = NullBinding(i % 100);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

ByteVec V1Trap(int generic, int specific, const ByteVec& bindings) {
    // The octets 0x04 0xD2 are the two-octet time value 1234.
    return Message(0, Tlv(0xA4, Cat({Tlv(0x06, Bytes({0x2B, 6, 1, 4, 1, 99})),
                                     Tlv(0x40, Bytes({127, 0, 0, 9})),
                                     Tlv(0x02, {static_cast<smiBYTE>(generic)}),
                                     Tlv(0x02, {static_cast<smiBYTE>(specific)}),
                                     Tlv(0x43, Bytes({0x04, 0xD2})), Tlv(0x30, bindings)})));
}

std::string ValueText(const smiVALUE& v) {
    char buf[64];
    std::string out;
    // Every text starts with the syntax in hex, so a value of unknown syntax still yields this
    // prefix, as the default case shows.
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
            // Joins the two 32-bit halves: {1, 2} gives 4294967298.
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
            // A BITS length counts bits and is rounded up to whole octets: 10 bits print as "10b"
            // followed by two hex octets.
            const smiUINT32 n =
                v.syntax == SNMP_SYNTAX_BITS ? (v.value.string.len + 7) / 8 : v.value.string.len;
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
    // Binding indices run from 1 to the count.
    for (smiUINT32 i = 1; i <= n; ++i) {
        smiOID name;
        smiVALUE value;
        if (!SnmpGetVb(vbl, i, &name, &value)) {
            // A failed read frees nothing, since nothing was handed out.
            out.push_back("<unreadable>");
            continue;
        }
        out.push_back(OidText(name) + "=" + ValueText(value));
        // Both descriptors are freed only after their text has been taken.
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
        SnmpFreeDescriptor(value.syntax, &value.value);
    }
    return out;
}

}  // namespace snmptest
