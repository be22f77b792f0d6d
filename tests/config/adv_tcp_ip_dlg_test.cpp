// The Advanced TCP/IP dialog by mouse: its two radio groups are each
// exclusive and independent, a radio enables its edit, and OK hands the
// chosen values back to the TCP/IP page.

#include "config/dialogs/adv_tcp_ip_dlg.h"

#include <gtest/gtest.h>

#include <QTest>

#include "config/pages/tcp_ip_page_model.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "res/resource_ids.h"

namespace {

using A = CAdvTcpIpModel;

// Drives the Advanced TCP/IP dialog through scripted UI hooks: ExpectDialog supplies a callback
// that runs while DoModal is open, clicks the timeout and ARP radios, types into the ARP minutes
// edit and presses OK. The checked helper lists which of the four radios are set, showing that a
// click in one group leaves the other group's choice alone. After DoModal, TakeAdvanced copies the
// dialog's model into the page model, which is where the typed 12 and the reset-after choice must
// arrive.
TEST(AdvTcpIpDlg, RadioGroupsAreExclusiveEachAndTheChoiceReachesThePage) {
    CScriptedUiHooks ui;
    CTcpIpPageModel page;
    page.m_nFeatures = 0x7FF;
    page.m_nArpMinutes = 0;  // ARP disabled
    CAdvTcpIpDlg dlg(page);
    dlg.Model().m_nLevel = 5;
    ui.ExpectDialog(IDD_ADV_TCPIP, [](CDialog& d) {
        auto checked = [&] {
            std::vector<int> out;
            for (int id : {A::IDC_TIMEOUT_DISABLED, A::IDC_RESET_AFTER, A::IDC_ARP_DISABLED,
                           A::IDC_ARP_BROADCAST})
                if (d.IsDlgButtonChecked(id) == BST_CHECKED) out.push_back(id);
            return out;
        };
        uiinput::ClickButton(*d.GetDlgItem(A::IDC_ARP_BROADCAST));
        EXPECT_TRUE(d.GetDlgItem(A::IDC_ARP_MINUTES)->IsWindowEnabled());
        uiinput::ClickButton(*d.GetDlgItem(A::IDC_TIMEOUT_DISABLED));
        EXPECT_EQ(checked(), (std::vector<int>{A::IDC_TIMEOUT_DISABLED, A::IDC_ARP_BROADCAST}));
        uiinput::ClickButton(*d.GetDlgItem(A::IDC_RESET_AFTER));
        uiinput::ClickButton(*d.GetDlgItem(A::IDC_ARP_DISABLED));
        // Broadcast is chosen again after Disabled, so the minutes edit is enabled again when the
        // text is typed into it.
        uiinput::ClickButton(*d.GetDlgItem(A::IDC_ARP_BROADCAST));
        EXPECT_EQ(checked(), (std::vector<int>{A::IDC_RESET_AFTER, A::IDC_ARP_BROADCAST}));
        QWidget* minutes = d.GetDlgItem(A::IDC_ARP_MINUTES)->GetWidget();
        QTest::mouseClick(minutes, Qt::LeftButton, {}, minutes->rect().center());
        // Ctrl+A selects the edit's current text, so the typed 12 replaces it instead of being
        // appended.
        QTest::keyClick(minutes, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(minutes, "12");
        uiinput::ClickButton(*d.GetButton(IDOK));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ui.Verify();
    page.TakeAdvanced(dlg.Model());
    EXPECT_EQ(page.m_nArpMinutes, 12);
    // The value is 1 because reset-after, not timeout-disabled, was the last radio chosen in that
    // group.
    EXPECT_EQ(page.m_bTimeoutEnabled, 1);
}

}  // namespace
