/*
 * Runs the network information dialog modally under scripted UI hooks against a started
 * CNetworkInfo, and checks what it shows against values read from this machine. The expectation is
 * registered before DoModal, so its callback runs while the dialog is up: it records each value
 * row the model lists, checks the paired label, and clicks OK to end the dialog with IDOK.
 */
#include "access/ui/network_info_dlg.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "access/env/network_info_dlg_model.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/resource_ids.h"

namespace {

TEST(NetworkInfoDlg, ShowsThisMachinesValues) {
    CScriptedUiHooks ui;  // also answers Startup's boxes, if any came
    CNetworkInfo info;
    info.Startup();

    utsname u{};
    ASSERT_EQ(::uname(&u), 0);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);

    std::map<int, std::string> shown;
    std::string title;
    ui.ExpectDialog(IDD_NETWORK_INFO, [&](CDialog& dlg) {
        title = dlg.GetWindowText();
        for (const CNetworkInfoDlgModel::Line& line : CNetworkInfoDlgModel::Lines()) {
            shown[line.nValueID] = dlg.GetDlgItemText(line.nValueID);
            // Each row's label control sits at its value ID plus IDC_NETINFO_LABEL_OFFSET.
            EXPECT_EQ(dlg.GetDlgItemText(line.nValueID + IDC_NETINFO_LABEL_OFFSET), line.label);
        }
        dlg.GetButton(IDOK)->Click();
    });
    CNetworkInfoDlg dlg(nullptr, info);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ui.Verify();

    EXPECT_EQ(title, "Network Information");
    EXPECT_EQ(shown[IDC_NETINFO_OS], std::string(u.sysname) + " " + u.release);
    EXPECT_EQ(shown[IDC_NETINFO_WINSOCK], "Corvane sockets over POSIX");
    EXPECT_EQ(shown[IDC_NETINFO_IP], "Yes");
    // The dialog shows at most the first 50 characters of the host name.
    EXPECT_EQ(shown[IDC_NETINFO_HOST_NAME], std::string(host).substr(0, 50));
    // An empty host address is shown as Unknown.
    EXPECT_EQ(shown[IDC_NETINFO_HOST_ADDRESS],
              info.GetHostAddress().empty() ? "Unknown" : info.GetHostAddress());
    EXPECT_EQ(shown[IDC_NETINFO_IPX], "No");
    EXPECT_EQ(shown[IDC_NETINFO_IPX_SUBNET], "Unknown");
    EXPECT_EQ(shown[IDC_NETINFO_HW_ADDRESS], "Unknown");
    EXPECT_EQ(shown[IDC_NETINFO_NOVELL], "No");
    EXPECT_EQ(shown[IDC_NETINFO_VINES], "No");
    info.Shutdown();
}

}  // namespace
