// Multi-unit configuration: which settings the dialog's rules add to the
// list, what the list sends to simulated units, the results log's lines and
// texts, and a farm of three units written end to end with its log.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

#include "config/multi/multi_config_list.h"
#include "config/multi/multi_config_log.h"
#include "config/multi/multi_config_model.h"
#include "platform/registry/folders.h"
#include "platform/registry/test_hooks.h"
#include "platform/ui/testing/scripted_hooks.h"
#include "tests/access/mib_sim_fixture.h"
#include "tests/support/fifo_watch.h"
#include "tests/support/scratch.h"
#include "tests/support/stand_in_opener.h"

namespace {

// Tests multi-unit configuration at three levels. The dialog model's OnOK turns checked, cleared
// and typed controls into entries on a CMultiConfigList. The list's Apply sends those entries to
// one unit as SNMP Sets and returns a single result code. The results log formats one line per
// unit, writes it into the program folder and offers to open it. A last test runs all three
// against three simulated units and compares the log with a stored file. Only the farm test sets
// the enterprise OID global, and it clears it again.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using M = CMultiConfigModel;

// What a list holds, as "oid=value" with the placeholders kept.
std::vector<std::string> Describe(const std::vector<std::unique_ptr<CSnmpVar>>& vars) {
    std::vector<std::string> out;
    for (const auto& v : vars) {
        std::string value;
        int n = 0;
        BYTE ip[4] = {};
        DWORD length = sizeof ip;
        if (v->GetInt(n) == 0)
            value = std::to_string(n);
        else if (v->GetIpAddress(ip, length) == 0 && length == 4)
            value = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." +
                    std::to_string(ip[2]) + "." + std::to_string(ip[3]);
        else
            v->GetText(value);
        out.push_back(v->GetName().GetText() + "=" + value);
    }
    return out;
}

// --- The dialog's rules ----------------------------------------------------

TEST(MultiConfigModelTest, StartsWithEverySettingLeftUnchanged) {
    CMultiConfigList list;
    // The model is built for the TCP/IP view, which is why that protocol's box is disabled below.
    CMultiConfigModel model(&list, M::IDC_TCPIP);
    model.InitControls();
    for (int id : {M::IDC_TCPIP, M::IDC_NETWARE, M::IDC_RARP, M::IDC_ADDRESS_MODE, M::IDC_FORMS,
                   M::IDC_PJL_STATUS, M::IDC_DISABLE_SAP, M::IDC_DHCP_WINS}) {
        SCOPED_TRACE(id);
        // State 2 is the indeterminate state that means leave unchanged; the legend boxes below
        // show the other two, 1 for enable and 0 for disable.
        EXPECT_EQ(model.m_ctl.Check(id), 2);
    }
    EXPECT_FALSE(model.m_ctl.IsEnabled(M::IDC_TCPIP));  // the view's own protocol
    EXPECT_TRUE(model.m_ctl.IsEnabled(M::IDC_NETWARE));
    EXPECT_FALSE(model.m_ctl.IsEnabled(M::IDC_ARP_MINUTES));
    EXPECT_FALSE(model.m_ctl.IsEnabled(M::IDC_PCL));
    EXPECT_EQ(model.m_ctl.Check(M::IDC_LEGEND_UNCHANGED), 2);
    EXPECT_EQ(model.m_ctl.Check(M::IDC_LEGEND_ENABLE), 1);
    EXPECT_EQ(model.m_ctl.Check(M::IDC_LEGEND_DISABLE), 0);
    // Item 0 of the combo is "<no change>" with data 0, so a combo left there adds nothing.
    EXPECT_EQ(model.m_ctl.ItemText(M::IDC_FRAME_FORMAT, 0), "<no change>");
    EXPECT_EQ(model.m_ctl.ItemData(M::IDC_FRAME_FORMAT, 0), 0u);
    EXPECT_EQ(model.m_ctl.Count(M::IDC_FRAME_FORMAT), 8);
    EXPECT_EQ(model.m_ctl.ItemText(M::IDC_PRINTER_TYPE, 4), "No Specific Printer");
    EXPECT_EQ(model.m_ctl.ItemData(M::IDC_PRINTER_TYPE, 4), 4u);
    // Nothing asked for: nothing added.
    EXPECT_TRUE(model.OnOK().ok());
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(MultiConfigModelTest, TheEnablingClicks) {
    // No list is needed, because only the enabling of controls is checked.
    CMultiConfigModel model(nullptr, 0);
    model.InitControls();
    struct Row {
        int box, state, target;
        bool enabled;
    };
    // All rows run in order on the same model, so whatever state one row leaves stays in place for
    // the next.
    const Row rows[] = {
        {M::IDC_ADDRESS_MODE, 0, M::IDC_RARP, false},
        {M::IDC_ADDRESS_MODE, 2, M::IDC_DHCP, true},
        {M::IDC_ADDRESS_MODE, 1, M::IDC_ALLOW_TIMEOUT, true},
        {M::IDC_UNSOLICITED_ARP, 1, M::IDC_ARP_MINUTES, true},
        {M::IDC_UNSOLICITED_ARP, 2, M::IDC_ARP_MINUTES, false},
        {M::IDC_FORMS, 1, M::IDC_FORM_NUMBER, true},
        {M::IDC_FORMS, 0, M::IDC_FORM_NUMBER, false},
        {M::IDC_CONTACT_ON, 1, M::IDC_CONTACT, true},
        {M::IDC_QUEUE_SCAN_ON, 0, M::IDC_QUEUE_SCAN, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.box) + " state " + std::to_string(r.state));
        // Setting a check alone enables nothing; the handler the dialog would call on the click
        // does. Boxes without a handler of their own go through OnEnablingBox with their id.
        model.m_ctl.SetCheck(r.box, r.state);
        if (r.box == M::IDC_ADDRESS_MODE)
            model.OnAddressMode();
        else if (r.box == M::IDC_UNSOLICITED_ARP)
            model.OnUnsolicitedArp();
        else if (r.box == M::IDC_FORMS)
            model.OnFormsChecking();
        else
            model.OnEnablingBox(r.box);
        EXPECT_EQ(model.m_ctl.IsEnabled(r.target), r.enabled);
    }
}

TEST(MultiConfigModelTest, OkAddsEachAskedSettingByItsRule) {
    struct Row {
        const char* name;
        std::function<void(CMultiConfigModel&)> set;
        std::vector<std::string> scalars;
        std::vector<std::string> ports;
    };
    // Combos are selected by their item data, not by their position.
    auto sel = [](CMultiConfigModel& m, int id, DWORD_PTR data) { m.m_ctl.SelectData(id, data); };
    // Each row starts from a fresh model and list. Scalars and per-port settings come out as two
    // separate lists, in the model's own order rather than the order the row sets them.
    const Row rows[] = {
        {"checked and clear switches",
         [](CMultiConfigModel& m) {
             // A checked switch adds 2 and a cleared one adds 1. The leading 0 of each OID becomes
             // the unit's enterprise prefix when the list is applied, as the list tests below
             // show.
             m.m_ctl.SetCheck(M::IDC_NETWARE, 1);
             m.m_ctl.SetCheck(M::IDC_JETADMIN, 0);
         },
         {"0.6.3.2.2.0=2", "0.6.1.2.0=1"},
         {}},
        {"address methods: indeterminate boxes count as set",
         [](CMultiConfigModel& m) {
             // With the mode checked, BOOTP and gleaning cleared and the other methods still
             // indeterminate, the mode goes out as 2 along with one methods value in which the
             // indeterminate boxes count as set.
             m.m_ctl.SetCheck(M::IDC_ADDRESS_MODE, 1);
             m.m_ctl.SetCheck(M::IDC_BOOTP, 0);
             m.m_ctl.SetCheck(M::IDC_GLEANING, 0);
         },
         {"0.6.3.1.4.4.0=2", "0.6.3.1.4.5.0=21"},
         {}},
        {"address mode clear adds no methods",
         [](CMultiConfigModel& m) { m.m_ctl.SetCheck(M::IDC_ADDRESS_MODE, 0); },
         {"0.6.3.1.4.4.0=1"},
         {}},
        {"unsolicited ARP clear adds 0",
         [](CMultiConfigModel& m) { m.m_ctl.SetCheck(M::IDC_UNSOLICITED_ARP, 0); },
         {"0.6.3.1.4.16.0=0"},
         {}},
        {"unsolicited ARP checked adds the minutes",
         [](CMultiConfigModel& m) {
             // A checked box adds the typed minutes in place of the 0 a cleared one adds.
             m.m_ctl.SetCheck(M::IDC_UNSOLICITED_ARP, 1);
             m.m_ctl.TypeText(M::IDC_ARP_MINUTES, "12");
         },
         {"0.6.3.1.4.16.0=12"},
         {}},
        {"forms checking adds both",
         [](CMultiConfigModel& m) {
             // Forms checking cleared still adds two port settings: the switch as 1 and the form
             // number 7.
             m.m_ctl.SetCheck(M::IDC_FORMS, 0);
             m.m_ctl.TypeText(M::IDC_FORM_NUMBER, "7");
         },
         {},
         {"0.6.3.2.4.10.1.7.0=1", "0.6.3.2.4.10.1.8.0=7"}},
        {"combos by item data, texts by their boxes",
         [&](CMultiConfigModel& m) {
             // Language switching data 4 becomes a port setting and frame format data 5 a scalar.
             // The PCL text goes out because its box is on, the PostScript text does not, and
             // queue scan turned on with its text untouched adds 40.
             sel(m, M::IDC_LANGUAGE_SWITCHING, 4);
             sel(m, M::IDC_FRAME_FORMAT, 5);
             m.m_ctl.SetCheck(M::IDC_PCL_ON, 1);
             m.m_ctl.TypeText(M::IDC_PCL, "\\033E");
             m.m_ctl.TypeText(M::IDC_POSTSCRIPT, "ignored: its box is clear");
             m.m_ctl.SetCheck(M::IDC_QUEUE_SCAN_ON, 1);
         },
         {"0.6.3.2.4.2.0=5", "0.6.3.2.4.6.0=40"},
         {"0.6.2.3.2.1.7.0=4", "0.6.2.3.2.1.9.0=\\033E"}},
        {"addresses whole, communities, contact and PJL last",
         [](CMultiConfigModel& m) {
             // The scalars come out as mask, contact, trap destination and set community whatever
             // the order of these calls; PJL status and job notification both go to the port
             // settings as 2.
             m.m_ctl.SetIp(M::IDC_SUBNET_MASK, "255.255.252.0");
             m.m_ctl.SetIp(M::IDC_TRAP_DESTINATION, "10.1.2.3");
             m.m_ctl.TypeText(M::IDC_SET_COMMUNITY, "secret");
             m.m_ctl.SetCheck(M::IDC_CONTACT_ON, 1);
             m.m_ctl.TypeText(M::IDC_CONTACT, "Desk 4");
             m.m_ctl.SetCheck(M::IDC_PJL_STATUS, 1);
             m.m_ctl.SetCheck(M::IDC_JOB_NOTIFICATION, 1);
         },
         {"0.6.3.1.4.3.0=255.255.252.0", "1.3.6.1.2.1.1.4.0=Desk 4", "0.6.3.1.4.10.1.2.1=10.1.2.3",
          "0.3.4.0=secret"},
         {"0.6.3.2.4.10.1.9.0=2", "0.6.2.3.2.1.14.0=2"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CMultiConfigList list;
        CMultiConfigModel model(&list, 0);
        model.InitControls();
        r.set(model);
        ASSERT_TRUE(model.OnOK().ok());
        EXPECT_EQ(Describe(list.Scalars()), r.scalars);
        EXPECT_EQ(Describe(list.PortSettings()), r.ports);
        // The count covers both lists together.
        EXPECT_EQ(list.GetCount(), static_cast<int>(r.scalars.size() + r.ports.size()));
    }
}

TEST(MultiConfigModelTest, BadInputIsRefusedWithItsFocusAndAddsNothing) {
    struct Row {
        const char* name;
        std::function<void(CMultiConfigModel&)> set;
        UINT message;
        int focus;
        std::string text;
    };
    // Each row breaks one field and expects the message id, the control given focus and the
    // message text.
    const Row rows[] = {
        {"half-typed mask",
         [](CMultiConfigModel& m) {
             m.m_ctl.SetIp(M::IDC_SUBNET_MASK, "255.255.0.0");
             m.m_ctl.SetCheck(M::IDC_SUBNET_MASK, 2);
         },
         3001, M::IDC_SUBNET_MASK, ""},
        {"half-typed trap destination",
         [](CMultiConfigModel& m) {
             m.m_ctl.SetIp(M::IDC_TRAP_DESTINATION, "10.0.0.0");
             m.m_ctl.SetCheck(M::IDC_TRAP_DESTINATION, 1);
         },
         3001, M::IDC_TRAP_DESTINATION, ""},
        {"queue scan 0", [](CMultiConfigModel& m) { m.m_ctl.TypeText(M::IDC_QUEUE_SCAN, "0"); },
         kParseIntRangeMessage, M::IDC_QUEUE_SCAN, "Please enter an integer between 1 and 255."},
        {"form number 256",
         [](CMultiConfigModel& m) { m.m_ctl.TypeText(M::IDC_FORM_NUMBER, "256"); },
         kParseIntRangeMessage, M::IDC_FORM_NUMBER, "Please enter an integer between 0 and 255."},
        {"ARP 31 minutes", [](CMultiConfigModel& m) { m.m_ctl.TypeText(M::IDC_ARP_MINUTES, "31"); },
         kParseIntRangeMessage, M::IDC_ARP_MINUTES, "Please enter an integer between 1 and 30."},
        {"not a number", [](CMultiConfigModel& m) { m.m_ctl.TypeText(M::IDC_QUEUE_SCAN, "4x"); },
         kParseIntMessage, M::IDC_QUEUE_SCAN, "Please enter an integer."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CMultiConfigList list;
        CMultiConfigModel model(&list, 0);
        model.InitControls();
        model.m_ctl.SetCheck(M::IDC_NETWARE, 1);  // a setting that would go out
        r.set(model);
        // The ranges are 1 to 255 for queue scan, 0 to 255 for the form number and 1 to 30 for ARP
        // minutes; a value outside gets the range message with its bounds, and a non-number gets
        // the plain message.
        const CPageCheck check = model.OnOK();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.focus, r.focus);
        EXPECT_EQ(check.text, r.text);
        // Checking fails before anything is added, so even the NetWare switch set above is not on
        // the list.
        EXPECT_EQ(list.GetCount(), 0);
    }
}

// --- The list on simulated units ---------------------------------------------

class MultiConfigListTest : public SimUnitTest {
protected:
    // Parses a profile text and starts a unit on the given loopback host number. Its assertion
    // fails only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void StartText(const std::string& text, int host) {
        std::string error;
        auto p = sim::ParseProfile(text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, host);
    }
    // Per request: its type, then its binding OIDs.
    std::vector<std::vector<std::string>> Requests() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : Log()) {
            // Any request that is not a Set is labelled get.
            std::vector<std::string> row{r.m_message.m_pdu == sim::kSetRequest ? "set" : "get"};
            for (const auto& o : Oids(r)) row.push_back(o);
            out.push_back(row);
        }
        return out;
    }
};

