#include "snmp/ber_codec.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace snmpengine {

namespace {
constexpr size_t kArenaAlign = alignof(Binding) > 8 ? alignof(Binding) : 8;
}  // namespace

namespace {

constexpr smiUINT32 kTagSequence = 0x30;

// A 32-bit number's content: one to four octets, or five behind a 00.
inline bool FitsNumber(const smiBYTE* p, size_t n) {
    return n != 0 && (n < 5 || (n == 5 && p[0] == 0));
}

// INTEGER takes its first octet with its sign, the unsigned syntaxes without.
inline smiUINT32 ReadNumber(smiUINT32 tag, const smiBYTE* p, size_t n) {
    smiUINT32 u =
        tag == SNMP_SYNTAX_INT
            ? static_cast<smiUINT32>(static_cast<std::int32_t>(static_cast<std::int8_t>(p[0])))
            : p[0];
    for (size_t i = 1; i < n; ++i) u = (u << 8) | p[i];
    return u;
}

bool IsRequestType(smiUINT32 type) {
    return (type >= 0xA0 && type <= 0xA3) || (type >= 0xA5 && type <= 0xA7);
}

}  // namespace

BerCoder::BerCoder(smiBYTE* wbuf, const smiBYTE* rbuf, size_t length)
    : m_wbuf(wbuf), m_rbuf(rbuf), m_size(length), m_cursor(wbuf ? length : 0), m_end(length) {}

BerCoder BerCoder::Encoder(smiBYTE* buffer, size_t length) {
    return BerCoder(buffer, nullptr, length);
}

BerCoder BerCoder::Decoder(const smiBYTE* octets, size_t length) {
    return BerCoder(nullptr, octets, length);
}

bool BerCoder::Fail(smiUINT32 code) {
    if (m_error == 0) m_error = code;
    return false;
}

bool BerCoder::Push() {
    if (m_depth == kMaxDepth) return Fail(SNMPAPI_OTHER_ERROR);
    m_stack[m_depth++] = {m_end, m_form};
    return true;
}

bool BerCoder::Pop() {
    if (m_depth == 0) return Fail(SNMPAPI_OTHER_ERROR);
    --m_depth;
    m_end = m_stack[m_depth].end;
    m_form = m_stack[m_depth].form;
    return true;
}

// ---- Encoder ----

// The pieces below are small and called for every element: kept inline, each
// with one bounds test where a run of octets is known to fit.

inline bool BerCoder::PutByte(smiBYTE b) {
    if (m_cursor == 0) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    m_wbuf[--m_cursor] = b;
    return true;
}

bool BerCoder::PutBytes(const smiBYTE* p, size_t n) {
    if (n > m_cursor) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    m_cursor -= n;
    if (n) std::memcpy(m_wbuf + m_cursor, p, n);
    return true;
}

bool BerCoder::CloseLong(smiUINT32 tag, size_t len) {
    smiBYTE n = 0;
    while (len > 0) {
        if (!PutByte(static_cast<smiBYTE>(len & 0xFF))) return false;
        len >>= 8;
        ++n;
    }
    return PutByte(static_cast<smiBYTE>(0x80 | n)) && PutByte(static_cast<smiBYTE>(tag));
}

// Length and identifier in front of len octets of content.
// The octets go through a local pointer and the cursor is stored once: a
// store of an octet may alias any member, which would reload them all.
inline bool BerCoder::PutHeader(smiUINT32 tag, size_t len) {
    const size_t cursor = m_cursor;
    if (len < 0x80 && cursor >= 2) {
        smiBYTE* p = m_wbuf + cursor;
        p[-1] = static_cast<smiBYTE>(len);
        p[-2] = static_cast<smiBYTE>(tag);
        m_cursor = cursor - 2;
        return true;
    }
    return CloseLong(tag, len);
}

