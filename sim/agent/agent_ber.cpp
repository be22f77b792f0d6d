/*
 * Decodes and encodes SNMPv1 messages in BER, along with single values, object identifiers and
 * dotted OID text. Decoding runs a Reader over the input. Header reads one tag and length, and
 * Expect checks the tag and returns a nested Reader over exactly that content, so each level is
 * bounded by its parent. ReadSigned, ReadOid and ReadValue then turn contents into fields.
 * Encoding works innermost first: Put writes tag, length and content, so EncodeMessage builds the
 * bindings, then the PDU, then the body, then the outer sequence, each once its length is known.
 */
#include "sim/agent/agent_ber.h"

#include <cstdlib>

namespace sim {

namespace {

// A bounded view over the octets still to read.
struct Reader {
    // Next octet to read; it moves with each Take and past each content that Expect hands out.
    const std::uint8_t* p;
    std::size_t left;

    // Returns one octet, or false with nothing consumed when the view is empty.
    bool Take(std::uint8_t* out) {
        if (!left) return false;
        *out = *p++;
        --left;
        return true;
    }

    // Tag and length; the content is the next `length` octets, all present.
    bool Header(std::uint8_t* tag, std::size_t* length) {
        std::uint8_t first = 0;
        if (!Take(tag) || !Take(&first)) return false;
        // Short form: a first length octet below 0x80 is the length itself.
        if (first < 0x80) {
            *length = first;
        } else {
            // Long form: the low seven bits count the length octets that follow, big-endian; 0x82
            // 0x01 0x2C gives 300.
            const int count = first & 0x7F;
            if (count == 0 || count > 4) return false;  // indefinite, or beyond 32 bits
            std::size_t n = 0;
            for (int i = 0; i < count; ++i) {
                std::uint8_t b = 0;
                if (!Take(&b)) return false;
                n = (n << 8) | b;
            }
            *length = n;
        }
        // Checked after the length octets are taken, so the content must fit in what is left past
        // the header.
        return *length <= left;
    }

    // On success the caller's view moves past the whole element and content covers only its
    // content; on failure the caller's view may already be past the header.
    bool Expect(std::uint8_t wanted, Reader* content) {
        std::uint8_t tag = 0;
        std::size_t length = 0;
        if (!Header(&tag, &length) || tag != wanted) return false;
        *content = Reader{p, length};
        p += length;
        left -= length;
        return true;
    }
};

// Big-endian two's complement of one to eight octets. The accumulator starts as all ones when the
// first octet's top bit is set, so FF 7F reads as -129; shifting through uint64_t keeps the shift
// of a negative value defined.
bool ReadSigned(const Reader& r, std::int64_t* out) {
    if (r.left == 0 || r.left > 8) return false;
    std::int64_t v = (r.p[0] & 0x80) ? -1 : 0;
    for (std::size_t i = 0; i < r.left; ++i)
        v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) << 8) | r.p[i];
    *out = v;
    return true;
}

// Arcs are base-128, seven bits per octet, with the top bit set on all but an arc's last octet;
// 0x82 0x2C gives 2*128+44 = 300. The first encoded arc carries two: below 80 it splits as arc/40
// and the rest (0x2B = 43 gives 1.3), and from 80 up the first is 2, so 180 gives 2.100.
bool ReadOid(const Reader& r, Oid* out) {
    out->clear();
    if (r.left == 0) return false;
    std::uint64_t arc = 0;
    bool first = true;
    for (std::size_t i = 0; i < r.left; ++i) {
        // A leading 0x80 would be a padded arc.
        if (arc == 0 && r.p[i] == 0x80) return false;
        arc = (arc << 7) | (r.p[i] & 0x7F);
        // Rejected as soon as an arc passes 32 bits, before it can grow further.
        if (arc > 0xFFFFFFFFull) return false;
        if (r.p[i] & 0x80) continue;
        if (first) {
            const std::uint32_t a = arc < 80 ? static_cast<std::uint32_t>(arc / 40) : 2;
            out->push_back(a);
            out->push_back(static_cast<std::uint32_t>(arc - 40ull * a));
            first = false;
        } else {
            out->push_back(static_cast<std::uint32_t>(arc));
        }
        arc = 0;
    }
    // A last octet with its top bit set would leave an arc unfinished.
    return !(r.p[r.left - 1] & 0x80);
}

