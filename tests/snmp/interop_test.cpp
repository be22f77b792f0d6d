// The engine against peers written elsewhere: net-snmp's agent and tools,
// and tshark's SNMP dissector.

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "tests/snmp/peer_process.h"
#include "tests/snmp/udp_peer.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

using namespace snmptest;

namespace {

using Bindings = std::vector<std::pair<std::string, std::string>>;

// A value as net-snmp prints it with -On -Oq -Ox -Ot -Oe: numbers in
// decimal, identifiers dotted with a leading dot, strings as hex digits.
std::string ToolText(const smiVALUE& v) {
    // Every syntax except octets returns at once. Octets builds its text in out one byte at a time
    // through buf, each byte as two uppercase hex digits, so the bytes 0x0A 0xFF give 0AFF. This
    // is the form ParseTool leaves once it strips quotes and spaces.
    char buf[16];
    std::string out;
    switch (v.syntax) {
        case SNMP_SYNTAX_INT:
            return std::to_string(v.value.sNumber);
        case SNMP_SYNTAX_CNTR32:
        case SNMP_SYNTAX_GAUGE32:
        case SNMP_SYNTAX_TIMETICKS:
        case SNMP_SYNTAX_UINT32:
            return std::to_string(v.value.uNumber);
        case SNMP_SYNTAX_OID:
            return std::string(".").append(
                OidText(v.value.oid));  // not "." + ...: a false -Wrestrict at -O3
        case SNMP_SYNTAX_OCTETS:
            for (smiUINT32 i = 0; i < v.value.string.len; ++i) {
                std::snprintf(buf, sizeof buf, "%02X", v.value.string.ptr[i]);
                out += buf;
            }
            return out;
        // Any other syntax yields text that cannot equal a tool value, so a comparison shows the
        // syntax number instead of passing silently.
        default:
            return "syntax " + std::to_string(v.syntax);
    }
}

// Parses the tools' -On -Oq -Ox output: one entry per line that starts
// with a dot; a string's hex runs over several lines.
Bindings ParseTool(const std::string& output) {
    Bindings out;
    size_t pos = 0;
    // The output is read line by line; a last line without a newline still counts, because end
    // falls back to the size.
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        // Text before the first dotted line is dropped, because out is still empty. Otherwise the
        // name is everything before the first space and the value everything after it; a line with
        // no space gives an empty value.
        if (!line.empty() && line[0] == '.') {
            const size_t space = line.find(' ');
            out.emplace_back(line.substr(0, space),
                             space == std::string::npos ? "" : line.substr(space + 1));
        } else if (!out.empty()) {
            out.back().second += line;
        }
    }
    // Quoted values lose their quotes and spaces, so "61 62 " becomes 6162; unquoted values stay
    // as printed.
    for (auto& [name, value] : out) {
        if (!value.empty() && value[0] == '"') {
            std::string hex;
            for (char c : value)
                if (c != '"' && c != ' ') hex += c;
            value = hex;
        }
    }
    return out;
}

// Maps a tool's parenthesised error name to the SNMPv1 error-status number. The map is searched in
// key order, so if output held two names the alphabetically first would win; 0 means no name was
// found.
smiINT StatusByName(const std::string& output) {
    static const std::map<std::string, smiINT> names = {{"(tooBig)", 1},
                                                        {"(noSuchName)", 2},
                                                        {"(badValue)", 3},
                                                        {"(readOnly)", 4},
                                                        {"(genErr)", 5}};
    for (const auto& [name, code] : names)
        if (output.find(name) != std::string::npos) return code;
    return 0;
}

