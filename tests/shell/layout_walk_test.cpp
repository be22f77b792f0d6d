// The layout walk over the shell's windows: the customize-view sheet's pages
// (as a sheet and as the wizard, in the states that show other controls) and
// the view dialogs. A new shell dialog or page joins with one TEST here.

#include "platform/ui/testing/layout_walk.h"

#include <gtest/gtest.h>

#include "access/env/network_info.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "shell/dialogs/customize_view_prop_sheet.h"
#include "shell/dialogs/options_prop_sheet.h"
#include "shell/dialogs/view_dialogs.h"
#include "shell/views/protocol_search_lists.h"
#include "shell/views/search_list_factory.h"
#include "shell/views/view_manager.h"
#include "tests/access/search_fixture.h"
#include "tests/shell/views_fixture.h"

namespace {

class ShellLayoutWalk : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        manager.SetMainFrame(frame.GetSafeHwnd());
        manager.CreateRootNode();
    }
    // Loads the keys written so far and makes name the current view.
    void Current(const std::string& name) {
        HKEY views = AfxGetAppProfile().GetSectionKey("Views");
        ASSERT_NE(nullptr, views);
        manager.LoadNodeTree(views, manager.GetRootNode());
        RegCloseKey(views);
        for (const auto& node : manager.GetNodes())
            if (node->GetName() == name) {
                ASSERT_TRUE(manager.SetCurrentView(node.get()));
            }
    }
    static CPropertySheet& Sheet(CDialog& d) { return static_cast<CPropertySheet&>(d); }
    static CDialog& Page(CDialog& d) { return *Sheet(d).GetActivePage(); }

    testdiscovery::MainFrame frame;
    CViewManager manager;
    CCoreViewsHost host{manager, NETINFO_UDP | NETINFO_SERIAL};
    CScriptedUiHooks ui;
};

TEST_F(ShellLayoutWalk, ModifyViewPagesOfATcpIpView) {
    Key("Lab", VIEW_TYPE_IP, 16);
    Value("Lab", "Columns", "System Name,IP Address");
    Current("Lab");
    ui.ExpectDialog(3700, [&](CDialog& d) {
        layoutwalk::ExpectCleanSheet(Sheet(d), "Modify View");
        ASSERT_TRUE(Sheet(d).SetActivePage(0));
        CDialog& filters = Page(d);
        filters.GetButton(3736)->Click();  // the entry buttons enabled
        CComboBox* column = filters.GetComboBox(3712);
        for (const char* shown : {"IP Address", "Status"}) {  // pattern edit, then value list
            column->SetCurSel(column->FindStringExact(-1, shown));
            filters.SendCommand(3712, CBN_SELCHANGE);
            layoutwalk::ExpectCleanLayout(d, std::string("Modify View, filter on ") + shown);
        }
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeFilters, nullptr);
    ui.Verify();
}

TEST_F(ShellLayoutWalk, FiltersPageOfASerialView) {
    RegisterProtocolSearchLists();
    Key("Line", VIEW_TYPE_SERIAL, 17);
    Current("Line");
    ui.ExpectDialog(3700, [&](CDialog& d) {
        EXPECT_TRUE(Page(d).GetDlgItem(3797)->IsWindowVisible());
        layoutwalk::ExpectCleanLayout(d, "Modify View, serial");
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeFilters, nullptr);
    ui.Verify();
    SetSearchListFactory(VIEW_TYPE_NETWARE, nullptr);
    SetSearchListFactory(VIEW_TYPE_SERIAL, nullptr);
}

TEST_F(ShellLayoutWalk, FirstRunWizardPages) {
    ui.ExpectDialog(3700, [&](CDialog& d) {
        layoutwalk::ExpectCleanLayout(d, "wizard");
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        layoutwalk::ExpectCleanLayout(d, "wizard");
        Page(d).SetDlgItemText(3791, "Lab");
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        for (int i = 0; i < 3; ++i) {
            layoutwalk::ExpectCleanLayout(d, "wizard");
            if (i == 0)
                Page(d).GetButton(3736)->Click();  // Filters: leave with the local search only
            if (i < 2) {
                ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
            }
        }
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeFirstRunWizard, nullptr);
    ui.Verify();
}

// The New View wizard from the menu has no Welcome page: it is as wide as
// its Columns page's lists need, with every column in them.
TEST_F(ShellLayoutWalk, NewViewWizardFromTheMenu) {
    ui.ExpectDialog(3700, [&](CDialog& d) {
        Page(d).SetDlgItemText(3791, "Lab");
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        Page(d).GetButton(3736)->Click();  // Filters: the local search only
        ASSERT_TRUE(Sheet(d).PressButton(PSBTN_NEXT));
        CDialog& columns = Page(d);
        ASSERT_EQ(columns.GetTemplateId(), 3703u);
        layoutwalk::ExpectCleanLayout(d, "New View, Columns");
        // Every available column moved to the displayed list.
        CListBox* available = columns.GetListBox(3720);
        for (int i = 0; i < 40 && available->GetCount() > 0; ++i) {
            available->SetCurSel(0);
            columns.SendCommand(3720, LBN_SELCHANGE);
            columns.GetButton(3722)->Click();
        }
        layoutwalk::ExpectCleanLayout(d, "New View, Columns, every column shown");
        d.GetButton(IDCANCEL)->Click();
    });
    RunCustomizeViewSheet(host, kModeNewViewWizard, nullptr);
    ui.Verify();
}

TEST_F(ShellLayoutWalk, ViewDialogs) {
    Key("Lab", VIEW_TYPE_IP, 16);
    Current("Lab");
    auto walk = [&](UINT id, const char* name) {
        ui.ExpectDialog(id, [name](CDialog& d) {
            layoutwalk::ExpectCleanLayout(d, name);
            d.EndDialog(IDCANCEL);
        });
    };
    walk(IDD_SELECT_VIEW, "Select a View");
    CSelectViewDlg(host).DoModal();
    walk(IDD_NEW_NAME, "New Name");
    CNewNameDlg name;
    name.m_strPrompt = "Rename the view \"Lab\" to:";
    name.DoModal();
    walk(IDD_NEW_FOLDER, "Create a New Folder");
    CNewFolderDlg(host, nullptr).DoModal();
    walk(IDD_SPECIFY_DEVICES, "Specify Devices/Networks");
    CSpecifyDevicesDlg().DoModal();
    ui.ExpectDialog(IDD_SPECIFY_DEVICE, [](CDialog& d) {
        for (int kind = 3750; kind <= 3754; ++kind) {  // each kind shows its own label
            d.GetButton(kind)->Click();
            layoutwalk::ExpectCleanLayout(d,
                                          "Specify a Device, kind " + std::to_string(kind - 3750));
        }
        d.EndDialog(IDCANCEL);
    });
    CSpecifyDeviceDlg().DoModal();
    // A short dialog under a long title is as wide as its title bar needs.
    for (int protocol : {6, 7}) {
        walk(IDD_ACCESS_ENTRY, "Add an Access Entry");
        CAccessEntryDlg(protocol, nullptr).DoModal();
    }
    ui.Verify();
}

}  // namespace
