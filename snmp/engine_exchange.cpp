// Sending and receiving messages, the encode and decode steps, trap
// registration, and SNMPv1 traps turned into SNMPv2 traps.

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "snmp/ber_codec.h"
#include "snmp/engine.h"
#include "snmp/transport.h"

namespace snmpengine {

namespace {

// Binding names used by ConvertTrap; ConstOid wraps these tables without copying them, and Append
// copies them into each binding, so the tables themselves are never written.
constexpr smiUINT32 kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
constexpr smiUINT32 kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
constexpr smiUINT32 kSnmpTrapEnterprise[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 3, 0};
// Its last sub-identifier is a placeholder that ConvertTrap overwrites with genericTrap + 1 for
// generic traps 0 to 5 (generic 2 gives a last sub-identifier of 3); any other value leaves it 0.
constexpr smiUINT32 kGenericTraps[] = {1, 3, 6, 1, 6, 3, 1, 1, 5, 0};

// The pointer is only read: every use passes the result to Append, whose CopyOid makes the
// binding's own copy.
smiOID ConstOid(const smiUINT32* ids, smiUINT32 n) {
    smiOID oid;
    oid.len = n;
    oid.ptr = const_cast<smiUINT32*>(ids);
    return oid;
}

// Appends a copy; false when the list is full (the binding is dropped).
smiUINT32 Append(VblRecord& vbl, const smiOID& name, const smiVALUE& value) {
    // A full list returns success without adding anything, so ConvertTrap carries on and the extra
    // binding is lost.
    if (vbl.count == kSnmpMaxBindings) return SNMPAPI_SUCCESS;
    // On any failure below, b goes out of scope and its deleter releases it, so the list and its
    // count are left as they were.
    BindingPtr b = NewBinding();
    if (!b) return SNMPAPI_ALLOC_ERROR;
    smiUINT32 code = CopyOid(name, b->name);
    if (code == SNMPAPI_SUCCESS) code = CopyValue(value, b->value);
    if (code != SNMPAPI_SUCCESS) return code;
    vbl.items[vbl.count++] = std::move(b);
    return SNMPAPI_SUCCESS;
}

// Builds a fresh list in SNMPv2 trap order: sysUpTime from timeStamp, the trap's identity, the
// decoded bindings in order, and the enterprise last. The decoded list and the trap fields are
// freed on every path; type and the other fields change only on success. On failure pdu.vbl leads
// to the fresh list (or the decoded one if no fresh list was made), so the caller's FreePduAndList
// frees whatever is left.
smiUINT32 ConvertTrap(PduRecord& pdu) {
    const HSNMP_VBL decoded = pdu.vbl;
    const HSNMP_VBL fresh = NewVbl(pdu.session);
    // pdu.vbl still leads to the decoded list here, which the caller frees with the PDU.
    if (fresh == 0) {
        pdu.FreeTrapFields();
        return SNMPAPI_ALLOC_ERROR;
    }
    pdu.vbl = fresh;
    auto* out = RecordAs<VblRecord>(fresh, kKindVbl);
    auto* in = RecordAs<VblRecord>(decoded, kKindVbl);

    smiVALUE up;
    up.syntax = SNMP_SYNTAX_TIMETICKS;
    up.value.uNumber = pdu.timeStamp;
    // Later appends run only while code is still success, so the first failure decides the
    // returned code.
    smiUINT32 code = Append(*out, ConstOid(kSysUpTime, std::size(kSysUpTime)), up);

    // The trap's identity: enterprise.0.specific, or a generic trap below
    // snmpTraps (generic n is snmpTraps.n+1).
    smiVALUE id;
    id.syntax = SNMP_SYNTAX_OID;
    smiUINT32* ids = nullptr;
    smiUINT32 n = 0;
    // For genericTrap 6 the identity is enterprise, 0, specificTrap; for example, a 7-id
    // enterprise gives n = 9, ids[7] = 0 and ids[8] = specificTrap.
    if (pdu.genericTrap == 6) {
        n = pdu.enterprise.len + 2;
        ids = static_cast<smiUINT32*>(std::malloc(sizeof(smiUINT32) * n));
        if (ids) {
            if (pdu.enterprise.len)
                std::memcpy(ids, pdu.enterprise.ptr, sizeof(smiUINT32) * pdu.enterprise.len);
            ids[n - 2] = 0;
            ids[n - 1] = static_cast<smiUINT32>(pdu.specificTrap);
        }
    } else {
        n = std::size(kGenericTraps);
        ids = static_cast<smiUINT32*>(std::malloc(sizeof(kGenericTraps)));
        if (ids) {
            std::memcpy(ids, kGenericTraps, sizeof(kGenericTraps));
            if (pdu.genericTrap >= 0 && pdu.genericTrap <= 5)
                ids[n - 1] = static_cast<smiUINT32>(pdu.genericTrap + 1);
        }
    }
    // When malloc fails, code is set to the allocation error, so the Append below is skipped and
    // the null pointer is never read.
    if (!ids) code = SNMPAPI_ALLOC_ERROR;
    id.value.oid.len = n;
    id.value.oid.ptr = ids;
    if (code == SNMPAPI_SUCCESS)
        code = Append(*out, ConstOid(kSnmpTrapOid, std::size(kSnmpTrapOid)), id);
    // Append has already stored its own copy, so the temporary ids are freed here whether or not
    // the append ran.
    std::free(ids);

    // in is null when the PDU had no list or its handle no longer leads to one; the loop is then
    // skipped.
    for (smiUINT32 i = 0; in && code == SNMPAPI_SUCCESS && i < in->count; ++i)
        code = Append(*out, in->items[i]->name, in->items[i]->value);
    // SnmpFreeVbl takes the engine lock again on this thread, which the lock's nesting allows. The
    // decoded list is freed even after a failure.
    if (decoded) SnmpFreeVbl(decoded);

    // The value points into pdu.enterprise without copying it, so this must come before
    // FreeTrapFields; Append copies it first.
    if (code == SNMPAPI_SUCCESS) {
        smiVALUE ent;
        ent.syntax = SNMP_SYNTAX_OID;
        ent.value.oid = pdu.enterprise;
        code = Append(*out, ConstOid(kSnmpTrapEnterprise, std::size(kSnmpTrapEnterprise)), ent);
    }
    pdu.FreeTrapFields();
    if (code != SNMPAPI_SUCCESS) return code;
    pdu.type = SNMP_PDU_TRAP;
    pdu.requestId = 1;
    pdu.errorStatus = 0;
    pdu.errorIndex = 0;
    return SNMPAPI_SUCCESS;
}

// Frees the list only when the PDU's handle still leads to one, then the PDU. A handle that is not
// a PDU is left alone.
void FreePduAndList(HSNMP_PDU h) {
    if (auto* p = RecordAs<PduRecord>(h, kKindPdu)) {
        if (p->vbl && RecordAs<VblRecord>(p->vbl, kKindVbl)) FreeHandle(p->vbl);
        FreeHandle(h);
    }
}

// Checks of the encode and send paths; the code to store, or 1.
smiUINT32 CheckMessageParts(HSNMP_SESSION session, HSNMP_ENTITY dstEntity, HSNMP_CONTEXT context,
                            HSNMP_PDU pdu, smiUINT32 contextCode, smiUINT32 pduCode,
                            EntityRecord** dst, ContextRecord** ctx, PduRecord** p) {
    *dst = RecordAs<EntityRecord>(dstEntity, kKindEntity);
    // Checks run in order, entity, then context, then PDU, and the first failure decides the code.
    // SameSession compares only the low 16 bits of the handles.
    if (!*dst || !SameSession((*dst)->session, session)) return SNMPAPI_ENTITY_INVALID;
    *ctx = RecordAs<ContextRecord>(context, kKindContext);
    if (!*ctx || !SameSession((*ctx)->session, session)) return contextCode;
    *p = RecordAs<PduRecord>(pdu, kKindPdu);
    if (!*p || !SameSession((*p)->session, session)) return pduCode;
    return SNMPAPI_SUCCESS;
}

// Encodes into the engine's message buffer when it is free (the caller's
// SnmpFreeDescriptor gives it back), else into a new allocation of exactly
// the message; 1 or the code.
smiUINT32 Encode(const PduRecord& pdu, const ContextRecord& ctx, smiOCTETS* out) {
    // The stack buffer is used only while the shared buffer is lent out; the result is then copied
    // into an allocation of exactly n octets.
    smiBYTE work[kSnmpMessageSize];
    smiBYTE* const lent = LendMessageBuffer();
    BerCoder coder = BerCoder::Encoder(lent ? lent : work, kSnmpMessageSize);
    if (!coder.EncodeMessage(pdu, ctx)) {
        // A failed encode returns the lent buffer at once, so the next encode can borrow it.
        if (lent) GiveBackMessageBuffer(lent);
        return coder.Error();
    }
    const size_t n = coder.ResultLength();
    // The encoder writes backwards, so the result can start partway into the buffer;
    // GiveBackMessageBuffer accepts any pointer into it.
    smiBYTE* octets = const_cast<smiBYTE*>(coder.Result());
    if (!lent) {
        octets = static_cast<smiBYTE*>(std::malloc(n));
        if (!octets) return SNMPAPI_ALLOC_ERROR;
        std::memcpy(octets, coder.Result(), n);
    }
    out->len = static_cast<smiUINT32>(n);
    out->ptr = octets;
    return SNMPAPI_SUCCESS;
}

// Decodes into a new context and PDU of the session. On failure nothing is
// left allocated. Returns 1 or the code; *consumed is the message length.
smiUINT32 Decode(HSNMP_SESSION session, const smiBYTE* octets, size_t length,
                 HSNMP_CONTEXT* context, HSNMP_PDU* pdu, size_t* consumed) {
    *context = 0;
    *pdu = 0;
    ContextRecord* ctx = nullptr;
    // The context is made first; if the PDU cannot be made, the context is freed again, so neither
    // handle is left behind.
    const HSNMP_CONTEXT c = AllocRecord(kKindContext, session, &ctx);
    if (c == 0) return SNMPAPI_ALLOC_ERROR;
    PduRecord* rec = nullptr;
    const HSNMP_PDU p = AllocRecord(kKindPdu, session, &rec);
    if (p == 0) {
        FreeHandle(c);
        return SNMPAPI_ALLOC_ERROR;
    }
    // Defaults set before decoding; fields that DecodeMessage does not fill keep them.
    rec->type = SNMP_PDU_RESPONSE;
    rec->requestId = 1;
    smiUINT32 code = SNMPAPI_SUCCESS;
    BerCoder coder = BerCoder::Decoder(octets, length);
    // Only an SNMPv1 trap goes through ConvertTrap; every other PDU type is returned as the
    // decoder built it.
    if (!coder.DecodeMessage(*rec, *ctx))
        code = coder.Error();
    else if (rec->type == SNMP_PDU_V1TRAP)
        code = ConvertTrap(*rec);
    if (code != SNMPAPI_SUCCESS) {
        // On any failure the list, the PDU and the context are all freed, so the caller's handles
        // stay 0.
        FreePduAndList(p);
        FreeHandle(c);
        return code;
    }
    *consumed = coder.Consumed();
    *context = c;
    *pdu = p;
    return SNMPAPI_SUCCESS;
}

}  // namespace

}  // namespace snmpengine

