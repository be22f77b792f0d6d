// The configuration sheet with every page the program has, on a unit that
// has every part and beside a seeded NetWare world: the requests the unit
// receives, laid over the pages' groups in the sheet's loading order and,
// after a restore that changed one value in each group, in its saving order.

#include <gtest/gtest.h>

#include <algorithm>

#include "access/nw_groups/netware_group.h"
#include "access/nw_groups/netware_port_group.h"
#include "config/sheet/config_prop_sheet.h"
#include "platform/registry/private_profile.h"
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
    for (const char* key :
         {".6.3.1.4.8.0", ".6.2.3.2.1.7.1", "1.3.6.1.2.1.1.4.0", ".6.3.5.2.0", ".6.3.2.4.6.0",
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

// Hand-edited files for the TCP/IP, Advanced TCP/IP, NetWare and Bindery
// pages: values those pages would not let the user enter are not loaded (the
// restore says values did not restore, the unit keeps its own and OK sends
// none of them); the last values the pages take all go through.
TEST_F(SheetOrderTest, ARestoreSendsNoValueTheTcpIpAndNetWarePagesWouldRefuse) {
    StartUnitOf(sheetwire::FullUnit(), 3);
    unit->SetResetSilence(std::chrono::milliseconds(200));
    target.pWaitDlg = &m_wait;
    const std::string tcp = unit->Enterprise() + ".6.3.1.4.";
    CNetWareGroup netware;
    CNetWarePortGroup port1(0);
    auto key = [](const CMibGroup& g, int i) { return g.GetVariable(i)->GetName().GetText(); };
    struct Filed {
        const char* what;
        const char* section;
        std::string key;
        std::string bad, good;  // as filed
    } const filed[] = {
        {"connection time-out", "TCP/IP", tcp + "15.0", "<2>3601", "<2>3600"},
        {"ARP minutes", "TCP/IP", tcp + "16.0", "<2>31", "<2>30"},
        {"address methods", "TCP/IP", tcp + "5.0", "<2>32", "<2>31"},
        {"bindery print-server name", "NetWare", key(netware, CNetWareGroup::kPrintServerName),
         "<4>" + std::string(48, 'P'), "<4>" + std::string(47, 'P')},
        {"queue scan time", "NetWare", key(netware, CNetWareGroup::kQueueScanTime), "<2>999",
         "<2>255"},
        {"printer number", "NetWarePort1", key(port1, CNetWarePortGroup::kPrinterNumber), "<2>300",
         "<2>0"},
        {"form number", "NetWarePort1", key(port1, CNetWarePortGroup::kFormNumber), "<2>256",
         "<2>255"},
    };
    auto held = [&](const Filed& f) {
        const auto value = unit->Find(f.key);
        return value ? value->m_value.m_octets + "/" + std::to_string(value->m_value.m_integer)
                     : "(none)";
    };
    std::map<std::string, std::string> before;
    for (const Filed& f : filed) before[f.key] = held(f);
    for (const bool good : {false, true}) {
        SCOPED_TRACE(good ? "good values" : "refused values");
        const std::string file = FreshFile(good ? "taken.cfg" : "refused.cfg");
        for (const Filed& f : filed)
            ASSERT_TRUE(WritePrivateProfileString(f.section, f.key.c_str(),
                                                  (good ? f.good : f.bad).c_str(), file.c_str()));
        CConfigPropSheet sheet("Sheet");
        ASSERT_EQ(sheet.Init(&target, 1, 0, file.c_str()), 0);
        if (!good) m_ui.ExpectBox(5356, IDOK);
        EXPECT_EQ(sheet.RestoreFromFile(), good ? 0 : 3336);
        m_ui.Verify();
        ClearLog();
        m_ui.ExpectDialog(0, [&](CDialog&) { sheet.GetButton(IDOK)->Click(); });
        m_ui.ExpectBox(3126, IDOK);  // a restored sheet asks, whatever it took
        EXPECT_EQ(sheet.DoModal(), IDOK);
        m_ui.Verify();
        const std::vector<std::string> sets = SetOids();
        for (const Filed& f : filed) {
            SCOPED_TRACE(f.what);
            EXPECT_EQ(std::find(sets.begin(), sets.end(), f.key) != sets.end(), good);
            const std::string value = (good ? f.good : f.bad).substr(3);
            EXPECT_EQ(held(f),
                      good ? (f.good[1] == '4' ? value + "/0" : "/" + value) : before[f.key]);
        }
    }
}

}  // namespace
