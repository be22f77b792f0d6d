// The IPX statistics group against a simulated unit: its level, and the
// counters as "%li" whether the device answers INTEGER or Counter32.

#include "access/nw_groups/ipx_stats_group.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class IpxStatsTest : public SimUnitTest {};

TEST_F(IpxStatsTest, CountersReadAsSignedDecimalInEitherSyntax) {
    StartUnit("full");
    // The profile's counters as INTEGER; two of them as Counter32, one of
    // those above 2^31 (shown signed, as the INTEGER form would be).
    auto counter = [&](const std::string& suffix, std::int64_t value) {
        unit->Agent().Mib().Add(sim::MibEntry{*sim::ParseOid(Full(suffix)),
                                              sim::SnmpValue::Int(value, sim::Syntax::Counter)});
    };
    auto integer = [&](const std::string& suffix, std::int64_t value) {
        unit->Agent().Mib().Add(
            sim::MibEntry{*sim::ParseOid(Full(suffix)), sim::SnmpValue::Int(value)});
    };
    counter(".4.3.0", 4000000000LL);
    counter(".4.7.0", 12);
    integer(".4.5.0", -5);
    auto session = OpenSession();
    CIpxStatsGroup group;
    ASSERT_EQ(group.Refresh(*session), 0);
    EXPECT_EQ(group.GetLevel(), 5);
    EXPECT_EQ(BindingCounts(), (std::vector<size_t>{1, 8}));
    struct Row {
        const char* name;
        int (CIpxStatsGroup::*get)(std::string&) const;
        const char* text;
    } rows[] = {
        {"received", &CIpxStatsGroup::GetRxPacketsText, "1000"},
        {"sent (Counter32 above 2^31)", &CIpxStatsGroup::GetTxPacketsText, "-294967296"},
        {"no ECB", &CIpxStatsGroup::GetNoEcbText, "0"},
        {"receive errors (negative)", &CIpxStatsGroup::GetRxErrorsText, "-5"},
        {"send errors", &CIpxStatsGroup::GetTxErrorsText, "2"},
        {"retries (Counter32)", &CIpxStatsGroup::GetTxRetriesText, "12"},
        {"checksum errors", &CIpxStatsGroup::GetChecksumErrorsText, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text = "unchanged";
        EXPECT_EQ((group.*row.get)(text), 0);
        EXPECT_EQ(text, row.text);
    }
    // A value of another syntax is an error and leaves the text alone.
    unit->Agent().Mib().Add(
        sim::MibEntry{*sim::ParseOid(Full(".4.8.0")), sim::SnmpValue::Str("x")});
    ASSERT_EQ(group.Refresh(*session), 0);
    std::string text = "unchanged";
    EXPECT_EQ(group.GetChecksumErrorsText(text), kSnmpWrongSyntax);
    EXPECT_EQ(text, "unchanged");
}

}  // namespace