using namespace snmpengine;

// Checks the session, the optional source entity, then destination, context and PDU. It encodes
// into a stack buffer, sends through the destination entity's transport, and returns the PDU's
// request id as the status.
SNMPAPI_STATUS SnmpSendMsg(HSNMP_SESSION session, HSNMP_ENTITY srcEntity, HSNMP_ENTITY dstEntity,
                           HSNMP_CONTEXT context, HSNMP_PDU pdu) {
    EngineGuard lock(EngineLock());
    SessionRecord* s = SessionOf(session);
    if (!s) {
        // With no session there is nowhere else to store the code, so only the task gets it.
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return SNMPAPI_FAILURE;
    }
    // The source entity is checked only for its kind and is not used after that.
    if (srcEntity != 0 && !RecordAs<EntityRecord>(srcEntity, kKindEntity))
        return SetSessionError(session, SNMPAPI_ENTITY_INVALID);
    EntityRecord* dst = nullptr;
    ContextRecord* ctx = nullptr;
    PduRecord* p = nullptr;
    smiUINT32 code = CheckMessageParts(session, dstEntity, context, pdu, SNMPAPI_CONTEXT_INVALID,
                                       SNMPAPI_PDU_INVALID, &dst, &ctx, &p);
    if (code != SNMPAPI_SUCCESS) return SetSessionError(session, code);
    // Sent straight from the work buffer: nobody keeps the octets.
    smiBYTE work[kSnmpMessageSize];
    // A local buffer instead of the shared message buffer: the octets are not needed after the
    // send returns.
    BerCoder coder = BerCoder::Encoder(work, sizeof work);
    if (!coder.EncodeMessage(*p, *ctx)) return SetSessionError(session, coder.Error());
    smiOCTETS message;
    message.len = static_cast<smiUINT32>(coder.ResultLength());
    message.ptr = const_cast<smiBYTE*>(coder.Result());
    const smiINT32 requestId = p->requestId;
    code = UseTransport(dst->transport).send(*s, *dst, message);
    if (code != SNMPAPI_SUCCESS) return SetSessionError(session, code);
    return static_cast<SNMPAPI_STATUS>(requestId);
}