// Each test runs one net-snmp agent on loopback address 2 and opens a session that posts to
// m_target's window, with an entity for that agent. Tests then ask the same agent through the
// engine (Ask) and through the command-line tools (Tool) and compare the answers.
class SnmpInteropTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_address = testsupport::LoopbackAddress(2);
        m_folder = testsupport::ScratchPath("snmpd");
        std::string why;
        // Without a working snmpd the test is skipped rather than failed; why says which step
        // failed.
        if (!m_snmpd.Start(m_address, m_folder, &why)) GTEST_SKIP() << why;
        m_session = SnmpOpen(m_target.GetSafeHwnd(), kNotifyMsg);
        m_entity = SnmpStrToEntity(m_session, m_address.c_str());
        ASSERT_NE(m_entity, 0u);
    }
    void TearDown() override {
        EngineTest::TearDown();
        m_snmpd.Stop();
    }

    // Result of Ask. ok is set only when a response carrying the request's id arrived in time.
    // errorStatus and errorIndex stay -1 until some PDU is read. bindings holds each name and
    // value in the tools' text form.
    struct Answer {
        bool ok = false;
        smiINT errorStatus = -1;
        smiINT errorIndex = -1;
        Bindings bindings;
    };

    // One request through the engine; waits for the answer with its id.
    Answer Ask(smiINT type, const std::vector<std::pair<std::string, smiVALUE>>& vbs,
               const std::string& community = "public", DWORD waitMs = 3000) {
        Answer a;
        const HSNMP_CONTEXT ctx = Community(m_session, community);
        const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
        for (const auto& [name, value] : vbs) {
            Oid oid(name.c_str());
            // Index 0 appends, so the bindings keep the order of vbs, which the errorIndex checks
            // rely on.
            EXPECT_EQ(SnmpSetVb(vbl, 0, &oid.oid, &value), 1u);
        }
        const HSNMP_PDU pdu = SnmpCreatePdu(m_session, type, 0, 0, 0, vbl);
        // The returned value is the request id the engine chose; the loop below matches replies
        // against it.
        const SNMPAPI_STATUS id = SnmpSendMsg(m_session, 0, m_entity, ctx, pdu);
        EXPECT_NE(id, 0u);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        // Each pass waits up to 100 ms for one more notification, then tries to receive whether or
        // not one came. A missed notification therefore costs only time, and the loop ends at the
        // matching response or at the deadline.
        while (!a.ok && std::chrono::steady_clock::now() < end) {
            m_target.WaitFor(m_target.m_count + 1, 100);
            HSNMP_ENTITY src = 0, dst = 0;
            HSNMP_CONTEXT rctx = 0;
            HSNMP_PDU rpdu = 0;
            const SNMPAPI_STATUS got = SnmpRecvMsg(m_session, &src, &dst, &rctx, &rpdu);
            // Nothing is queued yet, so the loop tries again until the deadline.
            if (!rpdu) continue;
            HSNMP_VBL list = 0;
            smiINT rtype = 0;
            SnmpGetPduData(rpdu, &rtype, nullptr, &a.errorStatus, &a.errorIndex, &list);
            if (got == id && rtype == SNMP_PDU_RESPONSE) {
                a.ok = true;
                // Bindings are numbered from 1. Each name gets a leading dot and each value goes
                // through ToolText, so the pair compares directly with ParseTool's output.
                for (smiUINT32 i = 1; i <= SnmpCountVbl(list); ++i) {
                    smiOID n;
                    smiVALUE v;
                    SnmpGetVb(list, i, &n, &v);
                    a.bindings.emplace_back(std::string(".").append(OidText(n)), ToolText(v));
                    // The name and value descriptors are released once their text has been taken.
                    SnmpFreeDescriptor(SNMP_SYNTAX_OID, &n);
                    SnmpFreeDescriptor(v.syntax, &v.value);
                }
            }
            // The received list, PDU, context and both entities are freed on every pass, whether
            // or not the message matched.
            SnmpFreeVbl(list);
            SnmpFreePdu(rpdu);
            SnmpFreeContext(rctx);
            SnmpFreeEntity(src);
            SnmpFreeEntity(dst);
        }
        SnmpFreePdu(pdu);
        SnmpFreeVbl(vbl);
        SnmpFreeContext(ctx);
        return a;
    }

    // Every tool call speaks SNMPv1 with a 2-second timeout and one retry, and prints numeric
    // names, bare values, hex strings, raw timeticks and no enum labels. The caller's arguments
    // follow, and the net-snmp environment keeps the tools' configuration inside the test folder.
    ProcessResult Tool(const std::string& name, std::vector<std::string> args) {
        std::vector<std::string> argv = {
            FindProgram(name), "-v1", "-t", "2", "-r", "1", "-On", "-Oq", "-Ox", "-Ot", "-Oe"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProcess(argv, NetSnmpEnvironment(m_folder));
    }

    // Counts notifications posted to its window; Ask waits on m_count to learn that something
    // arrived.
    CNotifyCounter m_target;
    CSnmpd m_snmpd;
    std::string m_address;
    std::string m_folder;
    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_entity = 0;
};

