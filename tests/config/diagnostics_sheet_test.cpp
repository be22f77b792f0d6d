// The diagnostics sheet offscreen on simulated units of the three
// transports: what it reads and in which order, the tabs it shows, Refresh,
// a failed read, Save with its golden report and its file name, and the PJL
// tab's settings taken from the unit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cstdlib>
#include <memory>
#include <string>

#include "access/env/error_report.h"
#include "access/env/please_wait_dlg.h"
#include "access/session/mib_settings.h"
#include "config/diagnostics/diagnostics_ids.h"
#include "config/diagnostics/diagnostics_prop_sheet.h"
#include "platform/ipx/hub_protocol.h"
#include "platform/ipx/ipx.h"
#include "platform/ipx/ipx_hub.h"
#include "platform/net/winsock.h"
#include "platform/serial/comm_port.h"
#include "platform/ui/testing/layout_walk.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "platform/ui/testing/user_input.h"
#include "platform/ui/windows/multi_row_tab_bar.h"
#include "sim/links/ipx_link.h"
#include "sim/links/serial_link.h"
#include "sim/mib/device_unit.h"
#include "sim/unit.h"
#include "tests/support/loopback.h"
#include "tests/support/scratch.h"

namespace {

// The unit of the status tests: counters, a support text with ";", a port
// whose printer is missing, a serial-input port, first raw port 10000, a
// connection table, and a protocol of a type the sheet does not know last.
const char* const kProfile =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=5\nnetware=0\nvines=0\n"
    "lanmanager=1\nethertalk=1\ntokenring=0\nport_count=3\nethertalk_ports=1\n"
    "protocols=1:TCP/IP,4:Lan Manager,5:EtherTalk,6:Other\n"
    "value..1.14.0=Call us; Mail us; Web: www.example.com\n"
    "value.4.2.0=123456\nvalue.4.6.0=7\n"
    "value.6.2.3.2.1.7.3=1\nvalue.6.2.3.2.1.5.2=2\nvalue.6.2.3.2.1.12.3=32761\n"
    "value.6.3.1.4.17.0=10000\n"
    "value.6.3.5.4.4.1.3.1=Front Desk\n"
    "tcp_connections=2:0.0.0.0:23:0.0.0.0:0,2:0.0.0.0:9100:0.0.0.0:0,8:0.0.0.0:515:10.1.1.9:721,"
    "5:10.0.0.5:23:10.1.1.9:1025\n";

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ws::WSADATA data;
        ASSERT_EQ(ws::WSAStartup(ws::MAKEWORD(2, 2), &data), 0);
        ipx::InstallIpxProvider();
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), 1u);
    }
    void TearDown() override {
        SnmpCleanup();
        ws::WSACleanup();
    }
};
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

class DiagnosticsSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        g_nGetTimeout = g_nSetTimeout = 50;
        auto profile = sim::ParseProfile(kProfile);
        ASSERT_TRUE(profile.has_value());
        g_strEnterpriseOid = profile->enterprise;
        address = testsupport::LoopbackAddress(2);
        unit = std::make_unique<sim::CSimDeviceUnit>(*profile, address);
        std::string error;
        ASSERT_TRUE(unit->Start(&error)) << error;
        InstallErrorBoxPresenter([this](const ErrorBoxRequest& r) {
            errors.push_back(r.text);
            return IDOK;
        });
        Target(kTargetUdp, address);
    }
    // The sheet on the unit, shown and active, on its PJL page as by a click on its tab.
    void OpenOnPjl(CDiagnosticsPropSheet& sheet) {
        ASSERT_EQ(sheet.ReadStatus(&target, 0, "Lab 2: B/W", 0), 0);
        ASSERT_TRUE(sheet.Create());
        ASSERT_TRUE(uiinput::Activate(sheet.GetWidget()));
        CMultiRowTabBar* tabs = sheet.GetTabBar();
        uiinput::Click(tabs, tabs->tabRect(sheet.GetPageIndex(&sheet.m_pjlPage)).center());
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_pjlPage);
    }
    void TearDown() override {
        RemoveErrorBoxPresenter();
        serialLink.reset();
        ipxLink.reset();
        if (hub) hub->Stop();
        ::unsetenv(ipx::kHubEnvironment);
        unit->Stop();
        g_strEnterpriseOid = kDefaultEnterpriseOid;
        g_nGetTimeout = g_nSetTimeout = 500;
    }
    void Target(WORD kind, const std::string& text) {
        target = CSnmpTarget{};
        target.nKind = kind;
        CopyTargetText(target.szAddress, sizeof target.szAddress, text.c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
    }
    // The unit at the end of COM1.
    void OverSerial() {
        discovery = std::make_unique<sim::SimUnit>(sim::SimHwAddress(1), "0.0.0.0");
        const std::string path = testsupport::ScratchPath("serial.COM1");
        serial::SetPortPath(1, path);
        serialLink = std::make_unique<sim::SimSerialLink>(*discovery, unit->SharedAgent());
        ASSERT_EQ(serialLink->Start(path), 0);
        Target(kTargetSerial, "COM1");
    }
    // The unit on an IPX hub.
    void OverIpx() {
        hub = std::make_unique<ipx::CIpxHub>();
        ASSERT_EQ(hub->Start(testsupport::LoopbackAddress(1), 0, 0x0000ABCD), 0);
        ::setenv(ipx::kHubEnvironment, hub->Location().ToText().c_str(), 1);
        discovery = std::make_unique<sim::SimUnit>(sim::SimHwAddress(1), "0.0.0.0");
        ipxLink = std::make_unique<sim::SimIpxLink>(*discovery, sim::SimSpxProfile{},
                                                    unit->SharedAgent());
        ASSERT_EQ(ipxLink->Start(), 0);
        Target(kTargetIpx, ipxLink->AddressText());
    }
    std::vector<std::string> Tabs(CDiagnosticsPropSheet& sheet) {
        std::vector<std::string> tabs;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            tabs.push_back(sheet.GetPage(i)->GetCaption());
        return tabs;
    }
    // The binding names of each request, with the prefix cut to ".", as " a b c ".
    std::vector<std::string> Asked() {
        std::vector<std::string> requests;
        for (const auto& r : unit->Agent().Requests()) {
            std::string names = " ";
            for (const auto& b : r.m_message.m_bindings) {
                std::string name = sim::OidText(b.m_oid);
                if (name.rfind(unit->Enterprise(), 0) == 0)
                    name = name.substr(unit->Enterprise().size());
                names += name + " ";
            }
            requests.push_back(names);
        }
        return requests;
    }
    // The first request from index from on that names the variable.
    static size_t IndexOf(const std::vector<std::string>& requests, const std::string& name,
                          size_t from = 0) {
        for (size_t i = from; i < requests.size(); ++i)
            if (requests[i].find(" " + name + " ") != std::string::npos) return i;
        return std::string::npos;
    }

    CScriptedUiHooks ui;
    CPleaseWaitDlg wait{0, TRUE};
    CSnmpTarget target;
    std::string address;
    std::unique_ptr<sim::CSimDeviceUnit> unit;
    std::unique_ptr<sim::SimUnit> discovery;
    std::unique_ptr<sim::SimSerialLink> serialLink;
    std::unique_ptr<ipx::CIpxHub> hub;
    std::unique_ptr<sim::SimIpxLink> ipxLink;
    std::vector<std::string> errors;
};