inline bool BerCoder::PutSigned(std::int32_t v) {
    if (m_cursor < 4) {
        for (;;) {
            const auto b = static_cast<smiBYTE>(v & 0xFF);
            if (!PutByte(b)) return false;
            v >>= 8;
            if ((v == 0 && !(b & 0x80)) || (v == -1 && (b & 0x80))) return true;
        }
    }
    smiBYTE* p = m_wbuf + m_cursor;
    for (;;) {
        const auto b = static_cast<smiBYTE>(v & 0xFF);
        *--p = b;
        v >>= 8;
        if ((v == 0 && !(b & 0x80)) || (v == -1 && (b & 0x80))) break;
    }
    m_cursor = static_cast<size_t>(p - m_wbuf);
    return true;
}

inline bool BerCoder::PutUnsigned(std::uint64_t v) {
    if (m_cursor < 9) {
        for (;;) {
            const auto b = static_cast<smiBYTE>(v & 0xFF);
            if (!PutByte(b)) return false;
            v >>= 8;
            if (v == 0 && !(b & 0x80)) return true;
        }
    }
    smiBYTE* p = m_wbuf + m_cursor;
    for (;;) {
        const auto b = static_cast<smiBYTE>(v & 0xFF);
        *--p = b;
        v >>= 8;
        if (v == 0 && !(b & 0x80)) break;
    }
    m_cursor = static_cast<size_t>(p - m_wbuf);
    return true;
}

bool BerCoder::PutBase128(std::uint64_t v) {
    if (!PutByte(static_cast<smiBYTE>(v & 0x7F))) return false;
    for (v >>= 7; v != 0; v >>= 7)
        if (!PutByte(static_cast<smiBYTE>(0x80 | (v & 0x7F)))) return false;
    return true;
}

bool BerCoder::PutOidContent(const smiOID& oid) {
    if (oid.len < 2 || !oid.ptr) return Fail(SNMPAPI_OID_INVALID);
    // The reader keeps each number in 32 bits: a first pair whose sum does
    // not fit would be read back as another object.
    const std::uint64_t first = std::uint64_t{40} * oid.ptr[0] + oid.ptr[1];
    if (first > UINT32_MAX) return Fail(SNMPAPI_OID_INVALID);
    // A 32-bit number takes at most five octets: when all of them fit, no
    // octet needs its own test.
    const smiUINT32* const ids = oid.ptr;
    const smiUINT32 len = oid.len;
    if (m_cursor / 5 >= len) {
        smiBYTE* p = m_wbuf + m_cursor;
        for (smiUINT32 i = len; i-- > 2;) {
            smiUINT32 v = ids[i];
            if (v < 0x80) {  // most sub-identifiers
                *--p = static_cast<smiBYTE>(v);
                continue;
            }
            *--p = static_cast<smiBYTE>(v & 0x7F);
            for (v >>= 7; v != 0; v >>= 7) *--p = static_cast<smiBYTE>(0x80 | (v & 0x7F));
        }
        auto v = static_cast<smiUINT32>(first);
        *--p = static_cast<smiBYTE>(v & 0x7F);
        for (v >>= 7; v != 0; v >>= 7) *--p = static_cast<smiBYTE>(0x80 | (v & 0x7F));
        m_cursor = static_cast<size_t>(p - m_wbuf);
        return true;
    }
    for (smiUINT32 i = oid.len; i-- > 2;)
        if (!PutBase128(oid.ptr[i])) return false;
    return PutBase128(first);
}

// A primitive element's content ends where the cursor stood when it began.
bool BerCoder::EncodeInteger(smiINT v) {
    const size_t cursor = m_cursor;
    if (v >= 0 && v < 0x80 && cursor >= 3) {  // versions, errors, most ids
        smiBYTE* p = m_wbuf + cursor;
        p[-1] = static_cast<smiBYTE>(v);
        p[-2] = 1;
        p[-3] = static_cast<smiBYTE>(SNMP_SYNTAX_INT);
        m_cursor = cursor - 3;
        return true;
    }
    const size_t mark = cursor;
    return PutSigned(v) && PutHeader(SNMP_SYNTAX_INT, mark - m_cursor);
}