// True only for names strictly below root: the first root.size()+1 characters must equal root plus
// a dot. With root .1.3.6.1.2.1.1, the name .1.3.6.1.2.1.10.1 fails at the '0', and root itself
// fails for lack of the dot.
bool InSubtree(const std::string& name, const std::string& root) {
    return name.compare(0, root.size() + 1, root + ".") == 0;
}

// snmpwalk over the system group is the reference. The engine then walks the same subtree with
// GetNext and must return the same names in the same order, with the same values.
TEST_F(SnmpInteropTest, WalkMatchesSnmpwalk) {
    const std::string root = ".1.3.6.1.2.1.1";
    const ProcessResult tool = Tool("snmpwalk", {"-c", "public", m_address, root});
    ASSERT_EQ(tool.exitCode, 0) << tool.output;
    const Bindings expected = ParseTool(tool.output);
    // Requiring more than five entries shows the agent really served the group, so an empty walk
    // cannot pass by matching an empty reference.
    ASSERT_GT(expected.size(), 5u);

    Bindings walked;
    std::string next = root;
    // The limit of 200 steps bounds the walk if the agent never leaves the subtree.
    for (int i = 0; i < 200; ++i) {
        // Oid takes names without the leading dot that the tool form carries, hence substr(1).
        const Answer a = Ask(SNMP_PDU_GETNEXT, {{next.substr(1), NullValue()}});
        ASSERT_TRUE(a.ok) << next;
        // An SNMPv1 agent answers a GetNext past its last object with an error status. Otherwise
        // the walk ends at the first name outside root.
        if (a.errorStatus != 0 || !InSubtree(a.bindings[0].first, root)) break;
        walked.push_back(a.bindings[0]);
        next = a.bindings[0].first;
    }
    ASSERT_EQ(walked.size(), expected.size());
    for (size_t i = 0; i < walked.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(walked[i].first, expected[i].first);
        if (expected[i].first != ".1.3.6.1.2.1.1.3.0") {  // sysUpTime moves on
            EXPECT_EQ(walked[i].second, expected[i].second);
        }
    }
}

// Six scalars from the system group go out in a single request, once through snmpget and once
// through the engine. The answers must match name for name and value for value, in the same order.
TEST_F(SnmpInteropTest, GetMatchesSnmpget) {
    const std::vector<std::string> names = {".1.3.6.1.2.1.1.1.0", ".1.3.6.1.2.1.1.2.0",
                                            ".1.3.6.1.2.1.1.4.0", ".1.3.6.1.2.1.1.5.0",
                                            ".1.3.6.1.2.1.1.6.0", ".1.3.6.1.2.1.1.8.0"};
    std::vector<std::string> args = {"-c", "public", m_address};
    std::vector<std::pair<std::string, smiVALUE>> vbs;
    for (const std::string& n : names) {
        args.push_back(n);
        vbs.emplace_back(n.substr(1), NullValue());
    }
    const ProcessResult tool = Tool("snmpget", args);
    ASSERT_EQ(tool.exitCode, 0) << tool.output;
    const Answer a = Ask(SNMP_PDU_GET, vbs);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.errorStatus, 0);
    EXPECT_EQ(a.bindings, ParseTool(tool.output));

    // A missing name: the same status, and the index names the same binding.
    const std::string missing = ".1.3.6.1.2.1.1.99.0";
    const ProcessResult toolMissing =
        Tool("snmpget", {"-c", "public", m_address, names[0], missing});
    const Answer b =
        Ask(SNMP_PDU_GET, {{names[0].substr(1), NullValue()}, {missing.substr(1), NullValue()}});
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.errorStatus, SNMP_ERROR_NOSUCHNAME);
    EXPECT_EQ(b.errorStatus, StatusByName(toolMissing.output)) << toolMissing.output;
    // The missing name is the second binding, and SNMPv1 counts bindings from 1.
    EXPECT_EQ(b.errorIndex, 2);
    // snmpget names the failing object itself, which confirms the tool saw the same error.
    EXPECT_NE(toolMissing.output.find("Failed object: " + missing), std::string::npos)
        << toolMissing.output;

    // A wrong community gets no answer at all.
    EXPECT_FALSE(Ask(SNMP_PDU_GET, {vbs[0]}, "wrong", 500).ok);
}

