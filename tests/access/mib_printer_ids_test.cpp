// Reading the printer ids of a found unit while the list shows printer
// columns: the variables under the unit's device line, with the GET community
// it reported, and what lands in the Printer ID and Printer Display columns.

#include <arpa/inet.h>

#include "access/discovery/discovery_settings.h"
#include "access/discovery/ip_print_server.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/access/reply_builder.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class PrinterIdsTest : public SimUnitTest {
protected:
    void SetUp() override { g_nGetTimeout = 30; }
    void TearDown() override {
        g_bReadPrinterIds.store(FALSE);
        g_nOemCount = 0;
        SimUnitTest::TearDown();
    }
    std::vector<uint8_t> ReplyFor(const std::string& tag, int ports,
                                  const std::string& community = "public") {
        testreply::Reply r;
        r.tag = tag;
        r.getCommunity = community;
        inet_pton(AF_INET, address.c_str(), r.ip);
        r.ports.assign(static_cast<size_t>(ports), testreply::Port{});
        return testreply::Build(r);
    }
    void SetPortText(const std::string& oid, const std::string& text) {
        auto entry = unit->Agent().Mib().Get(*sim::ParseOid(Full(oid)));
        ASSERT_TRUE(entry.has_value());
        entry->m_value.m_octets = text;
        unit->Agent().Mib().Add(*entry);
    }
};

TEST_F(PrinterIdsTest, ReadWhilePrinterColumnsShow) {
    StartUnit("full");
    SetPortText(".6.2.3.2.1.15.2", "Model\twith a tab and a name longer than the column");
    CIpPrintServer record(&wait);
    auto reply = ReplyFor("QKP", 2);
    g_bReadPrinterIds.store(TRUE);
    ASSERT_EQ(record.ParseDiscoveryReply(reply.data(), reply.size()), 0);
    record.SelectPort(0);
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID), "LaserJet 1");
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID + 1), "READY");
    record.SelectPort(1);
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID), "Model with a tab and a name l");
    auto log = Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].m_message.m_community, "public");
    EXPECT_EQ(Oids(log[0]),
              (std::vector<std::string>{Full(".6.2.3.2.1.16.1"), Full(".6.2.3.2.1.15.1"),
                                        Full(".6.2.3.2.1.16.2"), Full(".6.2.3.2.1.15.2")}));

    // Without printer columns nothing is asked.
    ClearLog();
    g_bReadPrinterIds.store(FALSE);
    CIpPrintServer quiet(&wait);
    ASSERT_EQ(quiet.ParseDiscoveryReply(reply.data(), reply.size()), 0);
    EXPECT_EQ(RequestCount(), 0u);
}

// A unit of another device line is asked under its own prefix from the table.
TEST_F(PrinterIdsTest, DeviceLineChoosesThePrefix) {
    StartUnit("oem");
    g_nOemCount = 1;
    g_strOemTags[0] = "OEM";
    g_strOemOids[0] = sim::kOemEnterpriseOid;
    CIpPrintServer record(&wait);
    auto reply = ReplyFor("OEM", 1);
    g_bReadPrinterIds.store(TRUE);
    ASSERT_EQ(record.ParseDiscoveryReply(reply.data(), reply.size()), 0);
    record.SelectPort(0);
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID), "LaserJet 1");
    EXPECT_EQ(Oids(Log().at(0)).at(0), std::string(sim::kOemEnterpriseOid) + ".6.2.3.2.1.16.1");
}

// A unit without the columns leaves them empty; the reply itself still counts.
TEST_F(PrinterIdsTest, FailuresLeaveTheTextsEmpty) {
    StartUnit("level1");
    g_bReadPrinterIds.store(TRUE);
    CIpPrintServer record(&wait);
    auto reply = ReplyFor("QKP", 1);
    ASSERT_EQ(record.ParseDiscoveryReply(reply.data(), reply.size()), 0);
    EXPECT_EQ(record.ReadPrinterIds(), kSnmpNoSuchName);
    record.SelectPort(0);
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID), "");
    EXPECT_STREQ(record.GetColumnText(COL_PRINTER_ID - 2), "PORT");  // the reply itself is read
}

}  // namespace
