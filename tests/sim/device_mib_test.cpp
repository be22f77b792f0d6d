// The simulated unit's device MIB: what each profile holds (levels gate
// objects, counts make rows, the device line gives the prefix), and the
// unit's SNMP behaviour answered by the agent core, without sockets.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/agent/agent_ber.h"
#include "sim/mib/device_unit.h"

namespace {

using namespace sim;

// Turns every object BuildDeviceMib makes for the profile into OID text and cuts off the
// enterprise prefix, so the rows below can name objects by a suffix such as .6.2.4.0; OIDs outside
// the enterprise arc stay whole, as 1.3.6.1.2.1.2.2.1.5.1 does.
std::set<std::string> Suffixes(const DeviceProfile& p) {
    std::set<std::string> out;
    for (const DeviceObject& o : BuildDeviceMib(p)) {
        std::string text = OidText(o.oid);
        // rfind starting at 0 can only match at position 0, so this is a prefix test, and the
        // trailing dot keeps enterprise 1.2 from matching 1.23; substr keeps the dot, so E.6.2.4.0
        // becomes .6.2.4.0.
        out.insert(text.rfind(p.enterprise + ".", 0) == 0 ? text.substr(p.enterprise.size())
                                                          : text);
    }
    return out;
}

TEST(DeviceMib, ProfilesSelectTheObjects) {
    // Each row names a profile and suffixes that must and must not be among its objects; a profile
    // FindProfile does not know ends the test at the ASSERT.
    struct Row {
        const char* profile;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } rows[] = {
        {"full",
         {".6.3.1.4.18.0", ".6.2.3.2.1.22.4", ".6.2.4.0", ".6.3.1.4.25.1.5.2", ".6.3.5.4.4.1.8.2",
          ".1.15.2.1.3.5", "1.3.6.1.2.1.2.2.1.5.1"},
         {".6.2.3.2.1.2.5", ".5.1.0", ".6.3.1.4.10.1.2.5"}},
        {"level1",
         {".6.3.1.4.1.0", ".6.2.3.2.1.12.1", ".6.3.1.4.10.1.2.2"},
         {".6.3.1.4.12.0", ".6.3.1.6.0", ".6.3.1.4.17.0", ".6.2.3.2.1.14.1", ".6.2.4.0", ".6.2.5.0",
          ".6.3.2.4.16.0", ".6.3.1.4.23.0"}},
        {"empty",
         {".1.15.1.0", ".6.2.3.2.1.2.1"},
         {".1.15.2.1.2.1", ".6.3.2.1.0", ".6.2.3.2.1.2.2"}},
        {"wide",
         {".6.2.3.2.1.2.6", ".6.3.1.4.10.1.5.12", ".1.15.2.1.2.9", ".6.3.7.2.0",
          ".6.3.2.4.9.1.2.8"},
         {".6.2.3.2.1.2.7", ".6.3.1.4.10.1.2.13"}},
        {"tokenring", {".5.1.0", ".5.3.5.0"}, {".6.3.5.1.0", ".6.3.3.1.0"}},
        {"matrix-5-3-4-2",
         {".6.2.3.2.1.17.1", ".6.3.1.6.0", ".6.3.2.4.16.0"},
         {".6.2.3.2.1.18.1", ".6.3.1.4.17.0", ".6.3.2.4.19.0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        auto profile = FindProfile(row.profile);
        ASSERT_TRUE(profile.has_value());
        auto held = Suffixes(*profile);
        for (const char* s : row.present) EXPECT_TRUE(held.count(s)) << s;
        for (const char* s : row.absent) EXPECT_FALSE(held.count(s)) << s;
    }
    // The oem profile has kOemEnterpriseOid as its prefix but still holds .6.3.1.4.1.0, so a
    // different device line moves the objects under another prefix.
    auto oem = FindProfile("oem");
    ASSERT_TRUE(oem.has_value());
    EXPECT_EQ(oem->enterprise, kOemEnterpriseOid);
    EXPECT_TRUE(Suffixes(*oem).count(".6.3.1.4.1.0"));
    // The ifSpeed object of interface 1 carries 16000000 for tokenring; if that object were
    // missing, the loop would simply check nothing.
    auto tr = FindProfile("tokenring");
    for (const DeviceObject& o : BuildDeviceMib(*tr))
        if (OidText(o.oid) == "1.3.6.1.2.1.2.2.1.5.1") {
            EXPECT_EQ(o.value.m_integer, 16000000);
        }
}

// Each of these texts is refused with no profile; the error for the bad ports value names the key.
TEST(DeviceMib, ProfileTextIsChecked) {
    std::string error;
    EXPECT_FALSE(ParseProfile("ports=x\n", &error).has_value());
    EXPECT_NE(error.find("ports"), std::string::npos);
    EXPECT_FALSE(ParseProfile("colour=red\n", &error).has_value());
    EXPECT_FALSE(ParseProfile("protocols=1TCP\n", &error).has_value());
    EXPECT_FALSE(ParseProfile("line=other\n", &error).has_value());
    // A valid text skips # comment lines, takes protocols as comma-separated number:name pairs,
    // and a value.<suffix>=text line overrides the object at enterprise plus suffix, here .1.3.0
    // becoming Box.
    auto p = ParseProfile("# comment\nport_count=3\nprotocols=1:TCP/IP,9:X\nvalue..1.3.0=Box\n");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->portCount, 3);
    ASSERT_EQ(p->protocols.size(), 2u);
    EXPECT_EQ(p->protocols[1].first, 9);
    bool renamed = false;
    for (const DeviceObject& o : BuildDeviceMib(*p))
        if (OidText(o.oid) == p->enterprise + ".1.3.0") renamed = o.value.m_octets == "Box";
    EXPECT_TRUE(renamed);
    // Every name ProfileNames lists must resolve, while a matrix name with only two numbers does
    // not, unlike matrix-5-3-4-2 above.
    for (const std::string& name : ProfileNames())
        EXPECT_TRUE(FindProfile(name).has_value()) << name;
    EXPECT_FALSE(FindProfile("matrix-1-2").has_value());
}

// The unit's answers, one request at a time through the agent core.
class DeviceUnitTest : public ::testing::Test {
protected:
    // Every test gets a fresh unit from the full profile, so settings written in one test do not
    // reach another.
    DeviceUnitTest() : unit(*FindProfile("full"), "127.0.0.2") {}
    // Encodes one request, hands it straight to the unit's agent as if it had come over UDP, and
    // decodes the first answer; a suffix starting with a dot goes under the unit's enterprise
    // prefix, other text is a full OID.
    SnmpMessage Ask(std::uint8_t pdu, const std::string& community,
                    std::vector<std::pair<std::string, SnmpValue>> bindings) {
        SnmpMessage m;
        m.m_community = community;
        m.m_pdu = pdu;
        // Request ids count up from 1 within each test.
        m.m_requestId = ++id;
        for (auto& [suffix, value] : bindings) {
            std::string dotted = suffix[0] == '.' ? unit.Enterprise() + suffix : suffix;
            m.m_bindings.push_back({*ParseOid(dotted), value});
        }
        auto bytes = EncodeMessage(m);
        auto answers = unit.Agent().HandleRequest(bytes.data(), bytes.size(), AgentTransport::Udp);
        // No answer comes back as a message with request id and error status -1, which the rows
        // read as status -1.
        if (answers.empty()) return SnmpMessage{0, "", 0, -1, -1, -1, {}};
        auto answer = DecodeMessage(answers[0].m_bytes.data(), answers[0].m_bytes.size());
        // An answer that does not decode becomes a default SnmpMessage.
        return answer.value_or(SnmpMessage{});
    }
    CSimDeviceUnit unit;
    int id = 0;
};

TEST_F(DeviceUnitTest, AccessRules) {
    const SnmpValue none;
    // Each row is one request with one binding; status is the expected error status, 0 for
    // success.
    struct Row {
        const char* name;
        std::uint8_t pdu;
        const char* community;
        const char* oid;
        SnmpValue value;
        int status;  // -1: no answer
    } rows[] = {
        {"read with GET community", kGetRequest, "public", ".1.3.0", none, 0},
        {"read with SET community", kGetRequest, "private", ".1.3.0", none, 0},
        {"read with another community", kGetRequest, "nobody", ".1.3.0", none, -1},
        {"set with GET community", kSetRequest, "public", ".6.3.1.4.4.0", SnmpValue::Int(2), -1},
        {"set a setting", kSetRequest, "private", ".6.3.1.4.4.0", SnmpValue::Int(2), 0},
        {"set a read-only object", kSetRequest, "private", ".1.3.0", SnmpValue::Str("x"),
         kReadOnly},
        {"read the write-only SET community", kGetRequest, "public", ".3.4.0", none, kNoSuchName},
        {"set the write-only SET community", kSetRequest, "private", ".3.4.0", SnmpValue::Str("s2"),
         0},
        {"absent object", kGetRequest, "public", ".5.1.0", none, kNoSuchName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SnmpMessage answer = Ask(row.pdu, row.community, {{row.oid, row.value}});
        EXPECT_EQ(answer.m_errorStatus, row.status);
        // A real answer echoes the positive request id, so id -1 tells silence apart from any
        // error status.
        if (row.status == -1) {
            EXPECT_EQ(answer.m_requestId, -1);
        }
    }
    // GetNext walks past the write-only object.
    SnmpMessage next = Ask(kGetNextRequest, "public", {{".3.3.0", none}});
    ASSERT_EQ(next.m_errorStatus, 0);
    // The walk from .3.3.0 lands on .3.5.0, skipping .3.4.0, which GET refuses above with
    // kNoSuchName.
    EXPECT_EQ(OidText(next.m_bindings[0].m_oid), unit.Enterprise() + ".3.5.0");
}

TEST_F(DeviceUnitTest, SettingsCommandsAndPasswords) {
    const SnmpValue none;
    // The object at .1.10.0 reads 1, then 2 once .6.3.1.4.16.0 is set to 5, so it follows that
    // setting.
    EXPECT_EQ(Ask(kGetRequest, "public", {{".1.10.0", none}}).m_bindings[0].m_value.m_integer, 1);
    ASSERT_EQ(Ask(kSetRequest, "private", {{".6.3.1.4.16.0", SnmpValue::Int(5)}}).m_errorStatus, 0);
    EXPECT_EQ(Ask(kGetRequest, "public", {{".1.10.0", none}}).m_bindings[0].m_value.m_integer, 2);

    ASSERT_EQ(
        Ask(kSetRequest, "private", {{".6.3.1.4.14.0", SnmpValue::Str("secret")}}).m_errorStatus,
        0);
    // A password written with the set community reads back as an empty string.
    EXPECT_EQ(Ask(kGetRequest, "public", {{".6.3.1.4.14.0", none}}).m_bindings[0].m_value.m_octets,
              "");

    ASSERT_EQ(Ask(kSetRequest, "private", {{".2.3.0", SnmpValue::Int(2)}}).m_errorStatus, 0);
    // Writing 2 to the command object succeeds, yet it reads back 1 afterwards, so the value is
    // not kept.
    EXPECT_EQ(Ask(kGetRequest, "public", {{".2.3.0", none}}).m_bindings[0].m_value.m_integer, 1);

    // Restore-defaults puts the setting back.
    ASSERT_EQ(Ask(kSetRequest, "private", {{".2.4.0", SnmpValue::Int(2)}}).m_errorStatus, 0);
    // The setting written to 5 above now reads 0.
    EXPECT_EQ(Ask(kGetRequest, "public", {{".6.3.1.4.16.0", none}}).m_bindings[0].m_value.m_integer,
              0);

    // The reset command silences the unit until the reset is over.
    unit.SetResetSilence(std::chrono::milliseconds(50));
    // The reset set is still answered; the silence starts with it, so IsSilent and the unanswered
    // GET both fall within the 50 ms.
    ASSERT_EQ(Ask(kSetRequest, "private", {{".2.2.0", SnmpValue::Int(2)}}).m_errorStatus, 0);
    EXPECT_TRUE(unit.IsSilent());
    EXPECT_EQ(Ask(kGetRequest, "public", {{".1.3.0", none}}).m_requestId, -1);
}

}  // namespace