TEST_F(DiagnosticsSheetTest, TcpIpUnitReadsEveryPageInOrderAndShowsSevenTabs) {
    CDiagnosticsPropSheet sheet("Status - " + address);
    ASSERT_EQ(sheet.ReadStatus(&target, 0, "Lab 2: B/W", 0), 0);
    EXPECT_TRUE(errors.empty());
    const auto asked = Asked();
    // Each group's level first, in the sheet's order: Printer, Print Server,
    // Network (its table, TCP/IP, the connection walk, LAN Manager,
    // EtherTalk), System, Tech Support, Statistics.
    const std::vector<std::string> marks = {
        ".6.2.1.0",   ".1.3.0",     ".1.15.1.0",         ".6.3.1.1.0", "1.3.6.1.2.1.6.13.1.1",
        ".6.3.4.1.0", ".6.3.5.1.0", "1.3.6.1.2.1.1.1.0", ".1.11.0",    ".4.2.0"};
    size_t at = 0;
    for (const std::string& mark : marks) {
        SCOPED_TRACE(mark);
        size_t found = IndexOf(asked, mark, at);
        ASSERT_NE(found, std::string::npos);
        at = found + 1;
    }
    EXPECT_EQ(Tabs(sheet),
              (std::vector<std::string>{"Printer", "Print Server", "Network", "Statistics",
                                        "Tech Support", "System", "PJL"}));
    // The PJL tab: the unit's address, its first raw port, the port states.
    const CPjlPageModel& pjl = sheet.m_pjlPage.Model();
    EXPECT_EQ(pjl.m_strAddress, address);
    EXPECT_EQ(pjl.m_nBasePort, 10000);
    EXPECT_EQ(pjl.m_nPortCount, 3);
    EXPECT_EQ(pjl.GetPortState(0), kPjlPadded);
    EXPECT_EQ(pjl.GetPortState(1), kPjlNoPrinter);
    EXPECT_EQ(pjl.GetPortState(2), kPjlPlain);

    // The window: Refresh and Save in, Apply and Cancel out, OK is Close.
    ASSERT_TRUE(sheet.Create());
    EXPECT_NE(sheet.GetDlgItem(IDC_DIAG_REFRESH), nullptr);
    EXPECT_NE(sheet.GetDlgItem(IDC_DIAG_SAVE), nullptr);
    EXPECT_FALSE(sheet.GetDlgItem(ID_APPLY_NOW)->IsWindowVisible());
    EXPECT_FALSE(sheet.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_EQ(sheet.GetDlgItemText(IDOK), "Close");
    layoutwalk::ExpectCleanSheet(sheet, "Status");
    // The Printer page: a combo for three ports, port 1 first.
    CPrinterPage& printer = sheet.m_printerPage;
    EXPECT_EQ(printer.GetDlgItemText(IDC_PR_PORT_NAME), "PORT1");
    EXPECT_EQ(printer.GetDlgItemText(IDC_PR_STATE), printer.Model().m_strState);
    EXPECT_TRUE(printer.GetDlgItem(IDC_PR_PORT)->IsWindowVisible());
    // The serial-input port: its state, and the printer's lines greyed.
    printer.GetComboBox(IDC_PR_PORT)->SetCurSel(2);
    printer.SendCommand(IDC_PR_PORT, CBN_SELCHANGE);
    EXPECT_EQ(printer.GetDlgItemText(IDC_PR_STATE), "Serial Input");
    EXPECT_FALSE(printer.GetDlgItem(IDC_PR_PROTOCOL)->IsWindowEnabled());
    EXPECT_FALSE(printer.GetDlgItem(IDC_PR_MODEL)->IsWindowEnabled());
    EXPECT_TRUE(printer.GetDlgItem(IDC_PR_ERROR)->IsWindowEnabled());
    // Statistics, Tech Support and System as the unit reports them.
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_statisticsPage));
    EXPECT_EQ(sheet.m_statisticsPage.GetDlgItemText(IDC_ST_RX_TOTAL), "123456");
    EXPECT_EQ(sheet.m_statisticsPage.GetDlgItemText(IDC_ST_TX_ERRORS), "7");
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_techSupportPage));
    EXPECT_EQ(sheet.m_techSupportPage.GetDlgItemText(IDC_TS_SUPPORT),
              "Call us\r\nMail us\r\nWeb: www.example.com");
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_systemPage));
    EXPECT_EQ(sheet.m_systemPage.GetDlgItemText(IDC_SY_UP_TIME), "1 days 1 hours 1 mins 0.5 secs");
    // The Network page offers the four known rows and shows TCP/IP first.
    ASSERT_TRUE(sheet.SetActivePage(&sheet.m_networkPage));
    CComboBox* protocols = sheet.m_networkPage.GetComboBox(IDC_NET_PROTOCOL);
    ASSERT_EQ(protocols->GetCount(), 3);
    EXPECT_EQ(protocols->GetLBText(2), "EtherTalk");
    EXPECT_EQ(sheet.m_networkPage.GetDlgItemText(IDC_NET_STATUS)
                  .rfind("(Enabled)\r\n\r\nError:\tNo error", 0),
              0u);
    protocols->SetCurSel(1);
    sheet.m_networkPage.SendCommand(IDC_NET_PROTOCOL, CBN_SELCHANGE);
    EXPECT_EQ(sheet.m_networkPage.GetDlgItemText(IDC_NET_STATUS), "(Disabled)\r\n");
    sheet.DestroyWindow();
}