// Makes two new entities, then reads from the first open transport that yields a datagram, trying
// UDP, then IPX, then serial. The datagram goes into the task's buffer and is decoded into a new
// context and PDU. Every out-pointer is zeroed before any check that can fail.
SNMPAPI_STATUS SnmpRecvMsg(HSNMP_SESSION session, LPHSNMP_ENTITY srcEntity,
                           LPHSNMP_ENTITY dstEntity, LPHSNMP_CONTEXT context, LPHSNMP_PDU pdu) {
    EngineGuard lock(EngineLock());
    SessionRecord* s = SessionOf(session);
    if (!s) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return SNMPAPI_FAILURE;
    }
    // Every out-pointer is written, so none may be missing.
    if (!srcEntity || !dstEntity) return SetSessionError(session, SNMPAPI_ENTITY_INVALID);
    if (!context) return SetSessionError(session, SNMPAPI_CONTEXT_INVALID);
    if (!pdu) return SetSessionError(session, SNMPAPI_PDU_INVALID);
    *srcEntity = *dstEntity = 0;
    *context = *pdu = 0;
    Task* task = FindTask();
    if (!task || !task->buffer) return SetSessionError(session, SNMPAPI_NOT_INITIALIZED);

    const HSNMP_ENTITY src = NewEntity(session);
    // The second entity is made only when the first exists, so one check covers both failures.
    const HSNMP_ENTITY dst = src ? NewEntity(session) : 0;
    if (dst == 0) {
        if (src) FreeHandle(src);
        return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    }
    auto* srcRec = RecordAs<EntityRecord>(src, kKindEntity);
    auto* dstRec = RecordAs<EntityRecord>(dst, kKindEntity);
    smiUINT32 code = 0;
    bool got = false;
    smiOCTETS buffer;
    // buffer.len is reset on each try because a successful receive shrinks it to the datagram's
    // length. got stops later transports, and code keeps the last failure.
    auto tryRead = [&](bool open, smiUINT32 kind) {
        if (got || !open) return;
        buffer.len = task->bufferSize;
        buffer.ptr = task->buffer.get();
        code = UseTransport(kind).receive(*s, *srcRec, *dstRec, buffer);
        got = code == SNMPAPI_SUCCESS;
    };
    tryRead(s->udpOpen, kTransportUdp);
    tryRead(s->ipxOpen, kTransportIpx);
    tryRead(s->serialConnected, kTransportSerial);
    if (!got) {
        FreeHandle(src);
        FreeHandle(dst);
        if (code == SNMPAPI_SUCCESS) code = 0;
        // Code 0 (nothing open) is stored as it is.
        SetTaskError(code);
        // The code, 0 when no transport is open, is stored on both the task and the session.
        s->lastError = code;
        return SNMPAPI_FAILURE;
    }
    // Recorded before decoding, so SnmpCopyLastMessage can still copy a message that fails to
    // decode.
    task->messageLength = buffer.len;

    HSNMP_CONTEXT c = 0;
    HSNMP_PDU p = 0;
    size_t consumed = 0;
    code = Decode(session, task->buffer.get(), buffer.len, &c, &p, &consumed);
    // Octets left over after the message reject it; the handles already made are freed first.
    if (code == SNMPAPI_SUCCESS && consumed != buffer.len) {
        FreePduAndList(p);
        FreeHandle(c);
        code = SNMPAPI_OUTPUT_TRUNCATED;
    }
    if (code != SNMPAPI_SUCCESS) {
        FreeHandle(src);
        FreeHandle(dst);
        // Any decoding failure reads as "message not decodable".
        return SetSessionError(session, SNMPAPI_OUTPUT_TRUNCATED);
    }
    *srcEntity = src;
    *dstEntity = dst;
    *context = c;
    *pdu = p;
    // For a converted SNMPv1 trap this is the 1 that ConvertTrap sets.
    return static_cast<SNMPAPI_STATUS>(RecordAs<PduRecord>(p, kKindPdu)->requestId);
}

