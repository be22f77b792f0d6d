// CNetWareConfig over a simulated unit and a seeded NetWare world: load,
// assign, save and reload in PServer and RPrinter mode with the files byte
// for byte, each injected failure leaving the files as they were, and the
// configuration object's own rules.

#include "netware/netware_config.h"

#include <filesystem>

#include "config/diagnostics/network_status_model.h"
#include "config/sheet/config_sheet_factories.h"
#include "netware/nw_list_sinks.h"
#include "netware/nw_tree_state.h"
#include "platform/netpath/network_file.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/string_ids_netware.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/netware/netware_unit_fixture.h"
#include "tests/support/nwsim_fixture.h"

using namespace nwtest;

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class ConfigTest : public NetWareUnitTest {};

TEST_F(ConfigTest, PServerUnitLoadsAssignsSavesAndReloads) {
    World().file(std::string(kFolder1) + "/ROUTING",
                 RoutingRecord("FS1", "Q1", 2) + RoutingRecord("FS3", "Q9", 1));
    Start(Unit(5, 2));
    // Nothing is written before the connections were read: no request to either.
    {
        CNetWareConfig unread;
        const size_t calls = CallLog().size();
        EXPECT_EQ(unread.SaveToDevice(session.get()), 0);
        EXPECT_EQ(RequestCount(), 0u);
        EXPECT_EQ(CallLog().size(), calls);
        EXPECT_EQ(unread.GetNetWareLevel(), 255);
    }
    auto config = Load();
    EXPECT_EQ(config->GetAttachedServerCount(), 2);  // FS3's connection is directory-only
    std::string server;
    config->GetDefaultFileServer(server);
    EXPECT_EQ(server, "FS1");
    EXPECT_EQ(config->GetMode(), 2);
    EXPECT_EQ(config->GetModeSelection(), 0);
    EXPECT_EQ(config->IsModeReaffirmed(), 1);
    EXPECT_EQ(config->GetCapabilities(), 2097151u);
    EXPECT_EQ(Report(*config),
              "\r\nQueues On Server:  FS1\r\n\tPort 2: Q1\r\n\tPort 1: Q3\r\n"
              "\r\nQueues On Server:  FS3\r\n\t    <No Access>\r\n");
    EXPECT_EQ(config->GetTotalQueues(), 3);

    int s = -1, q = -1;
    ASSERT_EQ(config->AssignQueue("FS1", "Q2", s, q), 0);
    EXPECT_EQ(s, 0);
    config->GetQueueEntry(s, q)->Port(0);
    config->QueuesModified(1);
    ASSERT_EQ(config->SaveQueueAssignments(), 0);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("ROUTING")), HexFile("routing_after_assign.hex"));
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), HexFile("fileserv_fs3.hex"));
    EXPECT_EQ(Q1Servers(), std::vector<std::string>{"PS1"});
    ClearLog();
    ASSERT_EQ(config->SaveToDevice(session.get()), 0);
    EXPECT_EQ(RequestCount(), 0u);  // nothing changed on the device

    auto reloaded = Load();
    EXPECT_EQ(Report(*reloaded),
              "\r\nQueues On Server:  FS1\r\n\tPort 2: Q1\r\n\tPort 1: Q2\r\n\tPort 1: Q3\r\n"
              "\r\nQueues On Server:  FS3\r\n\t    <No Access>\r\n");

    // The Bindery page's trees (FS2, with nothing serviced, left FILESERV).
    CNwTreeState tree;
    reloaded->FillAssignmentTree(tree, FALSE);
    EXPECT_EQ(tree.Lines(),
              (std::vector<std::string>{"Port 1@01000000", "  FS1@02000000", "    Q2@03000001",
                                        "    Q3@03000002", "  FS3@02000100", "    Q9@03000100",
                                        "Port 2@01010000", "  FS1@02000000", "    Q1@03000000"}));
    EXPECT_EQ(reloaded->GetTotalQueues(), 4);
    CNwTreeState available;
    reloaded->FillServerQueueTree(available);
    EXPECT_EQ(available.Lines().front(), "FS1@02000000");
    EXPECT_EQ(available.Lines()[1], "  Q1@03000000");
    EXPECT_EQ(available.Lines().size(), 9u);  // FS1 and its five, FS2 and its two
}

