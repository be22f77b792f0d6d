// NetWare searches against simulated units on an IPX hub, registered in a
// seeded bindery of the NetWare stand-in: the bindery scan, SAP when the
// bindery has nothing, network and serial-number entries, the keyword
// "SAP", and the SPX replies of every format with the faults a unit shows.

#include <thread>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/netware_search_list.h"
#include "access/discovery/spx_print_server.h"
#include "access/env/please_wait_dlg.h"
#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_hub.h"
#include "sim/links/ipx_link.h"
#include "snmp/winsnmp.h"
#include "tests/access/search_fixture.h"
#include "tests/support/loopback.h"
#include "tests/support/nwsim_fixture.h"

using testdiscovery::MainFrame;

namespace {

// This is the hub's network number; records show it as the eight hex digits "0000ABCD".
constexpr uint32_t kNetwork = 0x0000ABCD;

class NetWareSearchTest : public NwSimTest {
protected:
    // Setup order matters. The sandbox variable is set only if not already present. Then come
    // Winsock 1.1, the IPX provider, the hub on loopback address 1 in kNetwork, and SNMP. Only
    // then is the hub location published, overwriting any earlier value, so the searches under
    // test can reach it. File server FS1 is attached and the broadcast timeout is shortened to
    // 300.
    void SetUp() override {
        ::setenv("CORVANE_NET_SANDBOX", "loopback", 0);
        NwSimTest::SetUp();
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(1, 1), &data), 0);
        ipx::InstallIpxProvider();
        ASSERT_EQ(m_hub.Start(testsupport::LoopbackAddress(1), 0, kNetwork), 0);
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        ::setenv(ipx::kHubEnvironment, m_hub.Location().ToText().c_str(), 1);
        World().server("FS1").attach("FS1", "SUPERVISOR");
        g_nBroadcastTimeout = 300;
    }
    // Links and units are dropped before the hub stops. The global timeout, OEM count and
    // SPX-detail flag are put back to 500, 0 and FALSE for the next test.
    void TearDown() override {
        m_links.clear();
        m_units.clear();
        m_hub.Stop();
        ::unsetenv(ipx::kHubEnvironment);
        g_nBroadcastTimeout = 500;
        g_nOemCount = 0;
        g_bReadSpxDetails.store(FALSE);
        SnmpCleanup();
        ws::WSACleanup();
    }
    // A unit on the hub (serial = the decimal of its last three hardware bytes).
    sim::SimIpxLink& Unit(uint32_t n, const std::string& tag, sim::SimSpxProfile spx = {},
                          sim::SimProfile profile = {}) {
        // Units and links are pushed in call order, so m_links[k] belongs to the k-th Unit call.
        // Hardware address n gives the serial in decimal: Unit(40) has address "001122000028"
        // (0x28) and serial 40.
        profile.tag = tag;
        m_units.push_back(std::make_unique<sim::SimUnit>(sim::SimHwAddress(n), "0.0.0.0", profile));
        m_links.push_back(std::make_unique<sim::SimIpxLink>(*m_units.back(), spx));
        EXPECT_EQ(m_links.back()->Start(), 0);
        return *m_links.back();
    }
    CSearchSettings Local() const {
        CSearchSettings s;
        s.m_bNetSearchBuild = TRUE;
        return s;
    }
    static CSearchSettings Entries(std::vector<std::string> entries) {
        CSearchSettings s;
        s.m_bListBuild = TRUE;
        s.m_searchList = std::move(entries);
        return s;
    }
    // Run starts the search, asserts that the frame reports completion, and then stops the search.
    void Run(CNetWareSearchList& list, const CSearchSettings& settings) {
        list.StartSearch(settings);
        ASSERT_TRUE(frame.WaitDone());
        list.StopSearch();
    }
    // Finds a record by its hardware-address column text; returns nullptr when no record matches.
    const CPrintServer* Record(const std::string& hw) const {
        for (const auto& r : frame.records)
            if (hw == r->GetColumnText(COL_HW_ADDRESS)) return r.get();
        return nullptr;
    }
    // Counts SAP requests heard across all simulated units.
    size_t SapRequestsSeen() const {
        size_t n = 0;
        for (const auto& l : m_links) n += l->SapRequests().size();
        return n;
    }

    ipx::CIpxHub m_hub;
    MainFrame frame;
    std::vector<std::unique_ptr<sim::SimUnit>> m_units;
    std::vector<std::unique_ptr<sim::SimIpxLink>> m_links;
};