// The source entity parameter is ignored. Without a task it fails and stores nothing; an invalid
// session is reported as an entity error on the task.
SNMPAPI_STATUS SnmpEncodeMsg(HSNMP_SESSION session, HSNMP_ENTITY, HSNMP_ENTITY dstEntity,
                             HSNMP_CONTEXT context, HSNMP_PDU pdu, smiLPOCTETS msgBufDesc) {
    EngineGuard lock(EngineLock());
    if (!FindTask()) return SNMPAPI_FAILURE;
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_ENTITY_INVALID);
        return SNMPAPI_FAILURE;
    }
    EntityRecord* dst = nullptr;
    ContextRecord* ctx = nullptr;
    PduRecord* p = nullptr;
    // Here context and PDU failures are also reported as entity errors.
    smiUINT32 code = CheckMessageParts(session, dstEntity, context, pdu, SNMPAPI_ENTITY_INVALID,
                                       SNMPAPI_ENTITY_INVALID, &dst, &ctx, &p);
    if (code == SNMPAPI_SUCCESS && !msgBufDesc) code = SNMPAPI_OTHER_ERROR;
    if (code != SNMPAPI_SUCCESS) return SetSessionError(session, code);
    smiOCTETS message;
    code = Encode(*p, *ctx, &message);
    if (code != SNMPAPI_SUCCESS) return SetSessionError(session, code);
    *msgBufDesc = message;
    // The returned length equals msgBufDesc->len; the caller releases the octets with
    // SnmpFreeDescriptor.
    return message.len;
}