bool BerCoder::EncodeTyped(smiUINT32 syntax, const smiVALUE& value) {
    const size_t mark = m_cursor;
    bool ok = true;
    switch (syntax) {
        case SNMP_SYNTAX_INT:
            ok = PutSigned(value.value.sNumber);
            break;
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32:
            ok = PutUnsigned(value.value.uNumber);
            break;
        case SNMP_SYNTAX_CNTR64:
            ok = PutUnsigned((std::uint64_t{value.value.hNumber.hipart} << 32) |
                             value.value.hNumber.lopart);
            break;
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR:
            if (value.value.string.len && !value.value.string.ptr) return Fail(SNMPAPI_OTHER_ERROR);
            ok = PutBytes(value.value.string.ptr, value.value.string.len);
            break;
        case SNMP_SYNTAX_BITS: {
            const smiUINT32 bits = value.value.string.len;
            const smiUINT32 octets = bits / 8 + (bits % 8 ? 1 : 0);
            if (octets && !value.value.string.ptr) return Fail(SNMPAPI_OTHER_ERROR);
            ok = PutBytes(value.value.string.ptr, octets) &&
                 PutByte(static_cast<smiBYTE>(bits % 8 ? 8 - bits % 8 : 0));
            break;
        }
        case SNMP_SYNTAX_NULL:
        case SNMP_SYNTAX_NOSUCHOBJECT:
        case SNMP_SYNTAX_NOSUCHINSTANCE:
        case SNMP_SYNTAX_ENDOFMIBVIEW:
            break;
        case SNMP_SYNTAX_OID:
            ok = PutOidContent(value.value.oid);
            break;
        default:
            return Fail(SNMPAPI_MESSAGE_INVALID);
    }
    return ok && PutHeader(syntax, mark - m_cursor);
}

bool BerCoder::EncodeValue(const smiVALUE& value) {
    return EncodeTyped(value.syntax, value);
}

// A constructed element's content ends where the cursor stood when it
// began, so its header needs only that mark, no place on the stack.
bool BerCoder::EncodePdu(const PduRecord& pdu) {
    const auto type = static_cast<smiUINT32>(pdu.type);
    if (!IsRequestType(type) && type != static_cast<smiUINT32>(SNMP_PDU_V1TRAP))
        return Fail(SNMPAPI_MESSAGE_INVALID);
    auto* vbl = RecordAs<VblRecord>(pdu.vbl, kKindVbl);
    if (!vbl) return Fail(SNMPAPI_ALLOC_ERROR);
    if (vbl->count > kSnmpMaxBindings) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    const size_t pduEnd = m_cursor;
    for (smiUINT32 i = vbl->count; i-- > 0;) {
        const Binding& b = *vbl->items[i];
        const size_t bindingEnd = m_cursor;
        if (!EncodeValue(b.value)) return false;
        const size_t mark = m_cursor;
        if (!PutOidContent(b.name) || !PutHeader(SNMP_SYNTAX_OID, mark - m_cursor) ||
            !PutHeader(kTagSequence, bindingEnd - m_cursor))
            return false;
    }
    if (!PutHeader(kTagSequence, pduEnd - m_cursor)) return false;
    if (type == static_cast<smiUINT32>(SNMP_PDU_V1TRAP)) {
        smiVALUE v;
        v.value.uNumber = pdu.timeStamp;
        if (!EncodeTyped(SNMP_SYNTAX_TIMETICKS, v) || !EncodeInteger(pdu.specificTrap) ||
            !EncodeInteger(pdu.genericTrap))
            return false;
        v.value.string = pdu.agentAddress;
        if (!EncodeTyped(SNMP_SYNTAX_IPADDR, v)) return false;
        v.value.oid = pdu.enterprise;
        if (!EncodeTyped(SNMP_SYNTAX_OID, v)) return false;
    } else if (!EncodeInteger(pdu.errorIndex) || !EncodeInteger(pdu.errorStatus) ||
               !EncodeInteger(pdu.requestId)) {
        return false;
    }
    return PutHeader(type, pduEnd - m_cursor);
}

bool BerCoder::EncodeMessage(const PduRecord& pdu, const ContextRecord& context) {
    const size_t end = m_cursor;
    if (!EncodePdu(pdu)) return false;
    smiVALUE community;
    community.value.string.len = context.len;
    community.value.string.ptr = const_cast<smiBYTE*>(context.octets.data());
    return EncodeTyped(SNMP_SYNTAX_OCTETS, community) && EncodeInteger(0) &&
           PutHeader(kTagSequence, end - m_cursor);
}

