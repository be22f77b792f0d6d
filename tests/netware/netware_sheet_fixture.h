#pragma once
// The configuration sheet with every real page over a simulated unit and the
// seeded NetWare world, offscreen: the flows of the NetWare and NetWare
// Bindery pages drive it through scripted hooks and then read back what the
// unit, the bindery and the print-server files hold.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/sheet_pages.h"
#include "config/sheet/config_pause.h"
#include "config/sheet/config_prop_sheet.h"
#include "config/sheet/config_sheet_factories.h"
#include "netware/pages/netware_bindery_page.h"
#include "netware/pages/netware_page.h"
#include "platform/ui/controls/tree_ctrl.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "res/resource_ids.h"
#include "tests/netware/netware_unit_fixture.h"

namespace nwtest {

class NetWareSheetTest : public NetWareUnitTest {
protected:
    static constexpr int kNetWarePasswordEdit = 1203;  // of the Write Only Information dialog

    void SetUp() override {
        NetWareUnitTest::SetUp();
        saved = ConfigSheetFactories();
        InstallSheetPages();
        oldPause = SetConfigPause([](DWORD) {});
        g_nResetTimeout = 2;
    }
    void TearDown() override {
        ConfigSheetFactories() = saved;
        SetConfigPause(oldPause);
        g_nResetTimeout = 40;
        NetWareUnitTest::TearDown();
    }
    // A fresh world of the given seeding for the next unit (rows of a table).
    void ReseedWorld(const std::function<void(netsim::NetSimBuilder&)>& seed) {
        SetUpWorld();
        seed(World());
    }
    void StartSheetUnit(const sim::DeviceProfile& p) {
        Start(p);
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &wait;
    }
    CNetWarePage* NetWarePage(CConfigPropSheet& sheet) const {
        return dynamic_cast<CNetWarePage*>(sheet.m_pNetWarePage.get());
    }
    CNetWareBinderyPage* BinderyPage(CConfigPropSheet& sheet) const {
        return dynamic_cast<CNetWareBinderyPage*>(sheet.m_pNetWareBinderyPage.get());
    }

    // The sheet on the started unit (the file restored into it first, when
    // one is given) with both NetWare pages: the user acts, then presses OK
    // and confirms. The unit's log starts with the sheet's writes.
    using UserScript = std::function<void(CPropertySheet&, CNetWarePage&, CNetWareBinderyPage&)>;
    void RunSheetWithOk(const UserScript& user, const char* restore = nullptr) {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ASSERT_EQ(sheet.Init(&target, 1, 0, restore), 0);
        if (restore) {
            EXPECT_EQ(sheet.RestoreFromFile(), 0);
        }
        CNetWarePage* netware = NetWarePage(sheet);
        CNetWareBinderyPage* bindery = BinderyPage(sheet);
        ASSERT_TRUE(netware && bindery);
        ClearLog();
        ui.ExpectDialog(0, [&](CDialog& d) {
            auto& s = static_cast<CPropertySheet&>(d);
            user(s, *netware, *bindery);
            if (::testing::Test::HasFatalFailure()) return;
            // "Save changes and reset print server?", unless nothing was touched.
            if (sheet.HasEdits()) ui.ExpectBox(3126, IDOK);
            s.PressButton(PSBTN_OK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        ui.Verify();
    }

    // The sheet's save to a file, with the NetWare password typed into the
    // Write Only Information dialog (empty: none); netWareEnabled 0 is a
    // workstation without the NetWare client.
    void SaveSheetToFile(const std::string& file, const std::string& password,
                         int netWareEnabled = 1) {
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ASSERT_EQ(sheet.Init(&target, netWareEnabled, 0, file.c_str()), 0);
        ui.ExpectDialog(IDD_WRITE_ONLY_INFO, [&](CDialog& d) {
            d.SetDlgItemText(kNetWarePasswordEdit, password);
            d.GetButton(IDOK)->Click();
        });
        EXPECT_EQ(sheet.SaveToFile(), 0);
        ui.Verify();
    }

    static HTREEITEM Item(CTreeCtrl& tree, std::initializer_list<const char*> path) {
        HTREEITEM item = nullptr;
        for (const char* text : path) {
            HTREEITEM child = item ? tree.GetChildItem(item) : tree.GetRootItem();
            while (child && tree.GetItemText(child) != text) child = tree.GetNextSiblingItem(child);
            if (!child) return nullptr;
            item = child;
        }
        return item;
    }
    static CTreeCtrl& Tree(CDialog& page, int id) {
        return *dynamic_cast<CTreeCtrl*>(page.GetDlgItem(id));
    }
    static void Select(CDialog& page, int id, std::initializer_list<const char*> path) {
        CTreeCtrl& tree = Tree(page, id);
        HTREEITEM item = Item(tree, path);
        ASSERT_NE(item, nullptr);
        tree.SelectItem(item);
    }
    // Every control of a page in one state (labels and groups included).
    static bool AllEnabled(CDialog& page, const std::vector<int>& ids, bool enabled) {
        for (int id : ids)
            if (CWnd* w = page.GetDlgItem(id); !w || (w->IsWindowEnabled() != 0) != enabled)
                return false;
        return true;
    }

    static std::string Text(const sim::SnmpValue& v) {
        return v.m_syntax == sim::Syntax::OctetString ? v.m_octets : std::to_string(v.m_integer);
    }
    // A variable as the unit now holds it (suffix below the enterprise).
    std::string Value(const std::string& oid) const {
        const auto v = unit->Find(oid);
        return v ? Text(v->m_value) : "(none)";
    }
    // Every Set binding the unit received, suffix to value, the last one kept.
    std::map<std::string, std::string> SetValues() const {
        std::map<std::string, std::string> out;
        const std::string prefix = unit->Enterprise();
        for (const auto& r : Log()) {
            if (r.m_message.m_pdu != sim::kSetRequest) continue;
            for (const auto& b : r.m_message.m_bindings) {
                std::string oid = "." + sim::OidText(b.m_oid);
                const size_t at = oid.find(prefix);
                if (at != std::string::npos) oid = oid.substr(at + prefix.size());
                out[oid] = Text(b.m_value);
            }
        }
        return out;
    }
    // The NetWare subtree's part of SetValues (.6.3.2).
    std::map<std::string, std::string> NetWareSets() const {
        std::map<std::string, std::string> out;
        for (const auto& [oid, value] : SetValues())
            if (oid.rfind(".6.3.2.", 0) == 0) out[oid] = value;
        return out;
    }

    CConfigSheetFactories saved;
    std::function<void(DWORD)> oldPause;
    CPleaseWaitDlg wait{0, FALSE};  // the sheet's, shown as the user sees it
    CScriptedUiHooks ui;
};

}  // namespace nwtest