// A unit with four ports and both TCP/IP and NetWare.
const char* const kFourPorts =
    "line=maker\nnetware=5\nport_count=4\nprotocols=1:TCP/IP,2:NetWare\n";

TEST_F(MultiConfigListTest, ASetPerScalarThenOnePerPortSettingWithABindingPerPort) {
    ASSERT_NO_FATAL_FAILURE(StartText(kFourPorts, 2));
    CMultiConfigList list;
    // Two scalars, the NetWare switch and the contact, and two port settings, language switching
    // and job notification.
    list.AddNetWareEnabled(TRUE);
    list.AddSystemContact("Floor 3");
    list.AddLanguageSwitching(2);
    list.AddJobNotification(TRUE);
    auto session = OpenSession();
    const std::string e = unit->Enterprise();
    struct Row {
        int port;
        std::vector<std::vector<std::string>> requests;
    };
    // Port 0 means every port: the list first gets the port count, then sends one Set per port
    // setting with a binding for each of ports 1 to 4. A named port, here 3, needs no count and
    // gets the one binding. In both cases the scalars go first, one Set each.
    const Row rows[] = {
        {0,
         {{"set", e + ".6.3.2.2.0"},
          {"set", "1.3.6.1.2.1.1.4.0"},
          {"get", e + ".6.2.3.1.0"},
          {"set", e + ".6.2.3.2.1.7.1", e + ".6.2.3.2.1.7.2", e + ".6.2.3.2.1.7.3",
           e + ".6.2.3.2.1.7.4"},
          {"set", e + ".6.3.2.4.10.1.9.1", e + ".6.3.2.4.10.1.9.2", e + ".6.3.2.4.10.1.9.3",
           e + ".6.3.2.4.10.1.9.4"}}},
        {3,
         {{"set", e + ".6.3.2.2.0"},
          {"set", "1.3.6.1.2.1.1.4.0"},
          {"set", e + ".6.2.3.2.1.7.3"},
          {"set", e + ".6.3.2.4.10.1.9.3"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.port);
        ClearLog();
        // The same list is applied twice, and the log is cleared before each run so each row sees
        // only its own requests.
        EXPECT_EQ(list.Apply(*session, r.port), 0);
        EXPECT_EQ(Requests(), r.requests);
    }
    auto contact = unit->Find("1.3.6.1.2.1.1.4.0");
    ASSERT_TRUE(contact.has_value());
    EXPECT_EQ(contact->m_value.m_octets, "Floor 3");
}

TEST_F(MultiConfigListTest, EachUnitGetsItsOwnPrefixAndMissingVariablesAreNoFailure) {
    CMultiConfigList list;
    list.AddNetWareEnabled(FALSE);
    list.AddSubnetMask(0xFFFFFC00);
    for (const char* line : {"maker", "oem"}) {
        SCOPED_TRACE(line);
        // The oem unit has no NetWare part: its NetWare switch answers noSuchName.
        ASSERT_NO_FATAL_FAILURE(StartText(std::string("line=") + line + "\nnetware=" +
                                              (std::string(line) == "oem" ? "0" : "5") + "\n",
                                          std::string(line) == "oem" ? 4 : 3));
        auto session = OpenSession();
        ClearLog();
        // The oem unit answers the NetWare Set with noSuchName, and Apply still returns 0.
        EXPECT_EQ(list.Apply(*session, 0), 0);
        EXPECT_EQ(Requests(), (std::vector<std::vector<std::string>>{
                                  {"set", unit->Enterprise() + ".6.3.2.2.0"},
                                  {"set", unit->Enterprise() + ".6.3.1.4.3.0"}}));
        auto mask = unit->Find(".6.3.1.4.3.0");
        ASSERT_TRUE(mask.has_value());
        // The mask 0xFFFFFC00 is stored as four octets, high byte first.
        EXPECT_EQ(mask->m_value.m_octets, std::string("\xFF\xFF\xFC\x00", 4));
    }
}

TEST_F(MultiConfigListTest, TheLastFailureIsTheResultAndAFailedPortCountStopsThePorts) {
    ASSERT_NO_FATAL_FAILURE(StartText(kFourPorts, 5));
    CMultiConfigList list;
    list.AddGetCommunity("g");
    list.AddSystemContact("ok");
    list.AddTrapCommunity("t");
    // Builds a fault that forces error status s at binding index 1.
    auto status = [](int s) {
        sim::AgentFault f = sim::AgentFault::Of(sim::FaultKind::ForcedStatus);
        f.m_status = s;
        f.m_index = 1;
        return f;
    };
    // The three queued faults meet the three Sets in order: the get community gets genErr, the
    // contact passes, and the trap community gets noSuchName. The result is 3160, General Error in
    // the table below, because noSuchName does not count as a failure.
    unit->Agent().QueueFault(status(5));  // genErr
    unit->Agent().QueueFault(sim::AgentFault::Of(sim::FaultKind::None));
    unit->Agent().QueueFault(status(2));  // noSuchName: no failure
    auto session = OpenSession();
    EXPECT_EQ(list.Apply(*session, 0), 3160);
    // The contact was written all the same.
    EXPECT_EQ(unit->Find("1.3.6.1.2.1.1.4.0")->m_value.m_octets, "ok");

    // With the agent silent, a 10 timeout and no retries, the port count Get times out with 3094,
    // Operation Timed Out, and no Set follows.
    unit->Agent().SetSilent(true);
    CMultiConfigList ports;
    ports.AddLanguageSwitching(2);
    session->SetTimeout(10).SetRetries(0);
    ClearLog();
    EXPECT_EQ(ports.Apply(*session, 0), 3094);
    EXPECT_EQ(RequestCount(), 1u);  // the count's Get, no Set
}

// --- The log -----------------------------------------------------------------

TEST(MultiConfigLogTest, ResultLinesInTheFourLayouts) {
    struct Row {
        int port, code;
        BOOL tcp;
        const char* line;
    };
    // Port 0 prints no port number, any other port prints "(n)" just before the text, TCP
    // addresses and other addresses are aligned in different columns, and code -1 is printed as
    // the unsigned 4294967295.
    const Row rows[] = {
        {0, 0, TRUE, "  10.1.2.3           Success (0)\n"},
        {2, 3094, TRUE, "  10.1.2.3       (2) Operation Timed Out (3094)\n"},
        {0, -1, FALSE, "             00000010-0080 Internal Error (4294967295)\n"},
        {6, 3325, FALSE, "          00000010-0080(6) Bad Community Name (3325)\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(CMultiConfigLog::FormatResult(r.tcp ? "10.1.2.3" : "00000010-0080", r.port,
                                                r.code, r.tcp),
                  r.line);
    }
}

TEST(MultiConfigLogTest, EveryResultText) {
    // Several codes share one text, and codes with no text of their own, -1 included, give
    // Internal Error.
    const std::pair<int, const char*> rows[] = {
        {0, "Success"},
        {3073, "Network Error"},
        {3075, "Network Error"},
        {3088, "SNMP Error"},
        {3093, "SNMP Error"},
        {3095, "SNMP Error"},
        {3152, "SNMP Error"},
        {3154, "SNMP Error"},
        {3094, "Operation Timed Out"},
        {3155, "Invalid Parameter"},
        {3157, "No Such Variable"},
        {3158, "No Such Value"},
        {3160, "General Error"},
        {3325, "Bad Community Name"},
        {3326, "No SNMP Support"},
        {3327, "Error on Reset"},
        {3156, "Internal Error"},
        {3159, "Internal Error"},
        {3072, "Internal Error"},
        {-1, "Internal Error"},
    };
    for (auto [code, text] : rows) {
        SCOPED_TRACE(code);
        EXPECT_EQ(CMultiConfigLog::ResultText(code), text);
    }
}

TEST(MultiConfigLogTest, OfferToViewOpensTheLogOrSaysItCannot) {
    CScriptedUiHooks ui;
    CMultiConfigLog log;
    log.Open();
    // After Close with two units and no errors, OfferToView(2) puts the count of resetting units
    // before the question.
    log.Close(2, 0);
    ui.ExpectBoxText(
        "2 configured units are resetting.\nThey are unreachable until reinitialization is "
        "complete.\n\n"
        "View the results of the multi-unit configuration?",
        IDYES);
    log.OfferToView(2);
    ui.ExpectBoxText("View the results of the multi-unit configuration?", IDYES);
    // When the launch fails, the IDYES answer is followed by box 5024.
    ui.SetLaunchResult(false);
    ui.ExpectBox(5024, IDOK);
    log.OfferToView(0);
    // The IDNO answer launches nothing.
    ui.ExpectBoxText("View the results of the multi-unit configuration?", IDNO);
    log.OfferToView(0);
    ui.Verify();
    // A handler that says only later that it cannot open the log: 5024 then.
    {
        // The handler fails only 0.3 seconds after the launch, so box 5024 shows up after
        // OfferToView has returned; the test waits up to 10 seconds for the new box.
        testsupport::CLateOpener late(0.3);
        ui.PassLaunch(true);
        ui.ExpectBoxText("View the results of the multi-unit configuration?", IDYES);
        log.OfferToView(0);
        ui.Verify();
        ui.ExpectBox(5024, IDOK);
        const size_t boxes = ui.Boxes().size();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.Boxes().size() > boxes; }, 10000));
        ui.Verify();
        ui.PassLaunch(false);
    }
    // Three launches, one for each IDYES answer; the IDNO answer added none.
    const auto launches = ui.Launches();
    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].kind, CScriptedUiHooks::Launch::Document);
    EXPECT_EQ(launches[0].args, std::vector<std::string>{GetProgramFolder() + "zdmltcfg.txt"});
}

