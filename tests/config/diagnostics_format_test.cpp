// The Network page's status texts from groups read off simulated units: each
// protocol on and off, TCP/IP at levels 2, 3 and 5, EtherTalk names in use
// that differ from the configured ones, and the connection walk with an
// agent that does not advance or cuts an index short.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "access/env/please_wait_dlg.h"
#include "access/groups/ether_talk_group.h"
#include "access/groups/lan_manager_group.h"
#include "access/groups/tcp_ip_group.h"
#include "access/nw_groups/vines_group.h"
#include "access/session/mib_settings.h"
#include "access/session/snmp_session.h"
#include "config/diagnostics/network_status_model.h"
#include "config/diagnostics/network_status_text.h"
#include "config/diagnostics/pjl_page_model.h"
#include "sim/mib/device_unit.h"
#include "tests/support/loopback.h"

namespace {

// Starts the SNMP engine once for the whole test binary, before any fixture opens a session, and
// cleans it up after the last test; SetUp asserts that the startup call returns exactly 1.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    }
    void TearDown() override { SnmpCleanup(); }
};
// Registering at static initialisation hands the environment to gtest, which owns and deletes it;
// the pointer is kept only so the registration runs.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

class FormatTest : public ::testing::Test {
protected:
    // A "full" unit changed by edit.
    void Start(const std::function<void(sim::DeviceProfile&)>& edit) {
        // Start can run several times in one test, and each new unit binds the same loopback
        // address, so the previous unit must stop first.
        if (unit) unit->Stop();
        auto p = *sim::FindProfile("full");
        edit(p);
        // The global enterprise OID follows the profile so the session-side groups and the
        // simulated unit agree; TearDown puts the default back so later tests see it unchanged.
        g_strEnterpriseOid = p.enterprise;
        address = testsupport::LoopbackAddress(2);
        unit = std::make_unique<sim::CSimDeviceUnit>(p, address);
        std::string error;
        ASSERT_TRUE(unit->Start(&error)) << error;
        // Resetting the target drops whatever the previous Start left in it before the address and
        // communities are copied in again.
        target = CSnmpTarget{};
        CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
        int rc = -1;
        // The constructor reports through rc, and 0 means the session opened; the session reads
        // through this target, so target must stay alive as long as session does.
        session = std::make_unique<CSnmpSession>(&target, rc);
        ASSERT_EQ(rc, 0);
        session->SetTimeout(30);
    }
    // The session goes before the unit it talks to, and the enterprise OID is restored even when
    // Start failed part way.
    void TearDown() override {
        session.reset();
        if (unit) unit->Stop();
        g_strEnterpriseOid = kDefaultEnterpriseOid;
    }
    // Each call builds a fresh group, so every test reads the unit as it is now; EXPECT is used
    // instead of ASSERT because the helper returns a value, and the text is still formatted if
    // Refresh fails.
    std::string TcpIp(const std::string& connections = {}) {
        CTcpIpGroup group;
        EXPECT_EQ(group.Refresh(*session), 0);
        return FormatTcpIpStatus(group, connections);
    }

    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
    std::string address;
    std::unique_ptr<sim::CSimDeviceUnit> unit;
    std::unique_ptr<CSnmpSession> session;
};

