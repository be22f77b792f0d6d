// The configuration sheet with every page the program has, on a unit that
// has every part and beside a seeded NetWare world: the requests the unit
// receives, laid over the pages' groups in the sheet's loading order and,
// after a restore that changed one value in each group, in its saving order.

#include <gtest/gtest.h>

#include "config/sheet/config_prop_sheet.h"
#include "res/resource_ids.h"
#include "tests/config/full_sheet_fixture.h"
#include "tests/config/sheet_wire_plan.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

class SheetOrderTest : public FullSheetTest {
protected:
    // The log laid over the plan: every group's count, and nothing left over.
    void ExpectWire(const std::vector<sheetwire::Page>& plan) {
        const auto match = sheetwire::Lay(plan, sheetwire::FromLog(Log(), unit->Enterprise()));
        EXPECT_EQ(sheetwire::Lines(plan, &match), sheetwire::Lines(plan));
        EXPECT_EQ(match.unexpected, std::vector<std::string>{});
    }
    // Gives the filed value of key (under the enterprise prefix when it
    // begins with ".") another value of its kind.
    void ChangeFiled(const std::string& file, const std::string& key) {
        std::string bytes = testsupport::ReadBytes(file);
        const std::string line = "\n" + (key[0] == '.' ? unit->Enterprise() + key : key) + "=<";
        const size_t at = bytes.find(line);
        ASSERT_NE(at, std::string::npos) << key;
        ASSERT_EQ(bytes.find(line, at + 1), std::string::npos) << key;
        const size_t value = at + line.size() + 2, end = bytes.find("\r\n", value);
        const std::string old = bytes.substr(value, end - value);
        std::string now = old + "x";
        if (bytes[value - 2] == '2') now = old == "1" ? "2" : "1";
        bytes.replace(value, end - value, now);
        testsupport::WriteBytes(file, bytes);
    }

};

TEST_F(SheetOrderTest, EveryPageReadsAndWritesItsGroupsInTheSheetsOrder) {
    StartUnitOf(sheetwire::FullUnit());
    unit->SetResetSilence(std::chrono::milliseconds(200));
    target.pWaitDlg = &m_wait;
    const std::string file = FreshFile("order.cfg");
    {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ClearLog();
        ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
        EXPECT_EQ(sheet.GetPageCount(), 11);
        ExpectWire(sheetwire::LoadPlan());
        m_ui.ExpectDialog(IDD_WRITE_ONLY_INFO, IDOK);
        ASSERT_EQ(sheet.SaveToFile(), 0);
        m_ui.Verify();
    }
    {
        // The unit's own file brings back what it holds: nothing to write.
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
        ASSERT_EQ(sheet.RestoreFromFile(), 0);
        ClearLog();
        ASSERT_EQ(sheet.SaveToDevice(), 0);
        ExpectWire({sheetwire::ResetDecision(false)});
    }
    for (const char* key : {".6.3.1.4.8.0", ".6.2.3.2.1.7.1", "1.3.6.1.2.1.1.4.0", ".6.3.5.2.0", ".6.3.2.4.6.0",
                            ".6.3.2.4.10.1.8.1", ".6.3.2.4.15.0", ".6.3.3.4.1.0", ".5.3.1.0", ".6.3.5.4.4.1.3.1",
                            ".6.3.1.4.25.1.4.1", ".6.3.1.4.10.1.4.1", ".6.3.2.4.12.1.5.1"})
        ChangeFiled(file, key);
    CConfigPropSheet sheet("Sheet");
    ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
    ASSERT_EQ(sheet.RestoreFromFile(), 0);
    ClearLog();
    ASSERT_EQ(sheet.SaveToDevice(), 0);
    ExpectWire(sheetwire::SavePlan());
}

}  // namespace