// Reads one complete element from r and moves r past it even when the value then proves bad. The
// tag is taken as the syntax, and a tag that names no Syntax falls out of the switch to false.
bool ReadValue(Reader* r, SnmpValue* v) {
    std::uint8_t tag = 0;
    std::size_t length = 0;
    if (!r->Header(&tag, &length)) return false;
    const Reader content{r->p, length};
    r->p += length;
    r->left -= length;
    v->m_syntax = static_cast<Syntax>(tag);
    switch (v->m_syntax) {
        case Syntax::Integer:
            // Up to eight octets are read, but the value is kept only at four or fewer, the signed
            // 32-bit size.
            return ReadSigned(content, &v->m_integer) && content.left <= 4;
        case Syntax::Counter:
        case Syntax::Gauge:
        case Syntax::TimeTicks:
            // Five octets are allowed because an unsigned value with its top bit set needs a
            // leading zero (00 FF FF FF FF). The mask turns a four-octet FF FF FF FF, read as -1,
            // into 4294967295.
            if (!ReadSigned(content, &v->m_integer) || content.left > 5) return false;
            v->m_integer &= 0xFFFFFFFF;
            return true;
        case Syntax::OctetString:
        case Syntax::Opaque:
            v->m_octets.assign(reinterpret_cast<const char*>(content.p), content.left);
            return true;
        case Syntax::IpAddress:
            v->m_octets.assign(reinterpret_cast<const char*>(content.p), content.left);
            return content.left == 4;
        case Syntax::Null:
            return content.left == 0;
        case Syntax::ObjectId:
            return ReadOid(content, &v->m_oid);
    }
    return false;
}

// Short form below 128; otherwise 0x80 plus the count of significant octets, then those octets
// big-endian, so 300 gives 82 01 2C.
void PutLength(std::vector<std::uint8_t>* out, std::size_t n) {
    if (n < 0x80) {
        out->push_back(static_cast<std::uint8_t>(n));
        return;
    }
    int count = 0;
    for (std::size_t t = n; t; t >>= 8) ++count;
    out->push_back(static_cast<std::uint8_t>(0x80 | count));
    for (int i = count - 1; i >= 0; --i) out->push_back(static_cast<std::uint8_t>(n >> (8 * i)));
}

void Put(std::vector<std::uint8_t>* out, std::uint8_t tag,
         const std::vector<std::uint8_t>& content) {
    out->push_back(tag);
    PutLength(out, content.size());
    out->insert(out->end(), content.begin(), content.end());
}

// Writes all eight octets big-endian, then trims. 128 keeps 00 80 because 80 alone would read back
// as negative, and -1 keeps a single FF.
std::vector<std::uint8_t> SignedOctets(std::int64_t v) {
    std::vector<std::uint8_t> octets;
    for (int i = 7; i >= 0; --i) octets.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    // Minimal two's complement: drop an octet that only repeats the sign.
    std::size_t start = 0;
    while (start + 1 < octets.size() && ((octets[start] == 0 && !(octets[start + 1] & 0x80)) ||
                                         (octets[start] == 0xFF && (octets[start + 1] & 0x80))))
        ++start;
    return std::vector<std::uint8_t>(octets.begin() + static_cast<long>(start), octets.end());
}

// Inverse of ReadOid: the first two arcs are joined as 40*first+second, and each arc is written as
// base-128 groups, most significant first, with the top bit on all but the last. Fewer than two
// arcs give empty content.
std::vector<std::uint8_t> OidOctets(const Oid& oid) {
    std::vector<std::uint8_t> out;
    auto arc = [&out](std::uint64_t a) {
        // Ten seven-bit groups hold any 64-bit value.
        std::uint8_t parts[10];
        int n = 0;
        do {
            parts[n++] = static_cast<std::uint8_t>(a & 0x7F);
            a >>= 7;
        } while (a);
        while (n > 1) out.push_back(static_cast<std::uint8_t>(parts[--n] | 0x80));
        out.push_back(parts[0]);
    };
    if (oid.size() >= 2) {
        arc(40ull * oid[0] + oid[1]);
        for (std::size_t i = 2; i < oid.size(); ++i) arc(oid[i]);
    }
    return out;
}

// Each integer syntax goes through SignedOctets, so a Counter of 4294967295 comes out as 00 FF FF
// FF FF, which ReadValue accepts.
void PutValue(std::vector<std::uint8_t>* out, const SnmpValue& v) {
    const auto tag = static_cast<std::uint8_t>(v.m_syntax);
    switch (v.m_syntax) {
        case Syntax::Integer:
        case Syntax::Counter:
        case Syntax::Gauge:
        case Syntax::TimeTicks:
            Put(out, tag, SignedOctets(v.m_integer));
            return;
        case Syntax::OctetString:
        case Syntax::Opaque:
        case Syntax::IpAddress:
            Put(out, tag, std::vector<std::uint8_t>(v.m_octets.begin(), v.m_octets.end()));
            return;
        case Syntax::Null:
            Put(out, tag, {});
            return;
        case Syntax::ObjectId:
            Put(out, tag, OidOctets(v.m_oid));
            return;
    }
}

}  // namespace

SnmpValue SnmpValue::Int(std::int64_t v, Syntax s) {
    SnmpValue out;
    out.m_syntax = s;
    out.m_integer = v;
    return out;
}

SnmpValue SnmpValue::Str(std::string v, Syntax s) {
    SnmpValue out;
    out.m_syntax = s;
    out.m_octets = std::move(v);
    return out;
}

SnmpValue SnmpValue::ObjId(Oid v) {
    SnmpValue out;
    out.m_syntax = Syntax::ObjectId;
    out.m_oid = std::move(v);
    return out;
}

