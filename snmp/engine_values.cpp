// Entities, contexts, object identifiers, binding lists and PDUs.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "snmp/engine.h"
#include "snmp/transport.h"

namespace snmpengine {

// Releases the heap storage a binding owns. Storage inside the binding itself, nameIds for the
// name and valueOctets for the value, is left alone. A name or value is freed only when its
// pointer is somewhere other than that inline storage.
Binding::~Binding() {
    // A binding marked inArena frees nothing here. Its name and value storage is left to whatever
    // holds the arena.
    if (inArena) return;
    // CopyVarBind points short names at nameIds, and that storage must not reach free. An empty
    // name has a null pointer, and FreeOid on it is harmless.
    if (name.ptr != nameIds) FreeOid(name);
    // held is the pointer that the value's syntax would own. For numeric syntaxes it is null,
    // which never equals valueOctets, so FreeValue still runs but has nothing to free for them.
    const void* held =
        IsStringSyntax(value.syntax)      ? static_cast<const void*>(value.value.string.ptr)
        : value.syntax == SNMP_SYNTAX_OID ? static_cast<const void*>(value.value.oid.ptr)
                                          : nullptr;
    if (held != valueOctets) FreeValue(value);
}

namespace {

// Memory of freed bindings, ready for new ones (the engine lock guards it).
constexpr size_t kSpareBindings = 4 * kSnmpMaxBindings;
// A stack of raw Binding-sized memory. NewBinding pops from it, and BindingDeleter pushes onto it
// until it holds kSpareBindings.
void* g_spareBindings[kSpareBindings];
size_t g_spareBindingCount = 0;

}  // namespace

// Reuses the memory given back last before asking operator new, and gives null when neither source
// has any. The Binding is built in that memory with placement new.
BindingPtr NewBinding() {
    void* place = g_spareBindingCount > 0 ? g_spareBindings[--g_spareBindingCount]
                                          : ::operator new(sizeof(Binding), std::nothrow);
    if (!place) return nullptr;
    return BindingPtr(new (place) Binding);
}

// Destroys the binding, then keeps its memory as a spare or deletes it. An arena binding's memory
// is not returned here.
void BindingDeleter::operator()(Binding* b) const {
    // inArena is read first because the object must not be read once its destructor has run.
    const bool inArena = b->inArena;
    b->~Binding();
    if (inArena) return;
    if (g_spareBindingCount < kSpareBindings)
        g_spareBindings[g_spareBindingCount++] = b;
    else
        ::operator delete(b);
}

namespace {

// A single message buffer, lent to one borrower at a time through the flag below.
alignas(64) smiBYTE g_messageBuffer[kSnmpMessageSize];
std::atomic<bool> g_messageBufferLent{false};

}  // namespace

// Gives null while the buffer is already lent. Otherwise it marks the buffer lent and hands it
// out, so there is at most one loan at a time.
smiBYTE* LendMessageBuffer() {
    // Only lock holders set the flag, so a load and a store suffice.
    if (g_messageBufferLent.load(std::memory_order_acquire)) return nullptr;
    g_messageBufferLent.store(true, std::memory_order_relaxed);
    return g_messageBuffer;
}

// Returns true only when p points inside the message buffer, and then ends the loan. Any other
// pointer, null included, returns false so the caller frees it itself, as SnmpFreeDescriptor does.
bool GiveBackMessageBuffer(const void* p) {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    const auto begin = reinterpret_cast<std::uintptr_t>(g_messageBuffer);
    // The unsigned subtraction lets one test reject both sides. With begin at 1000, p = 999 wraps
    // to the largest uintptr_t and fails, while p = 1000 gives 0 and passes.
    if (a - begin >= sizeof g_messageBuffer) return false;
    g_messageBufferLent.store(false, std::memory_order_release);
    return true;
}

void FreeDeleter::operator()(void* p) const {
    std::free(p);
}

PduRecord::~PduRecord() {
    FreeTrapFields();
}

// Also called by ClearForReuse before a PDU record is reused. Resetting the fields means a later
// call, such as from the destructor, frees nothing twice.
void PduRecord::FreeTrapFields() {
    // Only a decoded trap has them: most records have nothing to free.
    if (enterprise.ptr) FreeOid(enterprise);
    // When the pointer was null, FreeOid was skipped, so the length is cleared here as well.
    enterprise.len = 0;
    if (agentAddress.ptr) std::free(agentAddress.ptr);
    agentAddress = {};
}

// The syntaxes whose value lives in value.string. Freeing, copying and inline storage all branch
// on this.
bool IsStringSyntax(smiUINT32 syntax) {
    switch (syntax) {
        case SNMP_SYNTAX_BITS:
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR:
            return true;
        default:
            return false;
    }
}

// The number of bytes a string value occupies. For BITS, len counts bits and is rounded up to
// whole bytes: 9 gives 2 and 16 gives 2. For the other string syntaxes len is already bytes.
smiUINT32 ValueOctets(const smiVALUE& value) {
    const smiUINT32 len = value.value.string.len;
    return value.syntax == SNMP_SYNTAX_BITS ? len / 8 + (len % 8 ? 1 : 0) : len;
}

// The descriptor is reset after the free, so a second call frees only null.
void FreeOid(smiOID& oid) {
    std::free(oid.ptr);
    oid = {};
}

// Only string and OID syntaxes hold heap memory; numeric ones are left as they are. The syntax
// field is not changed.
void FreeValue(smiVALUE& value) {
    if (IsStringSyntax(value.syntax)) {
        std::free(value.value.string.ptr);
        value.value.string = {};
    } else if (value.syntax == SNMP_SYNTAX_OID) {
        FreeOid(value.value.oid);
    }
}

// dst is cleared first, so after any failure it holds no memory and needs no free. Its old buffer
// is not freed here, so the caller must do that. A zero-length source succeeds with a null
// pointer, even when src.ptr is null.
smiUINT32 CopyOid(const smiOID& src, smiOID& dst) {
    dst = {};
    if (src.len == 0) return SNMPAPI_SUCCESS;
    if (!src.ptr) return SNMPAPI_OID_INVALID;
    auto* p = static_cast<smiUINT32*>(std::malloc(sizeof(smiUINT32) * src.len));
    if (!p) return SNMPAPI_ALLOC_ERROR;
    std::memcpy(p, src.ptr, sizeof(smiUINT32) * src.len);
    dst.len = src.len;
    dst.ptr = p;
    return SNMPAPI_SUCCESS;
}

// Makes a deep copy. dst.syntax is set only once the copy succeeds, and a failure leaves dst
// holding no allocated memory. An unknown syntax gives SNMPAPI_SYNTAX_INVALID.
smiUINT32 CopyValue(const smiVALUE& src, smiVALUE& dst) {
    dst = {};
    switch (src.syntax) {
        case SNMP_SYNTAX_INT:
            dst.value.sNumber = src.value.sNumber;
            break;
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32:
            dst.value.uNumber = src.value.uNumber;
            break;
        case SNMP_SYNTAX_CNTR64:
            dst.value.hNumber = src.value.hNumber;
            break;
        case SNMP_SYNTAX_BITS:
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR: {
            // n is in bytes, but the length is copied unchanged below. A BITS copy therefore keeps
            // its bit count: len 9 copies 2 bytes and keeps len 9.
            const smiUINT32 n = ValueOctets(src);
            dst.value.string = {};
            if (n > 0) {
                // A non-empty string with a null pointer cannot be copied.
                if (!src.value.string.ptr) return SNMPAPI_OTHER_ERROR;
                auto* p = static_cast<smiBYTE*>(std::malloc(n));
                if (!p) return SNMPAPI_ALLOC_ERROR;
                std::memcpy(p, src.value.string.ptr, n);
                dst.value.string.ptr = p;
            }
            dst.value.string.len = src.value.string.len;
            break;
        }
        case SNMP_SYNTAX_OID:
            dst.value.oid = {};
            if (const smiUINT32 code = CopyOid(src.value.oid, dst.value.oid);
                code != SNMPAPI_SUCCESS)
                return code;
            break;
        // These syntaxes carry no data, so copying the syntax is enough.
        case SNMP_SYNTAX_NULL:
        case SNMP_SYNTAX_NOSUCHOBJECT:
        case SNMP_SYNTAX_NOSUCHINSTANCE:
        case SNMP_SYNTAX_ENDOFMIBVIEW:
            break;
        default:
            return SNMPAPI_SYNTAX_INVALID;
    }
    dst.syntax = src.syntax;
    return SNMPAPI_SUCCESS;
}

namespace {

// A binding made from the caller's descriptors; null with the code on failure.
BindingPtr CopyVarBind(smiLPCOID name, smiLPCVALUE value, smiUINT32* code) {
    // The two null cases give different codes: no name gives SNMPAPI_OID_INVALID and no value
    // gives SNMPAPI_OTHER_ERROR.
    if (!name) {
        *code = SNMPAPI_OID_INVALID;
        return nullptr;
    }
    if (!value) {
        *code = SNMPAPI_OTHER_ERROR;
        return nullptr;
    }
    BindingPtr b = NewBinding();
    if (!b) {
        *code = SNMPAPI_ALLOC_ERROR;
        return nullptr;
    }
    // A name short enough for nameIds is copied inline, provided it is empty or has ids to read.
    // Otherwise CopyOid handles it. For example, a name with length 5 and a null pointer comes out
    // of CopyOid as SNMPAPI_OID_INVALID.
    if (name->len <= Binding::kInlineIds && (name->ptr || name->len == 0)) {
        if (name->len) std::memcpy(b->nameIds, name->ptr, sizeof(smiUINT32) * name->len);
        b->name.len = name->len;
        b->name.ptr = name->len ? b->nameIds : nullptr;
        *code = SNMPAPI_SUCCESS;
    } else {
        *code = CopyOid(*name, b->name);
    }
    if (*code != SNMPAPI_SUCCESS) return nullptr;
    // A short string or identifier value stays in the binding too.
    const bool isString = IsStringSyntax(value->syntax);
    // octets is the number of bytes the value would take inline: ValueOctets for strings, and four
    // bytes per id for OIDs. Every other syntax gets kInlineValue + 1, which makes it fail the
    // size test and go to CopyValue.
    const smiUINT32 octets = isString ? ValueOctets(*value)
                             : value->syntax == SNMP_SYNTAX_OID
                                 ? static_cast<smiUINT32>(sizeof(smiUINT32)) * value->value.oid.len
                                 : Binding::kInlineValue + 1;
    // For numeric syntaxes from is never used, because their octets value already exceeds the
    // limit.
    const void* from = isString ? static_cast<const void*>(value->value.string.ptr)
                                : static_cast<const void*>(value->value.oid.ptr);
    // Empty values and null source pointers go to CopyValue instead. It turns the first into an
    // empty value and rejects the second when the length is non-zero.
    if (octets > 0 && octets <= Binding::kInlineValue && from) {
        // The descriptor is copied whole to keep its syntax and length. Its pointer is then aimed
        // at valueOctets, which the destructor recognises and leaves alone.
        b->value = *value;
        std::memcpy(b->valueOctets, from, octets);
        if (isString) {
            b->value.value.string.ptr = b->valueOctets;
        } else {
            b->value.value.oid.ptr = reinterpret_cast<smiUINT32*>(b->valueOctets);
        }
        return b;
    }
    *code = CopyValue(*value, b->value);
    if (*code != SNMPAPI_SUCCESS) return nullptr;
    return b;
}

// The record pointer is not needed here. Callers find the record by its handle, as SnmpStrToEntity
// does.
HSNMP_ENTITY AllocEntity(HSNMP_SESSION session) {
    EntityRecord* made = nullptr;
    return AllocRecord(kKindEntity, session, &made);
}

}  // namespace

HSNMP_ENTITY NewEntity(HSNMP_SESSION session) {
    return AllocEntity(session);
}

// Makes an empty binding list owned by the session.
HSNMP_VBL NewVbl(HSNMP_SESSION session) {
    VblRecord* made = nullptr;
    return AllocRecord(kKindVbl, session, &made);
}

}  // namespace snmpengine