// ---- Decoder ----

// The common element: a low tag, a one-octet definite length that fits.
// Anything else goes the full way below, which also gives the failures.
inline bool BerCoder::OpenConstruct(smiUINT32* tag) {
    if (m_end - m_cursor >= 2 && m_depth < kMaxDepth) {
        const smiBYTE id = m_rbuf[m_cursor];
        const smiBYTE length = m_rbuf[m_cursor + 1];
        if ((id & 0x1F) != 0x1F && length < 0x80 && length <= m_end - m_cursor - 2) {
            *tag = id;
            m_stack[m_depth++] = {m_end, m_form};
            m_cursor += 2;
            m_end = m_cursor + length;
            m_form = kDefinite;
            return true;
        }
    }
    return OpenConstructSlow(tag);
}

bool BerCoder::OpenConstructSlow(smiUINT32* tag) {
    if (m_cursor >= m_end) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    const smiBYTE id = m_rbuf[m_cursor++];
    if ((id & 0x1F) == 0x1F) return Fail(SNMPAPI_MESSAGE_INVALID);
    *tag = id;
    if (m_cursor >= m_end) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    const smiBYTE first = m_rbuf[m_cursor++];
    bool indefinite = false;
    size_t length = 0;
    if (first == 0x80) {
        indefinite = true;
    } else if (first < 0x80) {
        length = first;
    } else {
        const size_t n = first & 0x7F;
        // More than four length octets cannot name a length that fits.
        if (n > 4 || n > m_end - m_cursor) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
        for (size_t i = 0; i < n; ++i) length = (length << 8) | m_rbuf[m_cursor++];
    }
    if (!Push()) return false;
    if (indefinite) {
        m_form = kIndefinite;
        return true;
    }
    if (length > m_end - m_cursor) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    m_end = m_cursor + length;
    m_form = kDefinite;
    return true;
}

inline bool BerCoder::CloseConstruct() {
    if (m_depth == 0) return Fail(SNMPAPI_OTHER_ERROR);
    if (m_form == kDefinite) {
        if (m_cursor != m_end) return Fail(SNMPAPI_MESSAGE_INVALID);
    } else {
        if (m_end - m_cursor < 2) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
        if (m_rbuf[m_cursor] != 0 || m_rbuf[m_cursor + 1] != 0)
            return Fail(SNMPAPI_MESSAGE_INVALID);
        m_cursor += 2;
    }
    return Pop();
}

inline bool BerCoder::AtEnd() const {
    if (m_cursor >= m_end) return true;
    return m_form == kIndefinite && m_end - m_cursor >= 2 && m_rbuf[m_cursor] == 0 &&
           m_rbuf[m_cursor + 1] == 0;
}

inline size_t BerCoder::ContentEnd() const {
    if (m_form == kDefinite) return m_end;
    return IndefiniteContentEnd();
}

size_t BerCoder::IndefiniteContentEnd() const {
    for (size_t i = m_cursor; i + 1 < m_end; ++i)
        if (m_rbuf[i] == 0 && m_rbuf[i + 1] == 0) return i;
    return m_end;
}

inline bool BerCoder::PeekTag(smiUINT32 expected) {
    if (m_cursor >= m_end) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    if (m_rbuf[m_cursor] != expected) return Fail(SNMPAPI_MESSAGE_INVALID);
    return true;
}