// TCP/IP text at levels 5, 3 and 2 and with features switched off; the text is always "(Enabled)",
// the error line and the address line, followed by a tail that depends on the level.
TEST_F(FormatTest, TcpIpByLevelAndSwitches) {
    const std::string head = "(Enabled)\r\n\r\nError:\tNo error\r\n\r\nIP Address:\t";
    struct Row {
        const char* name;
        std::function<void(sim::DeviceProfile&)> edit;
        std::string tail;  // after the address line
    } rows[] = {
        {"level 5, features as the unit reports", [](sim::DeviceProfile&) {},
         "Source:\tPermanent\r\nSubnet Mask:\t255.0.0.0\r\nDefault Gateway Address:\t127.0.0.1\r\n"
         "WINS Server Address:\t0.0.0.0\r\nUnsolicited ARP Refresh:\tDisabled\r\n"
         "Timeout Checking:\tEnabled (300 seconds)\r\n"},
        {"level 5 without WINS, ARP and timeout bits",
         [](sim::DeviceProfile& p) { p.values[".6.3.1.6.0"] = "0"; },
         "Source:\tPermanent\r\nSubnet Mask:\t255.0.0.0\r\nDefault Gateway "
         "Address:\t127.0.0.1\r\n"},
        {"level 3: WINS from DHCP, ARP every 15 minutes, no timeout checking",
         [](sim::DeviceProfile& p) {
             p.tcpip = 3;
             p.values[".6.3.1.4.6.0"] = "5";
             p.values[".6.3.1.4.7.0"] = "10.0.0.1";
             p.values[".6.3.1.4.12.0"] = "10.0.0.9";
             p.values[".6.3.1.4.13.0"] = "1";
             p.values[".6.3.1.4.16.0"] = "15";
             p.values[".6.3.1.4.8.0"] = "1";
         },
         "Source:\tDHCP  (10.0.0.1)\r\nSubnet Mask:\t255.0.0.0\r\nDefault Gateway "
         "Address:\t127.0.0.1\r\n"
         "WINS Server Address:\t10.0.0.9 (via DHCP)\r\nUnsolicited ARP Refresh:\tEnabled (15 "
         "minutes)\r\n"
         "Timeout Checking:\tDisabled\r\n"},
        {"level 3: DHCP address but WINS not taken from it",
         [](sim::DeviceProfile& p) {
             p.tcpip = 3;
             p.values[".6.3.1.4.6.0"] = "5";
             p.values[".6.3.1.4.13.0"] = "2";
             p.values[".6.3.1.4.15.0"] = "90";
         },
         "Source:\tDHCP  (0.0.0.0)\r\nSubnet Mask:\t255.0.0.0\r\nDefault Gateway "
         "Address:\t127.0.0.1\r\n"
         "WINS Server Address:\t0.0.0.0\r\nUnsolicited ARP Refresh:\tDisabled\r\n"
         "Timeout Checking:\tEnabled (90 seconds)\r\n"},
        {"level 2: no WINS, no ARP, a fixed 300 seconds",
         [](sim::DeviceProfile& p) { p.tcpip = 2; },
         "Source:\tPermanent\r\nSubnet Mask:\t255.0.0.0\r\nDefault Gateway Address:\t127.0.0.1\r\n"
         "Timeout Checking:\tEnabled (300 seconds)\r\n"},
    };
    // Each row restarts the unit with its own edit. The expected text is head + address + "\r\n" +
    // tail; at level 2, for example, the tail ends after the gateway line with "Timeout
    // Checking:\tEnabled (300 seconds)" and has no WINS or ARP lines.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start(row.edit);
        EXPECT_EQ(TcpIp(), head + address + "\r\n" + row.tail);
    }
    // With TCP/IP switched off, the whole text is the one "(Disabled)" line and the connections
    // text passed in is dropped.
    Start([](sim::DeviceProfile& p) { p.values[".6.3.1.2.0"] = "1"; });
    EXPECT_EQ(TcpIp("\r\nConnections:\r\n"), "(Disabled)\r\n");
    Start([](sim::DeviceProfile&) {});
    // When TCP/IP is on, the connections text is appended at the very end; 13 is the length of
    // "<connections>".
    const std::string text = TcpIp("<connections>");
    EXPECT_EQ(text.substr(text.size() - 13), "<connections>");
}

TEST_F(FormatTest, LanManagerAndEtherTalk) {
    // Lan Manager is switched on and EtherTalk port 1 gets a configured name that differs from the
    // name in use, so the text shows "Printer 1 (Front Desk)"; port 2 gets a second printer type
    // and a zone.
    Start([](sim::DeviceProfile& p) {
        p.values[".6.3.4.2.0"] = "2";
        p.values[".6.3.5.4.4.1.3.1"] = "Front Desk";  // configured; in use stays "Printer 1"
        p.values[".6.3.5.4.4.1.6.2"] = "LaserWriter II";
        p.values[".6.3.5.4.4.1.2.2"] = "1";
        p.values[".6.3.5.4.4.1.7.2"] = "Zone A";
    });
    CLanManagerGroup lanManager;
    ASSERT_EQ(lanManager.Refresh(*session), 0);
    EXPECT_EQ(FormatLanManagerStatus(lanManager), "(Enabled)\r\n");
    CEtherTalkGroup etherTalk;
    ASSERT_EQ(etherTalk.Refresh(*session), 0);
    EXPECT_EQ(
        FormatEtherTalkStatus(etherTalk),
        "(Enabled)\r\nNode Address:\t80\r\nNetwork Address:\tFF01\r\nStatus:\tNo error\r\n"
        "\r\nPort 1\tEnabled\r\n   Printer Name:\tPrinter 1 (Front Desk)\r\n"
        "   Printer Type 1:\tLaserWriter\r\n   Zone Name:\tZone A (*)\r\n"
        "\r\nPort 2\tDisabled\r\n   Printer Name:\tPrinter 2\r\n   Printer Type 1:\tLaserWriter\r\n"
        "   Printer Type 2:\tLaserWriter II\r\n   Zone Name:\tZone A\r\n");
    // This restart sets only the EtherTalk value, so Lan Manager falls back to the full profile's
    // own value, which reads as disabled.
    Start([](sim::DeviceProfile& p) { p.values[".6.3.5.2.0"] = "1"; });
    CLanManagerGroup off;
    ASSERT_EQ(off.Refresh(*session), 0);
    EXPECT_EQ(FormatLanManagerStatus(off), "(Disabled)\r\n");
    CEtherTalkGroup etherTalkOff;
    ASSERT_EQ(etherTalkOff.Refresh(*session), 0);
    EXPECT_EQ(FormatEtherTalkStatus(etherTalkOff), "(Disabled)\r\n");
}

