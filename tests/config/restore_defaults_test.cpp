// The restore-defaults group: its items follow the protocol rows that have a
// restore switch, and a part's switch restores that part alone on the unit,
// while the command group's restore-all switch restores everything.

#include "access/groups/device_command_group.h"
#include "access/groups/ports_group.h"
#include "access/groups/protocol_list_group.h"
#include "access/groups/restore_defaults_group.h"
#include "access/groups/tcp_ip_group.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Registers the SNMP engine environment with gtest once for this binary. Keeping the pointer makes
// the registration run during static initialisation.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class RestoreDefaultsTest : public SimUnitTest {};

TEST_F(RestoreDefaultsTest, ItemsFollowTheProtocolRowsWithASwitch) {
    struct Row {
        const char* profile;
        std::vector<std::string> names;
        std::vector<std::string> oids;
    } rows[] = {
        {"full",
         {"Output Ports", "TCP/IP", "NetWare", "VINES", "EtherTalk"},
         {".6.2.2.1.0", ".6.3.1.3.1.0", ".6.3.2.3.1.0", ".6.3.3.3.1.0", ".6.3.5.3.1.0"}},
        {"ports-zpl", {"Output Ports", "TCP/IP"}, {".6.2.2.1.0", ".6.3.1.3.1.0"}},
        {"empty", {"Output Ports"}, {".6.2.2.1.0"}},
        // Rows of other types (LAN Manager, 7) add nothing; repeated types repeat.
        {"wide",
         {"Output Ports", "TCP/IP", "NetWare", "VINES", "EtherTalk", "TCP/IP 2", "NetWare 2",
          "EtherTalk 2"},
         {".6.2.2.1.0", ".6.3.1.3.1.0", ".6.3.2.3.1.0", ".6.3.3.3.1.0", ".6.3.5.3.1.0",
          ".6.3.1.3.1.0", ".6.3.2.3.1.0", ".6.3.5.3.1.0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.profile);
        StartUnit(row.profile);
        auto session = OpenSession();
        CProtocolListGroup list;
        ASSERT_EQ(list.Refresh(*session), 0);
        // The group's items are built from the protocol list, so the list must be refreshed before
        // the group.
        CRestoreDefaultsGroup group(list);
        ClearLog();
        ASSERT_EQ(group.Refresh(*session), 0);
        // The group reports level 1 although, as checked below, no level request was sent.
        EXPECT_EQ(group.GetLevel(), 1);
        // Read with the items' own variables only: no level request.
        ASSERT_FALSE(Log().empty());
        // Scans every OID of every logged request for the level OID .1.1.0.
        for (const auto& r : Log())
            for (const std::string& oid : Oids(r)) EXPECT_NE(oid, Full(".1.1.0"));
        int count = 0;
        ASSERT_EQ(group.GetItemCount(count), 0);
        ASSERT_EQ(count, static_cast<int>(row.names.size()));
        for (int i = 0; i < count; ++i) {
            std::string name;
            ASSERT_EQ(group.GetItemName(name, i), 0);
            EXPECT_EQ(name, row.names[i]);
            CSnmpOid oid;
            group.GetVariable(i)->GetOid(oid);
            EXPECT_EQ(oid.GetText(), Full(row.oids[i]));
        }
        // Indices count and -1 are out of range: GetItemName returns kMibRowOutOfRange and leaves
        // `name` as it was. SetItem past the end is refused the same way.
        std::string name = "kept";
        EXPECT_EQ(group.GetItemName(name, count), kMibRowOutOfRange);
        EXPECT_EQ(group.GetItemName(name, -1), kMibRowOutOfRange);
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(group.SetItem(2, count), kMibRowOutOfRange);
        // Stops and drops the unit so the next row's StartUnit begins from a fresh one.
        unit->Stop();
        unit.reset();
    }
}

TEST_F(RestoreDefaultsTest, APartsSwitchRestoresThatPartAndRestoreAllEverything) {
    StartUnit("full");
    auto session = OpenSession();
    CProtocolListGroup list;
    ASSERT_EQ(list.Refresh(*session), 0);
    CPortsGroup ports;
    CTcpIpGroup tcp;
    ASSERT_EQ(ports.Refresh(*session), 0);
    ASSERT_EQ(tcp.Refresh(*session), 0);
    std::string name, gateway;
    ASSERT_EQ(ports.GetName(0, name), 0);
    ASSERT_EQ(tcp.GetDefaultGateway(gateway), 0);
    // `change` writes a new port name and gateway and sends both groups' changes. `read` uses
    // fresh groups so the values come from the unit, not from a cache.
    auto change = [&] {
        ASSERT_EQ(ports.SetName(0, "CHANGED"), 0);
        ASSERT_EQ(tcp.SetDefaultGateway("127.9.9.9"), 0);
        ASSERT_EQ(ports.SetModified(*session), 0);
        ASSERT_EQ(tcp.SetModified(*session), 0);
    };
    auto read = [&](std::string& n, std::string& g) {
        CPortsGroup p;
        CTcpIpGroup t;
        ASSERT_EQ(p.Refresh(*session), 0);
        ASSERT_EQ(t.Refresh(*session), 0);
        p.GetName(0, n);
        t.GetDefaultGateway(g);
    };
    change();

    // The output ports item alone.
    CRestoreDefaultsGroup group(list);
    ASSERT_EQ(group.Refresh(*session), 0);
    // Value 2 on item 0 (Output Ports). SetModified sends exactly one request, a Set of
    // .6.2.2.1.0. The port name returns to its original while the gateway stays changed.
    ASSERT_EQ(group.SetItem(2, 0), 0);
    ClearLog();
    ASSERT_EQ(group.SetModified(*session), 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Oids(Log()[0]), std::vector<std::string>{Full(".6.2.2.1.0")});
    std::string n, g;
    read(n, g);
    EXPECT_EQ(n, name);
    EXPECT_EQ(g, "127.9.9.9");

    // The TCP/IP item restores the gateway and leaves the ports alone.
    change();
    // A new group for item 1 (TCP/IP) restores the gateway but leaves the changed port name.
    CRestoreDefaultsGroup second(list);
    ASSERT_EQ(second.Refresh(*session), 0);
    ASSERT_EQ(second.SetItem(2, 1), 0);
    ASSERT_EQ(second.SetModified(*session), 0);
    read(n, g);
    EXPECT_EQ(n, "CHANGED");
    EXPECT_EQ(g, gateway);

    // Restore-all: both.
    change();
    CDeviceCommandGroup commands;
    ASSERT_EQ(commands.Refresh(*session), 0);
    // The command group's restore-all trigger brings back both the name and the gateway.
    ASSERT_EQ(commands.SetRestoreDefaults(CDeviceCommandGroup::kTrigger), 0);
    ASSERT_EQ(commands.SetModified(*session), 0);
    read(n, g);
    EXPECT_EQ(n, name);
    EXPECT_EQ(g, gateway);
}

}  // namespace
