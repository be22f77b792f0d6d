// A farm whose units also carry the device MIB: the unit a search finds
// answers SNMP at the same address with the same name, hardware address and
// communities, follows a set-address request, and comes back from a reset
// through the MIB with what was configured there, on both faces.

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <thread>

#include "access/discovery/discovery_datagram.h"
#include "access/discovery/discovery_socket.h"
#include "access/discovery/ip_print_server.h"
#include "access/groups/community_group.h"
#include "access/groups/device_command_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/system_group.h"
#include "access/groups/system_info_group.h"
#include "access/groups/tcp_ip_group.h"
#include "sim/mib/device_unit.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/access/search_fixture.h"

using namespace testdiscovery;
using testsupport::LoopbackAddress;

namespace {

// Registering at namespace scope runs before main, so the SNMP engine environment is set up once
// before any test in this binary runs; gtest takes ownership of the object, and the returned
// pointer is kept only so the call happens.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// The settings turn on list building and carry exactly the given addresses as the search list, so
// a search probes those entries and no others.
CSearchSettings Entries(std::vector<std::string> entries) {
    CSearchSettings s;
    s.m_bListBuild = TRUE;
    s.m_searchList = std::move(entries);
    return s;
}

// Every field both faces of a unit carry.
struct Face {
    // ReadFace strips the colons from the SNMP hardware address so it can be compared directly
    // with the search column.
    std::string name, hw;  // hw as 12 hex digits
    std::string ip, mask, gateway;
    std::string productType, productNumber, serial, datecode;
    // ReadFace appends ": " and the error text only when the error is not "None", so a port with
    // no error reduces to "name|state", the same shape Discover builds from the port name and
    // status columns.
    std::vector<std::string> ports;  // "name|status text" per port
};

// Each field gets its own EXPECT rather than one struct comparison, so a mismatch names the field
// that differs; the SNMP face is the expected side.
void ExpectSame(const Face& snmp, const Face& discovered) {
    EXPECT_EQ(snmp.name, discovered.name);
    EXPECT_EQ(snmp.hw, discovered.hw);
    EXPECT_EQ(snmp.ip, discovered.ip);
    EXPECT_EQ(snmp.mask, discovered.mask);
    EXPECT_EQ(snmp.gateway, discovered.gateway);
    EXPECT_EQ(snmp.productType, discovered.productType);
    EXPECT_EQ(snmp.productNumber, discovered.productNumber);
    EXPECT_EQ(snmp.serial, discovered.serial);
    EXPECT_EQ(snmp.datecode, discovered.datecode);
    EXPECT_EQ(snmp.ports, discovered.ports);
}

// The fixture adds SNMP sessions, a face reader and a search-to-face map on top of SearchTest's
// frame, Search and farm helpers.
class JoinedUnitTest : public SearchTest {
protected:
    // Each test points the global enterprise OID at its farm's MIB, so it is put back before the
    // base teardown runs.
    void TearDown() override {
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        SearchTest::TearDown();
    }
    // The timeout defaults to 30 in whatever unit SetTimeout takes; a nonzero construction error
    // fails the test, but the session is still returned to the caller.
    std::unique_ptr<CSnmpSession> Open(const std::string& address, const char* get, const char* set,
                                       int timeout = 30) {
        // A session keeps its target: each gets one of its own.
        CSnmpTarget& target = targets.emplace_back();
        target.nKind = kTargetUdp;
        CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, get);
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, set);
        target.pWaitDlg = &wait;
        // The error starts at -1, so a constructor that never writes it still fails the check
        // below.
        int error = -1;
        auto session = std::make_unique<CSnmpSession>(&target, error);
        EXPECT_EQ(error, 0);
        session->SetTimeout(timeout);
        return session;
    }
    // Whether one name query gets an answer, without retries.
    bool Answers(const std::string& address, const char* get) {
        // The get community serves for both get and set; the short timeout with no retries makes a
        // silent agent fail quickly instead of waiting through retries.
        auto session = Open(address, get, get, 10);
        session->SetRetries(0);
        // The standard MIB-II sysName.0 object, which any agent with a system group should answer.
        CSnmpVar name("1.3.6.1.2.1.1.5.0");
        int status = 0, index = 0;
        // Only the return code matters here; a status or index reported by the agent is ignored.
        return session->Get(&name, 1, status, index) == 0;
    }
    // What the unit's system groups say; 0 or the first failure.
    int ReadFace(CSnmpSession& session, Face& face) {
        CSystemGroup system;
        CSystemInfoGroup info;
        CTcpIpGroup tcp;
        CPortsGroup ports;
        // All four groups are refreshed before any value is read, and the first nonzero code is
        // returned, so on failure the face is left untouched.
        if (int r = system.Refresh(session)) return r;
        if (int r = info.Refresh(session)) return r;
        if (int r = tcp.Refresh(session)) return r;
        if (int r = ports.Refresh(session)) return r;
        // Cleared because a Face may be reused; the second test reads into the same face twice and
        // would otherwise append to the old port list.
        face.ports.clear();
        info.GetProductName(face.productType);
        info.GetProductNumber(face.productNumber);
        info.GetSerialNumber(face.serial);
        info.GetDateCode(face.datecode);
        int count = 0;
        ports.GetPortCount(count);
        for (int p = 0; p < count; ++p) {
            std::string name, state, error;
            ports.GetName(p, name);
            ports.GetStateText(p, state);
            ports.GetErrorText(p, error);
            // For a port named "LPT-A" with state text S, error "None" gives "LPT-A|S" and any
            // other error E gives "LPT-A|S: E".
            face.ports.push_back(name + "|" + state + (error == "None" ? "" : ": " + error));
        }
        tcp.GetIpAddress(face.ip);
        tcp.GetSubnetMask(face.mask);
        tcp.GetDefaultGateway(face.gateway);
        system.GetName(face.name);
        info.GetHwAddressHex(face.hw);
        face.hw.erase(std::remove(face.hw.begin(), face.hw.end(), ':'), face.hw.end());
        return 0;
    }
    // Searches the addresses; what each unit that answered said, by address.
    std::map<std::string, Face> Discover(const std::vector<std::string>& addresses) {
        // Records and the done counter are reset so that a repeated Discover, as in the retry loop
        // of the second test, sees only this search's results.
        frame.records.clear();
        frame.done = 0;
        CIpSearchList list(frame.GetSafeHwnd());
        Search(list, Entries(addresses));
        std::map<std::string, Face> found;
        for (const auto& r : frame.records) {
            // Records of addresses that never replied are skipped, so a unit that is absent or
            // silent simply has no entry in the map.
            if (!r->HasReplied()) continue;
            // The initializer follows Face's field order; ports start empty and are filled below.
            Face f{r->GetColumnText(COL_SYSTEM_NAME),     r->GetColumnText(COL_HW_ADDRESS),
                   r->GetColumnText(COL_IP_ADDRESS),      r->GetColumnText(COL_SUBNET_MASK),
                   r->GetColumnText(COL_DEFAULT_GATEWAY), r->GetColumnText(COL_PRODUCT_TYPE),
                   r->GetColumnText(COL_PRODUCT_NUMBER),  r->GetColumnText(COL_SERIAL_NUMBER),
                   r->GetColumnText(COL_DATECODE),        {}};
            for (int p = 0; p < r->GetPortCount(); ++p) {
                // Selecting a port switches what the port columns report, so the name and status
                // reads that follow belong to port p.
                r->SelectPort(p);
                f.ports.push_back(std::string(r->GetColumnText(COL_PORT_NAME)) + "|" +
                                  r->GetColumnText(COL_PORT_STATUS));
            }
            // Keyed by the IP the unit reports, not by the address that was searched, so a moved
            // unit shows up under its new address; a second record with the same IP overwrites the
            // first.
            found[f.ip] = f;
        }
        return found;
    }

    // One wait dialog serves every session target, the datagram socket's window and the
    // print-server record.
    CPleaseWaitDlg wait{0, TRUE};
    // A std::list keeps each target at a fixed address as more are added, so the pointer an
    // earlier session holds stays valid for the life of the fixture.
    std::list<CSnmpTarget> targets;
};

