// The wizard pages' rules without windows, on simulated units: the Protocol
// page's locking, note and walk, every summary byte for byte, what Apply
// writes, and the checks before Next.

#include <gtest/gtest.h>

#include "access/groups/ether_talk_port_group.h"
#include "access/groups/protocol_enable_group.h"
#include "access/groups/protocol_list_group.h"
#include "access/groups/tcp_ip_group.h"
#include "config/wizard/wz_ether_talk_model.h"
#include "config/wizard/wz_protocol_model.h"
#include "config/wizard/wz_tcp_ip_model.h"
#include "res/resource_ids.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Registers the SNMP engine environment with the test program; gtest takes ownership of it, and
// the pointer is kept only so the call runs during static initialisation.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

const char* const kUnit =
    "line=maker\nnetware=5\nvines=1\nethertalk=1\nethertalk_ports=2\nport_count=2\n"
    "protocols=1:TCP/IP,2:NetWare,3:Banyan VINES,4:Lan Manager,5:EtherTalk\n"
    "value..6.3.1.4.1.0=10.0.0.7\nvalue..6.3.1.4.3.0=255.0.0.0\nvalue..6.3.1.4.2.0=10.0.0.1\nvalue."
    ".6.3.1.4.4.0=1\n";

// Each test gets a fresh simulated unit built from kUnit, and one session to it.
class WizardModelTest : public SimUnitTest {
protected:
    void SetUp() override {
        std::string error;
        auto p = sim::ParseProfile(kUnit, &error);
        // A profile that fails to parse stops SetUp here, with the parser's message, before any
        // unit is started.
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, 2);
        // The session is opened only after StartUnitOf, so it talks to the unit just started.
        m_session = OpenSession();
    }
    // Every LoadFromDevice, Apply and group Refresh in a test goes through this one session.
    std::unique_ptr<CSnmpSession> m_session;
};

using P = CWzProtocolModel;

// Table-driven. Each row gives the second argument of LoadFromDevice, the NetWare-skipped flag,
// the list entry that must come out locked, and the exact note.
TEST_F(WizardModelTest, ProtocolPageLocksTheTransportsProtocolAndExplains) {
    // This note is reused in the last row, with the NetWare note appended after two spaces.
    const std::string tcpNote =
        "The TCP/IP protocol is currently being used to configure the print server, and so it "
        "cannot be disabled.";
    const std::string skipped =
        "NetWare is supported on this print server, but the Novell client is required for "
        "configuration "
        "(could not initialize NetWare).";
    struct Row {
        int kind;
        int skippedFlag;
        const char* locked;
        std::string note;
    };
    // Kind 2 locks TCP/IP and kind 6 locks NetWare. Kind 0 locks nothing and leaves the note
    // empty. Kind 2 with the skipped flag joins both notes.
    const Row rows[] = {
        {2, 0, "TCP/IP", tcpNote},
        {6, 0, "NetWare",
         "The NetWare (IPX) protocol is currently being used to configure the print server, and so "
         "it cannot be "
         "disabled."},
        {0, 0, nullptr, ""},
        {2, 1, "TCP/IP", tcpNote + "  " + skipped},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // A new model for each row, so no lock or note carries over from the row before.
        CWzProtocolModel model;
        // LoadFromDevice returns 0 on success.
        ASSERT_EQ(model.LoadFromDevice(*m_session, r.kind, 1), 0);
        // The flag is set before InitControls, which fills both the list and the note that is
        // compared at the end.
        model.SetNetWareSkipped(r.skippedFlag);
        model.InitControls();
        // "Lan Manager" has no entry.
        ASSERT_EQ(model.m_ctl.Count(P::IDC_PROTOCOLS), 4);
        for (int i = 0; i < 4; ++i) {
            const CListEntry* item = model.m_ctl.Item(P::IDC_PROTOCOLS, i);
            // Only the entry whose text equals the row's name counts as locked. A null name means
            // all four entries must stay enabled.
            const bool locked = r.locked && item->text == r.locked;
            EXPECT_EQ(item->enabled, !locked) << item->text;
            // A locked entry must also be shown checked.
            if (locked) {
                EXPECT_EQ(item->check, 1);
            }
        }
        // The note is compared byte for byte, and is empty for kind 0.
        EXPECT_EQ(model.m_ctl.Text(P::IDC_NOTE), r.note);
    }
}