using namespace snmpengine;

// ---- Entities ----

HSNMP_ENTITY SnmpStrToEntity(HSNMP_SESSION session, const char* string) {
    // The task and the session must both be valid before any slot is taken.
    EngineGuard lock(EngineLock());
    if (!FindTask() || !SessionOf(session)) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return 0;
    }
    const HSNMP_ENTITY h = AllocEntity(session);
    // On failure the handle returned is whatever SetSessionError returns, which is
    // SNMPAPI_FAILURE.
    if (h == 0) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    auto* e = RecordAs<EntityRecord>(h, kKindEntity);
    const char* text = string ? string : "";
    // The transport is picked from the shape of the text. Any dot means UDP, a leading "COM" means
    // serial, and anything else, including a null string read as "", means IPX.
    smiUINT32 kind = kTransportIpx;
    if (std::strchr(text, '.'))
        kind = kTransportUdp;
    else if (std::strncmp(text, "COM", 3) == 0)
        kind = kTransportSerial;
    // If the text cannot be parsed, the new handle is freed again so its slot and record go back.
    if (UseTransport(kind).textToAddress(text, *e) != SNMPAPI_SUCCESS) {
        FreeHandle(h);
        return SetSessionError(session, SNMPAPI_ENTITY_UNKNOWN);
    }
    return h;
}

