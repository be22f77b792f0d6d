// The configuration sheet against net-snmp's agent, which has none of the
// print server's private MIB: loading stops at the protocol list with 5302
// and the caller shows no sheet.

#include <gtest/gtest.h>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "config/sheet/config_prop_sheet.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// Registers the SNMP engine environment once for the test binary; gtest takes ownership of it.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

TEST(SheetInteropTest, InitOnAPlainAgentEndsWith5302) {
    const std::string address = testsupport::LoopbackAddress(2);
    snmptest::CSnmpd snmpd;
    std::string why;
    // Without a running snmpd the test is skipped with the reason Start gave.
    if (!snmpd.Start(address, testsupport::ScratchPath("snmpd"), &why)) GTEST_SKIP() << why;
    g_strEnterpriseOid = kDefaultEnterpriseOid;
    // Short timeouts keep the failing requests quick; both are set to 500 at the end.
    g_nGetTimeout = g_nSetTimeout = 100;
    std::vector<std::string> reports;
    // Collects each error box's text instead of showing it, and answers 1.
    InstallErrorBoxPresenter([&reports](const ErrorBoxRequest& r) {
        reports.push_back(r.text);
        return 1;
    });
    CPleaseWaitDlg wait(0, FALSE);
    CSnmpTarget target;
    CopyTargetText(target.szAddress, sizeof target.szAddress, address.c_str());
    CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
    CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
    target.pWaitDlg = &wait;
    {
        CConfigPropSheet sheet("Sheet");
        // A non-zero Init means failure, and the sheet must have added no page.
        EXPECT_NE(sheet.Init(&target, 0, 0), 0);
        EXPECT_EQ(sheet.GetPageCount(), 0);
    }
    RemoveErrorBoxPresenter();
    snmpd.Stop();
    g_nGetTimeout = g_nSetTimeout = 500;
    // Exactly one report is expected, and it must carry the tag for 5302 in the application
    // category.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(ErrorTag(5302, ERRCAT_APP)), std::string::npos) << reports[0];
}

}  // namespace