// Enter on the PJL page: the focused Clear clears the response; from the
// Request list it is the sheet's Close, and the response stays.
TEST_F(DiagnosticsSheetTest, EnterOnThePjlPagePressesTheFocusedButtonElseClose) {
    CDiagnosticsPropSheet sheet("Status - " + address);
    OpenOnPjl(sheet);
    if (HasFatalFailure()) return;
    CPjlPage& pjl = sheet.m_pjlPage;
    auto enterOn = [&](int id) {
        QWidget* w = pjl.GetDlgItem(id)->GetWidget();
        w->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_Return);
    };
    pjl.SetDlgItemText(IDC_PJL_RESPONSE, "@PJL INFO ID");
    enterOn(IDC_PJL_CLEAR);
    EXPECT_EQ(pjl.GetDlgItemText(IDC_PJL_RESPONSE), "");
    EXPECT_TRUE(sheet.GetWidget()->isVisible());
    pjl.SetDlgItemText(IDC_PJL_RESPONSE, "@PJL INFO ID");
    enterOn(IDC_PJL_REQUEST);
    EXPECT_EQ(pjl.GetDlgItemText(IDC_PJL_RESPONSE), "@PJL INFO ID");
    EXPECT_FALSE(sheet.GetWidget()->isVisible());
}

// The PJL answer is read-only but the keys move through it: Tab puts the
// caret there (the focus shows), Ctrl+End goes to the answer's end.
TEST_F(DiagnosticsSheetTest, ThePjlResponseTakesTheFocusByTabAndCtrlEnd) {
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);  // a caret that does not blink away
    CDiagnosticsPropSheet sheet("Status - " + address);
    OpenOnPjl(sheet);
    if (HasFatalFailure()) return;
    CPjlPage& pjl = sheet.m_pjlPage;
    std::string answer;
    for (int i = 1; i <= 60; ++i) answer += "LINE" + std::to_string(i) + "\r\n";
    pjl.SetDlgItemText(IDC_PJL_RESPONSE, answer);
    auto* response = qobject_cast<QPlainTextEdit*>(pjl.GetDlgItem(IDC_PJL_RESPONSE)->GetWidget());
    ASSERT_NE(response, nullptr);
    pjl.GetDlgItem(IDC_PJL_CLEAR)->GetWidget()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), response);
    const QImage marked = response->viewport()->grab().toImage();
    response->clearFocus();
    const QImage unfocused = response->viewport()->grab().toImage();
    response->setFocus(Qt::TabFocusReason);
    EXPECT_NE(marked, unfocused) << "no caret in the focused answer";
    QTest::keyClick(response, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(response->textCursor().atEnd());
    EXPECT_GT(response->verticalScrollBar()->value(), 0);
    EXPECT_EQ(pjl.GetDlgItemText(IDC_PJL_RESPONSE), answer);
    sheet.DestroyWindow();
    QApplication::setCursorFlashTime(flash);
}

TEST_F(DiagnosticsSheetTest, SavedWithoutVisitingATabTheReportIsComplete) {
    CDiagnosticsPropSheet sheet("Status - " + address);
    sheet.SetClock(
        [] { return static_cast<std::time_t>(1797255876); });  // Mon Dec 14 13:44:36 2026
    ASSERT_EQ(sheet.ReadStatus(&target, 0, "Lab 2: B/W", 0), 0);
    const std::string path = testsupport::ScratchPath("Lab_2__B_W.txt");
    ui.ExpectFileDialog(path);
    sheet.OnSave();
    ASSERT_EQ(ui.FileDialogs().size(), 1u);
    const FileDialogRequest request = ui.FileDialogs()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.fileName, "Lab_2__B_W.txt");
    EXPECT_EQ(request.title, "Save Current Status Information");
    EXPECT_EQ(request.filter, "Text Files|*.txt|All Files|*.*||");
    EXPECT_TRUE(request.flags & OFN_SHOWHELP) << "the save dialog has a Help button";
    std::string golden =
        testsupport::ReadBytes(std::string(DIAGNOSTICS_DATA) + "/diagnostics_report.txt");
    ASSERT_FALSE(golden.empty());
    golden.replace(golden.find("@ADDRESS@"), 9, address);
    EXPECT_EQ(testsupport::ReadBytes(path), golden);
    EXPECT_TRUE(errors.empty());

    // Saved again over it: asked first; No keeps the file.
    testsupport::WriteBytes(path, "kept");
    ui.ExpectFileDialog(path);
    ui.ExpectBox(6169, IDNO);
    sheet.OnSave();
    EXPECT_EQ(testsupport::ReadBytes(path), "kept");
    EXPECT_EQ(ui.Boxes().back().text, "The file \"" + path + "\" already exists.  Overwrite file?");
    // A file that cannot be made: 5406, and nothing written.
    ui.ExpectFileDialog(testsupport::ScratchPath("no/such/folder/x.txt"));
    sheet.OnSave();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot open the requested file."), std::string::npos);
    // Cancel writes nothing.
    ui.ExpectFileDialog(std::nullopt);
    sheet.OnSave();
    EXPECT_EQ(errors.size(), 1u);
    ui.Verify();
}