bool BerCoder::ReadOidContent(size_t end, smiOID& oid) {
    // Every octet with its top bit clear ends one number, and the first
    // number holds two sub-identifiers: c content octets give at most c + 1.
    // The last octet must end a number, so no number runs past the content.
    if (end == m_cursor || (m_rbuf[end - 1] & 0x80)) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    const smiBYTE* p = m_rbuf + m_cursor;
    const smiBYTE* const stop = m_rbuf + end;
    size_t room = static_cast<size_t>(stop - p) + 1;
    if (!m_arena) {
        // Outside a binding list the array is exact.
        room = 1;
        for (const smiBYTE* q = p; q < stop; ++q) room += !(*q & 0x80);
    }
    auto* ids = static_cast<smiUINT32*>(Take(sizeof(smiUINT32) * room));
    if (!ids) return Fail(SNMPAPI_ALLOC_ERROR);
    // A number of several octets; false when it passes 32 bits, which is
    // refused rather than wrapped into another name.
    auto readLong = [&p](smiUINT32 v, smiUINT32* out) {
        v &= 0x7F;
        smiBYTE b;
        do {
            if (v > (UINT32_MAX >> 7)) return false;
            b = *p++;
            v = (v << 7) | (b & 0x7F);
        } while (b & 0x80);
        *out = v;
        return true;
    };
    smiUINT32 v = *p++;
    if ((v & 0x80) && !readLong(v, &v)) {
        Give(ids);
        return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    }
    ids[0] = v < 40 ? 0 : v < 80 ? 1 : 2;
    ids[1] = v < 40 ? v : v < 80 ? v - 40 : v - 80;
    size_t n = 2;
    while (p < stop) {
        v = *p++;
        if ((v & 0x80) && !readLong(v, &v)) {
            Give(ids);
            return Fail(SNMPAPI_OUTPUT_TRUNCATED);
        }
        ids[n++] = v;
    }
    m_cursor = end;
    oid.len = static_cast<smiUINT32>(n);
    oid.ptr = ids;
    return true;
}

bool BerCoder::DecodeContent(smiUINT32 tag, smiVALUE& value) {
    const size_t end = ContentEnd();
    const size_t n = end - m_cursor;
    const smiBYTE* p = m_rbuf + m_cursor;
    switch (tag) {
        case SNMP_SYNTAX_INT:
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32: {
            if (!FitsNumber(p, n)) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
            value.value.uNumber = ReadNumber(tag, p, n);
            m_cursor = end;
            break;
        }
        case SNMP_SYNTAX_CNTR64: {
            if (n == 0 || n > 9 || (n == 9 && p[0] != 0)) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
            std::uint64_t u = 0;
            for (size_t i = 0; i < n; ++i) u = (u << 8) | p[i];
            value.value.hNumber.hipart = static_cast<smiUINT32>(u >> 32);
            value.value.hNumber.lopart = static_cast<smiUINT32>(u);
            m_cursor = end;
            break;
        }
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR:
        case SNMP_SYNTAX_BITS: {
            size_t skip = 0;
            smiUINT32 unused = 0;
            if (tag == SNMP_SYNTAX_BITS) {
                if (n == 0) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
                unused = p[0];
                if (unused > 7 || (n == 1 && unused != 0)) return Fail(SNMPAPI_MESSAGE_INVALID);
                skip = 1;
            }
            const size_t k = n - skip;
            if (k > 0xFFFFFFF) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
            smiBYTE* copy = nullptr;
            if (k > 0) {
                copy = static_cast<smiBYTE*>(Take(k));
                if (!copy) return Fail(SNMPAPI_ALLOC_ERROR);
                std::memcpy(copy, p + skip, k);
            }
            value.value.string.ptr = copy;
            value.value.string.len =
                static_cast<smiUINT32>(tag == SNMP_SYNTAX_BITS ? 8 * k - unused : k);
            m_cursor = end;
            break;
        }
        case SNMP_SYNTAX_NULL:
        case SNMP_SYNTAX_NOSUCHOBJECT:
        case SNMP_SYNTAX_NOSUCHINSTANCE:
        case SNMP_SYNTAX_ENDOFMIBVIEW:
            break;
        case SNMP_SYNTAX_OID:
            if (!ReadOidContent(end, value.value.oid)) return false;
            break;
        default:
            return Fail(SNMPAPI_MESSAGE_INVALID);
    }
    value.syntax = tag;
    return true;
}