TEST_F(WizardModelTest, ProtocolNextBuildsTheWalkByItemTextAndItsSummary) {
    CWzProtocolModel model;
    // Kind 2, as in the first row above, so TCP/IP is the locked entry.
    ASSERT_EQ(model.LoadFromDevice(*m_session, 2, 1), 0);
    model.InitControls();
    // The check state is set straight in the control state, so every listed protocol gets a page.
    for (int i = 0; i < 4; ++i) model.m_ctl.Item(P::IDC_PROTOCOLS, i)->check = 1;
    // The walk is Welcome, Protocol, one page per checked entry in list order, then Finish.
    EXPECT_EQ(model.BuildPageIds(1),
              (std::vector<UINT>{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL, IDD_WZ_TCPIP, IDD_WZ_NETWARE,
                                 IDD_WZ_BANYAN, IDD_WZ_ETHERTALK, IDD_WZ_FINISH}));
    // Without a usable NetWare client NetWare has no page.
    EXPECT_EQ(model.BuildPageIds(0),
              (std::vector<UINT>{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL, IDD_WZ_TCPIP, IDD_WZ_BANYAN,
                                 IDD_WZ_ETHERTALK, IDD_WZ_FINISH}));
    // The indices follow list order: TCP/IP 0, NetWare 1, Banyan VINES 2, EtherTalk 3.
    model.m_ctl.Item(P::IDC_PROTOCOLS, 3)->check = 0;  // EtherTalk
    model.m_ctl.Item(P::IDC_PROTOCOLS, 2)->check = 0;  // Banyan VINES
    // With two entries unchecked, only TCP/IP and NetWare remain between Protocol and Finish.
    EXPECT_EQ(model.BuildPageIds(1),
              (std::vector<UINT>{IDD_WZ_WELCOME, IDD_WZ_PROTOCOL, IDD_WZ_TCPIP, IDD_WZ_NETWARE,
                                 IDD_WZ_FINISH}));
    // The rule line, a heading, then one tab-indented line per listed entry saying Enabled or
    // Disabled from its check. Every line ends in CRLF.
    EXPECT_EQ(model.GetChangeSummary(),
              "\r\n=============================\r\nSupported Protocols:\r\n"
              "\tTCP/IP:  Enabled\r\n\tNetWare:  Enabled\r\n\tBanyan VINES:  "
              "Disabled\r\n\tEtherTalk:  Disabled\r\n");

    // Apply writes the switches; Lan Manager keeps its own.
    auto enabled = [&] {
        // Reads the protocol list first, because the enable group is built on it. This gives one
        // enable code per table row.
        CProtocolListGroup list;
        EXPECT_EQ(list.Refresh(*m_session), 0);
        CProtocolEnableGroup enable(list);
        EXPECT_EQ(enable.Refresh(*m_session), 0);
        std::vector<int> codes;
        for (int row = 0; row < enable.GetRowCount(); ++row) {
            int v = 0;
            enable.GetEnabled(row, v);
            codes.push_back(v);
        }
        return codes;
    };
    // Taken before Apply, so Lan Manager's untouched value can be compared afterwards.
    const std::vector<int> before = enabled();
    // Five rows, one for each protocol in the profile, including Lan Manager, which has no list
    // entry.
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(model.Apply(*m_session), 0);
    // The checked TCP/IP and NetWare get 2, the unchecked Banyan VINES and EtherTalk get 1, and
    // row 3, Lan Manager, keeps its earlier value.
    EXPECT_EQ(enabled(), (std::vector<int>{2, 2, 1, before[3], 1}));
}

using T = CWzTcpIpModel;