SNMPAPI_STATUS SnmpEntityToStr(HSNMP_ENTITY entity, smiUINT32 size, char* string) {
    EngineGuard lock(EngineLock());
    auto* e = static_cast<EntityRecord*>(CheckHandleType(entity, kKindEntity, 0));
    if (!e) return SNMPAPI_FAILURE;
    if (!string) {
        SetTaskError(SNMPAPI_OUTPUT_TRUNCATED);
        return SNMPAPI_FAILURE;
    }
    // The text is produced by the entity's own transport, and any code it returns becomes the
    // task's error.
    const smiUINT32 code = UseTransport(e->transport).addressToText(*e, size, string);
    if (code != SNMPAPI_SUCCESS) {
        SetTaskError(code);
        return SNMPAPI_FAILURE;
    }
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpFreeEntity(HSNMP_ENTITY entity) {
    EngineGuard lock(EngineLock());
    // The type check comes first so that a handle of another kind is never freed here.
    if (!CheckHandleType(entity, kKindEntity, 0)) return SNMPAPI_FAILURE;
    FreeHandle(entity);
    return SNMPAPI_SUCCESS;
}

// ---- Contexts ----

HSNMP_CONTEXT SnmpStrToContext(HSNMP_SESSION session, smiLPCOCTETS string) {
    EngineGuard lock(EngineLock());
    if (!CheckHandleType(session, kKindSession, 0)) return 0;
    // A null, empty or pointerless string is rejected before any slot is taken.
    if (!string || string->len == 0 || !string->ptr)
        return SetSessionError(session, SNMPAPI_CONTEXT_INVALID);
    ContextRecord* c = nullptr;
    const HSNMP_CONTEXT h = AllocRecord(kKindContext, session, &c);
    if (h == 0) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    // An over-long string is detected only after the record is taken, so the handle is freed again
    // before returning.
    if (string->len > kSnmpMaxCommunity) {
        FreeHandle(h);
        return SetSessionError(session, SNMPAPI_OUTPUT_TRUNCATED);
    }
    c->len = string->len;
    std::memcpy(c->octets.data(), string->ptr, string->len);
    return h;
}

// Gives the caller a malloc'd copy to own, which SnmpFreeDescriptor frees.
SNMPAPI_STATUS SnmpContextToStr(HSNMP_CONTEXT context, smiLPOCTETS string) {
    EngineGuard lock(EngineLock());
    auto* c = static_cast<ContextRecord*>(CheckHandleType(context, kKindContext, 0));
    if (!c) return SNMPAPI_FAILURE;
    if (!string) {
        SetTaskError(SNMPAPI_OTHER_ERROR);
        return SNMPAPI_FAILURE;
    }
    // A zero-length context still allocates one byte. malloc(0) may return null, and that would be
    // mistaken for a failure.
    auto* p = static_cast<smiBYTE*>(std::malloc(c->len ? c->len : 1));
    if (!p) {
        SetTaskError(SNMPAPI_ALLOC_ERROR);
        return SNMPAPI_FAILURE;
    }
    std::memcpy(p, c->octets.data(), c->len);
    string->len = c->len;
    string->ptr = p;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpFreeContext(HSNMP_CONTEXT context) {
    EngineGuard lock(EngineLock());
    if (!CheckHandleType(context, kKindContext, 0)) return SNMPAPI_FAILURE;
    FreeHandle(context);
    return SNMPAPI_SUCCESS;
}

// ---- Object identifiers ----

SNMPAPI_STATUS SnmpStrToOid(const char* string, smiLPOID dstOID) {
    // On success the return value is the number of ids, and dstOID owns a malloc'd array.
    EngineGuard lock(EngineLock());
    if (!dstOID) {
        SetTaskError(SNMPAPI_OTHER_ERROR);
        return SNMPAPI_FAILURE;
    }
    *dstOID = {};
    const char* text = string ? string : "";
    // n dots allow at most n + 1 ids. Each pass of the parse loop after the first starts at a dot
    // and consumes it, so the array cannot overrun.
    size_t dots = 0;
    for (const char* p = text; *p; ++p)
        if (*p == '.') ++dots;
    // Text with no dot must begin with a digit. This rejects "" and words.
    if (dots == 0 && !(text[0] >= '0' && text[0] <= '9')) {
        SetTaskError(SNMPAPI_OID_INVALID);
        return SNMPAPI_FAILURE;
    }
    auto* ids = static_cast<smiUINT32*>(std::malloc(sizeof(smiUINT32) * (dots + 1)));
    if (!ids) {
        SetTaskError(SNMPAPI_ALLOC_ERROR);
        return SNMPAPI_FAILURE;
    }
    smiUINT32 count = 0;
    const char* p = text;
    // Empty components become 0. "1..2" gives 1, 0, 2, and "1." gives 1, 0. A character that is
    // neither a digit nor a dot fails the whole text.
    while (*p) {
        if (*p == '.') ++p;
        smiUINT32 v = 0;
        while (*p >= '0' && *p <= '9') v = v * 10 + static_cast<smiUINT32>(*p++ - '0');
        if (*p != '\0' && *p != '.') {
            std::free(ids);
            SetTaskError(SNMPAPI_OID_INVALID);
            return SNMPAPI_FAILURE;
        }
        ids[count++] = v;
    }
    dstOID->len = count;
    dstOID->ptr = ids;
    return count;
}

// The output is cleared up front, so every failure leaves an empty string. On success it returns
// the text length plus one for the terminator. For {1,3,6} it writes "1", ".3", ".6" and returns
// 6.
SNMPAPI_STATUS SnmpOidToStr(smiLPCOID srcOID, smiUINT32 size, char* string) {
    EngineGuard lock(EngineLock());
    if (string && size > 0) string[0] = '\0';
    if (!srcOID || srcOID->len == 0 || !srcOID->ptr) {
        SetTaskError(SNMPAPI_OID_INVALID);
        return SNMPAPI_FAILURE;
    }
    size_t used = 0;
    for (smiUINT32 i = 0; i < srcOID->len; ++i) {
        char part[16];
        const int n = std::snprintf(part, sizeof part, i ? ".%u" : "%u", srcOID->ptr[i]);
        // Each part must fit together with its terminator. For {1,3,6} with size 5, the third part
        // needs 3 + 2 + 1 = 6 and fails.
        if (!string || used + static_cast<size_t>(n) + 1 > size) {
            if (string && size > 0) string[0] = '\0';
            SetTaskError(SNMPAPI_OUTPUT_TRUNCATED);
            return SNMPAPI_FAILURE;
        }
        std::memcpy(string + used, part, static_cast<size_t>(n) + 1);
        used += static_cast<size_t>(n);
    }
    return static_cast<SNMPAPI_STATUS>(used + 1);
}

// On success it returns the number of ids copied. The old buffer of dstOID is not freed.
SNMPAPI_STATUS SnmpOidCopy(smiLPCOID srcOID, smiLPOID dstOID) {
    EngineGuard lock(EngineLock());
    if (!srcOID || srcOID->len == 0 || !srcOID->ptr || !dstOID) {
        SetTaskError(SNMPAPI_OID_INVALID);
        return SNMPAPI_FAILURE;
    }
    const smiUINT32 code = CopyOid(*srcOID, *dstOID);
    if (code != SNMPAPI_SUCCESS) {
        SetTaskError(code);
        return SNMPAPI_FAILURE;
    }
    return dstOID->len;
}

SNMPAPI_STATUS SnmpOidCompare(smiLPCOID xOID, smiLPCOID yOID, smiUINT32 maxlen, smiLPINT result) {
    EngineGuard lock(EngineLock());
    if (!xOID || !yOID || xOID->len == 0 || yOID->len == 0 || !xOID->ptr || !yOID->ptr) {
        SetTaskError(SNMPAPI_OID_INVALID);
        return SNMPAPI_FAILURE;
    }
    if (!result) {
        SetTaskError(SNMPAPI_OTHER_ERROR);
        return SNMPAPI_FAILURE;
    }
    // A maxlen of 0 means no limit.
    const smiUINT32 limit = maxlen == 0 ? ~smiUINT32{0} : maxlen;
    smiUINT32 i = 0;
    for (; i < limit && i < xOID->len && i < yOID->len; ++i) {
        if (xOID->ptr[i] != yOID->ptr[i]) {
            *result = xOID->ptr[i] < yOID->ptr[i] ? -1 : 1;
            return SNMPAPI_SUCCESS;
        }
    }
    if (i == limit || xOID->len == yOID->len)
        *result = 0;
    else
        *result = xOID->len < yOID->len ? -1 : 1;
    return SNMPAPI_SUCCESS;
}

// Takes no engine lock. A string that points into the message buffer only ends the loan, and any
// other string is freed. Other syntaxes hold nothing, and the string length is left as it was.
SNMPAPI_STATUS SnmpFreeDescriptor(smiUINT32 syntax, void* descriptor) {
    if (!descriptor) return SNMPAPI_SUCCESS;
    if (syntax == SNMP_SYNTAX_OID) {
        FreeOid(*static_cast<smiOID*>(descriptor));
    } else if (IsStringSyntax(syntax)) {
        auto* d = static_cast<smiOCTETS*>(descriptor);
        if (!GiveBackMessageBuffer(d->ptr)) std::free(d->ptr);
        d->ptr = nullptr;
    }
    return SNMPAPI_SUCCESS;
}

// ---- Binding lists ----

HSNMP_VBL SnmpCreateVbl(HSNMP_SESSION session, smiLPCOID name, smiLPCVALUE value) {
    EngineGuard lock(EngineLock());
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return 0;
    }
    VblRecord* v = nullptr;
    const HSNMP_VBL h = AllocRecord(kKindVbl, session, &v);
    if (h == 0) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    // With no name or no value the list starts empty. On a failed copy the handle is freed and the
    // code from CopyVarBind is recorded.
    if (name && value) {
        // The first binding, as SnmpSetVb appends it.
        smiUINT32 code = SNMPAPI_SUCCESS;
        BindingPtr b = CopyVarBind(name, value, &code);
        if (!b) {
            FreeHandle(h);
            return SetSessionError(session, code);
        }
        v->items[v->count++] = std::move(b);
    }
    return h;
}

HSNMP_VBL SnmpDuplicateVbl(HSNMP_SESSION session, HSNMP_VBL vbl) {
    EngineGuard lock(EngineLock());
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return 0;
    }
    auto* src = RecordAs<VblRecord>(vbl, kKindVbl);
    // The source list must belong to the same session as the one asked for.
    if (!src || !SameSession(src->session, session))
        return SetSessionError(session, SNMPAPI_VBL_INVALID);
    // The copy is built in a record that holds no handle yet. A failure part way through therefore
    // never exposes a half-copied list.
    auto rec = NewVblRecord();
    if (!rec) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    rec->session = src->session;
    for (smiUINT32 i = 0; i < src->count; ++i) {
        smiUINT32 code = SNMPAPI_SUCCESS;
        rec->items[i] = CopyVarBind(&src->items[i]->name, &src->items[i]->value, &code);
        // Any failed copy is reported as SNMPAPI_ALLOC_ERROR, whatever code CopyVarBind gave.
        if (!rec->items[i]) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
        // count grows only after each binding is in place, so it never covers an empty item.
        rec->count = i + 1;
    }
    const HSNMP_VBL h = AllocHandle(std::move(rec));
    if (h == 0) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    return h;
}

