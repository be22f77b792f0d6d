#pragma once
// BER codec of SNMP messages: the only place that knows the wire form.
//
// The encoder writes backwards from the end of its buffer, so every length
// is known when it is written and one pass suffices. The decoder reads
// forwards and never trusts a length: every read is bounded by what remains
// of the enclosing construct. Each operation stops at the first failure and
// leaves an engine code (2, 9, 11, 19, 99) in the coder.

#include <cstddef>

#include "snmp/engine.h"

namespace snmpengine {

class BerCoder {
public:
    // A coder lives for one run, on the caller's stack.
    static BerCoder Encoder(smiBYTE* buffer, size_t length);
    static BerCoder Decoder(const smiBYTE* octets, size_t length);

    smiUINT32 Error() const { return m_error; }
    // Encoder: the written octets.
    const smiBYTE* Result() const { return m_wbuf + m_cursor; }
    size_t ResultLength() const { return m_size - m_cursor; }
    // Decoder: octets read so far.
    size_t Consumed() const { return m_cursor; }

    bool EncodeMessage(const PduRecord& pdu, const ContextRecord& context);
    bool EncodePdu(const PduRecord& pdu);
    bool EncodeValue(const smiVALUE& value);

    // The PDU gets a new binding list owned by its session; on failure the
    // caller frees the PDU's list and trap fields with the PDU.
    bool DecodeMessage(PduRecord& pdu, ContextRecord& context);
    bool DecodePdu(PduRecord& pdu);
    // On failure the value holds nothing allocated.
    bool DecodeValue(smiVALUE& value);

private:
    enum Form : std::uint16_t { kDefinite = 1, kIndefinite = 2 };
    struct Frame {
        size_t end;
        Form form;
    };
    static constexpr int kMaxDepth = 32;

    // An encoder writes into wbuf, a decoder reads rbuf.
    BerCoder(smiBYTE* wbuf, const smiBYTE* rbuf, size_t length);
    BerCoder(const BerCoder&) = delete;
    BerCoder& operator=(const BerCoder&) = delete;
    bool Fail(smiUINT32 code);
    bool Push();
    bool Pop();

    // Encoder pieces.
    bool PutByte(smiBYTE b);
    bool PutBytes(const smiBYTE* p, size_t n);
    bool CloseLong(smiUINT32 tag, size_t len);
    bool PutHeader(smiUINT32 tag, size_t len);
    bool PutSigned(std::int32_t v);
    bool PutUnsigned(std::uint64_t v);
    bool PutBase128(std::uint64_t v);
    bool PutOidContent(const smiOID& oid);
    bool EncodeInteger(smiINT v);
    bool EncodeTyped(smiUINT32 syntax, const smiVALUE& value);

    // Decoder pieces.
    bool OpenConstruct(smiUINT32* tag);
    bool OpenConstructSlow(smiUINT32* tag);
    bool CloseConstruct();
    bool AtEnd() const;
    size_t ContentEnd() const;
    size_t IndefiniteContentEnd() const;
    bool PeekTag(smiUINT32 expected);
    bool DecodeExpect(smiUINT32 tag, smiVALUE& value);
    bool DecodeInteger(smiINT32* out);
    bool ReadValue(smiVALUE& value);
    enum Short { kNotShort, kRead, kFailed };
    Short DecodeShortValue(smiVALUE& value);
    bool DecodeContent(smiUINT32 tag, smiVALUE& value);
    bool ReadOidContent(size_t end, smiOID& oid);
    bool DecodeBindings(PduRecord& pdu);
    bool ReadBindings(VblRecord& vbl);
    // Memory for a decoded value: from the arena while one is set, else
    // malloc'd. Give releases what Take gave outside an arena.
    void* Take(size_t n);
    void Give(void* p);

    smiBYTE* m_wbuf = nullptr;
    const smiBYTE* m_rbuf = nullptr;
    size_t m_size = 0;
    size_t m_cursor = 0;
    size_t m_end = 0;
    Form m_form = kDefinite;
    Frame m_stack[kMaxDepth];  // entries below m_depth are live
    int m_depth = 0;
    smiUINT32 m_error = 0;
    smiBYTE* m_arena = nullptr;  // the binding list being read holds it
    size_t m_arenaLeft = 0;
};

}  // namespace snmpengine