// Three units on loopback hosts 2, 3 and 4: two with different MIB profiles and communities, and
// one with no MIB at all.
TEST_F(JoinedUnitTest, DiscoveredUnitAnswersSnmpWithMatchingValues) {
    auto farm = MakeFarm(0, "");
    struct Row {
        int host;
        const char* profile;  // null: no MIB
        const char* get;
        const char* set;
        const char* mask;
        const char* gateway;
    } rows[] = {{2, "full", "public", "private", "255.255.255.0", "0.0.0.0"},
                {3, "level1", "alpha", "beta", "255.255.0.0", "127.0.0.1"},
                {4, nullptr, "public", "private", "255.255.255.0", "0.0.0.0"}};
    for (const Row& row : rows) {
        // Fields of the unit's own, none the MIB profile's defaults.
        sim::SimProfile p;
        p.systemName = "unit-" + std::to_string(row.host);
        p.productNumber = "PX-4" + std::to_string(row.host);
        p.productType = "Model " + std::to_string(row.host);
        p.datecode = "25030" + std::to_string(row.host);
        // Only host 3 uses format 3 with a text serial, so the two MIB units also differ in the
        // form of their serial number.
        if (row.host == 3) {
            p.format = 3;
            p.serialText = "AB123456";
        }
        p.ports = {{1, 1, "LPT-A"}, {2, 4, "LPT-B"}, {1, 3, "COM-C"}};
        sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(row.host), p);
        // The configured settings are copied, changed and stored back, and Reset follows so the
        // unit starts out with these communities, mask and gateway.
        sim::SimSettings s = unit.Configured();
        s.getCommunity = row.get;
        s.setCommunity = row.set;
        s.mask = row.mask;
        s.gateway = row.gateway;
        unit.SetConfigured(s);
        unit.Reset();
        // Size() - 1 is the index of the unit just added; the row with a null profile is left
        // without a MIB.
        if (row.profile) farm->AttachMib(farm->Size() - 1, *sim::FindProfile(row.profile));
    }
    ASSERT_TRUE(farm->Start()) << farm->Error();
    // The global OID is set from the first MIB, host 2's, before any SNMP read; TearDown restores
    // it.
    g_strEnterpriseOid = farm->Mib(0)->Enterprise();

    const auto found = Discover({LoopbackAddress(2), LoopbackAddress(3), LoopbackAddress(4)});
    // All three units answer the search, including the one without a MIB.
    ASSERT_EQ(found.size(), 3u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        const std::string address = LoopbackAddress(row.host);
        ASSERT_EQ(found.count(address), 1u);
        const Face& discovered = found.at(address);
        EXPECT_EQ(discovered.name, "unit-" + std::to_string(row.host));
        EXPECT_EQ(discovered.mask, row.mask);
        if (!row.profile) {
            EXPECT_FALSE(Answers(address, row.get));  // nothing answers SNMP there
            continue;
        }
        auto session = Open(address, row.get, row.set);
        Face snmp;
        ASSERT_EQ(ReadFace(*session, snmp), 0);
        ExpectSame(snmp, discovered);
        // The unit's communities are the MIB's: another one gets no answer.
        EXPECT_FALSE(Answers(address, "wrong"));
    }
}