SNMPAPI_STATUS SnmpFreeVbl(HSNMP_VBL vbl) {
    EngineGuard lock(EngineLock());
    if (!CheckHandleType(vbl, kKindVbl, 0)) return SNMPAPI_FAILURE;
    FreeHandle(vbl);
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpCountVbl(HSNMP_VBL vbl) {
    EngineGuard lock(EngineLock());
    auto* v = RecordAs<VblRecord>(vbl, kKindVbl);
    // A bad handle returns 0, the same as an empty list. Only the task error set here tells them
    // apart.
    if (!v) {
        SetTaskError(SNMPAPI_VBL_INVALID);
        return 0;
    }
    return v->count;
}

SNMPAPI_STATUS SnmpGetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPOID name, smiLPVALUE value) {
    EngineGuard lock(EngineLock());
    auto* v = static_cast<VblRecord*>(CheckHandleType(vbl, kKindVbl, 0));
    if (!v) return SNMPAPI_FAILURE;
    // Indexes are 1-based, running from 1 to count.
    if (index < 1 || index > v->count) return SetSessionError(v->session, SNMPAPI_INDEX_INVALID);
    if (!name || !value) return SetSessionError(v->session, SNMPAPI_OTHER_ERROR);
    const Binding& b = *v->items[index - 1];
    smiOID n;
    smiVALUE val;
    // Both copies go into locals, and the caller's outputs are written only when both succeed. If
    // the value fails, the name copy is freed, and the caller owns whatever it receives.
    smiUINT32 code = CopyOid(b.name, n);
    if (code == SNMPAPI_SUCCESS) {
        code = CopyValue(b.value, val);
        if (code != SNMPAPI_SUCCESS) FreeOid(n);
    }
    if (code != SNMPAPI_SUCCESS) return SetSessionError(v->session, code);
    *name = n;
    *value = val;
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpSetVb(HSNMP_VBL vbl, smiUINT32 index, smiLPCOID name, smiLPCVALUE value) {
    EngineGuard lock(EngineLock());
    auto* v = static_cast<VblRecord*>(CheckHandleType(vbl, kKindVbl, 0));
    if (!v) return SNMPAPI_FAILURE;
    // Index 0 appends and 1 to count replaces. Anything above count is rejected, and an append to
    // a full list fails.
    if (index > v->count) return SetSessionError(v->session, SNMPAPI_INDEX_INVALID);
    if (index == 0 && v->count == kSnmpMaxBindings)
        return SetSessionError(v->session, SNMPAPI_OUTPUT_TRUNCATED);
    // Copy first and swap in only a complete binding, so a failure leaves the
    // old one whole.
    smiUINT32 code = SNMPAPI_SUCCESS;
    BindingPtr b = CopyVarBind(name, value, &code);
    if (!b) return SetSessionError(v->session, code);
    // Moving into an existing item destroys the binding it held.
    if (index == 0)
        v->items[v->count++] = std::move(b);
    else
        v->items[index - 1] = std::move(b);
    return SNMPAPI_SUCCESS;
}

SNMPAPI_STATUS SnmpDeleteVb(HSNMP_VBL vbl, smiUINT32 index) {
    EngineGuard lock(EngineLock());
    auto* v = static_cast<VblRecord*>(CheckHandleType(vbl, kKindVbl, 0));
    if (!v) return SNMPAPI_FAILURE;
    if (index < 1 || index > v->count) return SetSessionError(v->session, SNMPAPI_INDEX_INVALID);
    // Later bindings shift down by one, and the moved-from last item is released. With count 3 and
    // index 1, items 1 and 2 move to 0 and 1, item 2 is reset, and count becomes 2.
    for (smiUINT32 i = index - 1; i + 1 < v->count; ++i) v->items[i] = std::move(v->items[i + 1]);
    v->items[--v->count].reset();
    return SNMPAPI_SUCCESS;
}

// ---- PDUs ----

HSNMP_PDU SnmpCreatePdu(HSNMP_SESSION session, smiINT PDU_type, smiINT32 request_id,
                        smiINT error_status, smiINT error_index, HSNMP_VBL varbindlist) {
    // A type of 0 becomes SNMP_PDU_GETNEXT, and a request id of 0 takes the next value from the
    // task's counter. The list is kept only as a handle; ClearForReuse just zeroes it, so the list
    // itself stays.
    EngineGuard lock(EngineLock());
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return 0;
    }
    PduRecord* rec = nullptr;
    const HSNMP_PDU h = AllocRecord(kKindPdu, session, &rec);
    if (h == 0) return SetSessionError(session, SNMPAPI_ALLOC_ERROR);
    rec->errorStatus = error_status;
    rec->errorIndex = error_index;
    // As SnmpSetPduData does, without entering the engine again.
    if (Task* task = FindTask()) {
        rec->type = PDU_type == 0 ? SNMP_PDU_GETNEXT : PDU_type;
        rec->requestId =
            request_id != 0 ? request_id : static_cast<smiINT32>(task->nextRequestId++);
        rec->vbl = varbindlist;
    }
    return h;
}

