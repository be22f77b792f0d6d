// Fuzz target of the SNMP message decoder: arbitrary octets through
// SnmpDecodeMsg. Whatever decodes is encoded again, and that encoding must
// decode and re-encode to the same octets. No input may leave a handle
// behind.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "snmp/winsnmp.h"

namespace {

struct Engine {
    Engine() {
        SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr);
        session = SnmpOpen(0, 0);
        entity = SnmpStrToEntity(session, "127.0.0.1");
        probe = SnmpCreateVbl(session, nullptr, nullptr);
        SnmpFreeVbl(probe);
    }
    HSNMP_SESSION session = 0;
    HSNMP_ENTITY entity = 0;
    HSNMP_VBL probe = 0;  // the first free slot while nothing is held
};

void Release(HSNMP_CONTEXT ctx, HSNMP_PDU pdu) {
    HSNMP_VBL vbl = 0;
    SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &vbl);
    SnmpFreeVbl(vbl);
    SnmpFreePdu(pdu);
    SnmpFreeContext(ctx);
}

// Decodes, reads every binding, encodes again. True with *out when the
// decoded message could be encoded.
bool Cycle(const Engine& e, const smiOCTETS& in, std::vector<smiBYTE>* out, bool* decoded) {
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    *decoded = SnmpDecodeMsg(e.session, nullptr, nullptr, &ctx, &pdu, &in) != 0;
    if (!*decoded) {
        if (ctx || pdu) std::abort();
        return false;
    }
    HSNMP_VBL vbl = 0;
    SnmpGetPduData(pdu, nullptr, nullptr, nullptr, nullptr, &vbl);
    const smiUINT32 n = SnmpCountVbl(vbl);
    for (smiUINT32 i = 1; i <= n; ++i) {
        smiOID name;
        smiVALUE value;
        if (!SnmpGetVb(vbl, i, &name, &value)) std::abort();
        char text[4096];
        SnmpOidToStr(&name, sizeof text, text);
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
        SnmpFreeDescriptor(value.syntax, &value.value);
    }
    smiOCTETS enc;
    const bool ok = SnmpEncodeMsg(e.session, 0, e.entity, ctx, pdu, &enc) != 0;
    if (ok) {
        out->assign(enc.ptr, enc.ptr + enc.len);
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &enc);
    }
    Release(ctx, pdu);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine engine;
    smiOCTETS in;
    in.len = static_cast<smiUINT32>(size);
    in.ptr = const_cast<smiLPBYTE>(data);
    std::vector<smiBYTE> first, second;
    bool decoded = false;
    if (Cycle(engine, in, &first, &decoded)) {
        smiOCTETS again;
        again.len = static_cast<smiUINT32>(first.size());
        again.ptr = first.data();
        // What the encoder wrote must read back and encode to itself.
        if (!Cycle(engine, again, &second, &decoded) || second != first) std::abort();
    }
    // Every handle made for the input is gone again.
    const HSNMP_VBL probe = SnmpCreateVbl(engine.session, nullptr, nullptr);
    if (probe != engine.probe) std::abort();
    SnmpFreeVbl(probe);
    return 0;
}