// One unit with the "full" MIB is moved first by a set-address datagram and then by MIB settings
// followed by a reset command, and both faces must follow each move.
TEST_F(JoinedUnitTest, SetAddressAndResetMoveBothFaces) {
    auto farm = MakeFarm(1);
    sim::SimProfile p;
    p.systemName = "mover";
    sim::SimUnit& unit = farm->AddUnit(LoopbackAddress(2), p);
    sim::CSimDeviceUnit& mib = farm->AttachMib(0, *sim::FindProfile("full"));
    // The 500 ms silence after a reset leaves a window in which IsSilent and a failing address
    // query can be checked below.
    mib.SetResetSilence(std::chrono::milliseconds(500));
    ASSERT_TRUE(farm->Start()) << farm->Error();
    g_strEnterpriseOid = mib.Enterprise();

    // A set-address datagram takes the SNMP face along.
    BYTE request[kSetAddressRequestSize];
    // The request names the unit by its hardware text rather than by its current address, so it is
    // sent to the limited broadcast address.
    ASSERT_TRUE(BuildSetAddressRequest(unit.HwText().c_str(), LoopbackAddress(3).c_str(), request));
    ws::SOCKET s;
    ASSERT_EQ(OpenUdpDatagramSocket(&s, wait.GetSafeHwnd()), 0);
    EXPECT_EQ(SendDiscoveryDatagram(s, "255.255.255.255", request, sizeof request), 0);
    CloseDatagramSocket(s);
    // Polls up to 100 pumps for the MIB side to take up the new address before checking it.
    for (int i = 0; i < 100 && mib.ActiveAddress() != LoopbackAddress(3); ++i)
        PumpWait({}, nullptr, 10);
    EXPECT_EQ(mib.ActiveAddress(), LoopbackAddress(3));
    Face face;
    auto session = Open(LoopbackAddress(3), "public", "private");
    ASSERT_EQ(ReadFace(*session, face), 0);
    EXPECT_EQ(face.name, "mover");
    // After the move, nothing answers at the old address.
    EXPECT_FALSE(Answers(LoopbackAddress(2), "public"));

    // New settings through the MIB, then the reset command.
    CTcpIpGroup tcp;
    CCommunityGroup community;
    CSystemGroup system;
    CDeviceCommandGroup commands;
    // Each group is loaded from the unit first; the setters below take no session, so they only
    // stage values, which SetModified then writes.
    for (CMibGroup* g : std::initializer_list<CMibGroup*>{&tcp, &community, &system, &commands})
        ASSERT_EQ(g->Refresh(*session), 0);
    ASSERT_EQ(tcp.SetIpAddress(LoopbackAddress(4)), 0);
    ASSERT_EQ(tcp.SetSubnetMask("255.255.252.0"), 0);
    ASSERT_EQ(community.SetGetCommunity("newget"), 0);
    community.SetSetCommunity("newset");
    ASSERT_EQ(system.SetName("renamed"), 0);
    // The command group is left out of this loop and written separately afterwards, so the reset
    // is sent only once the new settings have been stored.
    for (CMibGroup* g : std::initializer_list<CMibGroup*>{&tcp, &community, &system})
        ASSERT_EQ(g->SetModified(*session), 0);
    ASSERT_EQ(commands.SetReset(CDeviceCommandGroup::kTrigger), 0);
    ASSERT_EQ(commands.SetModified(*session), 0);

    // While it resets, the discovery side is silent too.
    CIpPrintServer record(&wait);
    // Checked right after the reset command, inside the 500 ms silence; a query at the current
    // address gets -1.
    EXPECT_TRUE(mib.IsSilent());
    EXPECT_EQ(record.QueryAddress(LoopbackAddress(3).c_str()), -1);
    // Waits up to 200 pumps for the reset to complete; exactly one reset must have happened.
    for (int i = 0; i < 200 && mib.ResetCount() == 0; ++i) PumpWait({}, nullptr, 10);
    ASSERT_EQ(mib.ResetCount(), 1);

    // Back with the configured settings: found at the new address, under the
    // new name, and answering SNMP there with the new communities.
    std::map<std::string, Face> found;
    // The search is repeated up to 20 times until the unit answers at its new address; the old
    // address is searched too, so a unit still answering there would be caught by the size check.
    for (int i = 0; i < 20 && found.count(LoopbackAddress(4)) == 0; ++i)
        found = Discover({LoopbackAddress(3), LoopbackAddress(4)});
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found.count(LoopbackAddress(4)), 1u);
    EXPECT_EQ(found[LoopbackAddress(4)].name, "renamed");
    // Communities are read from the simulated unit directly, because the search face does not
    // carry them.
    EXPECT_EQ(unit.Active().getCommunity, "newget");
    EXPECT_EQ(unit.Active().setCommunity, "newset");
    EXPECT_EQ(found[LoopbackAddress(4)].mask, "255.255.252.0");
    auto after = Open(LoopbackAddress(4), "newget", "newset");
    ASSERT_EQ(ReadFace(*after, face), 0);
    ExpectSame(face, found[LoopbackAddress(4)]);
    // The old community is refused after the reset, so the new ones replaced it rather than being
    // added to it.
    EXPECT_FALSE(Answers(LoopbackAddress(4), "public"));
}

}  // namespace
