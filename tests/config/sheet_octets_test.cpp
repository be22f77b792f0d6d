// The configuration sheet with every page the program has, on a unit whose
// text variables hold octets that are no plain text (NUL, controls, DEL,
// Windows-1252 letters, broken UTF-8): the user opens each page by its tab
// and presses OK. Nothing is asked and nothing is written, and net-snmp's
// snmpget reads the unit's octets back as they were; one typed value is the
// only write. The NetWare messages quote a file server's name as text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <cctype>

#include "access/groups/device_command_group.h"
#include "config/pages/snmp_page_model.h"
#include "config/pages/snmp_traps_page_model.h"
#include "config/sheet/config_prop_sheet.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "res/resource_ids.h"
#include "tests/config/full_sheet_fixture.h"
#include "tests/config/sheet_wire_plan.h"
#include "tests/snmp/peer_process.h"
#include "tests/support/scratch.h"

namespace {

const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

// The text variables the pages show in edits and lists, as profile keys.
const char* const kTextVariables[] = {
    "1.3.6.1.2.1.1.4.0", "1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.6.0",  // SNMP
    ".6.2.3.2.1.2.1",    ".6.2.3.2.1.2.2",                          // port names
    ".6.2.3.2.1.9.1",    ".6.2.3.2.1.10.1",                         // switch sequences
    ".6.3.1.4.25.1.2.1",                                            // e-mail trap address
    ".6.3.2.4.4.0",                                                 // NetWare print server
    ".6.3.2.4.10.1.5.1", ".6.3.2.4.10.1.6.1",                       // font queues
    ".6.3.2.4.15.0",                                                // NDS file server
    ".6.3.3.4.1.0",      ".6.3.3.4.4.1.2.1",  ".6.3.3.4.4.1.2.2",   // VINES
    ".6.3.5.4.4.1.3.1",  ".6.3.5.4.4.1.5.1",  ".6.3.5.4.4.1.6.1",  ".6.3.5.4.4.1.7.1",  // EtherTalk
};

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

class SheetOctetsTest : public FullSheetTest {
protected:
    // A unit with every part whose text variables hold value (row r of the
    // variables gets value with its own last octet, so no two are equal).
    void StartWith(const std::string& value, int host) {
        sim::DeviceProfile p = sheetwire::FullUnit();
        char n = 'a';
        for (const char* key : kTextVariables) p.values[key] = value + n++;
        StartUnitOf(p, host);
        unit->SetResetSilence(std::chrono::milliseconds(200));
        target.pWaitDlg = &m_wait;
    }
    std::string Oid(const std::string& key) const {
        return key[0] == '.' ? unit->Enterprise() + key : key;
    }
    // The octets as net-snmp reads them, in hexadecimal.
    std::string NetSnmpHex(const std::string& oid) {
        const std::string snmpget = snmptest::FindProgram("snmpget");
        auto r = snmptest::RunProcess(
            {snmpget, "-v1", "-c", "public", "-r", "2", "-t", "1", "-Oqvx", address, oid},
            snmptest::NetSnmpEnvironment(testsupport::ScratchPath("netsnmp")));
        // The value's lines hold hex pairs only (net-snmp may first say what folders it made).
        std::string hex, line;
        auto take = [&] {
            if (!line.empty() && line.front() == '"') line.erase(0, 1);
            if (!line.empty() && line.back() == '"') line.pop_back();
            bool pairs = !line.empty();
            for (char c : line)
                pairs = pairs && (c == ' ' || std::isxdigit(static_cast<unsigned char>(c)));
            if (pairs)
                for (char c : line)
                    if (c != ' ')
                        hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            line.clear();
        };
        for (char c : r.output) {
            if (c == '\n' || c == '\r')
                take();
            else
                line += c;
        }
        take();
        return hex;
    }
    // Every page opened by a click on its tab, then what act does, then OK.
    void OpenEveryPageThenOk(CConfigPropSheet& sheet,
                             const std::function<void(CPropertySheet&)>& act) {
        m_ui.ExpectDialog(0, [&](CDialog& d) {
            auto& s = static_cast<CPropertySheet&>(d);
            d.GetWidget()->show();
            CMultiRowTabBar* tabs = s.GetTabBar();
            ASSERT_NE(tabs, nullptr);
            for (int i = 0; i < s.GetPageCount(); ++i) {
                uiinput::Click(tabs, tabs->tabRect(i).center());
                QCoreApplication::processEvents();
                ASSERT_EQ(s.GetActivePage(), s.GetPage(i)) << "tab " << i;
            }
            if (act) act(s);
            uiinput::ClickButton(*s.GetButton(IDOK));
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
};

struct OctetRow {
    const char* name;
    std::string value;
};

const OctetRow kRows[] = {
    {"NUL", std::string("Dr\0ck", 5)},
    {"01", "PS\x01_"},
    {"7F",
     "A\x7F"
     "B"},
    {"Windows-1252",
     "Dr\xFC"
     "cker\x80\xFF"},
    {"broken UTF-8", "\xC3\x28 \xE2\x82"},
};

TEST_F(SheetOctetsTest, OpeningEveryPageAndOkWritesNothingTheUserLeftAlone) {
    int host = 2;
    for (const OctetRow& row : kRows) {
        SCOPED_TRACE(row.name);
        StartWith(row.value, host++);
        {
            CConfigPropSheet sheet("Print Server Configuration - " + address);
            ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
            EXPECT_EQ(sheet.GetPageCount(), 11);
            ClearLog();
            OpenEveryPageThenOk(sheet, nullptr);  // and no "Save changes and reset print server?"
            m_ui.Verify();
        }
        EXPECT_EQ(SetOids(), std::vector<std::string>{});
        EXPECT_EQ(unit->ResetCount(), 0);
        char n = 'a';
        for (const char* key : kTextVariables) {
            SCOPED_TRACE(key);
            EXPECT_EQ(NetSnmpHex(Oid(key)), Hex(row.value + n++));
        }
    }
}

TEST_F(SheetOctetsTest, OneTypedValueIsTheOnlyWrite) {
    StartWith(
        "Dr\xFC"
        "ck\x01",
        8);
    CConfigPropSheet sheet("Print Server Configuration - " + address);
    ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
    ClearLog();
    OpenEveryPageThenOk(sheet, [&](CPropertySheet& s) {
        CDevicePage* snmp = sheet.m_pSnmpPage.get();
        uiinput::Click(s.GetTabBar(), s.GetTabBar()->tabRect(s.GetPageIndex(snmp)).center());
        QWidget* contact = snmp->GetDlgItem(CSnmpPageModel::IDC_CONTACT)->GetWidget();
        contact->setFocus();
        QTest::keyClick(contact, Qt::Key_End);
        QTest::keyClicks(contact, "!");
        m_ui.ExpectBox(3126, IDOK);
    });
    m_ui.Verify();
    // No reset: the unit asks for none, and the NetWare pages looked at
    // changed no queue assignment.
    EXPECT_EQ(SetOids(), (std::vector<std::string>{"1.3.6.1.2.1.1.4.0"}));
    // What the edit showed, as the user typed it on, in the unit's code page.
    EXPECT_EQ(NetSnmpHex("1.3.6.1.2.1.1.4.0"), Hex("Dr\xFC"
                                                   "ck\x01"
                                                   "a!"));
    EXPECT_EQ(NetSnmpHex("1.3.6.1.2.1.1.5.0"), Hex("Dr\xFC"
                                                   "ck\x01"
                                                   "b"));
}

// Enter on the sheet as it opens is OK, not the TCP/IP page's Telnet/Http
// Password: nothing was changed, so nothing is asked or written. After the
// SNMP Traps page's Add was used, Enter in its list is OK again (which asks,
// a page button having been pressed), not Add.
TEST_F(SheetOctetsTest, EnterIsTheSheetsOkAlsoAfterAPageButton) {
    for (bool viaTraps : {false, true}) {
        SCOPED_TRACE(viaTraps ? "after Add on SNMP Traps" : "as the sheet opens");
        StartWith("lab", viaTraps ? 12 : 11);
        CConfigPropSheet sheet("Print Server Configuration - " + address);
        ASSERT_EQ(sheet.Init(&target, 1, 0), 0);
        ClearLog();
        m_ui.ExpectDialog(0, [&](CDialog& d) {
            auto& s = static_cast<CPropertySheet&>(d);
            ASSERT_TRUE(uiinput::Activate(d.GetWidget()));
            if (viaTraps) {
                CPropertyPage* traps = s.GetPage(s.GetPageCount() - 1);
                uiinput::Click(s.GetTabBar(),
                               s.GetTabBar()->tabRect(s.GetPageCount() - 1).center());
                ASSERT_EQ(s.GetActivePage(), traps);
                m_ui.ExpectDialog(IDD_TRAP_DEST, IDCANCEL);
                uiinput::ClickButton(*traps->GetDlgItem(CSnmpTrapsPageModel::IDC_ADD));
                ASSERT_EQ(QApplication::focusWidget(),
                          traps->GetDlgItem(CSnmpTrapsPageModel::IDC_ADD)->GetWidget());
                traps->GetDlgItem(CSnmpTrapsPageModel::IDC_PORTS)
                    ->GetWidget()
                    ->setFocus(Qt::TabFocusReason);
                m_ui.ExpectBox(3126, IDCANCEL);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (viaTraps) {
                m_ui.Verify();
                uiinput::ClickButton(*s.GetButton(IDCANCEL));
            }
        });
        EXPECT_EQ(sheet.DoModal(), viaTraps ? IDCANCEL : IDOK);
        m_ui.Verify();
        EXPECT_EQ(SetOids(), std::vector<std::string>{});
    }
}

TEST_F(SheetOctetsTest, NetWareMessagesQuoteTheFileServerAsText) {
    sim::DeviceProfile p = sheetwire::FullUnit();
    p.values[".6.3.2.4.9.1.2.1"] = "FS\xFC\x01";
    StartUnitOf(p, 10);
    target.pWaitDlg = &m_wait;
    CConfigPropSheet other("Print Server Configuration - " + address);
    ASSERT_EQ(other.Init(&target, 1, 0), 0);
    ClearLog();
    m_ui.ExpectDialog(0, [&](CDialog& d) {
        auto& s = static_cast<CPropertySheet&>(d);
        d.GetWidget()->show();
        for (CDevicePage* page : {static_cast<CDevicePage*>(other.m_pNetWarePage.get()),
                                  static_cast<CDevicePage*>(other.m_pNetWareBinderyPage.get())}) {
            m_ui.ExpectBox(page == other.m_pNetWarePage.get() ? 5326 : 5327, IDOK);
            uiinput::Click(s.GetTabBar(), s.GetTabBar()->tabRect(s.GetPageIndex(page)).center());
            m_ui.Verify();
        }
        uiinput::ClickButton(*s.GetButton(IDOK));
    });
    EXPECT_EQ(other.DoModal(), IDOK);
    m_ui.Verify();
    auto textOf = [&](UINT id) {
        for (const auto& box : m_ui.Boxes())
            if (box.stringId == id) return box.text;
        return std::string();
    };
    EXPECT_EQ(textOf(5326),
              "You must be a supervisor on FS\xC3\xBC\x01 to change these settings. or have NDS "
              "Admin rights to the "
              "object");
    EXPECT_EQ(textOf(5327),
              "The default file server is set as FS\xC3\xBC\x01, which cannot be located.  You "
              "need to change this "
              "value.");
    EXPECT_EQ(SetOids(), std::vector<std::string>{});
}

}  // namespace