SNMPAPI_STATUS SnmpGetPduData(HSNMP_PDU pdu, smiLPINT PDU_type, smiLPINT32 request_id,
                              smiLPINT error_status, smiLPINT error_index,
                              LPHSNMP_VBL varbindlist) {
    EngineGuard lock(EngineLock());
    auto* p = static_cast<PduRecord*>(CheckHandleType(pdu, kKindPdu, 0));
    if (!p) return SNMPAPI_FAILURE;
    // Each null output pointer is skipped.
    if (PDU_type) *PDU_type = p->type;
    if (request_id) *request_id = p->requestId;
    if (error_status) *error_status = p->errorStatus;
    if (error_index) *error_index = p->errorIndex;
    if (varbindlist) *varbindlist = p->vbl;
    return SNMPAPI_SUCCESS;
}

// The error status and error index arguments are ignored; only the type, request id and list can
// change.
SNMPAPI_STATUS SnmpSetPduData(HSNMP_PDU pdu, const smiINT* PDU_type, const smiINT32* request_id,
                              const smiINT*, const smiINT*, const HSNMP_VBL* varbindlist) {
    EngineGuard lock(EngineLock());
    Task* task = FindTask();
    if (!task) return SNMPAPI_FAILURE;
    auto* p = static_cast<PduRecord*>(CheckHandleType(pdu, kKindPdu, 0));
    if (!p) return SNMPAPI_FAILURE;
    if (PDU_type) p->type = *PDU_type == 0 ? SNMP_PDU_GETNEXT : *PDU_type;
    if (request_id) {
        if (*request_id == 0)
            p->requestId = static_cast<smiINT32>(task->nextRequestId++);
        else
            p->requestId = *request_id;
    }
    if (varbindlist) p->vbl = *varbindlist;
    return SNMPAPI_SUCCESS;
}

HSNMP_PDU SnmpDuplicatePdu(HSNMP_SESSION session, HSNMP_PDU pdu) {
    EngineGuard lock(EngineLock());
    if (!SessionOf(session)) {
        SetTaskError(SNMPAPI_SESSION_INVALID);
        return 0;
    }
    auto* p = RecordAs<PduRecord>(pdu, kKindPdu);
    if (!p || !SameSession(p->session, session))
        return SetSessionError(session, SNMPAPI_PDU_INVALID);
    // The new PDU keeps the type, request id and list handle, but its error status and index start
    // at 0. Both PDUs then refer to the same list handle.
    return SnmpCreatePdu(session, p->type, p->requestId, 0, 0, p->vbl);
}

SNMPAPI_STATUS SnmpFreePdu(HSNMP_PDU pdu) {
    EngineGuard lock(EngineLock());
    if (!CheckHandleType(pdu, kKindPdu, 0)) return SNMPAPI_FAILURE;
    FreeHandle(pdu);
    return SNMPAPI_SUCCESS;
}