// Splits on single dots after one optional leading dot. An empty arc, a trailing dot, a non-digit
// or an arc over 32 bits gives nothing. So does a first arc above 2, or a second arc above 39
// under a first of 0 or 1, which 40*first+second could not carry back.
std::optional<Oid> ParseOid(const std::string& text) {
    Oid oid;
    std::size_t i = (!text.empty() && text[0] == '.') ? 1 : 0;
    while (i < text.size()) {
        std::uint64_t arc = 0;
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            arc = arc * 10 + static_cast<std::uint64_t>(text[i] - '0');
            if (arc > 0xFFFFFFFFull) return std::nullopt;
            ++i;
        }
        if (i == start) return std::nullopt;
        oid.push_back(static_cast<std::uint32_t>(arc));
        if (i < text.size()) {
            if (text[i] != '.' || i + 1 == text.size()) return std::nullopt;
            ++i;
        }
    }
    if (oid.size() < 2 || oid[0] > 2 || (oid[0] < 2 && oid[1] > 39)) return std::nullopt;
    return oid;
}

// Dotted decimal with no leading dot, which ParseOid reads back; an empty OID gives empty text.
std::string OidText(const Oid& oid) {
    std::string text;
    for (std::size_t i = 0; i < oid.size(); ++i) {
        if (i) text += '.';
        text += std::to_string(oid[i]);
    }
    return text;
}

// The outer SEQUENCE must take all of size. Inside it come the version INTEGER, the community
// OCTET STRING and a PDU whose content must reach exactly the end of the message.
std::optional<SnmpMessage> DecodeMessage(const std::uint8_t* data, std::size_t size) {
    Reader all{data, size};
    Reader message{};
    if (!all.Expect(0x30, &message) || all.left != 0) return std::nullopt;
    SnmpMessage m;
    Reader field{};
    if (!message.Expect(0x02, &field) || !ReadSigned(field, &m.m_version)) return std::nullopt;
    if (!message.Expect(0x04, &field)) return std::nullopt;
    m.m_community.assign(reinterpret_cast<const char*>(field.p), field.left);
    std::uint8_t tag = 0;
    std::size_t length = 0;
    // Header leaves message at the PDU's content, so left equal to length means nothing follows
    // the PDU.
    if (!message.Header(&tag, &length) || message.left != length) return std::nullopt;
    if (tag != kGetRequest && tag != kGetNextRequest && tag != kGetResponse && tag != kSetRequest)
        return std::nullopt;
    m.m_pdu = tag;
    Reader pdu{message.p, length};
    std::int64_t n = 0;
    // Request id, error status and error index in this order, each an INTEGER of at most four
    // octets.
    std::int32_t* fields[] = {&m.m_requestId, &m.m_errorStatus, &m.m_errorIndex};
    for (std::int32_t* f : fields) {
        if (!pdu.Expect(0x02, &field) || field.left > 4 || !ReadSigned(field, &n))
            return std::nullopt;
        *f = static_cast<std::int32_t>(n);
    }
    Reader list{};
    // The binding list must be the last thing in the PDU; it may be empty.
    if (!pdu.Expect(0x30, &list) || pdu.left != 0) return std::nullopt;
    while (list.left) {
        Reader binding{};
        // Each binding is a SEQUENCE holding exactly one OID and one value.
        if (!list.Expect(0x30, &binding)) return std::nullopt;
        SnmpBinding b;
        if (!binding.Expect(0x06, &field) || !ReadOid(field, &b.m_oid)) return std::nullopt;
        if (!ReadValue(&binding, &b.m_value) || binding.left != 0) return std::nullopt;
        m.m_bindings.push_back(std::move(b));
    }
    return m;
}

// Built inside out because Put must know a content's size before it writes the length. The PDU tag
// is written as stored in m_pdu.
std::vector<std::uint8_t> EncodeMessage(const SnmpMessage& m) {
    std::vector<std::uint8_t> list;
    for (const SnmpBinding& b : m.m_bindings) {
        std::vector<std::uint8_t> binding;
        Put(&binding, 0x06, OidOctets(b.m_oid));
        PutValue(&binding, b.m_value);
        Put(&list, 0x30, binding);
    }
    std::vector<std::uint8_t> pdu;
    Put(&pdu, 0x02, SignedOctets(m.m_requestId));
    Put(&pdu, 0x02, SignedOctets(m.m_errorStatus));
    Put(&pdu, 0x02, SignedOctets(m.m_errorIndex));
    Put(&pdu, 0x30, list);
    std::vector<std::uint8_t> body;
    Put(&body, 0x02, SignedOctets(m.m_version));
    Put(&body, 0x04, std::vector<std::uint8_t>(m.m_community.begin(), m.m_community.end()));
    Put(&body, m.m_pdu, pdu);
    std::vector<std::uint8_t> out;
    Put(&out, 0x30, body);
    return out;
}

}  // namespace sim
