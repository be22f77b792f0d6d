#pragma once
// The simulator's own SNMPv1 BER code: small, strict and independent of the
// program's engine, so one misreading cannot hide in both. Decoding is
// bounded by what remains at every step, length octets included; definite
// lengths of one to four octets only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Oid = std::vector<std::uint32_t>;

// "1.3.6.1.2.1.1.1.0" (a leading dot is allowed); nothing when not an OID of
// at least two arcs with a first arc 0..2.
std::optional<Oid> ParseOid(const std::string& text);
std::string OidText(const Oid& oid);

enum class Syntax : std::uint8_t {
    Integer = 0x02,
    OctetString = 0x04,
    Null = 0x05,
    ObjectId = 0x06,
    IpAddress = 0x40,
    Counter = 0x41,
    Gauge = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
};

struct SnmpValue {
    Syntax m_syntax = Syntax::Null;
    std::int64_t m_integer = 0;  // Integer (signed 32), Counter, Gauge, TimeTicks (unsigned 32)
    std::string m_octets;        // OctetString, Opaque, IpAddress (4 octets)
    Oid m_oid;                   // ObjectId

    bool operator==(const SnmpValue&) const = default;
    static SnmpValue Int(std::int64_t v, Syntax s = Syntax::Integer);
    static SnmpValue Str(std::string v, Syntax s = Syntax::OctetString);
    static SnmpValue ObjId(Oid v);
};

struct SnmpBinding {
    Oid m_oid;
    SnmpValue m_value;
    bool operator==(const SnmpBinding&) const = default;
};

enum PduType : std::uint8_t {
    kGetRequest = 0xA0,
    kGetNextRequest = 0xA1,
    kGetResponse = 0xA2,
    kSetRequest = 0xA3,
    kTrap = 0xA4,
};

enum ErrorStatus : std::int32_t {
    kNoError = 0,
    kTooBig = 1,
    kNoSuchName = 2,
    kBadValue = 3,
    kReadOnly = 4,
    kGenErr = 5,
};

struct SnmpMessage {
    std::int64_t m_version = 0;
    std::string m_community;
    std::uint8_t m_pdu = kGetRequest;
    std::int32_t m_requestId = 0;
    std::int32_t m_errorStatus = 0;
    std::int32_t m_errorIndex = 0;
    std::vector<SnmpBinding> m_bindings;
};

// Nothing for anything that is not exactly one well-formed message (bytes
// after it included). Trap PDUs are not messages here.
std::optional<SnmpMessage> DecodeMessage(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> EncodeMessage(const SnmpMessage& m);

}  // namespace sim