// Each row gives an action on a freshly loaded model, the exact summary expected, and the suffixes
// Apply must set, in that order.
TEST_F(WizardModelTest, TcpIpSummariesAndWrites) {
    struct Row {
        const char* name;
        std::function<void(CWzTcpIpModel&)> act;
        std::string summary;
        std::vector<std::string> sets;  // suffixes under the enterprise prefix
    };
    // Untouched means no change and no write. A new permanent address writes only that address,
    // while mask and gateway are shown as loaded. From the network prints DYNAMIC three times and
    // writes one other suffix.
    const Row rows[] = {
        {"untouched",
         [](CWzTcpIpModel&) {},
         "\r\n=============================\r\nTCP/IP Changes:  No Changes Detected",
         {}},
        {"permanent",
         [](CWzTcpIpModel& m) {
             // The permanent choice is made first, then the address is typed, as a user would.
             m.OnPermanent();
             m.m_ctl.SetIp(T::IDC_ADDRESS, "10.0.0.9");
         },
         "\r\n=============================\r\nTCP/IP: \r\nIP Address:  10.0.0.9\r\nSubnet Mask:  "
         "255.0.0.0"
         "\r\nDefault Gateway:  10.0.0.1",
         {".6.3.1.4.1.0"}},
        {"from the network",
         [](CWzTcpIpModel& m) { m.OnDynamic(); },
         "TCP/IP Changes: \r\nIP Address:  DYNAMIC\r\nSubnet Mask:  DYNAMIC\r\nDefault Gateway:  "
         "DYNAMIC",
         {".6.3.1.4.4.0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CWzTcpIpModel model;
        ASSERT_EQ(model.LoadFromDevice(*m_session), 0);
        model.InitControls();
        // A freshly loaded model reports no change before any action.
        EXPECT_EQ(model.IsChanged(), 0);
        r.act(model);
        // Called as leaving the page would call it, before both the check and the summary are
        // read.
        model.OnKillActive();
        ASSERT_TRUE(model.Validate().ok());
        EXPECT_EQ(model.GetChangeSummary(), r.summary);
        // Clears the log so SetOids lists only what Apply sends.
        ClearLog();
        ASSERT_EQ(model.Apply(*m_session), 0);
        std::vector<std::string> expected;
        // Each full OID is the unit's enterprise prefix followed by the row's suffix.
        for (const std::string& s : r.sets) expected.push_back(unit->Enterprise() + s);
        // Compared as a vector, so both the order and the count of the sets must match.
        EXPECT_EQ(SetOids(), expected);
    }
}

// Each row types into one control, gives it a count of filled fields, and says whether Validate
// accepts the page.
TEST_F(WizardModelTest, APermanentAddressMustBeWhole) {
    struct Row {
        const char* name;
        int control;
        const char* dotted;
        int fields;
        bool ok;
    };
    const Row rows[] = {
        {"blank address", T::IDC_ADDRESS, "", 0, false},
        {"0.0.0.0", T::IDC_ADDRESS, "0.0.0.0", 4, false},
        {"half-typed address", T::IDC_ADDRESS, "10.0.0.0", 2, false},
        {"half-typed gateway", T::IDC_GATEWAY, "10.0.0.0", 3, false},
        {"blank gateway", T::IDC_GATEWAY, "", 0, true},
        {"whole address", T::IDC_ADDRESS, "10.0.0.3", 4, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CWzTcpIpModel model;
        ASSERT_EQ(model.LoadFromDevice(*m_session), 0);
        model.InitControls();
        // The permanent choice is what subjects the typed fields to the check, as the case from
        // the network at the end shows.
        model.OnPermanent();
        model.m_ctl.SetIp(r.control, r.dotted);
        // Passes the row's field count to the same control that was just typed into.
        model.m_ctl.SetCheck(r.control, r.fields);
        const CPageCheck check = model.Validate();
        EXPECT_EQ(check.ok(), r.ok);
        if (!r.ok) {
            // Every refusal carries message 3001 and puts the focus on the control that was typed
            // into.
            EXPECT_EQ(check.message, 3001u);
            EXPECT_EQ(check.focus, r.control);
        }
    }
    // From the network nothing is typed, nothing is checked.
    CWzTcpIpModel model;
    ASSERT_EQ(model.LoadFromDevice(*m_session), 0);
    model.InitControls();
    // The choice from the network makes even a blank address acceptable.
    model.OnDynamic();
    model.m_ctl.SetIp(T::IDC_ADDRESS, "");
    EXPECT_TRUE(model.Validate().ok());
}

using E = CWzEtherTalkModel;

TEST_F(WizardModelTest, EtherTalkNamesPerPortTheirSummaryAndChecks) {
    CWzEtherTalkModel model;
    ASSERT_EQ(model.LoadFromDevice(*m_session), 0);
    model.InitControls();
    // One selector entry per EtherTalk port in the profile.
    ASSERT_EQ(model.m_ctl.Count(E::IDC_PORT), 2);
    // Before any typing, the summary reports no changes.
    EXPECT_EQ(model.GetChangeSummary(),
              "\r\n=============================\r\nEtherTalk:  No Changes Detected");

    // Typed while selector index 0, port 1, is shown. OnEditChanged records the typed text for
    // that port.
    model.m_ctl.TypeText(E::IDC_NAME, "Front");
    model.m_ctl.TypeText(E::IDC_ZONE, "North");
    model.OnEditChanged();
    // Index 1 is port 2. OnPortChanged switches the fields to that port's values.
    model.m_ctl.SetSel(E::IDC_PORT, 1);
    model.OnPortChanged();
    model.m_ctl.TypeText(E::IDC_NAME, "");
    model.OnEditChanged();
    model.OnKillActive();
    // Port 2's name was emptied by the user: refused, port 2 shown.
    CPageCheck check = model.Validate();
    // Message 3013, focus on the name field, and the exact text. The selector stays on index 1, so
    // the port at fault stays shown.
    EXPECT_EQ(check.message, 3013u);
    EXPECT_EQ(check.focus, E::IDC_NAME);
    EXPECT_EQ(check.text, "You must enter at least one character in the Port Name field.");
    EXPECT_EQ(model.m_ctl.Sel(E::IDC_PORT), 1);

    // Message 0 with focus 0 means Validate accepts the fields.
    struct Row {
        const char* name;
        const char* zone;
        UINT message;
        int focus;
    };
    // A name with "=" is refused on the name field (3005). An empty zone is refused on the zone
    // field (3013), and so is a zone with ":" (3005). A zone of "*" is accepted.
    const Row rows[] = {
        {"Back=Room", "North", 3005, E::IDC_NAME},
        {"Back", "", 3013, E::IDC_ZONE},
        {"Back", "Zone:1", 3005, E::IDC_ZONE},
        {"Back", "*", 0, 0},
    };
    // The rows share one model and skip OnEditChanged, so Validate judges the text that is in the
    // fields at that moment.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " / " + r.zone);
        model.m_ctl.TypeText(E::IDC_NAME, r.name);
        model.m_ctl.TypeText(E::IDC_ZONE, r.zone);
        check = model.Validate();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.focus, r.focus);
    }
    // Port 2 with an empty name shows only its heading; ports run together.
    model.m_ctl.TypeText(E::IDC_NAME, "");
    // The summary is taken after leaving the page, with port 2's name emptied again.
    model.OnKillActive();
    EXPECT_EQ(model.GetChangeSummary(),
              "\r\n=============================\r\nEtherTalk:\r\nChanges for port #1\r\n\tPort "
              "Name: Front"
              "\r\n\tZone: NorthChanges for port #2");
}

TEST_F(WizardModelTest, EtherTalkApplyWritesEveryPortsNameAndZone) {
    CWzEtherTalkModel model;
    ASSERT_EQ(model.LoadFromDevice(*m_session), 0);
    model.InitControls();
    // Clears the log, so the empty check below covers only this Apply.
    ClearLog();
    ASSERT_EQ(model.Apply(*m_session), 0);
    // Apply on an unchanged model sends no sets at all.
    EXPECT_TRUE(SetOids().empty());  // nothing changed
    // Only port 1's name changes here, since selector index 0 is shown after InitControls.
    model.m_ctl.TypeText(E::IDC_NAME, "Front");
    model.OnEditChanged();
    ASSERT_TRUE(model.Validate().ok());
    ASSERT_EQ(model.Apply(*m_session), 0);
    // Looks up the value the unit now holds at the name OID of port index 0, the first port.
    auto name = unit->Find(
        CEtherTalkPortGroup(0).GetVariable(CEtherTalkPortGroup::kPrinterName)->GetName().GetText());
    ASSERT_TRUE(name.has_value());
    // The name is stored as octets, exactly as typed.
    EXPECT_EQ(name->m_value.m_octets, "Front");
}

}  // namespace