TEST_F(NetWareSearchTest, BinderyObjectsOfTheDeviceLines) {
    sim::SimIpxLink& omr = Unit(1, "OMR");
    sim::SimIpxLink& qkp =
        Unit(2, "QKP", {.format = 2, .mode = 2, .fileServer = "", .nwName = "Lobby"});
    omr.Register(World());
    qkp.Register(World());
    // A device-line object whose prefix is in no list is not queried.
    World().device("XYZ3", 0x0363, {0, 0, 0xAB, 0xCD, 0, 0x11, 0x22, 0, 0, 3, 0x40, 0x0B});
    Seed();
    CNetWareSearchList list(frame.GetSafeHwnd());
    // A new list reports protocol 0.
    EXPECT_EQ(list.GetProtocol(), 0);
    Run(list, Local());

    // Only the two registered units produce records.
    ASSERT_EQ(frame.records.size(), 2u);
    EXPECT_EQ(SapRequestsSeen(), 0u) << "SAP ran although the bindery had units";
    struct Row {
        const char* hw;
        const char* nwName;
        const char* mode;
        const char* fileServer;
        const char* tag;
    } rows[] = {
        {"001122000001", "OMR1", "PServer", "FS1", "OMR"},
        {"001122000002", "Lobby-Simulated", "RPrinter", "", "QKP"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hw);
        const CPrintServer* r = Record(row.hw);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->HasReplied());
        EXPECT_TRUE(r->IsConfigured());
        EXPECT_STREQ(r->GetColumnText(COL_NW_NAME), row.nwName);
        EXPECT_STREQ(r->GetColumnText(COL_MODE), row.mode);
        EXPECT_STREQ(r->GetColumnText(COL_FILE_SERVER), row.fileServer);
        EXPECT_STREQ(r->GetColumnText(COL_NETWORK_NUMBER), "0000ABCD");
        EXPECT_STREQ(r->GetColumnText(COL_PRODUCT_NUMBER), "PS-3100");
        EXPECT_EQ(r->GetVendorTag(), row.tag);
        EXPECT_EQ(r->GetReplyFormat(), 1);
        EXPECT_TRUE(r->IsGetCommunity("public"));
        EXPECT_TRUE(r->IsSetCommunity("private"));
        EXPECT_EQ(r->GetGeneralStatus(), 0u);
        EXPECT_STREQ(r->GetColumnText(COL_STATUS), "Good");
        EXPECT_EQ(r->GetColumnText(COL_IP_ADDRESS), nullptr);
    }
    // The first unit was sent only the 'A' command.
    EXPECT_EQ(m_links[0]->SpxCommands(), std::vector<uint8_t>{'A'});
}

// No unit is registered in the bindery, so the search falls back to SAP. Unit 5 never answers SAP,
// which leaves two answering units with two records each.
TEST_F(NetWareSearchTest, SapWhenTheBinderyHasNone) {
    Unit(3, "QKP");
    Unit(4, "OMR");
    Unit(5, "QKP", {.answerSap = false});
    Seed();
    CNetWareSearchList list(frame.GetSafeHwnd());
    Run(list, Local());
    ASSERT_EQ(frame.records.size(), 4u) << "one record per SAP answer: query types 1 and 3";
    EXPECT_EQ(frame.HwAddresses(), (std::set<std::string>{"001122000003", "001122000004"}));
    for (const auto& r : frame.records) {
        SCOPED_TRACE(r->GetColumnText(COL_HW_ADDRESS));
        EXPECT_TRUE(r->HasReplied());
        // The tag comes from the name the unit answered SAP with.
        EXPECT_EQ(r->GetVendorTag(),
                  r->GetColumnText(COL_HW_ADDRESS) == std::string("001122000003") ? "QKP" : "OMR");
    }
    // Each unit heard both query types for both server types.
    EXPECT_EQ(m_links[2]->SapRequests().size(), 4u);
    EXPECT_EQ(m_links[2]->SpxCommands().size(), 0u);
}

