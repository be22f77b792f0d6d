// The group base and the device's groups against simulated units: the split
// of large reads (driven by the device's tooBig index), writes of only what
// changed, write-only variables, the level rules of each group against the
// profiles, tables and per-port groups, Token Ring detection and a reset.

#include <chrono>
#include <thread>

#include "access/groups/community_group.h"
#include "access/groups/device_command_group.h"
#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/protocol_enable_group.h"
#include "access/groups/smtp_trap_dest_group.h"
#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/groups/tech_support_group.h"
#include "access/groups/token_ring_group.h"
#include "access/groups/trap_dest_group.h"
#include "access/nw_groups/ipx_trap_dest_group.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Each test starts a simulated unit from a named profile, opens a session to it, builds one or
// more groups and refreshes them. It then checks the groups' answers and the fixture's request log
// (binding counts per request, OIDs, PDU types), clearing the log first so the counts cover only
// the step under test. Writes go through a group's setters, which mark variables, and then
// SetModified, which sends the marked ones; the test then reads the unit's stored values directly.
// The engine environment registered here is set up once for every test in the file.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// A group of n readable variables: the port table's columns, port by port.
class WideGroup : public CMibGroup {
public:
    // Walks columns 2 to 12 of one port before moving to the next: i=0 gives column 2 of port 1,
    // i=10 column 12 of port 1, i=11 column 2 of port 2, so 40 variables span ports 1 to 4. The
    // loop stops on the group's own count, not on i.
    explicit WideGroup(int n) {
        for (int i = 0; AddCount() < n; ++i) {
            int port = i / 11 + 1, column = i % 11 + 2;
            AddVariableText(".6.2.3.2.1." + std::to_string(column) + "." + std::to_string(port));
        }
    }

private:
    int AddCount() const { return GetVariableCount(); }
};

class GroupTest : public SimUnitTest {
protected:
    // The unit is started before the session to it is opened, and the shared get and set timeouts
    // are set to 30 before that session exists.
    void Start(const std::string& profile) {
        StartUnit(profile);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);
    }
    std::unique_ptr<CSnmpSession> session;
};

TEST_F(GroupTest, LargeReadsSplitByTheDevicesIndex) {
    Start("wide");
    // requests lists the binding count of each request in order. With tooBigAt 10, the second
    // request of 23 fails at index 10, so it is sent again as the 9 bindings ahead of that index
    // and then the other 14.
    struct Row {
        const char* name;
        int variables;
        int tooBigAt;  // on the second request; 0: none
        std::vector<size_t> requests;
    } rows[] = {
        {"40 variables", 40, 0, {17, 23}},
        {"tooBig at index 10", 40, 10, {17, 23, 9, 14}},
        {"more than one list holds", 60, 0, {17, 32, 11}},
        {"17 variables in one", 17, 0, {17}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearLog();
        // The first queued entry lets the first request through unharmed, so the tooBig lands on
        // the second.
        if (row.tooBigAt != 0) {
            Queue(sim::FaultKind::None);
            Queue(sim::FaultKind::TooBig, 1, row.tooBigAt);
        }
        WideGroup group(row.variables);
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(BindingCounts(), row.requests);
        for (int i = 0; i < row.variables; ++i)
            EXPECT_NE(group.GetVariable(i)->GetSyntax(), SNMP_SYNTAX_NULL) << i;
        // A read that needed splitting still ends at level 1, the same as one that did not.
        EXPECT_EQ(group.GetLevel(), 1);
    }
    // A device that takes one binding at a time still gets everything, led by its index.
    ClearLog();
    unit->Agent().SetMaxBindings(1);
    WideGroup small(5);
    EXPECT_EQ(small.Refresh(*session), 0);
    // Each request that is too large is followed by one of a single binding: 5 fails, 1 passes, 4
    // fails, 1 passes, and so on down to the last single binding, which passes, giving 9 requests
    // for 5 variables.
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{5, 1, 4, 1, 3, 1, 2, 1, 1}));
    // One whose tooBig index cannot help leaves the group unread.
    unit->Agent().SetMaxBindings(0);
    ClearLog();
    // Index 1 leaves no binding ahead of the failing one, so splitting cannot make the request
    // smaller and the group stops after its single request of 5.
    Queue(sim::FaultKind::TooBig, 1, 1);
    WideGroup group(5);
    EXPECT_EQ(group.Refresh(*session), kSnmpTooBig);
    EXPECT_EQ(group.GetLevel(), kMibLevelUnknown);
    EXPECT_EQ(BindingCounts(), std::vector<size_t>{5});
}