// Unlike SnmpRecvMsg, trailing octets are accepted: the return value is the number of octets the
// message took, which can be less than msgBufDesc->len.
SNMPAPI_STATUS SnmpDecodeMsg(HSNMP_SESSION session, LPHSNMP_ENTITY, LPHSNMP_ENTITY,
                             LPHSNMP_CONTEXT context, LPHSNMP_PDU pdu, smiLPCOCTETS msgBufDesc) {
    EngineGuard lock(EngineLock());
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_ENTITY_INVALID);
        return SNMPAPI_FAILURE;
    }
    if (!context) return SetSessionError(session, SNMPAPI_CONTEXT_INVALID);
    if (!pdu) return SetSessionError(session, SNMPAPI_PDU_INVALID);
    *context = *pdu = 0;
    // A zero length with a null pointer passes this check and goes on to Decode.
    if (!msgBufDesc || (msgBufDesc->len && !msgBufDesc->ptr))
        return SetSessionError(session, SNMPAPI_OTHER_ERROR);
    size_t consumed = 0;
    const smiUINT32 code =
        Decode(session, msgBufDesc->ptr, msgBufDesc->len, context, pdu, &consumed);
    if (code != SNMPAPI_SUCCESS) return SetSessionError(session, code);
    return static_cast<SNMPAPI_STATUS>(consumed);
}