TEST_F(NetWareSearchTest, NetworkAndSerialEntries) {
    sim::SimIpxLink& a = Unit(6, "QKP");
    sim::SimIpxLink& b = Unit(7, "OMR");
    a.Register(World());
    b.Register(World());
    // An object on another network is not queried by the network entry.
    World().device("QKP999", 0x0927, {0, 0, 0xAB, 0xCE, 0, 0x11, 0x22, 0, 0x03, 0xE7, 0x40, 0x0B});
    Seed();
    struct Row {
        const char* title;
        std::vector<std::string> entries;
        std::set<std::string> replied;
        size_t records;
    } rows[] = {
        {"network entry", {"<All on Network> 0000ABCD"}, {"001122000006", "001122000007"}, 2},
        {"network compared with its letter case", {"<All on Network> 0000abcd"}, {}, 0},
        {"serial numbers, one not in the bindery", {"7", "424242"}, {"001122000007"}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // The shared frame is reset, so each row counts only its own records and its own
        // completion.
        frame.records.clear();
        frame.done = 0;
        CNetWareSearchList list(frame.GetSafeHwnd());
        Run(list, Entries(row.entries));
        EXPECT_EQ(frame.records.size(), row.records);
        std::set<std::string> replied;
        for (const auto& r : frame.records)
            if (r->HasReplied()) replied.insert(r->GetColumnText(COL_HW_ADDRESS));
        EXPECT_EQ(replied, row.replied);
    }
    EXPECT_EQ(SapRequestsSeen(), 0u);

    // The unit named by a serial number that is not in the bindery says why.
    CPleaseWaitDlg wait(0, TRUE);
    CSpxPrintServer missing(&wait);
    EXPECT_EQ(missing.QueryBySerial("424242"), -1);
    EXPECT_EQ(missing.GetGeneralStatus(), STATUS_NO_RESPONSE);
    std::string text;
    EXPECT_EQ(missing.GetStatusText(text, 255), 0);
    EXPECT_EQ(text, "Cannot find the print server in the Bindery.");
    CSpxPrintServer found(&wait);
    EXPECT_EQ(found.QueryBySerial("6"), 0);
    EXPECT_EQ(found.GetStatusText(text, 255), 0);
    EXPECT_EQ(text, "Printer 1: On-line\nGeneral Status: None");

    // Its unit goes silent (resetting): the record keeps what it last told,
    // and its status becomes No Response.
    a.Stop();
    // After the unit stops, the query fails and HasReplied turns false. The columns keep the last
    // reply, and only the status changes to No Response, shown as "Error".
    EXPECT_NE(found.Query(nullptr), 0);
    EXPECT_FALSE(found.HasReplied());
    EXPECT_EQ(found.GetGeneralStatus(), STATUS_NO_RESPONSE);
    EXPECT_STREQ(found.GetColumnText(COL_NW_NAME), "QKP6");
    EXPECT_STREQ(found.GetColumnText(COL_HW_ADDRESS), "001122000006");
    EXPECT_STREQ(found.GetColumnText(COL_NETWORK_NUMBER), "0000ABCD");
    EXPECT_STREQ(found.GetColumnText(COL_STATUS), "Error");
}

TEST_F(NetWareSearchTest, ReplyFormatsOfTheUnits) {
    sim::SimProfile m;
    m.productType = "EtherPrint M";
    m.datecode = "960115";
    m.firmware = "Paper Low";
    m.ports = {{1, 1, "A"}, {2, 4, "B"}, {2, 2, "C"}, {1, 1, "D"}};
    sim::SimProfile old;
    old.datecode = "953912";
    old.firmware = "Error: None";
    old.productType = "EtherPrint";
    struct Row {
        const char* title;
        sim::SimSpxProfile spx;
        sim::SimProfile profile;
        int result;
        std::vector<uint8_t> commands;
        const char* product;
        int ports;
        DWORD general;
        BOOL communities;
    } rows[] = {
        {"format 0, four ports by model letter",
         {.format = 0, .productNumber = 1400},
         m,
         0,
         {'A', 'C', '_', 'P'},
         "1400M",
         4,
         STATUS_NETWARE_ERROR,
         TRUE},
        {"format 0 before 9540: no communities",
         {.format = 0, .productNumber = 1100},
         old,
         0,
         {'A', 'C', 'P'},
         "1100a",
         1,
         0,
         FALSE},
        {"format 0, not selected as input",
         {.format = 0, .productNumber = 1200, .selected = false},
         old,
         0,
         {'A', 'C', 'P'},
         "1200a",
         1,
         0x2000,
         FALSE},
        {"format 1 with its flag word",
         {.format = 1, .flagWord = true},
         {},
         0,
         {'A'},
         "PS-3100",
         1,
         0,
         TRUE},
        {"format 2", {.format = 2}, m, 0, {'A'}, "PS-3100", 4, STATUS_NETWARE_ERROR, TRUE},
        {"format 0 of a model not in the table",
         {.format = 0, .productNumber = 4242},
         old,
         -1,
         {'A', 'C', 'P'},
         "4242a",
         1,
         STATUS_NO_RESPONSE,
         FALSE},
        {"unknown format", {.infoFormatByte = 7}, {}, 7, {'A'}, "", 1, STATUS_NO_RESPONSE, FALSE},
        {"Info reply cut short",
         {.replyLength = 40},
         {},
         -1,
         {'A'},
         "",
         1,
         STATUS_NO_RESPONSE,
         FALSE},
        {"Config refused",
         {.format = 0, .statusByte = 5},
         old,
         5,
         {'A', 'C'},
         "1100a",
         1,
         STATUS_NO_RESPONSE,
         FALSE},
    };
    // Units are numbered from 21 in row order, so row k has serial 21 + k and link m_links[k].
    uint32_t n = 20;
    for (Row& row : rows) {
        // Profiles with the older datecode get "EtherPrinta" as their type. The expected product
        // texts pair the product number with the type's last letter: 1100 gives "1100a" and
        // "EtherPrint M" with 1400 gives "1400M".
        if (row.profile.datecode == "953912") row.profile.productType = "EtherPrinta";
        Unit(++n, "QKP", row.spx, row.profile).Register(World());
    }
    Seed();
    n = 20;
    for (size_t k = 0; k < std::size(rows); ++k) {
        const Row& row = rows[k];
        SCOPED_TRACE(row.title);
        sim::SimIpxLink& link = *m_links[k];
        CPleaseWaitDlg wait(0, TRUE);
        CSpxPrintServer record(&wait);
        // Format 0 sends 'A', 'C' and 'P', plus '_' for the four-port model. A refused Config
        // stops after 'C' and returns its status byte, 5. An unknown format returns its byte, 7,
        // and a short reply returns -1. HasReplied holds only for result 0.
        EXPECT_EQ(record.QueryBySerial(std::to_string(++n).c_str()), row.result);
        EXPECT_EQ(link.SpxCommands(), row.commands);
        EXPECT_STREQ(record.GetColumnText(COL_PRODUCT_NUMBER), row.product);
        EXPECT_EQ(record.GetGeneralStatus(), row.general);
        EXPECT_EQ(record.HasReplied(), row.result == 0);
        if (row.result != 0) continue;
        EXPECT_EQ(record.GetPortCount(), row.ports);
        // Reply format 1 goes with readable communities and format 0 with none.
        EXPECT_EQ(record.GetReplyFormat(), row.communities ? 1 : 0);
        EXPECT_EQ(record.IsGetCommunity("public"), row.communities);
        // An empty NW name becomes tag and serial.
        EXPECT_EQ(std::string(record.GetColumnText(COL_NW_NAME)), "QKP" + std::to_string(n));
        EXPECT_STREQ(record.GetColumnText(COL_SERIAL_NUMBER), std::to_string(n).c_str());
    }
    // The four-state unit: ports 2 and 3 off-line with paper out and no printer.
    CPleaseWaitDlg wait(0, TRUE);
    CSpxPrintServer four(&wait);
    // m_links[0] is the four-port unit at serial 21. Port indexes start at 0, so GetPortStatus(1)
    // is the second port, and SelectPort(1) shows port number "2".
    ASSERT_EQ(four.QueryByAddress(m_links[0]->AddressText().c_str()), 0);
    EXPECT_EQ(four.GetPortStatus(1), STATUS_OFFLINE | STATUS_PAPER_OUT);
    EXPECT_EQ(four.GetPortStatus(2), STATUS_OFFLINE | STATUS_NO_PRINTER);
    four.SelectPort(1);
    EXPECT_STREQ(four.GetColumnText(COL_PORT_STATUS), "Off-line: Paper Out");
    EXPECT_STREQ(four.GetColumnText(COL_PORT_NUMBER), "2");
    // An address without '-' sends nothing.
    CSpxPrintServer none(&wait);
    // An address without '-' fails with -1 and nothing is sent.
    EXPECT_EQ(none.QueryByAddress("0000ABCD001122000021"), -1);
}

TEST_F(NetWareSearchTest, NamesAndPrinterTextsOverSnmp) {
    sim::SimProfile two;
    two.ports = {{1, 1, "A"}, {1, 1, "B"}};
    // A PServer without a file server in its reply names itself over SNMP,
    // its name in UTF-16 that is cut at 47 bytes on a character boundary.
    std::u16string name = u"Print R\u00f6om ";
    while (name.size() < 40) name += u'\u00e9';
    Unit(40, "QKP", {.fileServer = "", .snmpNwName = name, .snmpFileServer = "FS7"}, two)
        .Register(World());
    Unit(41, "QKP", {.fileServer = "", .snmpNwName = u"", .snmpFileServer = ""}).Register(World());
    Seed();
    CSearchSettings s = Entries({"40", "41"});
    s.m_dwColumns = 0x1 | 0x40000;  // System Name and Printer Display
    CNetWareSearchList list(frame.GetSafeHwnd());
    Run(list, s);
    ASSERT_EQ(frame.records.size(), 2u);
    // Serial 40 is hardware address 0x28 and serial 41 is 0x29.
    const CPrintServer* named = Record("001122000028");
    ASSERT_NE(named, nullptr);
    const std::string nw = named->GetColumnText(COL_NW_NAME);
    EXPECT_LE(nw.size(), 47u);
    EXPECT_EQ(nw.rfind("Print R\xC3\xB6om \xC3\xA9", 0), 0u) << nw;
    EXPECT_EQ(nw.size() % 2, 0u) << "a character was cut: " << nw;
    EXPECT_STREQ(named->GetColumnText(COL_FILE_SERVER), "FS7");
    EXPECT_STREQ(named->GetColumnText(COL_SYSTEM_NAME), "Simulated");
    // Record returns a const pointer, so a cast is needed to select the second port, index 1,
    // whose texts read "READY 2" and "MODEL 2".
    const_cast<CPrintServer*>(named)->SelectPort(1);
    EXPECT_STREQ(named->GetColumnText(COL_PRINTER_DISPLAY), "READY 2");
    EXPECT_STREQ(named->GetColumnText(COL_PRINTER_ID), "MODEL 2");
    // Nothing over SNMP either: tag and serial.
    EXPECT_STREQ(Record("001122000029")->GetColumnText(COL_NW_NAME), "QKP41");
}

// Lowercase "sap" is refused with -1 and sends nothing. "SAP" returns -2 and starts a search that
// reports through the frame, waited on for up to 30000.
TEST_F(NetWareSearchTest, TheSapKeyword) {
    sim::SimIpxLink& a = Unit(30, "QKP");
    Unit(31, "OMR");
    Seed();
    CNetWareSearchList list(frame.GetSafeHwnd());
    EXPECT_EQ(list.FindOrAdd("sap"), -1);
    EXPECT_EQ(a.SapRequests().size(), 0u);
    EXPECT_EQ(list.FindOrAdd("SAP"), -2);
    ASSERT_TRUE(frame.WaitDone(30000));
    list.StopSearch();
    EXPECT_EQ(frame.HwAddresses(), (std::set<std::string>{"00112200001E", "00112200001F"}));
    // Query types 3, 5, 7 and 9, each for both server types.
    EXPECT_EQ(a.SapRequests().size(), 8u);
    for (const auto& request : a.SapRequests()) {
        ASSERT_EQ(request.size(), 4u);
        EXPECT_EQ(request[0], 0);
        EXPECT_TRUE(request[1] == 3 || request[1] == 5 || request[1] == 7 || request[1] == 9);
    }
}

// Text that is not an address, or an address where nobody answers, returns -1. The unit's address
// in lowercase is found, giving address 0x20 and one held device.
TEST_F(NetWareSearchTest, FindOrAddByAddress) {
    sim::SimIpxLink& a = Unit(32, "QKP");
    Seed();
    CNetWareSearchList list(frame.GetSafeHwnd());
    EXPECT_EQ(list.FindOrAdd("not-an address"), -1);
    EXPECT_EQ(list.FindOrAdd("0000ABCD-0011220000FF"), -1) << "nobody there";
    std::string lower = a.AddressText();
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(list.FindOrAdd(lower.c_str()), 0);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_STREQ(list.GetDevice(0)->GetColumnText(COL_HW_ADDRESS), "001122000020");
    // Asking again by address, or by a column's text in either case, returns 0 without opening a
    // new connection and without adding a device.
    const int connections = a.Connections();
    EXPECT_EQ(list.FindOrAdd("0000abcd-001122000020"), 0);
    EXPECT_EQ(list.FindOrAdd("PS-3100"), 0) << "a column's text";
    EXPECT_EQ(list.FindOrAdd("ps-3100"), 0) << "compared without letter case";
    EXPECT_EQ(a.Connections(), connections) << "a held unit was queried again";
    EXPECT_EQ(list.GetSize(), 1);
}

}  // namespace