TEST_F(GroupTest, WritesOnlyWhatChangedInIndexOrder) {
    Start("full");
    CTcpIpGroup tcp;
    ASSERT_EQ(tcp.Refresh(*session), 0);
    ClearLog();
    EXPECT_EQ(tcp.SetModified(*session), 0);
    EXPECT_EQ(RequestCount(), 0u);  // nothing changed, nothing sent

    ASSERT_EQ(tcp.SetDefaultGateway("127.0.0.9"), 0);  // index 3
    ASSERT_EQ(tcp.SetSubnetMask("255.255.0.0"), 0);    // index 2
    ASSERT_EQ(tcp.SetConnectionTimeout(300), 0);       // unchanged
    ASSERT_EQ(tcp.SetConnectionTimeout(600), 0);       // index 14
    ASSERT_EQ(tcp.SetModified(*session), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_message.m_pdu, sim::kSetRequest);
    // The three changed variables go in one set request. Setting 300 first matches the value
    // already read and marks nothing, so only the later 600 marks the timeout.
    EXPECT_EQ(Oids(log[0]), (std::vector<std::string>{Full(".6.3.1.4.3.0"), Full(".6.3.1.4.2.0"),
                                                      Full(".6.3.1.4.15.0")}));
    EXPECT_EQ(unit->Find(".6.3.1.4.15.0")->m_value.m_integer, 600);
    EXPECT_EQ(unit->Find(".1.10.0")->m_value.m_integer, 2);  // the unit wants a reset now
    // The flags stay: a second write sends the same variables again.
    ASSERT_EQ(tcp.SetModified(*session), 0);
    EXPECT_EQ(Log().back().m_message.m_bindings.size(), 3u);
}

// A text value goes back as the octets the unit holds, whatever they are and
// however long: given back unchanged it is no write.
TEST_F(GroupTest, TextValuesGiveBackTheUnitsOctets) {
    auto p = Profile("full");
    // a\0b needs its explicit length because the literal alone stops at the NUL. The Dr...cker
    // literal is split so the hex escape ends after FC instead of taking the next c as another hex
    // digit.
    const std::string held[] = {std::string("a\0b", 3),
                                "PS\x01",
                                "A\x7F",
                                "Dr\xFC"
                                "cker\x80\xFF",
                                "\xC3\x28",
                                std::string(300, 'x')};
    // held[5], the 300-character value, goes to the standard sysLocation. held[0] to held[3] are
    // the names of ports 1 to 4, and held[4] is the first EtherTalk printer name.
    p.values["1.3.6.1.2.1.1.6.0"] = held[5];
    p.values[".6.2.3.2.1.2.1"] = held[0];
    p.values[".6.2.3.2.1.2.2"] = held[1];
    p.values[".6.2.3.2.1.2.3"] = held[2];
    p.values[".6.2.3.2.1.2.4"] = held[3];
    p.values[".6.3.5.4.4.1.3.1"] = held[4];
    StartUnitOf(p);
    g_nGetTimeout = g_nSetTimeout = 30;
    session = OpenSession(30);
    CSystemGroup system;
    CPortsGroup ports;
    CEtherTalkGroup etherTalk;
    ASSERT_EQ(system.Refresh(*session), 0);
    ASSERT_EQ(ports.Refresh(*session), 0);
    ASSERT_EQ(etherTalk.Refresh(*session), 0);
    std::string text;
    for (int port = 0; port < 4; ++port) {
        SCOPED_TRACE(port);
        ASSERT_EQ(ports.GetName(port, text), 0);
        EXPECT_EQ(text, held[port]);
        // Giving back the octets just read marks nothing, which the empty request log after the
        // three SetModified calls confirms.
        EXPECT_EQ(ports.SetName(port, text), 0);
    }
    ASSERT_EQ(etherTalk.GetPrinterName(text, 0), 0);
    EXPECT_EQ(text, held[4]);
    EXPECT_EQ(etherTalk.SetPrinterName(text, 0), 0);
    EXPECT_EQ(system.SetLocation(held[5]), 0);  // longer than a typed value may be
    EXPECT_FALSE(system.IsModified(CSystemGroup::kLocation));
    ClearLog();
    EXPECT_EQ(ports.SetModified(*session), 0);
    EXPECT_EQ(etherTalk.SetModified(*session), 0);
    EXPECT_EQ(system.SetModified(*session), 0);
    EXPECT_EQ(RequestCount(), 0u);
    // The display form is another value.
    ASSERT_EQ(ports.GetPortGroup(3)->GetText(CPortEntryGroup::kName, text), 0);
    // For these octets GetText shows each byte as two hex digits separated by spaces, while
    // GetName gave the raw bytes.
    EXPECT_EQ(text, "44 72 FC 63 6B 65 72 80 FF");
}