// The log is made anew by each run and each line lands as the unit ends, so
// a run cut short keeps what it reached; a FIFO or a link to a device in its
// place turns the log off at once, never opened and left as it was.
TEST(MultiConfigLogTest, WrittenAnewLineByLineAndNeverIntoAFifoOrDevice) {
    CMultiConfigLog log;
    // A fixed clock gives the heading the same time on every run.
    log.SetClock([] { return static_cast<std::time_t>(0); });
    const std::string path = GetProgramFolder() + "zdmltcfg.txt";
    ::unlink(path.c_str());
    // Whatever the file held before is gone after Open, since the heading starts the file.
    testsupport::WriteBytes(path, "an earlier run\r\n");
    log.Open();
    ASSERT_EQ(log.HasError(), 0);
    const std::string heading = testsupport::ReadBytes(path);
    EXPECT_EQ(heading.rfind("Mulit-unit Configuration Results:\r\n", 0), 0u);
    log.WriteResult("10.0.0.1", 0, 0, TRUE);
    const std::string line = CMultiConfigLog::FormatResult("10.0.0.1", 0, 0, TRUE);
    // FormatResult ends its line with "\n", while the file gets "\r\n" in its place.
    EXPECT_EQ(testsupport::ReadBytes(path), heading + line.substr(0, line.size() - 1) + "\r\n");
    // A disk that fills up in the second line: the first stays, the log ends there.
    FileWriteFaultForTest(5);
    log.WriteResult("10.0.0.2", 0, 3094, TRUE);
    FileWriteFaultForTest(-1);
    log.WriteResult("10.0.0.3", 0, 0, TRUE);
    log.Close(3, 1);
    const std::string kept = testsupport::ReadBytes(path);
    // The extra 1 is the "\r\n" being one byte longer than the "\n" in the formatted line.
    EXPECT_EQ(kept.substr(0, heading.size() + line.size() + 1),
              heading + line.substr(0, line.size() - 1) + "\r\n");
    EXPECT_EQ(kept.find("10.0.0.3"), std::string::npos);

    struct Row {
        const char* name;
        std::function<int()> make;
        bool fifo;
    };
    const Row rows[] = {
        {"fifo", [&] { return ::mkfifo(path.c_str(), 0600); }, true},
        {"link to a device",
         [&] {
             const std::string null =
                 testsupport::DeviceForTest(testsupport::ScratchPath(""), "null");
             // With no device found, make returns -1 and the assertion stops the row.
             return null.empty() ? -1 : ::symlink(null.c_str(), path.c_str());
         },
         false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ::unlink(path.c_str());
        ASSERT_EQ(r.make(), 0);
        std::unique_ptr<testsupport::FifoWriterWatch> watch;
        // The watch is set before Open and stopped after Close, and it must return false then.
        if (r.fifo) watch = std::make_unique<testsupport::FifoWriterWatch>(path);
        CMultiConfigLog refused;
        refused.Open();
        EXPECT_EQ(refused.HasError(), 1);
        refused.WriteResult("10.0.0.1", 0, 0, TRUE);
        refused.Close(1, 0);
        if (watch) {
            EXPECT_FALSE(watch->Stop());
        }
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        // lstat does not follow the link, so this checks that the path itself is still the FIFO or
        // the link.
        EXPECT_TRUE(r.fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
    }
    ::unlink(path.c_str());
}

// --- A farm --------------------------------------------------------------------

// "@An@" and the spaces after it stand for unit n's address in a field of width.
std::string FillAddress(std::string text, const std::string& token, const std::string& address,
                        size_t width) {
    // A token of 4 characters with width 18 is matched with 14 spaces after it. It is replaced by
    // the address padded with spaces to 18 characters, so the columns keep their places. Token and
    // address must both be no longer than width.
    const std::string field = token + std::string(width - token.size(), ' ');
    const std::string value = address + std::string(width - address.size(), ' ');
    for (size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
    return text;
}

TEST(MultiConfigFarmTest, ThreeUnitsAndTheirLog) {
    // UTC makes the fixed clock time format the same on every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string full = "line=maker\nnetware=5\nport_count=2\nprotocols=1:TCP/IP,2:NetWare\n";
    const std::string noNetWare = "line=maker\nnetware=0\nport_count=1\nprotocols=1:TCP/IP\n";
    std::vector<std::unique_ptr<sim::CSimDeviceUnit>> units;
    std::vector<std::string> addresses;
    // The units take loopback hosts 11, 12 and 13; the second has no NetWare and one port.
    for (const std::string* text : {&full, &noNetWare, &full}) {
        std::string error;
        auto p = sim::ParseProfile(*text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        addresses.push_back(testsupport::LoopbackAddress(static_cast<int>(units.size()) + 11));
        units.push_back(std::make_unique<sim::CSimDeviceUnit>(*p, addresses.back()));
        ASSERT_TRUE(units.back()->Start(&error)) << error;
    }
    // The third unit never answers, so its log line carries a failure.
    units[2]->Agent().SetSilent(true);

    CMultiConfigList list;
    list.AddNetWareEnabled(TRUE);
    list.AddSystemContact("Lab");
    list.AddJobNotification(TRUE);
    CMultiConfigLog log;
    log.SetClock([] { return static_cast<std::time_t>(1000000000); });
    log.Open();
    int errors = 0;
    CPleaseWaitDlg wait(0, TRUE);
    for (size_t i = 0; i < units.size(); ++i) {
        // Each unit's enterprise prefix goes into the global before its session is opened and the
        // list is applied.
        g_strEnterpriseOid = units[i]->Enterprise();
        CSnmpTarget target;
        CopyTargetText(target.szAddress, sizeof target.szAddress, addresses[i].c_str());
        CopyTargetText(target.szGetCommunity, sizeof target.szGetCommunity, "public");
        CopyTargetText(target.szSetCommunity, sizeof target.szSetCommunity, "private");
        target.pWaitDlg = &wait;
        int rc = 0;
        CSnmpSession session(&target, rc);
        ASSERT_EQ(rc, 0);
        // A short timeout and no retries keep the silent unit quick.
        session.SetTimeout(10).SetRetries(0);
        rc = list.Apply(session, 0);
        log.WriteResult(addresses[i], 0, rc, TRUE);
        // Only nonzero results are counted as errors for Close.
        if (rc != 0) ++errors;
    }
    log.Close(static_cast<int>(units.size()), errors);
    for (auto& u : units) u->Stop();
    g_strEnterpriseOid.clear();

    std::string golden =
        testsupport::ReadBytes(std::string(MULTI_CONFIG_DATA) + "/multi_config/zdmltcfg.txt");
    ASSERT_FALSE(golden.empty());
    for (size_t i = 0; i < addresses.size(); ++i)
        golden = FillAddress(golden, "@A" + std::to_string(i + 1) + "@", addresses[i], 18);
    EXPECT_EQ(testsupport::ReadBytes(log.GetPath()), golden);
    EXPECT_EQ(units[0]->Find("1.3.6.1.2.1.1.4.0")->m_value.m_octets, "Lab");
    // The second unit has no NetWare, yet it still gets the contact; the silent third unit is not
    // checked.
    EXPECT_EQ(units[1]->Find("1.3.6.1.2.1.1.4.0")->m_value.m_octets, "Lab");
}

}  // namespace