// The common value: a definite length of one octet that fits, holding a
// number, nothing, an identifier or a string. It is read here without a place
// on the stack. Anything else gives kNotShort and takes the full way, which
// also finds its failures; only an identifier can fail here (kFailed).
inline BerCoder::Short BerCoder::DecodeShortValue(smiVALUE& value) {
    if (m_end - m_cursor < 2 || m_depth == kMaxDepth) return kNotShort;
    const smiBYTE* p = m_rbuf + m_cursor;
    const smiUINT32 tag = p[0];
    const size_t n = p[1];
    if (n >= 0x80 || n > m_end - m_cursor - 2) return kNotShort;
    p += 2;
    switch (tag) {
        case SNMP_SYNTAX_INT:
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32: {
            if (!FitsNumber(p, n)) return kNotShort;
            value.value.uNumber = ReadNumber(tag, p, n);
            break;
        }
        case SNMP_SYNTAX_NULL:
        case SNMP_SYNTAX_NOSUCHOBJECT:
        case SNMP_SYNTAX_NOSUCHINSTANCE:
        case SNMP_SYNTAX_ENDOFMIBVIEW:
            if (n != 0) return kNotShort;
            break;
        case SNMP_SYNTAX_OID:
            if (n == 0 || (p[n - 1] & 0x80)) return kNotShort;
            m_cursor += 2;
            if (!ReadOidContent(m_cursor + n, value.value.oid)) return kFailed;
            value.syntax = tag;
            return kRead;
        case SNMP_SYNTAX_OCTETS:
        case SNMP_SYNTAX_IPADDR:
        case SNMP_SYNTAX_OPAQUE:
        case SNMP_SYNTAX_NSAPADDR: {
            smiBYTE* copy = nullptr;
            if (n > 0) {
                copy = static_cast<smiBYTE*>(Take(n));
                if (!copy) return kNotShort;  // the full way fails as it should
                std::memcpy(copy, p, n);
            }
            value.value.string.ptr = copy;
            value.value.string.len = static_cast<smiUINT32>(n);
            break;
        }
        default:
            return kNotShort;
    }
    m_cursor += 2 + n;
    value.syntax = tag;
    return kRead;
}

// DecodeValue's body, kept inline for the codec's own many calls.
inline bool BerCoder::ReadValue(smiVALUE& value) {
    value = {};
    if (const Short read = DecodeShortValue(value); read != kNotShort) return read == kRead;
    smiUINT32 tag = 0;
    if (!OpenConstruct(&tag)) return false;
    if (!DecodeContent(tag, value)) return false;
    if (!CloseConstruct()) {
        if (!m_arena) FreeValue(value);
        value = {};
        return false;
    }
    return true;
}

bool BerCoder::DecodeValue(smiVALUE& value) {
    return ReadValue(value);
}

inline bool BerCoder::DecodeExpect(smiUINT32 tag, smiVALUE& value) {
    value = {};
    return PeekTag(tag) && ReadValue(value);
}

// Versions, request ids and error fields are mostly one octet: 02 01 xx is
// read here, as the full way would read it; anything else goes that way.
inline bool BerCoder::DecodeInteger(smiINT32* out) {
    const size_t cursor = m_cursor;
    if (m_end - cursor >= 3) {
        const smiBYTE* p = m_rbuf + cursor;
        if (p[0] == SNMP_SYNTAX_INT && p[1] == 1) {
            *out = static_cast<std::int8_t>(p[2]);
            m_cursor = cursor + 3;
            return true;
        }
    }
    smiVALUE v;
    if (!DecodeExpect(SNMP_SYNTAX_INT, v)) return false;
    *out = v.value.sNumber;
    return true;
}

void* BerCoder::Take(size_t n) {
    if (!m_arena) return std::malloc(n);
    // Every piece keeps the alignment a binding needs.
    const size_t rounded = (n + kArenaAlign - 1) & ~(kArenaAlign - 1);
    if (rounded > m_arenaLeft) return nullptr;
    void* p = m_arena;
    m_arena += rounded;
    m_arenaLeft -= rounded;
    return p;
}

void BerCoder::Give(void* p) {
    if (!m_arena) std::free(p);
}