TEST_F(GroupTest, SetCommunityIsAppendedOnlyForItsWrite) {
    Start("full");
    CCommunityGroup community;
    ASSERT_EQ(community.Refresh(*session), 0);
    // There are three variables after the read and still three after both writes below, so the set
    // community is added to a write only while it is being sent.
    EXPECT_EQ(community.GetVariableCount(), 3);
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{1, 3}));  // never reads .3.4.0
    ClearLog();
    community.SetSetCommunity("newset");
    ASSERT_EQ(community.SetModified(*session), 0);
    ASSERT_EQ(community.SetGetCommunity("newget"), 0);
    // The second write carries .3.4.0 again because flags stay set after a write succeeds.
    ASSERT_EQ(community.SetModified(*session), 0);
    auto log = Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(Oids(log[0]), std::vector<std::string>{Full(".3.4.0")});
    EXPECT_EQ(Oids(log[1]), (std::vector<std::string>{Full(".3.3.0"), Full(".3.4.0")}));
    EXPECT_EQ(community.GetVariableCount(), 3);
    EXPECT_EQ(unit->Find(".3.4.0")->m_value.m_octets, "newset");
    // The unit still answers with its active communities until it is reset.
    EXPECT_EQ(unit->ActiveGetCommunity(), "public");
}

TEST_F(GroupTest, TcpIpLevels) {
    struct Row {
        int level;
        int variables;
        std::vector<size_t> requests;
        bool supportedTraps;
    } rows[] = {
        {1, 11, {1, 11}, false}, {2, 11, {1, 11}, false},   {3, 16, {1, 16}, false},
        {4, 17, {1, 17}, true},  {5, 19, {1, 17, 2}, true}, {7, 19, {1, 17, 2}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // The TCP/IP level under test goes in the third field of the profile name.
        Start("matrix-5-2-" + std::to_string(row.level) + "-2");
        CTcpIpGroup tcp;
        ASSERT_EQ(tcp.Refresh(*session), 0);
        EXPECT_EQ(tcp.GetLevel(), row.level);
        EXPECT_EQ(tcp.GetVariableCount(), row.variables);
        EXPECT_EQ(BindingCounts(), row.requests);
        ASSERT_EQ(tcp.Refresh(*session), 0);  // the array only grows once
        EXPECT_EQ(tcp.GetVariableCount(), row.variables);
        int flags = 0;
        // Below level 4 the feature flags cannot be read, and the getter returns the error code
        // the test expects.
        EXPECT_EQ(tcp.GetFeatureFlags(flags), row.level >= 4 ? 0 : 3332);

        CTrapDestGroup traps;
        ASSERT_EQ(traps.Refresh(*session), 0);
        int supported = 0;
        EXPECT_EQ(traps.GetSupportedTraps(supported) == 0, row.supportedTraps);
        // There are two trap entries at every level, numbered from 0, so entry 1 is the last valid
        // one.
        EXPECT_EQ(traps.GetEntryGroupCount(), 2);
        std::string text;
        EXPECT_EQ(traps.GetAddress(1, text), 0);
        EXPECT_EQ(text, "0.0.0.0");
        EXPECT_EQ(traps.GetAddress(2, text), kMibTrapEntryOutOfRange);
        // The unit is stopped so the next row starts one with its own profile.
        unit->Stop();
    }
}

TEST_F(GroupTest, PortLevels) {
    struct Row {
        int level;
        int variables;
        int capabilities;
    } rows[] = {
        {1, 13, 0x18FFF}, {2, 16, 0x1FFFF}, {3, 17, 0x1FFFF}, {5, 17, 131071}, {6, 22, 131071}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // The port level under test goes in the second field of the profile name.
        Start("matrix-5-" + std::to_string(row.level) + "-5-2");
        CPortsGroup ports;
        ASSERT_EQ(ports.Refresh(*session), 0);
        int count = 0, word = 0;
        ports.GetPortCount(count);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(ports.GetPortGroup(1)->GetVariableCount(), row.variables);
        ASSERT_EQ(ports.GetCapabilityWord(word), 0);
        EXPECT_EQ(word, row.capabilities);
        std::string name;
        // Ports count from 0, so port 1 is the second of the unit's two ports and port 2 is past
        // them.
        EXPECT_EQ(ports.GetName(1, name), 0);
        EXPECT_EQ(name, "PORT2");
        EXPECT_EQ(ports.GetName(2, name), kMibPortOutOfRange);
        int baud = 0;
        // Only the level-6 port group, with 22 variables, has the baud rate.
        EXPECT_EQ(ports.GetBaudRate(0, baud), row.level == 6 ? 0 : kMibRowOutOfRange);
        // Once the count is known only the port groups are read again.
        ClearLog();
        ASSERT_EQ(ports.Refresh(*session), 0);
        for (const auto& r : Log())
            for (const auto& oid : Oids(r)) EXPECT_NE(oid, Full(".6.2.3.1.0"));
        unit->Stop();
    }
}

// Counts a unit reports are cut to their bounds before any group is made:
// the unit holds more rows than the bounds, and reports 7, 1000 and 2^31-1.
TEST_F(GroupTest, CountsFromTheUnitAreBounded) {
    sim::DeviceProfile p = *sim::FindProfile("wide");
    // The unit holds 8 ports, 12 entries in each trap table, 8 EtherTalk ports and 40 protocols,
    // more than the groups are allowed to use.
    p.portCount = 8;
    p.trapEntries = p.smtpEntries = 12;
    p.etherTalkPorts = 8;
    p.protocols.clear();
    for (int r = 1; r <= 40; ++r)
        p.protocols.emplace_back(1 + r % 5, std::string("P").append(std::to_string(r)));
    struct Row {
        const char* reported;
        int ports, traps, protocols;
    } rows[] = {{"7", 6, 7, 7}, {"1000", 6, 9, 32}, {"2147483647", 6, 9, 32}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reported);
        for (const char* count :
             {".6.2.3.1.0", ".6.3.1.4.9.0", ".6.3.1.4.24.0", ".6.3.5.4.3.0", ".1.15.1.0"})
            p.values[count] = row.reported;
        StartUnitOf(p);
        g_nGetTimeout = g_nSetTimeout = 30;
        session = OpenSession(30);

        CPortsGroup ports;
        CTrapDestGroup traps;
        CSmtpTrapDestGroup smtp;
        CIpxTrapDestGroup ipx;
        CEtherTalkGroup et;
        CProtocolListGroup list;
        for (CMibGroup* g :
             std::initializer_list<CMibGroup*>{&ports, &traps, &smtp, &ipx, &et, &list})
            ASSERT_EQ(g->Refresh(*session), 0);
        int n = -1;
        ports.GetPortCount(n);
        EXPECT_EQ(n, row.ports);
        EXPECT_EQ(ports.CheckRow(row.ports), kMibPortOutOfRange);
        ASSERT_EQ(et.GetPortCount(n), 0);
        EXPECT_EQ(n, row.ports);
        EXPECT_EQ(et.CheckRow(row.ports), kMibPortOutOfRange);
        // The trap groups report the same bounded port count as the ports group.
        ASSERT_EQ(traps.GetPortCount(n), 0);
        EXPECT_EQ(n, row.ports);
        ASSERT_EQ(smtp.GetPortCount(n), 0);
        EXPECT_EQ(n, row.ports);
        ASSERT_EQ(ipx.GetPortCount(n), 0);
        EXPECT_EQ(n, row.ports);
        ASSERT_EQ(traps.GetEntryCount(n), 0);
        EXPECT_EQ(n, row.traps);
        EXPECT_EQ(traps.GetEntryGroupCount(), row.traps);
        ASSERT_EQ(smtp.GetEntryCount(n), 0);
        EXPECT_EQ(n, row.traps);
        EXPECT_EQ(smtp.GetEntryGroupCount(), row.traps);
        std::string text;
        EXPECT_EQ(smtp.GetAddress(row.traps, text), kMibTrapEntryOutOfRange);
        ASSERT_EQ(list.GetProtocolCount(n), 0);
        EXPECT_EQ(n, row.protocols);
        EXPECT_EQ(list.GetRowCount(), row.protocols);
        EXPECT_EQ(list.GetName(row.protocols - 1, text), 0);
        EXPECT_EQ(list.GetName(row.protocols, text), kMibRowOutOfRange);
        // Nothing beyond the bounds was asked for.
        for (const auto& r : Log())
            for (const auto& oid : Oids(r)) {
                // Rows in the OIDs count from 1. Row 7 is the first past 6 ports, row 10 the first
                // past 9 trap entries, and row 33 the first past 32 protocols.
                EXPECT_NE(oid, Full(".6.2.3.2.1.2.7"));
                EXPECT_NE(oid, Full(".6.3.5.4.4.1.2.7"));
                EXPECT_NE(oid, Full(".6.3.1.4.10.1.2.10"));
                EXPECT_NE(oid, Full(".6.3.1.4.25.1.2.10"));
                EXPECT_NE(oid, Full(".1.15.2.1.2.33"));
            }
        // The session is released before the unit stops, so the next row opens a fresh one to the
        // restarted unit.
        session.reset();
        unit->Stop();
    }
}

