/*
 * Decodes and encodes SNMPv1 messages in BER with definite lengths. DecodeMessage nests one
 * bounded Reader per SEQUENCE (message, PDU, binding list, each binding), checks every tag in a
 * fixed order, and rejects the whole message at the first mismatch. EncodeMessage works from the
 * inside out: each binding, then the list, the PDU and the message are each wrapped by Tlv, which
 * prefixes the length.
 */
#include "sim/mib/mini_ber.h"

namespace sim {

namespace {

class Reader {
public:
    // The text is held by reference, so it must outlive the Reader; the second form limits reads
    // to [pos, end) within one element's contents.
    explicit Reader(const std::string& s) : m_s(s), m_end(s.size()) {}
    Reader(const std::string& s, size_t pos, size_t end) : m_s(s), m_pos(pos), m_end(end) {}

    bool AtEnd() const { return m_pos >= m_end; }
    // Reads one element's tag and the range of its contents.
    bool Next(std::uint8_t& tag, size_t& begin, size_t& end) {
        // Two bytes are needed: the one-byte tag and the first length byte.
        if (m_pos + 2 > m_end) return false;
        tag = static_cast<std::uint8_t>(m_s[m_pos++]);
        std::uint8_t first = static_cast<std::uint8_t>(m_s[m_pos++]);
        size_t len = first;
        if (first & 0x80) {
            int n = first & 0x7F;
            // Long form, e.g. 0x82 0x01 0x00 gives length 256; an indefinite length (n == 0) and
            // more than four length bytes are rejected.
            if (n == 0 || n > 4 || m_pos + n > m_end) return false;
            len = 0;
            for (int i = 0; i < n; ++i) len = (len << 8) | static_cast<std::uint8_t>(m_s[m_pos++]);
        }
        // Written as a subtraction so that a huge length cannot overflow m_pos + len.
        if (len > m_end - m_pos) return false;
        begin = m_pos;
        end = m_pos + len;
        m_pos = end;
        return true;
    }
    const std::string& Text() const { return m_s; }

private:
    const std::string& m_s;
    size_t m_pos = 0;
    size_t m_end;
};

// Up to nine bytes, so an unsigned value with a leading zero byte still fits. A signed value is
// sign-extended from its first byte, e.g. FF 7F gives -1 → -1 → -129; the shifts go through
// uint64_t so no negative value is left-shifted.
bool ReadInteger(const std::string& s, size_t begin, size_t end, std::int64_t& out, bool isSigned) {
    if (begin == end || end - begin > 9) return false;
    std::int64_t v = isSigned && (static_cast<std::uint8_t>(s[begin]) & 0x80) ? -1 : 0;
    for (size_t i = begin; i < end; ++i) v = static_cast<std::int64_t>((static_cast<std::uint64_t>(v) << 8) | static_cast<std::uint8_t>(s[i]));
    out = v;
    return true;
}

// Arcs are base 128, with bit 7 marking continuation (86 48 gives 6*128+72 = 840). The first
// subidentifier splits into two arcs: 43 gives 1.3, and 80 or more gives 2.(v-80).
bool ReadOid(const std::string& s, size_t begin, size_t end, std::vector<std::uint32_t>& out) {
    out.clear();
    if (begin == end) return false;
    std::uint64_t v = 0;
    bool firstDone = false;
    for (size_t i = begin; i < end; ++i) {
        std::uint8_t c = static_cast<std::uint8_t>(s[i]);
        v = (v << 7) | (c & 0x7F);
        if (v > 0xFFFFFFFFull) return false;
        if (c & 0x80) continue;
        if (!firstDone) {
            std::uint32_t a = v < 80 ? static_cast<std::uint32_t>(v / 40) : 2;
            out.push_back(a);
            out.push_back(static_cast<std::uint32_t>(v - a * 40));
            firstDone = true;
        } else {
            out.push_back(static_cast<std::uint32_t>(v));
        }
        v = 0;
    }
    // A last byte that still has its continuation bit set means the identifier is cut short.
    return (static_cast<std::uint8_t>(s[end - 1]) & 0x80) == 0;
}

// Short form below 128, then 0x81 plus one byte, then 0x82 plus two bytes.
void PutLength(std::string& out, size_t len) {
    if (len < 0x80) {
        out += static_cast<char>(len);
    } else if (len <= 0xFF) {
        out += '\x81';
        out += static_cast<char>(len);
    } else {
        out += '\x82';
        out += static_cast<char>(len >> 8);
        out += static_cast<char>(len & 0xFF);
    }
}

std::string Tlv(std::uint8_t tag, const std::string& contents) {
    std::string out(1, static_cast<char>(tag));
    PutLength(out, contents.size());
    return out + contents;
}

// Unsigned values are cut to 32 bits and written with as few bytes as possible, adding a zero byte
// when the top bit is set (0xFFFFFFFF gives 00 FF FF FF FF); the do-while makes 0 one byte. Signed
// values stop once the remaining bits equal the sign: 128 gives 00 80, -129 gives FF 7F.
std::string IntegerContents(std::int64_t v, bool isUnsigned) {
    std::string bytes;
    if (isUnsigned) {
        std::uint64_t u = static_cast<std::uint32_t>(v);
        do {
            bytes.insert(bytes.begin(), static_cast<char>(u & 0xFF));
            u >>= 8;
        } while (u != 0);
        if (static_cast<std::uint8_t>(bytes[0]) & 0x80) bytes.insert(bytes.begin(), '\0');
        return bytes;
    }
    for (;;) {
        bytes.insert(bytes.begin(), static_cast<char>(v & 0xFF));
        std::int64_t rest = v >> 8;
        bool sign = (static_cast<std::uint8_t>(bytes[0]) & 0x80) != 0;
        if ((rest == 0 && !sign) || (rest == -1 && sign)) break;
        v = rest;
    }
    return bytes;
}

// The first two arcs merge into 40*a+b; a one-arc identifier gives 40*a, and an empty one gives
// empty contents. Each part is written most significant group first, with 0x80 on every byte but
// the last.
std::string OidContents(const std::vector<std::uint32_t>& oid) {
    std::string out;
    std::vector<std::uint64_t> parts;
    if (oid.size() >= 2)
        parts.push_back(static_cast<std::uint64_t>(oid[0]) * 40 + oid[1]);
    else if (oid.size() == 1)
        parts.push_back(static_cast<std::uint64_t>(oid[0]) * 40);
    for (size_t i = 2; i < oid.size(); ++i) parts.push_back(oid[i]);
    for (std::uint64_t p : parts) {
        std::string chunk(1, static_cast<char>(p & 0x7F));
        p >>= 7;
        while (p != 0) {
            chunk.insert(chunk.begin(), static_cast<char>(0x80 | (p & 0x7F)));
            p >>= 7;
        }
        out += chunk;
    }
    return out;
}

// INTEGER is signed and Counter, Gauge and TimeTicks (0x41–0x43) unsigned; OCTET STRING and
// IpAddress are raw octets; any other tag, NULL included, is written as NULL.
std::string ValueTlv(const BerValue& v) {
    switch (v.tag) {
        case 0x02: return Tlv(0x02, IntegerContents(v.number, false));
        case 0x41:
        case 0x42:
        case 0x43: return Tlv(v.tag, IntegerContents(v.number, true));
        case 0x04:
        case 0x40: return Tlv(v.tag, v.octets);
        case 0x06: return Tlv(0x06, OidContents(v.oid));
        default: return Tlv(0x05, "");
    }
}

}  // namespace

std::optional<BerMessage> DecodeMessage(const std::string& bytes) {
    Reader top(bytes);
    std::uint8_t tag;
    size_t b, e;
    // The outer SEQUENCE must cover every byte, so trailing bytes reject the message.
    if (!top.Next(tag, b, e) || tag != 0x30 || e != bytes.size()) return std::nullopt;
    Reader msg(bytes, b, e);
    BerMessage m;
    if (!msg.Next(tag, b, e) || tag != 0x02 || !ReadInteger(bytes, b, e, m.version, true))
        return std::nullopt;
    if (!msg.Next(tag, b, e) || tag != 0x04) return std::nullopt;
    m.community = bytes.substr(b, e - b);
    // Only the SNMPv1 GetRequest, GetNextRequest, GetResponse and SetRequest tags pass; a Trap PDU
    // is rejected.
    if (!msg.Next(tag, b, e) || tag < 0xA0 || tag > 0xA3) return std::nullopt;
    m.pduType = tag;
    Reader pdu(bytes, b, e);
    std::int64_t* fields[] = {&m.requestId, &m.errorStatus, &m.errorIndex};
    for (auto* f : fields)
        if (!pdu.Next(tag, b, e) || tag != 0x02 || !ReadInteger(bytes, b, e, *f, true))
            return std::nullopt;
    if (!pdu.Next(tag, b, e) || tag != 0x30) return std::nullopt;
    Reader list(bytes, b, e);
    // An empty binding list is accepted.
    while (!list.AtEnd()) {
        if (!list.Next(tag, b, e) || tag != 0x30) return std::nullopt;
        Reader vb(bytes, b, e);
        BerBinding binding;
        if (!vb.Next(tag, b, e) || tag != 0x06 || !ReadOid(bytes, b, e, binding.name))
            return std::nullopt;
        if (!vb.Next(tag, b, e)) return std::nullopt;
        binding.value.tag = tag;
        switch (tag) {
            case 0x02:
                if (!ReadInteger(bytes, b, e, binding.value.number, true)) return std::nullopt;
                break;
            case 0x41:
            case 0x42:
            case 0x43:
                if (!ReadInteger(bytes, b, e, binding.value.number, false)) return std::nullopt;
                break;
            case 0x04:
            case 0x40: binding.value.octets = bytes.substr(b, e - b); break;
            case 0x06:
                if (!ReadOid(bytes, b, e, binding.value.oid)) return std::nullopt;
                break;
            case 0x05: break;
            // A value tag the codec does not know rejects the whole message, not just the binding.
            default: return std::nullopt;
        }
        m.bindings.push_back(std::move(binding));
    }
    return m;
}

// Every length must be known before it can be written in front, hence the inside-out order.
std::string EncodeMessage(const BerMessage& m) {
    std::string list;
    for (const BerBinding& binding : m.bindings)
        list += Tlv(0x30, Tlv(0x06, OidContents(binding.name)) + ValueTlv(binding.value));
    std::string pdu = Tlv(0x02, IntegerContents(m.requestId, false)) +
                      Tlv(0x02, IntegerContents(m.errorStatus, false)) +
                      Tlv(0x02, IntegerContents(m.errorIndex, false)) + Tlv(0x30, list);
    std::string body = Tlv(0x02, IntegerContents(m.version, false)) + Tlv(0x04, m.community) +
                       Tlv(m.pduType, pdu);
    return Tlv(0x30, body);
}

}  // namespace sim