TEST_F(ConfigTest, RPrinterUnitKeepsOneEntryPerQueueAndPort) {
    World()
        .file(std::string(kFolder1) + "/QUEUE.007",
              QueueRecord("Q1") + QueueRecord("Q3") + QueueRecord("Q4"))
        .file(std::string(kFolder1) + "/QUEUE.008", QueueRecord("Q1") + QueueRecord("Q1"));
    auto p = Unit(5, 3);
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";  // variable 10: the default file server
    p.values[".6.3.2.4.10.1.3.1"] = "7";
    p.values[".6.3.2.4.10.1.3.2"] = "8";
    Start(p);
    const std::string expected =
        "\r\nQueues On Server:  FS1\r\n\tPort 1: Q1\r\n\tPort 1: Q3\r\n\tPort 2: Q1\r\n";
    auto config = Load();
    std::string server;
    config->GetDefaultFileServer(server);
    EXPECT_EQ(server, "FS1");
    EXPECT_EQ(config->GetModeSelection(), 2);
    EXPECT_EQ(Report(*config), expected);
    config->QueuesModified(1);
    ASSERT_EQ(config->SaveQueueAssignments(), 0);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.007")), HexFile("queue_007.hex"));
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.008")), HexFile("queue_008.hex"));
    EXPECT_EQ(testsupport::ReadBytes(Fs1("PRINT.007")), HexFile("print_007_new.hex"));
    EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), HexFile("fileserv_fs3.hex"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto again = Load();
        EXPECT_EQ(Report(*again), expected);  // saving adds nothing
        again->QueuesModified(1);
        ASSERT_EQ(again->SaveQueueAssignments(), 0);
    }
    // A queue on a port without a printer number stops the save.
    auto broken = Load();
    ASSERT_EQ(broken->SetPrinterNumber(1, 255), 0);
    EXPECT_EQ(broken->GetPrintServerChanged(), 1);
    EXPECT_EQ(broken->SaveQueueAssignments(), IDS_NW_BAD_PRINTER_NUMBER);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.007")), HexFile("queue_007.hex"));
}