// A level-1 unit really lacks the higher-level objects, and the groups do not ask for them.
TEST_F(GroupTest, LevelOneUnit) {
    Start("level1");
    CTcpIpGroup tcp;
    CPortsGroup ports;
    CTrapDestGroup traps;
    CSystemInfoGroup info;
    CCommunityGroup community;
    for (CMibGroup* g : std::initializer_list<CMibGroup*>{&tcp, &ports, &traps, &info, &community})
        EXPECT_EQ(g->Refresh(*session), 0);
    for (const char* absent :
         {".6.3.1.4.12.0", ".6.3.1.6.0", ".6.2.4.0", ".6.2.3.2.1.14.1", ".6.2.5.0", ".3.4.0"}) {
        SCOPED_TRACE(absent);
        CSnmpVar var(Full(absent).c_str());
        int status = 0, index = 0;
        // Asked for directly, each object answers kSnmpNoSuchName. Every refresh above still
        // returned 0.
        EXPECT_EQ(session->Get(&var, 1, status, index), kSnmpNoSuchName);
    }
}

TEST_F(GroupTest, ProtocolTable) {
    Start("wide");
    CProtocolListGroup list;
    ASSERT_EQ(list.Refresh(*session), 0);
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{1, 3, 17, 1}));
    int count = 0, type = 0;
    ASSERT_EQ(list.GetProtocolCount(count), 0);
    EXPECT_EQ(count, 9);
    std::string name;
    ASSERT_EQ(list.GetName(8, name), 0);
    EXPECT_EQ(name, "Other");
    EXPECT_EQ(list.GetName(9, name), kMibRowOutOfRange);
    // The enable group is built from the list as it stands; an empty list gives it no variables.
    // Rows 0, 1 and 8 map to .6.3.1, .6.3.2 and .6.3.7, so the OIDs do not follow the row number
    // one to one.
    CProtocolEnableGroup enable(list);
    ASSERT_EQ(enable.GetRowCount(), 9);
    EXPECT_EQ(enable.GetVariable(0)->GetName().GetText(), Full(".6.3.1.2.0"));
    EXPECT_EQ(enable.GetVariable(1)->GetName().GetText(), Full(".6.3.2.2.0"));
    EXPECT_EQ(enable.GetVariable(8)->GetName().GetText(), Full(".6.3.7.2.0"));
    ASSERT_EQ(enable.Refresh(*session), 0);
    int on = 0;
    ASSERT_EQ(enable.GetEnabled(8, on), 0);
    EXPECT_EQ(on, 2);
    // Rows count from 0, so 9 is past the last of the nine.
    EXPECT_EQ(enable.SetEnabled(9, on), kMibRowOutOfRange);
    ASSERT_EQ(enable.GetType(4, type), 0);
    EXPECT_EQ(type, 5);
    // Refreshing again reads the table without making it anew.
    ClearLog();
    ASSERT_EQ(list.Refresh(*session), 0);
    // The second refresh drops only the first single-binding request; the rest of the table read
    // repeats.
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{3, 17, 1}));
    unit->Stop();

    Start("empty");
    CProtocolListGroup none;
    ASSERT_EQ(none.Refresh(*session), 0);
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{1, 3}));
    EXPECT_EQ(none.GetName(0, name), kMibRowOutOfRange);
    CProtocolEnableGroup noRows(none);
    EXPECT_EQ(noRows.GetVariableCount(), 0);
    // A group with no variables still refreshes with 0.
    EXPECT_EQ(noRows.Refresh(*session), 0);
}