// Writes sysContact through the engine and reads it with snmpget, then the other way round, so
// each side must decode what the other encodes.
TEST_F(SnmpInteropTest, SetsAreSeenBothWays) {
    const std::string contact = "1.3.6.1.2.1.1.4.0";
    const std::string mine = "set by the engine";
    // Sets use the private community, which the agent's configuration grants write access.
    const Answer set = Ask(SNMP_PDU_SET, {{contact, OctetsValue(mine)}}, "private");
    ASSERT_TRUE(set.ok);
    EXPECT_EQ(set.errorStatus, 0);
    ProcessResult tool = Tool("snmpget", {"-c", "public", m_address, "." + contact});
    ASSERT_EQ(ParseTool(tool.output).size(), 1u) << tool.output;
    // The tool prints the string as hex, so the expected text is the engine's string passed
    // through ToolText.
    EXPECT_EQ(ParseTool(tool.output)[0].second, ToolText(OctetsValue(mine)));

    tool = Tool("snmpset", {"-c", "private", m_address, "." + contact, "s", "set by the tool"});
    ASSERT_EQ(tool.exitCode, 0) << tool.output;
    const Answer get = Ask(SNMP_PDU_GET, {{contact, NullValue()}});
    ASSERT_TRUE(get.ok);
    EXPECT_EQ(get.bindings[0].second, ToolText(OctetsValue("set by the tool")));

    // Refused sets: the engine reads the status the tool reports.
    const ProcessResult refused =
        Tool("snmpset", {"-c", "private", m_address, ".1.3.6.1.2.1.1.1.0", "s", "x"});
    // The same refused set is sent by the tool and by the engine. The engine's status must equal
    // the one the tool names, and the index must point at the only binding.
    const Answer bad = Ask(SNMP_PDU_SET, {{"1.3.6.1.2.1.1.1.0", OctetsValue("x")}}, "private");
    ASSERT_TRUE(bad.ok);
    EXPECT_NE(bad.errorStatus, 0);
    EXPECT_EQ(bad.errorStatus, StatusByName(refused.output)) << refused.output;
    EXPECT_EQ(bad.errorIndex, 1);
}