// Texts the unit holds beyond ASCII read as text on every status page, as
// they do in the device list and the configuration sheet, and go into the
// report as that text; not as the hex digits of their octets.
TEST_F(DiagnosticsSheetTest, DeviceTextsBeyondAsciiShowAsText) {
    unit->Stop();
    const std::string contact = "J\xC3\xBCrgen \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91q";
    auto profile = sim::ParseProfile(std::string(kProfile) + "value.1.3.6.1.2.1.1.4.0=" + contact +
                                     "\nvalue.1.3.6.1.2.1.1.5.0=\xC4rger\n"
                                     "value.1.3.6.1.2.1.1.6.0=Caf\xC3\xA9\n"
                                     "value..1.3.0=Dr\xC3\xBC"
                                     "cker\n"
                                     "value..1.11.0=Gr\xFC\xDF"
                                     "e\n");
    ASSERT_TRUE(profile.has_value());
    unit = std::make_unique<sim::CSimDeviceUnit>(*profile, address);
    std::string error;
    ASSERT_TRUE(unit->Start(&error)) << error;
    CDiagnosticsPropSheet sheet("Status - " + address);
    ASSERT_EQ(sheet.ReadStatus(&target, 0, "Lab", 0), 0);
    ASSERT_TRUE(sheet.Create());
    struct Shown {
        CPropertyPage* page;
        int id;
        const char* text;
    } shown[] = {
        {&sheet.m_systemPage, IDC_SY_CONTACT, contact.c_str()},
        {&sheet.m_systemPage, IDC_SY_NAME, "\xC3\x84rger"},
        {&sheet.m_systemPage, IDC_SY_LOCATION, "Caf\xC3\xA9"},
        {&sheet.m_printServerPage, IDC_PS_PRODUCT_NAME,
         "Dr\xC3\xBC"
         "cker"},
        {&sheet.m_techSupportPage, IDC_TS_COMPANY,
         "Gr\xC3\xBC\xC3\x9F"
         "e"},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.text);
        ASSERT_TRUE(sheet.SetActivePage(s.page));
        EXPECT_EQ(s.page->GetDlgItemText(s.id), s.text);
    }
    const std::string path = testsupport::ScratchPath("texts.txt");
    ui.ExpectFileDialog(path);
    sheet.OnSave();
    const std::string report = testsupport::ReadBytes(path);
    for (const std::string& line :
         {"\r\nContact:  " + contact + "\r\n", std::string("\r\nSystem Name:  \xC4rger\r\n"),
          std::string("\r\nLocation:  Caf\xE9\r\n"),
          std::string("\r\nProduct Name:  Dr\xFC"
                      "cker\r\n"),
          std::string("\r\nGr\xFC\xDF"
                      "e\r\n")}) {
        SCOPED_TRACE(line);
        EXPECT_NE(report.find(line), std::string::npos);
    }
    sheet.DestroyWindow();
    ui.Verify();
}

TEST_F(DiagnosticsSheetTest, AFailedNetworkReadStopsTheReading) {
    // The TCP/IP group's error text is gone: the Network page's read fails.
    ASSERT_TRUE(unit->Agent().Mib().Remove(*sim::ParseOid(unit->Enterprise() + ".6.3.1.5.1.0")));
    CDiagnosticsPropSheet sheet("Status - " + address);
    EXPECT_EQ(sheet.ReadStatus(&target, 0, "x", 0), 3157);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Cannot get the network status information."), std::string::npos);
    const auto asked = Asked();
    EXPECT_EQ(IndexOf(asked, "1.3.6.1.2.1.1.1.0"), std::string::npos);  // no System
    EXPECT_EQ(IndexOf(asked, ".4.2.0"), std::string::npos);             // no Statistics
    EXPECT_EQ(IndexOf(asked, ".1.11.0"), std::string::npos);            // no Tech Support
}