TEST_F(ConfigTest, FailedSavesLeaveEveryFileAsItWas) {
    const std::string routing = RoutingRecord("FS1", "Q1", 2);
    World()
        .file(std::string(kFolder1) + "/ROUTING", routing)
        .server("FS2")
        .fault("NwOrd20", 1, 0x8996);  // the first set-member add: FS2's queue server
    Start(Unit(5, 2));
    const std::string servers = testsupport::ReadBytes(Fs1("FILESERV"));
    struct Row {
        const char* name;
        int failWrite;
        bool failCommit;
        bool secondServer;
        int rc;
        bool routingKept;
    } rows[] = {
        {"bindery failure on the second server", 0, false, true, 0x8996, true},
        {"ROUTING record", 1, false, false, IDS_NW_ROUTING_WRITE, true},
        {"ROUTING commit", 0, true, false, IDS_NW_ROUTING_WRITE, true},
        {"FILESERV record", 3, false, false, IDS_NW_FILESERV_CREATE, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CScriptedUiHooks ui;
        if (row.secondServer) ui.ExpectBox(IDS_NW_ATTACH_QUEUE, IDOK);
        auto config = Load();
        int s = 0, q = 0;
        if (row.secondServer) {
            ASSERT_EQ(config->AssignQueue("FS2", "Q1", s, q), 0);
        }
        netpath::FailNthWriteForTest(row.failWrite);
        netpath::FailCommitForTest(row.failCommit);
        config->QueuesModified(1);
        EXPECT_EQ(config->SaveQueueAssignments(), row.rc);
        netpath::FailNthWriteForTest(0);
        netpath::FailCommitForTest(false);
        if (row.routingKept) {
            EXPECT_EQ(testsupport::ReadBytes(Fs1("ROUTING")), routing);
        }
        EXPECT_EQ(testsupport::ReadBytes(Fs1("FILESERV")), servers);
        if (row.secondServer) {
            ASSERT_EQ(ui.Boxes().size(), 1u);
            EXPECT_EQ(ui.Boxes()[0].text, "Error attaching Q1 on FS2.");
        }
        ui.Verify();
    }
    // And a QUEUE record in RPrinter mode.
    // Q2 does not have PS1 as its server: the file is written anew with Q3 and Q1.
    const std::string queues = QueueRecord("Q3") + QueueRecord("Q1") + QueueRecord("Q2");
    World().server("FS1").file(std::string(kFolder1) + "/QUEUE.007", queues);
    auto p = Unit(5, 3);
    p.values[".6.3.2.4.10.1.5.1"] = "FS1";
    p.values[".6.3.2.4.10.1.3.1"] = "7";
    Start(p);
    CScriptedUiHooks ui;
    ui.ExpectBox(IDS_NW_QUEUE_WRITE, IDOK);
    auto config = Load();
    config->QueuesModified(1);
    netpath::FailNthWriteForTest(2);  // its second record
    EXPECT_EQ(config->SaveQueueAssignments(), IDS_NW_QUEUE_WRITE);
    EXPECT_EQ(testsupport::ReadBytes(Fs1("QUEUE.007")), queues);
    ui.Verify();
}

TEST_F(ConfigTest, LevelModeFlagsAndFontQueues) {
    Start(Unit(1, 1));
    auto config = Load();
    EXPECT_EQ(config->GetNetWareLevel(), 1);
    EXPECT_EQ(config->GetCapabilities(), 0x103FFFu);
    ClearLog();
    int flags = 0;
    EXPECT_EQ(config->GetNetWareFlags(flags), 0);
    EXPECT_EQ(flags, 11);
    EXPECT_EQ(RequestCount(), 0u);
    // Mode 1 is held as PServer and written back as 2.
    EXPECT_EQ(config->GetMode(), 2);
    EXPECT_EQ(config->GetModeSelection(), 0);
    EXPECT_EQ(config->IsModeReaffirmed(), 0);
    EXPECT_EQ(config->QueuesModified(0), 0);
    EXPECT_EQ(config->NdsModified(0), 0);
    ASSERT_EQ(config->SaveToDevice(session.get()), 0);
    ASSERT_EQ(RequestCount(), 1u);
    EXPECT_EQ(Oids(Log()[0]), std::vector<std::string>{Full(".6.3.2.4.3.0")});
    EXPECT_EQ(unit->Find(".6.3.2.4.3.0")->m_value.m_integer, 2);

    // An equal name changes nothing; printer numbers count up.
    ASSERT_EQ(config->SetPrintServerName("PS1"), 0);
    EXPECT_EQ(config->GetPrintServerChanged(), 0);
    ASSERT_EQ(config->SetPrinterNumber(0, 3), 0);
    ASSERT_EQ(config->SetPrinterNumber(1, 4), 0);
    EXPECT_EQ(config->GetPrintServerChanged(), 2);

    // A font queue that is also a print queue on the default server stops the save.
    CScriptedUiHooks ui;
    ui.ExpectBox(IDS_NW_FONT_AND_PRINT_QUEUE, IDOK);
    ASSERT_EQ(config->AddFontQueue(""), 0);
    ASSERT_EQ(config->SetFontQueue(0, "Q3"), 0);
    EXPECT_EQ(config->SaveQueueAssignments(), IDS_NW_FONT_AND_PRINT_QUEUE);
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text,
              "Q3 is selected as both a font queue and a print queue, it needs to be removed "
              "from one of the settings.");
    ui.Verify();
    // Taking a queue as a font queue removes it from the default server's queues.
    ASSERT_EQ(config->AddFontQueue("Q1"), 0);
    EXPECT_EQ(config->GetAssignments().IsServicedOn("FS1", "Q1"), 0);
}

// "Has queues" is what is serviced now, not the figure of the last load or tree fill.
TEST_F(ConfigTest, HasQueuesCountsWhatIsServiced) {
    Start(Unit(5, 2));
    auto config = Load();
    EXPECT_EQ(config->GetTotalQueues(), 2);  // Q1 and Q3 on FS1
    EXPECT_EQ(config->HasQueues(), 1);
    CFileServerEntry* fs1 = config->GetAssignments().GetServer(0);
    for (int i = 0; i < fs1->GetQueueCount(); ++i) fs1->GetQueue(i)->SetServiced(0);
    EXPECT_EQ(config->HasQueues(), 0);
    EXPECT_EQ(config->GetTotalQueues(), 2);
    int s = 0, q = 0;
    ASSERT_EQ(config->AssignQueue("FS1", "Q4", s, q), 0);
    EXPECT_EQ(config->HasQueues(), 1);
    CNetWareConfig unread;
    EXPECT_EQ(unread.HasQueues(), 0);
}