// The transport is chosen in this order: the source entity's (serial is refused), then a transport
// the session already has open (UDP first), then a started transport, and UDP otherwise.
SNMPAPI_STATUS SnmpRegister(HSNMP_SESSION session, HSNMP_ENTITY srcEntity, HSNMP_ENTITY,
                            HSNMP_CONTEXT, smiLPCOID, smiUINT32 state) {
    EngineGuard lock(EngineLock());
    SessionRecord* s = SessionOf(session);
    if (!s) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return SNMPAPI_FAILURE;
    }
    smiUINT32 kind = kTransportUdp;
    if (srcEntity != 0) {
        auto* e = RecordAs<EntityRecord>(srcEntity, kKindEntity);
        if (!e) return SetSessionError(session, SNMPAPI_ENTITY_INVALID);
        if (e->transport == kTransportSerial)
            return SetSessionError(session, SNMPAPI_TL_NOT_SUPPORTED);
        kind = e->transport;
    } else if (s->udpOpen) {
        kind = kTransportUdp;
    } else if (s->ipxOpen) {
        kind = kTransportIpx;
    } else if (TransportStarted(kTransportUdp)) {
        kind = kTransportUdp;
    } else if (TransportStarted(kTransportIpx)) {
        kind = kTransportIpx;
    }
    // SetSessionError returns 1 for success; any other result is stored and 0 is returned.
    return SetSessionError(session, UseTransport(kind).registerTraps(*s, state));
}

// Copies messageLength octets, the length of the last message SnmpRecvMsg read (0 before any
// read), into buffer and reports that length in *length.
SNMPAPI_STATUS SnmpCopyLastMessage(smiLPBYTE buffer, smiLPUINT32 length) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task || !task->buffer) return SNMPAPI_FAILURE;
    if (!buffer || !length) {
        task->lastError = SNMPAPI_OTHER_ERROR;
        return SNMPAPI_FAILURE;
    }
    std::memcpy(buffer, task->buffer.get(), task->messageLength);
    *length = task->messageLength;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpQuerySerialDevice(HSNMP_SESSION session, HSNMP_ENTITY entity, smiUINT32 size,
                                     smiLPBYTE buffer) {
    EngineGuard lock(EngineLock());
    SessionRecord* s = SessionOf(session);
    auto* e = RecordAs<EntityRecord>(entity, kKindEntity);
    // Both handles are checked only for their kind. The code also goes on the session when the
    // session handle is valid.
    if (!s || !e) {
        SetTaskError(SNMPAPI_ENTITY_INVALID);
        if (s) s->lastError = SNMPAPI_ENTITY_INVALID;
        return SNMPAPI_FAILURE;
    }
    // This code is returned directly; nothing is stored on the task or session.
    if (e->transport != kTransportSerial || !buffer) return SNMPAPI_TL_UNDELIVERABLE;
    return UseTransport(kTransportSerial).query(*s, *e, size, buffer);
}