TEST_F(GroupTest, TokenRingAndEtherTalkPresence) {
    Start("full");
    CTokenRingGroup noRing;
    EXPECT_EQ(noRing.Refresh(*session), kSnmpNoSuchName);  // no Token Ring on this unit
    EXPECT_EQ(noRing.GetLevel(), kMibLevelUnknown);
    CEtherTalkGroup et;
    ASSERT_EQ(et.Refresh(*session), 0);
    std::string text;
    ASSERT_EQ(et.GetZone(text, 1), 0);
    EXPECT_EQ(text, "*");
    ASSERT_EQ(et.GetNetworkAddressHex(text), 0);
    EXPECT_EQ(text, "FF01");
    // EtherTalk ports count from 0: port 1 answers and port 2 is out of range.
    EXPECT_EQ(et.GetZone(text, 2), kMibPortOutOfRange);
    ASSERT_EQ(et.SetZone("Zone B", 1), 0);
    ClearLog();
    ASSERT_EQ(et.SetModified(*session), 0);
    // Port 1 is written at row 2 of the zone column.
    EXPECT_EQ(Oids(Log().at(0)), std::vector<std::string>{Full(".6.3.5.4.4.1.7.2")});
    unit->Stop();

    Start("tokenring");
    CTokenRingGroup ring;
    ASSERT_EQ(ring.Refresh(*session), 0);
    int mbps = 0, priority = -1;
    ASSERT_EQ(ring.GetSpeedMbps(mbps), 0);
    EXPECT_EQ(mbps, 16);
    ASSERT_EQ(ring.GetPriority(priority), 0);
    EXPECT_EQ(priority, 3);
    CEtherTalkGroup noEt;
    EXPECT_EQ(noEt.Refresh(*session), kSnmpNoSuchName);
    // After the failed refresh the group knows no ports, so even port 0 is out of range.
    EXPECT_EQ(noEt.GetZone(text, 0), kMibPortOutOfRange);
}

