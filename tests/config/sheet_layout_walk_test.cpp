// The configuration sheet's pages and dialogs as the user gets them: no two
// visible controls overlap, none is outside its window, no text is cut.

#include <gtest/gtest.h>

#include "access/groups/protocol_list_group.h"
#include "config/dialogs/adv_tcp_ip_dlg.h"
#include "config/dialogs/change_password_dlg.h"
#include "config/dialogs/community_dlg.h"
#include "config/dialogs/trap_dest_dlg.h"
#include "config/dialogs/write_only_info_dlg.h"
#include "config/pages/snmp_page.h"
#include "config/pages/snmp_traps_page.h"
#include "config/pages/tcp_ip_page.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/scripted_hooks.h"

namespace {

// Constructs each configuration page and dialog and hands it, with its title, to the layout walk.
// Pages are walked as constructed, while each dialog must first be created. Every Create sits in
// ASSERT_TRUE, so a failed one ends the test before the dialogs after it are walked.
class ConfigLayoutTest : public ::testing::Test {
protected:
    CScriptedUiHooks m_ui;
};

TEST_F(ConfigLayoutTest, TcpIpPage) {
    CTcpIpPage page;
    layoutwalk::ExpectCleanPage(page, "TCP/IP");
}

TEST_F(ConfigLayoutTest, SnmpPage) {
    CSnmpPage page;
    layoutwalk::ExpectCleanPage(page, "SNMP");
}

TEST_F(ConfigLayoutTest, SnmpTrapsPage) {
    CProtocolListGroup list;
    CSnmpTrapsPage page;
    // The list is declared before the page, so it is destroyed after it and outlives the pointer
    // the page holds.
    page.SetProtocolList(&list);
    layoutwalk::ExpectCleanPage(page, "SNMP Traps");
}

TEST_F(ConfigLayoutTest, Dialogs) {
    CChangePasswordDlg password;
    // Set before Create, so the dialog is built and walked with this option on.
    password.m_bShowOld = 1;
    ASSERT_TRUE(password.Create());
    layoutwalk::ExpectCleanLayout(password, "Change Password");
    CTcpIpPageModel model;
    // Sets the low eleven bits of m_nFeatures before the dialog is built from the model.
    model.m_nFeatures = 0x7FF;
    CAdvTcpIpDlg advanced(model);
    ASSERT_TRUE(advanced.Create());
    layoutwalk::ExpectCleanLayout(advanced, "Advanced TCP/IP Configuration");
    CTrapDestDlg dest(2, "00001A2B", "00000000003D");
    ASSERT_TRUE(dest.Create());
    layoutwalk::ExpectCleanLayout(dest, "Trap Destination");
    CCommunityDlg community;
    // A long prompt, set before Create, so the walk sees whether it fits without being cut.
    community.m_strPrompt =
        "The SET community name (password) is invalid, select 'Ignore' for read-only "
        "access or enter a new value below:";
    ASSERT_TRUE(community.Create());
    layoutwalk::ExpectCleanLayout(community, "Invalid Community Name");
    // Declared before info, so it outlives the dialog that is given its address.
    CProtocolListGroup list;
    CWriteOnlyInfoDlg info(&list, TRUE);
    ASSERT_TRUE(info.Create());
    layoutwalk::ExpectCleanLayout(info, "Write Only Information");
}

}  // namespace