// A queue listed for two ports in ROUTING is two entries; the 33rd serviced
// queue and a ninth file server with queues are refused.
TEST_F(ConfigTest, RoutingPortsAndTheLimits) {
    World().file(std::string(kFolder1) + "/ROUTING",
                 RoutingRecord("FS1", "Q1", 1) + RoutingRecord("FS1", "Q1", 3));
    Start(Unit(5, 2));
    auto config = Load();
    EXPECT_EQ(Report(*config),
              "\r\nQueues On Server:  FS1\r\n\tPort 1: Q1\r\n\tPort 1: Q3\r\n\tPort 3: Q1\r\n");
    const int before = config->GetAssignments().GetTotalServiced();
    int s = 0, q = 0;
    for (int i = before; i < 32; ++i)
        ASSERT_EQ(config->AssignQueue("FS1", "N" + std::to_string(i), s, q), 0) << i;
    EXPECT_EQ(config->AssignQueue("FS1", "N32", s, q), IDS_NW_MAX_QUEUES);
    CNetWareConfig servers;
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(servers.AssignQueue("S" + std::to_string(i), "Q", s, q), 0) << i;
    EXPECT_EQ(servers.AssignQueue("S8", "Q", s, q), IDS_NW_MAX_SERVERS);
    EXPECT_EQ(servers.AssignQueue("S7", "Q2", s, q), 0);  // a listed server still takes one
}

// The NDS print server's name travels as UTF-16LE.
std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out.append({c, '\0'});
    return out;
}

// The diagnostics Network page and the sheet get this configuration through
// the factory slot that app/ fills; the NetWare row shows what it read.
TEST_F(ConfigTest, FactoryMakesTheStatusRowsRealConfiguration) {
    World().file(std::string(kFolder1) + "/ROUTING", RoutingRecord("FS1", "Q1", 2));
    struct Row {
        const char* name;
        int mode;
        std::string text;
    } rows[] = {
        {"PServer", 2,
         "(Enabled)\r\n\r\nError:\tNo error\r\n\r\nMode:\tPServer\r\n"
         "\r\nFile Server Name(s):\tFS1  Up\r\n\r\nPrint Server Name:\tPS1\r\n"
         "NDS File Server:\tFS1\r\nNDS Tree:\tLAB_TREE\r\nNDS Print Server:\tPS1.LAB\r\n"
         "\r\nQueue Scan Time:\t2.5 seconds\r\nFrame Format:\tEthernet II\r\nIPX/SPX Direct "
         "Printing:\tDisabled\r\n"
         "\r\nFont Download Queues:\r\n\tPort 1:  FONTQ (PCL)\r\n\tPort 2:  PSQ (PostScript)\r\n"
         "\r\nQueues On Server:  FS1\r\n\tPort 2: Q1\r\n\tPort 1: Q3\r\n"},
        {"RPrinter: no NDS names, scan time or font queues", 3,
         "(Enabled)\r\n\r\nError:\tNo error\r\n\r\nMode:\tRPrinter\r\n\r\nPrint Server "
         "Name:\tPS1\r\n"
         "\r\nFrame Format:\tEthernet II\r\nIPX/SPX Direct Printing:\tDisabled\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto p = Unit(5, r.mode);
        p.protocols = {{1, "TCP/IP"}, {2, "NetWare"}};
        p.values[".6.3.2.4.6.0"] = "25";
        p.values[".6.3.2.4.13.0"] = Utf16("PS1.LAB");
        p.values[".6.3.2.4.14.0"] = "LAB_TREE";
        p.values[".6.3.2.4.15.0"] = "FS1";
        if (r.mode == 2) p.values[".6.3.2.4.10.1.5.1"] = "FONTQ";
        p.values[".6.3.2.4.10.1.6.2"] = "PSQ";
        Start(p);
        const CConfigSheetFactories saved = ConfigSheetFactories();
        ConfigSheetFactories().netWareConfig = [] { return std::make_unique<CNetWareConfig>(); };
        EXPECT_NE(dynamic_cast<CNetWareConfig*>(CreateNetWareConfig().get()), nullptr);
        CNetworkStatusModel model;
        const int rc = model.LoadFromDevice(*session, 1);
        ConfigSheetFactories() = saved;
        ASSERT_EQ(rc, 0);
        ASSERT_NE(dynamic_cast<CNetWareConfig*>(model.m_pNetWare.get()), nullptr);
        const std::string text = FormatNetWareStatus(*model.m_pNetWare);
        if (r.mode == 2) {
            EXPECT_EQ(text, r.text);
        } else {
            // What follows is the RPrinter assignments' report.
            EXPECT_EQ(text.substr(0, r.text.size()), r.text);
            EXPECT_EQ(text.find("NDS"), std::string::npos);
        }
    }
}

}  // namespace