TEST_F(GroupTest, SystemGroupsAndTraps) {
    Start("full");
    CSystemGroup system;
    CSystemInfoGroup info;
    CTechSupportGroup support;
    CSmtpTrapDestGroup smtp;
    CIpxTrapDestGroup ipx;
    CLanManagerGroup lanman;
    for (CMibGroup* g :
         std::initializer_list<CMibGroup*>{&system, &info, &support, &smtp, &ipx, &lanman})
        ASSERT_EQ(g->Refresh(*session), 0);
    std::string text;
    ASSERT_EQ(system.GetUpTimeText(text), 0);
    EXPECT_EQ(text, "1 days 1 hours 1 mins 0.5 secs");
    ASSERT_EQ(system.GetObjectIdText(text), 0);
    EXPECT_EQ(text, unit->Enterprise());
    ASSERT_EQ(info.GetHwAddressHex(text), 0);
    EXPECT_EQ(text, "00:C0:FF:EE:00:01");
    ASSERT_EQ(info.GetNetSpeedText(text), 0);
    EXPECT_EQ(text, "100 Mb");
    ASSERT_EQ(support.GetTechnicalSupport(text), 0);
    EXPECT_EQ(text, "Call us;Mail us");
    EXPECT_EQ(smtp.GetEntryGroupCount(), 2);
    // Entry 1 is written at row 2 of the address column, as the check of the unit's value below
    // shows. Entry 2 is past the two entries.
    ASSERT_EQ(smtp.SetAddress(1, "ops@example.com"), 0);
    EXPECT_EQ(smtp.SetAddress(2, "x@y"), kMibTrapEntryOutOfRange);
    EXPECT_EQ(CSmtpTrapDestGroup::CheckEmailAddress("nobody"), kMibBadDottedQuad);
    ASSERT_EQ(ipx.SetNodeAddressHex("00C0FFEE0001"), 0);
    // G is not a hex digit, so the last address set stays in place.
    EXPECT_EQ(ipx.SetNodeAddressHex("00C0FFEE000G"), kMibBadDigit);
    ASSERT_EQ(ipx.GetNodeAddressHex(text), 0);
    EXPECT_EQ(text, "00C0FFEE0001");
    ClearLog();
    ASSERT_EQ(smtp.SetModified(*session), 0);
    ASSERT_EQ(ipx.SetModified(*session), 0);
    // Each group sends its single changed variable in a request of its own.
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{1, 1}));
    EXPECT_EQ(unit->Find(".6.3.1.4.25.1.2.2")->m_value.m_octets, "ops@example.com");

    // Below the e-mail trap level nothing of the e-mail table is read.
    CSmtpTrapDestGroup lowLevel;
    // With the level set to 3 before the refresh, only a single-binding request is sent and no
    // entry group is made.
    lowLevel.m_nTrapLevel = 3;
    ClearLog();
    ASSERT_EQ(lowLevel.Refresh(*session), 0);
    EXPECT_EQ(BindingCounts(), std::vector<size_t>{1});
    EXPECT_EQ(lowLevel.GetEntryGroupCount(), 0);
}