// Vines text for each routing value: 1 and 2 name sequenced and non-sequenced RTP, 32766 and 32767
// have fixed texts, and 5 falls through to "UNKNOWN".
TEST_F(FormatTest, VinesServicesJobsAndRouting) {
    const std::string head =
        "(Enabled)\r\n\r\nError:\tNo error\r\n\r\nUser Name:\tps1@sales@acme\r\n";
    const std::string service1 =
        "\r\nPrint Service 1:\tsvc1@group@org\r\n  Service Status:\tIdle\r\n  Destination:\tPort "
        "1\r\n"
        "  Printer Status:\tReady\r\n  Job Active:\tNo\r\n";
    const std::string service2 =
        "\r\nPrint Service 2:\tsvc2@group@org\r\n  Service Status:\tIdle\r\n  Destination:\tPort "
        "2\r\n"
        "  Printer Status:\tReady\r\n  Job Active:\tYes\r\n     Job Source:\tAdmin@Sales@Acme\r\n"
        "     Job Title:\treport.txt\r\n     Job Size:\t2048\r\n     Job Number:\t17\r\n";
    const struct {
        const char* name;
        const char* routing;
        const char* mode;
        const char* firstName;  // status name of row 1, or null
        std::string text;
    } rows[] = {
        {"sequenced, automatic", "1", "1", nullptr,
         head + service1 + service2 +
             "\r\nRouting Protocol:\tAutomatic Routing (Using Sequenced RTP)\r\n"},
        {"non-sequenced, automatic", "2", "1", nullptr,
         head + service1 + service2 +
             "\r\nRouting Protocol:\tAutomatic Routing (Using Non-Sequenced RTP)\r\n"},
        {"unknown, other mode, row 1 unnamed", "32766", "2", "",
         head + service2 + "\r\nRouting Protocol:\tRouting Unknown\r\n"},
        {"protocol disabled", "32767", "2", nullptr,
         head + service1 + service2 + "\r\nRouting Protocol:\tProtocol Disabled\r\n"},
        {"a value of no meaning", "5", "2", nullptr,
         head + service1 + service2 + "\r\nRouting Protocol:\tUNKNOWN\r\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The lambda captures the current row by reference, which is safe because Start calls it
        // before it returns. Every row sets up service 2 with an active job so that the job lines
        // appear.
        Start([&](sim::DeviceProfile& p) {
            p.values[".6.3.3.2.0"] = "2";
            p.values[".6.3.3.4.1.0"] = "ps1@sales@acme";
            p.values[".6.3.3.5.4.1.6.2"] = "2";
            p.values[".6.3.3.5.4.1.7.2"] = "Admin@Sales@Acme";
            p.values[".6.3.3.5.4.1.8.2"] = "report.txt";
            p.values[".6.3.3.5.4.1.9.2"] = "2048";
            p.values[".6.3.3.5.4.1.10.2"] = "17";
            p.values[".6.3.3.5.2.0"] = row.routing;
            p.values[".6.3.3.3.3.0"] = row.mode;
            // An empty status name for row 1 drops the whole Print Service 1 block from the text,
            // as the third row expects.
            if (row.firstName) p.values[".6.3.3.5.4.1.2.1"] = row.firstName;
        });
        CVinesGroup group(TRUE);
        ASSERT_EQ(group.Refresh(*session), 0);
        EXPECT_EQ(FormatVinesStatus(group), row.text);
    }
}

// The connection walk over three rows, followed by two agent faults, each of which must end the
// walk without an unbounded number of requests.
TEST_F(FormatTest, ConnectionWalkStopsAtBadAgents) {
    Start([](sim::DeviceProfile& p) {
        // Each entry is a state, a local address and port, and a remote address and port, as the
        // expected rows show: state 2 reads as LISTEN, 5 as ESTABLISHED, and 12 has no name, so it
        // reads as "12-UNKNOWN".
        ASSERT_TRUE(
            sim::ParseTcpConnRows("2:0.0.0.0:80:0.0.0.0:0,12:0.0.0.0:9113:0.0.0.0:0,"
                                  "5:127.0.0.2:9100:127.0.0.1:40001",
                                  p.tcpConnections));
    });
    const std::string all =
        std::string(kTcpConnectionsHeader) + "  80   (HTTP)\t0.0.0.0 : 0\tLISTEN\r\n" +
        "  9113\t0.0.0.0 : 0\t12-UNKNOWN\r\n" + "  9100 (Raw)\t127.0.0.1 : 40001\tESTABLISHED\r\n";
    EXPECT_EQ(ReadTcpConnections(*session), all);
    struct Row {
        const char* name;
        sim::TcpTableFaults faults;
        std::string text;
    } rows[] = {
        {"a GetNext that does not advance",
         {true, false},
         std::string(kTcpConnectionsHeader) + "  80   (HTTP)\t0.0.0.0 : 0\tLISTEN\r\n"},
        {"a short index after the rows", {false, true}, all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The faults are changed on the running unit and its request log is cleared, so the bound
        // of 4 counts only this walk.
        unit->TcpConnections().SetFaults(row.faults);
        unit->Agent().ClearRequests();
        // When GetNext does not advance, the walk stops after the first row it got. A short index
        // after the last row still leaves all three rows.
        EXPECT_EQ(ReadTcpConnections(*session), row.text);
        EXPECT_LE(unit->Agent().Requests().size(), 4u);  // bounded: no walk past the trouble
    }
    // The faults are cleared so the unit no longer misbehaves once it has been replaced.
    unit->TcpConnections().SetFaults({});
    // No rows: no text at all.
    Start([](sim::DeviceProfile&) {});
    // A unit with no connection rows yields an empty string, not even the header.
    EXPECT_EQ(ReadTcpConnections(*session), "");
}

// The network page model over a protocol list with an unsupported type 6 placed before Lan
// Manager.
TEST_F(FormatTest, NetworkModelRowsReportAndPjlPort) {
    Start([](sim::DeviceProfile& p) {
        p.protocols = {
            {1, "TCP/IP"}, {2, "NetWare"}, {3, "VINES"}, {6, "Other"}, {4, "Lan Manager"}};
    });
    CNetworkStatusModel model;
    ASSERT_EQ(model.LoadFromDevice(*session, 0), 0);
    ASSERT_NE(model.m_pTcpIp, nullptr);
    ASSERT_NE(model.m_pNetWare, nullptr);  // read for the row, whatever the flag
    EXPECT_NE(model.m_pLanManager, nullptr);
    model.InitControls();
    ASSERT_NE(model.m_pVines, nullptr);
    ASSERT_NE(model.m_pVines->GetServiceStatusGroup(1), nullptr);  // read with its status rows
    // Types 1 to 5 only.
    ASSERT_EQ(model.m_ctl.Count(IDC_NET_PROTOCOL), 4);
    EXPECT_EQ(model.m_ctl.ItemText(IDC_NET_PROTOCOL, 3), "Lan Manager");
    EXPECT_EQ(model.m_nSelectedType, 1);
    // A listed type that was read formats its status; type 6 gives an empty text.
    EXPECT_EQ(model.FormatStatus(3), "(Disabled)\r\n");
    EXPECT_EQ(model.FormatStatus(6), "");
    // Selecting entry 3 and calling Update(true) copies that entry's status into both the model
    // field and the status control.
    model.SelectEntry(3);
    model.Update(true);
    EXPECT_EQ(model.m_strStatus, "(Disabled)\r\n");
    EXPECT_EQ(model.m_ctl.Text(IDC_NET_STATUS), "(Disabled)\r\n");
    // Level 5: the first raw port; otherwise 9100.
    CPjlPageModel pjl;
    // At level 5 the base port is the unit's first raw port; a level-4 unit with the same value
    // 10000 still gets 9100.
    model.SetPjlBasePort(pjl);
    EXPECT_EQ(pjl.m_nBasePort, 9100);  // the unit's first raw port is 9100 too
    Start([](sim::DeviceProfile& p) { p.values[".6.3.1.4.17.0"] = "10000"; });
    CNetworkStatusModel level5;
    ASSERT_EQ(level5.LoadFromDevice(*session, 0), 0);
    level5.SetPjlBasePort(pjl);
    EXPECT_EQ(pjl.m_nBasePort, 10000);
    Start([](sim::DeviceProfile& p) {
        p.tcpip = 4;
        p.values[".6.3.1.4.17.0"] = "10000";
    });
    CNetworkStatusModel level4;
    ASSERT_EQ(level4.LoadFromDevice(*session, 0), 0);
    level4.SetPjlBasePort(pjl);
    EXPECT_EQ(pjl.m_nBasePort, 9100);
}

}  // namespace