// Port 162 is shared by every process on the machine: wait for it to be free.
bool RegisterTraps(HSNMP_SESSION s) {
    for (int i = 0; i < 100; ++i) {
        if (SnmpRegister(s, 0, 0, 0, nullptr, 1)) return true;
        if (SnmpGetLastError(s) != SNMPAPI_TL_NOT_AVAILABLE) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// snmptrap sends an SNMPv1 trap with enterprise 1.3.6.1.4.1.99, generic 6, specific 17, uptime
// 1234 and one string binding. The engine must deliver it as an SNMPv2 trap that starts with
// sysUpTime and snmpTrapOID (the enterprise, then 0, then the specific number), keeps the original
// binding, and ends with snmpTrapEnterprise.
TEST_F(SnmpInteropTest, SnmptrapV1ArrivesAsV2Trap) {
    ASSERT_TRUE(RegisterTraps(m_session));
    // The trap goes to the standard trap port on loopback address 1, not to the agent's address.
    const std::string to = testsupport::LoopbackAddress(1) + ":162";
    const ProcessResult tool =
        RunProcess({FindProgram("snmptrap"), "-v", "1", "-c", "public", to, "1.3.6.1.4.1.99",
                    "127.0.0.9", "6", "17", "1234", "1.3.6.1.2.1.1.5.0", "s", "trap text"},
                   NetSnmpEnvironment(m_folder));
    ASSERT_EQ(tool.exitCode, 0) << tool.output;
    ASSERT_TRUE(m_target.WaitFor(1));
    HSNMP_ENTITY src = 0, dst = 0;
    HSNMP_CONTEXT ctx = 0;
    HSNMP_PDU pdu = 0;
    EXPECT_EQ(SnmpRecvMsg(m_session, &src, &dst, &ctx, &pdu), 1u);
    ASSERT_NE(pdu, 0u);
    smiINT type = 0;
    HSNMP_VBL list = 0;
    SnmpGetPduData(pdu, &type, nullptr, nullptr, nullptr, &list);
    EXPECT_EQ(type, SNMP_PDU_TRAP);
    EXPECT_EQ(
        BindingTexts(list),
        (std::vector<std::string>{
            "1.3.6.1.2.1.1.3.0=43:1234", "1.3.6.1.6.3.1.1.4.1.0=6:1.3.6.1.4.1.99.0.17",
            "1.3.6.1.2.1.1.5.0=4:747261702074657874", "1.3.6.1.6.3.1.1.4.3.0=6:1.3.6.1.4.1.99"}));
    // Status 0 turns trap receipt back off for this session.
    SnmpRegister(m_session, 0, 0, 0, nullptr, 0);
}

// A capture of raw IPv4 datagrams from 127.0.0.1 to port 161 of 127.0.0.2.
void WritePcap(const std::string& path, const std::vector<ByteVec>& messages) {
    ByteVec file;
    // put32 and put16 write the file's own fields least significant byte first; the packet headers
    // below are built big-endian by hand.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<smiBYTE>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        file.push_back(static_cast<smiBYTE>(v));
        file.push_back(static_cast<smiBYTE>(v >> 8));
    };
    // Classic pcap file header: magic number, version 2.4, zero time zone and accuracy, a
    // 65535-byte snap length and link type 101; each message then follows as one record.
    put32(0xA1B2C3D4);
    put16(2);
    put16(4);
    put32(0);
    put32(0);
    put32(65535);
    put32(101);  // raw IP
    // Each record's timestamp is i seconds, and the IP identification field also carries i, cut to
    // one byte.
    for (size_t i = 0; i < messages.size(); ++i) {
        const ByteVec& m = messages[i];
        // Lengths include the headers, an 8-byte UDP header and a 20-byte IPv4 header without
        // options, so a 40-byte message gives udpLen 48 and ipLen 68.
        const size_t udpLen = 8 + m.size(), ipLen = 20 + udpLen;
        ByteVec pkt = {0x45,
                       0,
                       static_cast<smiBYTE>(ipLen >> 8),
                       static_cast<smiBYTE>(ipLen),
                       0,
                       static_cast<smiBYTE>(i),
                       0,
                       0,
                       64,
                       17,
                       0,
                       0,
                       127,
                       0,
                       0,
                       1,
                       127,
                       0,
                       0,
                       2,
                       0x9C,
                       0x40,
                       0,
                       161,
                       static_cast<smiBYTE>(udpLen >> 8),
                       static_cast<smiBYTE>(udpLen),
                       0,
                       0};
        pkt.insert(pkt.end(), m.begin(), m.end());
        put32(static_cast<std::uint32_t>(i));
        put32(0);
        // Captured and original lengths are equal, since nothing is truncated.
        put32(static_cast<std::uint32_t>(pkt.size()));
        put32(static_cast<std::uint32_t>(pkt.size()));
        file.insert(file.end(), pkt.begin(), pkt.end());
    }
    testsupport::WriteBytes(path, std::string(file.begin(), file.end()));
}

// Needs no agent: messages are only encoded, never sent.
class SnmpTsharkTest : public EngineTest {};

// Wireshark's expert severity of a warning (notes and chats lie below).
constexpr unsigned long kExpertWarning = 0x00600000;

// Encodes one message per row, writes them all to a capture and has tshark dissect it. Each frame
// must come out as raw IP, UDP and SNMP, carrying the engine's request id, as many names as
// bindings, no malformed mark, and no expert item at warning level or above.
TEST_F(SnmpTsharkTest, EveryEncodedMessageDissectsCleanly) {
    const std::string tshark = FindProgram("tshark");
    if (tshark.empty()) GTEST_SKIP() << "tshark is not installed";
    // A session without a window is enough for encoding.
    const HSNMP_SESSION s = SnmpOpen(0, 0);
    const HSNMP_ENTITY e = SnmpStrToEntity(s, "127.0.0.2");
    const HSNMP_CONTEXT ctx = Community(s, "public");

    // Every syntax the engine can hold, in one list.
    const std::string text = "corvane", ip("\x7F\x00\x00\x01", 4), opaque("\x9F\x78\x04", 3);
    const smiBYTE bits[] = {0xA0};
    // Values sit at the edges of their encodings: -129 and 2147483647 need more than one content
    // byte, and 4294967295 in the unsigned syntaxes needs a leading zero byte in BER.
    std::vector<smiVALUE> values = {IntValue(-129),
                                    IntValue(2147483647),
                                    OctetsValue(text),
                                    NullValue(),
                                    OctetsValue(ip, SNMP_SYNTAX_IPADDR),
                                    OctetsValue(opaque, SNMP_SYNTAX_OPAQUE)};
    for (smiUINT32 syntax :
         {SNMP_SYNTAX_CNTR32, SNMP_SYNTAX_GAUGE32, SNMP_SYNTAX_TIMETICKS, SNMP_SYNTAX_UINT32}) {
        smiVALUE v;
        v.syntax = syntax;
        v.value.uNumber = 4294967295u;
        values.push_back(v);
    }
    smiVALUE c64;
    c64.syntax = SNMP_SYNTAX_CNTR64;
    c64.value.hNumber = {0x80000000, 1};
    values.push_back(c64);
    // The last sub-identifier is the largest value 32 bits can hold.
    Oid enterprise("1.3.6.1.4.1.99.200.4294967295");
    smiVALUE oidValue;
    oidValue.syntax = SNMP_SYNTAX_OID;
    oidValue.value.oid = enterprise.oid;
    values.push_back(oidValue);
    smiVALUE bitsValue;
    bitsValue.syntax = SNMP_SYNTAX_BITS;
    bitsValue.value.string = {3, const_cast<smiLPBYTE>(bits)};
    values.push_back(bitsValue);
    // The three exception syntaxes carry no value, so only syntax is set.
    for (smiUINT32 syntax :
         {SNMP_SYNTAX_NOSUCHOBJECT, SNMP_SYNTAX_NOSUCHINSTANCE, SNMP_SYNTAX_ENDOFMIBVIEW}) {
        smiVALUE v;
        v.syntax = syntax;
        values.push_back(v);
    }
    const HSNMP_VBL all = SnmpCreateVbl(s, nullptr, nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
        // Each value gets its own name, 1.3.6.1.4.1.99.1.N.0 with N counting from 1, so tshark
        // sees one name per binding.
        Oid name(("1.3.6.1.4.1.99.1." + std::to_string(i + 1) + ".0").c_str());
        ASSERT_EQ(SnmpSetVb(all, 0, &name.oid, &values[i]), 1u);
    }
    const HSNMP_VBL one = SnmpCreateVbl(s, nullptr, nullptr);
    Oid sysName("1.3.6.1.2.1.1.5.0");
    const smiVALUE null = NullValue();
    SnmpSetVb(one, 0, &sysName.oid, &null);
    const HSNMP_VBL full = SnmpCreateVbl(s, nullptr, nullptr);
    // full holds 32 bindings of the same name, for a larger message.
    for (int i = 0; i < 32; ++i) SnmpSetVb(full, 0, &sysName.oid, &null);

    // One message per row: PDU type, request id, list, then the error status and error index
    // fields. For GetBulk the last two carry non-repeaters and max-repetitions.
    struct Row {
        smiINT type;
        smiINT32 id;
        HSNMP_VBL vbl;
        smiINT status, index;
    } rows[] = {
        {SNMP_PDU_GET, 0, one, 0, 0},       {SNMP_PDU_GETNEXT, 0, full, 0, 0},
        {SNMP_PDU_SET, 0, all, 0, 0},       {SNMP_PDU_RESPONSE, 300, all, 0, 0},
        {SNMP_PDU_RESPONSE, -5, one, 2, 1}, {SNMP_PDU_GETBULK, 0, one, 0, 10},
        {SNMP_PDU_INFORM, 0, all, 0, 0},    {SNMP_PDU_TRAP, 2147483647, all, 0, 0},
    };
    std::vector<ByteVec> messages;
    std::vector<std::string> expected;
    for (const Row& r : rows) {
        const HSNMP_PDU pdu = SnmpCreatePdu(s, r.type, r.id, r.status, r.index, r.vbl);
        smiINT32 id = 0;
        // The id is read back from the PDU rather than taken from the row, so the expected text
        // holds whatever id the engine stored, including for rows given 0.
        SnmpGetPduData(pdu, nullptr, &id, nullptr, nullptr, nullptr);
        smiOCTETS out;
        // The encoded bytes are copied into messages and the engine's buffer is released at once.
        ASSERT_NE(SnmpEncodeMsg(s, 0, e, ctx, pdu, &out), 0u);
        messages.emplace_back(out.ptr, out.ptr + out.len);
        SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &out);
        // tshark's line for a clean frame: the protocol chain, the id, the binding count, an empty
        // malformed field and an empty list of severe expert levels.
        expected.push_back("raw:ip:udp:snmp|" + std::to_string(id) + "|" +
                           std::to_string(SnmpCountVbl(r.vbl)) + "||");
    }
    const std::string pcap = testsupport::ScratchPath("encoded.pcap");
    WritePcap(pcap, messages);
    // tshark prints one line per frame with five fields joined by |, and a field seen several
    // times keeps all occurrences joined by commas. HOME points at a scratch folder so that no
    // personal tshark profile applies.
    const ProcessResult r = RunProcess({tshark, "-n",
                                        "-r",   pcap,
                                        "-T",   "fields",
                                        "-E",   "separator=|",
                                        "-E",   "occurrence=a",
                                        "-E",   "aggregator=,",
                                        "-e",   "frame.protocols",
                                        "-e",   "snmp.request_id",
                                        "-e",   "snmp.name",
                                        "-e",   "_ws.malformed",
                                        "-e",   "_ws.expert.severity"},
                                       {"HOME=" + testsupport::ScratchPath("")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> lines;
    size_t pos = 0;
    // Each output line is split on |, and only lines with exactly five fields are frames.
    while (pos < r.output.size()) {
        const size_t end = r.output.find('\n', pos);
        std::string line = r.output.substr(pos, end - pos);
        // Count the names rather than compare them.
        std::vector<std::string> f;
        size_t p = 0;
        for (size_t bar; (bar = line.find('|', p)) != std::string::npos; p = bar + 1)
            f.push_back(line.substr(p, bar - p));
        f.push_back(line.substr(p));
        if (f.size() == 5) {
            // names counts the comma-joined snmp.name values: an empty field means 0, and a,b,c
            // means 3.
            const size_t names = f[2].empty() ? 0 : 1 + std::count(f[2].begin(), f[2].end(), ',');
            // Notes (the exception values) are fine; warnings and errors are not.
            std::string severe;
            size_t q = 0;
            // Each severity at or above kExpertWarning is kept, followed by a semicolon, so a
            // clean frame leaves severe empty.
            while (q < f[4].size()) {
                const size_t comma = std::min(f[4].find(',', q), f[4].size());
                const std::string level = f[4].substr(q, comma - q);
                if (std::stoul(level) >= kExpertWarning) severe += level + ";";
                q = comma + 1;
            }
            // The frame line is rebuilt with the count in place of the names and the severe levels
            // in place of the raw ones, matching the form of expected.
            line = f[0] + "|" + f[1] + "|" + std::to_string(names) + "|" + f[3] + "|" + severe;
        }
        // Frames only: tshark's own remarks on standard error have no fields.
        if (f.size() == 5) lines.push_back(line);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    // Comparing whole vectors also checks that tshark saw exactly as many frames as were written,
    // in order.
    EXPECT_EQ(lines, expected) << r.output;
}

}  // namespace