// A written setting raises reset-required; the reset command takes the unit
// silent and brings it back with its configured address and communities.
TEST_F(GroupTest, ResetActivatesConfiguredSettings) {
    Start("full");
    // The unit stays silent for 400 ms after a reset, then answers at its configured settings.
    unit->SetResetSilence(std::chrono::milliseconds(400));
    std::string next = testsupport::LoopbackAddress(3);
    CTcpIpGroup tcp;
    CCommunityGroup community;
    CSystemInfoGroup info;
    CDeviceCommandGroup commands;
    for (CMibGroup* g : std::initializer_list<CMibGroup*>{&tcp, &community, &info, &commands})
        ASSERT_EQ(g->Refresh(*session), 0);
    int required = 0;
    ASSERT_EQ(info.GetResetRequired(required), 0);
    EXPECT_EQ(required, 1);
    ASSERT_EQ(tcp.SetIpAddress(next), 0);
    ASSERT_EQ(community.SetGetCommunity("newget"), 0);
    community.SetSetCommunity("newset");
    ASSERT_EQ(tcp.SetModified(*session), 0);
    ASSERT_EQ(community.SetModified(*session), 0);
    // Reading the info group again picks up the reset-required value of 2 that the writes raised.
    ASSERT_EQ(info.Refresh(*session), 0);
    ASSERT_EQ(info.GetResetRequired(required), 0);
    EXPECT_EQ(required, 2);

    // The command reads back 1, so setting 2 always marks it.
    ASSERT_EQ(commands.SetReset(CDeviceCommandGroup::kTrigger), 0);
    EXPECT_TRUE(commands.IsModified(CDeviceCommandGroup::kReset));
    ASSERT_EQ(commands.SetModified(*session), 0);
    EXPECT_TRUE(unit->IsSilent());
    // A short timeout keeps the unanswered request below from holding up the test.
    session->SetTimeout(5);
    CSnmpVar name("1.3.6.1.2.1.1.5.0");
    int status = 0, index = 0;
    EXPECT_EQ(session->Get(&name, 1, status, index), kSnmpNoAnswer);

    // Polls every 20 ms, at most 100 times, until the unit answers again at the new address.
    for (int i = 0; i < 100 && (unit->IsSilent() || unit->ActiveAddress() != next); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(unit->ActiveAddress(), next);
    EXPECT_EQ(unit->ResetCount(), 1);
    // This copy of the fixture's target carries the new address and communities, while the
    // original session keeps the old ones.
    CSnmpTarget moved = target;
    CopyTargetText(moved.szAddress, sizeof moved.szAddress, next.c_str());
    CopyTargetText(moved.szGetCommunity, sizeof moved.szGetCommunity, "newget");
    CopyTargetText(moved.szSetCommunity, sizeof moved.szSetCommunity, "newset");
    int error = -1;
    CSnmpSession after(&moved, error);
    ASSERT_EQ(error, 0);
    after.SetTimeout(30);
    EXPECT_EQ(after.Get(&name, 1, status, index), 0);
    // The set succeeds, which shows the new set community is now active.
    EXPECT_EQ(after.Set(&name, 1, status, index), 0);
    EXPECT_EQ(session->Get(&name, 1, status, index), kSnmpNoAnswer);  // old address and community
}

}  // namespace