// Where each text after a tab starts, against where the text before it ends,
// as the status box lays them out: one line per tab that leaves no gap.
std::vector<std::string> TabsWithoutGap(QPlainTextEdit* edit) {
    std::vector<std::string> faults;
    const qreal gap =
        QFontMetricsF(edit->document()->defaultFont()).horizontalAdvance(QLatin1Char(' '));
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout* layout = block.layout();
        for (qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0;
             tab = text.indexOf(QLatin1Char('\t'), tab + 1)) {
            const int at = static_cast<int>(tab);
            const qreal end = layout->lineForTextPosition(at).cursorToX(at);
            const qreal start = layout->lineForTextPosition(at + 1).cursorToX(at + 1);
            if (start < end + gap)
                faults.push_back(text.toStdString() + ": value at " + std::to_string(start) +
                                 ", label ends at " + std::to_string(end));
        }
    }
    return faults;
}

TEST_F(DiagnosticsSheetTest, NetworkPageValuesStartRightOfTheirLabels) {
    CDiagnosticsPropSheet sheet("Status - " + address);
    ASSERT_EQ(sheet.ReadStatus(&target, 0, "Lab 2: B/W", 0), 0);
    ASSERT_TRUE(sheet.Create());
    QWidget* window = sheet.GetWidget();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CMultiRowTabBar* tabs = sheet.GetTabBar();
    ASSERT_NE(tabs, nullptr);
    uiinput::Click(tabs, tabs->tabRect(2).center());
    ASSERT_EQ(sheet.GetActivePage(), &sheet.m_networkPage);
    auto* status =
        qobject_cast<QPlainTextEdit*>(sheet.m_networkPage.GetDlgItem(IDC_NET_STATUS)->GetWidget());
    ASSERT_NE(status, nullptr);
    CComboBox* protocols = sheet.m_networkPage.GetComboBox(IDC_NET_PROTOCOL);
    // TCP/IP's "Default Gateway Address:" is the longest label; the
    // connection rows have two tabs each.
    for (int entry : {0, 2, 0}) {
        SCOPED_TRACE(entry);
        uiinput::ChooseComboItem(*protocols, entry);
        ASSERT_EQ(protocols->GetCurSel(), entry);
        QApplication::processEvents();
        EXPECT_NE(sheet.m_networkPage.GetDlgItemText(IDC_NET_STATUS).find('\t'), std::string::npos);
        for (const std::string& fault : TabsWithoutGap(status)) ADD_FAILURE() << fault;
    }
    EXPECT_NE(sheet.m_networkPage.GetDlgItemText(IDC_NET_STATUS).find("Default Gateway Address:\t"),
              std::string::npos);
    sheet.DestroyWindow();
}

TEST_F(DiagnosticsSheetTest, SerialAndIpxUnitsHaveNoPjlTabAndRefresh) {
    for (bool serialLine : {true, false}) {
        SCOPED_TRACE(serialLine ? "serial" : "IPX");
        if (serialLine)
            OverSerial();
        else
            OverIpx();
        if (HasFatalFailure()) return;
        unit->Agent().ClearRequests();
        CDiagnosticsPropSheet sheet("Status");
        ASSERT_EQ(sheet.ReadStatus(&target, 0, "unit", 0), 0) << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(Tabs(sheet), (std::vector<std::string>{"Printer", "Print Server", "Network",
                                                         "Statistics", "Tech Support", "System"}));
        ASSERT_TRUE(sheet.Create());
        const size_t before = unit->Agent().Requests().size();
        // A changed name shows after Refresh.
        unit->Agent().Mib().Add(
            sim::MibEntry{*sim::ParseOid("1.3.6.1.2.1.1.5.0"), sim::SnmpValue::Str("Renamed")});
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_systemPage));
        sheet.SendCommand(IDC_DIAG_REFRESH);
        EXPECT_GT(unit->Agent().Requests().size(), before);
        EXPECT_EQ(sheet.m_systemPage.GetDlgItemText(IDC_SY_NAME), "Renamed");
        EXPECT_EQ(sheet.GetPageCount(), 6);
        sheet.DestroyWindow();
        serialLink.reset();
        ipxLink.reset();
        EXPECT_TRUE(errors.empty());
    }
}

}  // namespace