bool BerCoder::DecodeBindings(PduRecord& pdu) {
    const HSNMP_VBL h = NewVbl(pdu.session);
    if (h == 0) return Fail(SNMPAPI_ALLOC_ERROR);
    pdu.vbl = h;
    auto* vbl = RecordAs<VblRecord>(h, kKindVbl);
    // One block for everything the bindings hold, bounded by the octets
    // left: a binding takes at least 7 of them (one more is counted, so a
    // binding cut short still fails as the octets say), an identifier of c
    // content octets at most c + 1 sub-identifiers, a string at most its
    // content, and each piece is rounded up to the alignment.
    const size_t left = m_size - m_cursor;
    const size_t most = std::min<size_t>(kSnmpMaxBindings, left / 7 + 1);
    const size_t bound = most * (sizeof(Binding) + 3 * kArenaAlign) +
                         sizeof(smiUINT32) * (left + 2 * most) + left + kArenaAlign;
    if (vbl->arenaSize < bound) {
        vbl->arenaSize = 0;
        vbl->arena.reset(static_cast<smiBYTE*>(std::malloc(bound)));
        if (!vbl->arena) return Fail(SNMPAPI_ALLOC_ERROR);
        vbl->arenaSize = bound;
    }
    m_arena = vbl->arena.get();
    m_arenaLeft = bound;
    const bool ok = ReadBindings(*vbl);
    m_arena = nullptr;
    m_arenaLeft = 0;
    return ok;
}

bool BerCoder::ReadBindings(VblRecord& vbl) {
    smiUINT32 tag = 0;
    if (!PeekTag(kTagSequence) || !OpenConstruct(&tag)) return false;
    while (!AtEnd()) {
        if (vbl.count == kSnmpMaxBindings) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
        void* place = Take(sizeof(Binding));
        if (!place) return Fail(SNMPAPI_ALLOC_ERROR);
        BindingPtr b(new (place) Binding(true));
        smiVALUE name;
        if (!PeekTag(kTagSequence) || !OpenConstruct(&tag) || !DecodeExpect(SNMP_SYNTAX_OID, name))
            return false;
        b->name = name.value.oid;
        if (!ReadValue(b->value) || !CloseConstruct()) return false;
        vbl.items[vbl.count++] = std::move(b);
    }
    return CloseConstruct();
}

bool BerCoder::DecodePdu(PduRecord& pdu) {
    smiUINT32 tag = 0;
    if (!OpenConstruct(&tag)) return false;
    pdu.type = static_cast<smiINT>(tag);
    smiVALUE v;
    if (IsRequestType(tag)) {
        if (!DecodeInteger(&pdu.requestId) || !DecodeInteger(&pdu.errorStatus) ||
            !DecodeInteger(&pdu.errorIndex))
            return false;
    } else if (tag == static_cast<smiUINT32>(SNMP_PDU_V1TRAP)) {
        if (!DecodeExpect(SNMP_SYNTAX_OID, v)) return false;
        pdu.enterprise = v.value.oid;
        if (!DecodeExpect(SNMP_SYNTAX_IPADDR, v)) return false;
        pdu.agentAddress = v.value.string;
        if (!DecodeExpect(SNMP_SYNTAX_INT, v)) return false;
        pdu.genericTrap = v.value.sNumber;
        if (!DecodeExpect(SNMP_SYNTAX_INT, v)) return false;
        pdu.specificTrap = v.value.sNumber;
        if (!DecodeExpect(SNMP_SYNTAX_TIMETICKS, v)) return false;
        pdu.timeStamp = v.value.uNumber;
    } else {
        return Fail(SNMPAPI_MESSAGE_INVALID);
    }
    return DecodeBindings(pdu) && CloseConstruct();
}

bool BerCoder::DecodeMessage(PduRecord& pdu, ContextRecord& context) {
    smiUINT32 tag = 0;
    smiINT32 version = 0;
    if (!PeekTag(kTagSequence) || !OpenConstruct(&tag) || !DecodeInteger(&version)) return false;
    if (version != 0) return Fail(SNMPAPI_MESSAGE_INVALID);
    // The community goes straight into the context, with no copy between.
    if (!PeekTag(SNMP_SYNTAX_OCTETS) || !OpenConstruct(&tag)) return false;
    const size_t end = ContentEnd();
    if (end - m_cursor > kSnmpMaxCommunity) return Fail(SNMPAPI_OUTPUT_TRUNCATED);
    context.len = static_cast<smiUINT32>(end - m_cursor);
    if (context.len) std::memcpy(context.octets.data(), m_rbuf + m_cursor, context.len);
    m_cursor = end;
    return CloseConstruct() && DecodePdu(pdu) && CloseConstruct();
}

}  // namespace snmpengine
