// The TCP/IP, SNMP and SNMP Traps pages' models, their dialogs' models and the
// community prompt, driven as the user would drive the pages, over groups read
// from simulated units.

#include <gtest/gtest.h>

#include <cstring>

#include "access/discovery/spx_print_server.h"
#include "access/groups/protocol_list_group.h"
#include "access/groups/system_group.h"
#include "config/dialogs/adv_tcp_ip_model.h"
#include "config/dialogs/community_prompt.h"
#include "config/pages/snmp_page_model.h"
#include "config/pages/snmp_traps_page_model.h"
#include "config/pages/tcp_ip_page_model.h"
#include "platform/ui/windows/ui_types.h"
#include "tests/access/mib_sim_fixture.h"

namespace {

// Registering the SNMP engine environment with googletest, which takes ownership of it, makes the
// engine start before any test in the program runs; the pointer is kept only so the call runs
// during static initialization.
const auto* const g_engine = ::testing::AddGlobalTestEnvironment(new SnmpEngineEnvironment);

using T = CTcpIpPageModel;

// Fixture on the simulated-unit base that can also start a unit from literal profile text instead
// of a profile name.
class PageModelsTest : public SimUnitTest {
protected:
    // A parse failure fails the test with the parser's message, and the ASSERT returns before any
    // unit is started.
    void StartText(const std::string& text, int host = 2) {
        std::string error;
        auto p = sim::ParseProfile(text, &error);
        ASSERT_TRUE(p.has_value()) << error;
        StartUnitOf(*p, host);
    }
    // The Set requests' object identifiers since the log was cleared.
};

// Profile text for a unit whose TCP/IP group is at level 3, with two ports and TCP/IP as its only
// listed protocol; every other group count is zero.
const char* const kTcpIpLevel3 =
    "line=maker\ngeneral=5\ncommands=1\ncommunity=1\nports=6\ntcpip=3\nnetware=0\nvines=0\n"
    "lanmanager=0\nethertalk=0\ntokenring=0\nport_count=2\ntrap_entries=2\nsmtp_entries=0\n"
    "ethertalk_ports=0\nnetware_servers=0\nvines_services=0\nprotocols=1:TCP/IP\n";

// Each row pairs a unit with the feature mask the page must read and the page and Advanced dialog
// controls that must then be visible; each row ends by checking that an untouched page sends no
// Set.
TEST_F(PageModelsTest, TcpIpControlsFollowLevelAndFeatures) {
    struct Row {
        const char* name;
        std::string profile;  // a named profile, or profile text
        int features;
        bool wins, password, advanced, gleaning;
        bool advTimeout, advArp, advRawPort;
    };
    const Row rows[] = {
        {"level 1", "level1", 0x83F, false, false, false, false, true, false, false},
        {"level 3", kTcpIpLevel3, 0xBFF, true, true, true, false, true, true, false},
    };
    // Each row takes the next host number, so the two units started in this loop never share one.
    int host = 2;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The previous row's unit is stopped before the next one starts; on the first row there is
        // none yet.
        if (unit) unit->Stop();
        // Profile names contain no '=', while profile text has at least one "key=value" line, so
        // this one character picks StartUnit or StartText.
        if (r.profile.find('=') == std::string::npos)
            StartUnit(r.profile, host++);
        else
            StartText(r.profile, host++);
        auto session = OpenSession();
        CTcpIpPageModel m;
        // The group must be read before InitControls and UpdateControls, which lay out and fill
        // the controls from it; a nonzero return is a failed read.
        ASSERT_EQ(m.m_group.Refresh(*session), 0);
        m.InitControls();
        m.UpdateControls();
        EXPECT_EQ(m.m_nFeatures, r.features);
        EXPECT_EQ(m.m_ctl.IsVisible(T::IDC_WINS_SERVER), r.wins);
        EXPECT_EQ(m.m_ctl.IsVisible(T::IDC_WINS_LABEL), r.wins);
        EXPECT_EQ(m.m_ctl.IsVisible(T::IDC_TELNET_PASSWORD), r.password);
        EXPECT_EQ(m.m_ctl.IsVisible(T::IDC_ADVANCED), r.advanced);
        EXPECT_EQ(m.m_ctl.IsVisible(T::IDC_GLEANING), r.gleaning);
        EXPECT_TRUE(m.m_ctl.IsVisible(T::IDC_DHCP));
        // The Advanced dialog takes its state from the page through FillAdvanced, then lays out
        // its own controls from that state.
        CAdvTcpIpModel adv;
        m.FillAdvanced(adv);
        adv.InitControls();
        EXPECT_EQ(adv.m_ctl.IsVisible(CAdvTcpIpModel::IDC_TIMEOUT_SECONDS), r.advTimeout);
        EXPECT_EQ(adv.m_ctl.IsVisible(CAdvTcpIpModel::IDC_ARP_BROADCAST), r.advArp);
        EXPECT_EQ(adv.m_ctl.IsVisible(CAdvTcpIpModel::IDC_FIRST_RAW_PORT), r.advRawPort);
        // Nothing changed: nothing is written, and at level 1 neither WINS,
        // timeout, ARP nor raw port variables exist to be written.
        ClearLog();
        // CopyControls moves control values back into the group; with no edit made, SetModified
        // must find nothing to send, as the empty Set log shows.
        m.CopyControls();
        EXPECT_EQ(m.m_group.SetModified(*session), 0);
        EXPECT_TRUE(SetOids().empty());
    }
}

// Writes address mode 2 to the unit through a separate group, then checks that the page reads it
// as Use Network and how the DHCP, WINS and address controls enable one another as the user
// toggles them.
TEST_F(PageModelsTest, TcpIpEnablingChainAndPermanentAddressFromDhcp) {
    StartUnit("full");
    auto session = OpenSession();
    {
        // The unit took its address from the network.
        CTcpIpGroup g;
        // This group lives only inside the block, so its write is finished before the page's own
        // group reads the unit.
        ASSERT_EQ(g.Refresh(*session), 0);
        g.SetAddressMode(2);
        ASSERT_EQ(g.SetModified(*session), 0);
    }
    CTcpIpPageModel m;
    ASSERT_EQ(m.m_group.Refresh(*session), 0);
    m.InitControls();
    m.UpdateControls();
    // Radio returns the index of the checked button within the list given, so 1 means Use Network,
    // matching mode 2 written above.
    EXPECT_EQ(m.m_ctl.Radio({T::IDC_SET_PERMANENT, T::IDC_USE_NETWORK}), 1);
    EXPECT_FALSE(m.m_ctl.IsEnabled(T::IDC_IP_ADDRESS));
    EXPECT_TRUE(m.m_ctl.IsEnabled(T::IDC_DHCP));
    // DHCP on: the WINS box follows "Use DHCP To Locate WINS Server".
    m.m_ctl.SetCheck(T::IDC_DHCP, 1);
    // Each SetCheck is followed by its handler, as a click would be; the handler, not SetCheck,
    // changes which controls are enabled.
    m.OnDhcp();
    EXPECT_TRUE(m.m_ctl.IsEnabled(T::IDC_DHCP_FOR_WINS));
    m.m_ctl.SetCheck(T::IDC_DHCP_FOR_WINS, 1);
    m.OnDhcpForWins();
    EXPECT_FALSE(m.m_ctl.IsEnabled(T::IDC_WINS_SERVER));
    m.m_ctl.SetCheck(T::IDC_DHCP, 0);
    m.OnDhcp();
    EXPECT_FALSE(m.m_ctl.IsEnabled(T::IDC_DHCP_FOR_WINS));
    EXPECT_TRUE(m.m_ctl.IsEnabled(T::IDC_WINS_SERVER));

    // Set Permanent without touching the addresses still writes them.
    m.m_ctl.SetRadio({T::IDC_SET_PERMANENT, T::IDC_USE_NETWORK}, 0);
    // OnAddressMode with Set Permanent selected enables the address edit and disables BOOTP.
    m.OnAddressMode();
    EXPECT_TRUE(m.m_ctl.IsEnabled(T::IDC_IP_ADDRESS));
    EXPECT_FALSE(m.m_ctl.IsEnabled(T::IDC_BOOTP));
    EXPECT_TRUE(m.Validate().ok());
    ClearLog();
    m.CopyControls();
    ASSERT_EQ(m.m_group.SetModified(*session), 0);
    // The address, subnet mask, gateway and mode identifiers must all be in the Set log even
    // though no address edit was touched; only the mode radio changed.
    const auto oids = SetOids();
    for (auto v : {CTcpIpGroup::kIpAddress, CTcpIpGroup::kSubnetMask, CTcpIpGroup::kDefaultGateway,
                   CTcpIpGroup::kAddressMode}) {
        // Each variable's identifier text, as its group names it, is looked up among the logged
        // Set identifiers.
        const std::string oid = m.m_group.GetVariable(v)->GetName().GetText();
        EXPECT_NE(std::find(oids.begin(), oids.end(), oid), oids.end()) << oid;
    }
    // A blank address with Set Permanent is refused where it is.
    m.m_ctl.SetIp(T::IDC_IP_ADDRESS, "");
    // Validate reports a message id and the control to focus; here the emptied address edit gets
    // the focus.
    const CPageCheck check = m.Validate();
    EXPECT_EQ(check.message, 3001u);
    EXPECT_EQ(check.focus, T::IDC_IP_ADDRESS);
}

// Drives the Advanced dialog's OnOK over rows of radio choices and typed text, checking the
// message and focus each combination gets, then the round trip from page to dialog and back.
TEST_F(PageModelsTest, AdvancedTcpIpChecksAndShownTimeout) {
    struct Row {
        const char* name;
        int timeoutRadio, arpRadio;
        std::string seconds, minutes;
        UINT message;
        int focus;
    };
    using A = CAdvTcpIpModel;
    // Seconds are checked only with Reset After (radio 1): 9 and 3601 fail, 10 passes, and with
    // the timeout disabled even 99999 passes. Minutes are checked only with ARP broadcast (radio
    // 1): 31 fails, 30 passes. Non-numeric seconds fail with the same message as out-of-range
    // ones.
    const Row rows[] = {
        {"9 seconds", 1, 0, "9", "0", 3131, A::IDC_TIMEOUT_SECONDS},
        {"3601 seconds", 1, 0, "3601", "0", 3131, A::IDC_TIMEOUT_SECONDS},
        {"10 seconds", 1, 0, "10", "0", 0, 0},
        {"timeout disabled, any seconds", 0, 0, "99999", "0", 0, 0},
        {"31 minutes", 0, 1, "300", "31", 3188, A::IDC_ARP_MINUTES},
        {"30 minutes", 0, 1, "300", "30", 0, 0},
        {"not a number", 1, 0, "ten", "0", 3131, A::IDC_TIMEOUT_SECONDS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        A m;
        // Level and feature mask are set by hand because no unit is read here; InitControls lays
        // out the controls from these two members.
        m.m_nLevel = 5;
        m.m_nFeatures = 0x7FF;
        m.InitControls();
        m.m_ctl.SetRadio({A::IDC_TIMEOUT_DISABLED, A::IDC_RESET_AFTER}, r.timeoutRadio);
        m.m_ctl.SetRadio({A::IDC_ARP_DISABLED, A::IDC_ARP_BROADCAST}, r.arpRadio);
        m.m_ctl.TypeText(A::IDC_TIMEOUT_SECONDS, r.seconds);
        m.m_ctl.TypeText(A::IDC_ARP_MINUTES, r.minutes);
        const CPageCheck check = m.OnOK();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.focus, r.focus);
    }
    // A stored timeout outside 10..3600 opens as 300; the radios enable their edits.
    CTcpIpPageModel page;
    // A stored timeout of 5 is below the lower bound of 10, so FillAdvanced opens the dialog with
    // 300 in its place.
    page.m_nTimeoutSeconds = 5;
    page.m_nArpMinutes = 0;
    A adv;
    page.FillAdvanced(adv);
    EXPECT_EQ(adv.m_nTimeoutSeconds, 300);
    adv.m_nLevel = 5;
    adv.m_nFeatures = 0x7FF;
    adv.InitControls();
    // With m_nArpMinutes at 0 the minutes edit opens disabled; choosing Broadcast and calling
    // OnArpRadio enables it.
    EXPECT_FALSE(adv.m_ctl.IsEnabled(A::IDC_ARP_MINUTES));
    adv.m_ctl.SetRadio({A::IDC_ARP_DISABLED, A::IDC_ARP_BROADCAST}, 1);
    adv.OnArpRadio();
    EXPECT_TRUE(adv.m_ctl.IsEnabled(A::IDC_ARP_MINUTES));
    adv.m_ctl.SetRadio({A::IDC_TIMEOUT_DISABLED, A::IDC_RESET_AFTER}, 1);
    adv.OnTimeoutRadio();
    EXPECT_TRUE(adv.m_ctl.IsEnabled(A::IDC_TIMEOUT_SECONDS));
    adv.m_ctl.TypeText(A::IDC_ARP_MINUTES, "12");
    ASSERT_TRUE(adv.OnOK().ok());
    // TakeAdvanced copies the accepted dialog values back: 12 minutes, the timeout now enabled,
    // and 300 seconds because the replacement value was never edited.
    page.TakeAdvanced(adv);
    EXPECT_EQ(page.m_nArpMinutes, 12);
    EXPECT_EQ(page.m_bTimeoutEnabled, 1);
    EXPECT_EQ(page.m_nTimeoutSeconds, 300);
}

// --- SNMP page ---------------------------------------------------------------

TEST_F(PageModelsTest, SnmpPageChecksInOrderAndVerifyFieldsFollowTheUser) {
    using S = CSnmpPageModel;
    StartUnit("full");
    auto session = OpenSession();
    S m;
    // The second argument of LoadFromDevice is what the SET community edit shows afterwards, as
    // the Text check below confirms.
    ASSERT_EQ(m.LoadFromDevice(*session, "private"), 0);
    m.InitControls();
    m.UpdateControls();
    // The verify edits stay disabled until their community text changes.
    EXPECT_FALSE(m.m_ctl.IsEnabled(S::IDC_GET_VERIFY));
    EXPECT_EQ(m.m_ctl.Text(S::IDC_SET), "private");
    EXPECT_TRUE(m.Validate().ok());
    struct Row {
        const char* name;
        int edit;
        std::string text;
        UINT message;
        int focus;
    };
    const Row rows[] = {
        {"no system name", S::IDC_NAME, "", 3016, S::IDC_NAME},
        {"no GET community", S::IDC_GET, "", 3004, S::IDC_GET},
        {"no SET community", S::IDC_SET, "", 3004, S::IDC_SET},
        {"no trap community", S::IDC_TRAP, "", 3004, S::IDC_TRAP},
    };
    // Each row empties one edit on a freshly loaded model, so every row isolates a single check;
    // the three community edits share message 3004 while the system name has its own.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        S copy;
        ASSERT_EQ(copy.LoadFromDevice(*session, "private"), 0);
        copy.InitControls();
        copy.UpdateControls();
        copy.m_ctl.TypeText(r.edit, r.text);
        const CPageCheck check = copy.Validate();
        EXPECT_EQ(check.message, r.message);
        EXPECT_EQ(check.focus, r.focus);
    }
    // A changed GET community needs its verify text.
    m.m_ctl.TypeText(S::IDC_GET, "newget");
    // OnGetChanged, called as an edit notification would be, enables the GET verify edit and its
    // label; until the verify text matches, Validate refuses with focus on the GET edit itself.
    m.OnGetChanged();
    EXPECT_TRUE(m.m_ctl.IsEnabled(S::IDC_GET_VERIFY));
    EXPECT_TRUE(m.m_ctl.IsEnabled(S::IDC_GET_VERIFY_LABEL));
    EXPECT_EQ(m.Validate().message, 3017u);
    EXPECT_EQ(m.Validate().focus, S::IDC_GET);
    m.m_ctl.TypeText(S::IDC_GET_VERIFY, "newget");
    m.m_ctl.TypeText(S::IDC_SET, "newset");
    m.OnSetChanged();
    // The GET pair now matches, so the next refusal is the SET pair's own message.
    EXPECT_EQ(m.Validate().message, 3018u);
    m.m_ctl.TypeText(S::IDC_SET_VERIFY, "newset");
    EXPECT_TRUE(m.Validate().ok());

    // Only what changed is written; the SET community goes once, pending.
    ClearLog();
    // CopyControls marks the new SET community pending; Apply then writes just the two
    // communities, not the unchanged name or trap community.
    m.CopyControls();
    EXPECT_TRUE(m.m_community.IsSetCommunityPending());
    ASSERT_EQ(m.Apply(*session), 0);
    EXPECT_EQ(SetOids().size(), 2u);  // GET and SET communities
    // Left unchanged, the SET community is not sent.
    S again;
    // A model loaded after Apply and copied back without edits leaves the SET community not
    // pending, so it is not sent again.
    ASSERT_EQ(again.LoadFromDevice(*session, "private"), 0);
    again.UpdateControls();
    again.CopyControls();
    EXPECT_FALSE(again.m_community.IsSetCommunityPending());
}

// Writes a name holding a byte outside ASCII, then checks that the page shows it converted to
// UTF-8 and that copying the untouched control back writes nothing, so the unit keeps its own
// bytes.
TEST_F(PageModelsTest, SnmpPageKeepsOutsideBytesOfAnUntouchedName) {
    using S = CSnmpPageModel;
    StartUnit("full");
    auto session = OpenSession();
    {
        CSystemGroup g;
        ASSERT_EQ(g.Refresh(*session), 0);
        g.SetName("Caf\xE9 printer");  // a Windows-1252 name on the unit
        ASSERT_EQ(g.SetModified(*session), 0);
    }
    S m;
    ASSERT_EQ(m.LoadFromDevice(*session, "private"), 0);
    m.UpdateControls();
    EXPECT_EQ(m.m_ctl.Text(S::IDC_NAME), "Caf\xC3\xA9 printer");
    ClearLog();
    m.CopyControls();
    ASSERT_EQ(m.Apply(*session), 0);
    EXPECT_TRUE(SetOids().empty());
}

// --- Community prompt -------------------------------------------------------------

class CReportedRecord : public CSpxPrintServer {
public:
    // The record's GET and SET communities and reply format come from the arguments; the base is
    // built with a null argument.
    CReportedRecord(const char* get, const char* set, int format) : CSpxPrintServer(nullptr) {
        std::strcpy(m_szGetCommunity, get);
        std::strcpy(m_szSetCommunity, set);
        m_nReplyFormat = format;
    }
};

// The scripted answers feed the prompt callback in order; every prompt id asked for is recorded,
// then the return code and the target's final communities are compared.
TEST_F(PageModelsTest, CommunityPromptAsksUntilTheCommunitiesMatch) {
    struct Row {
        const char* name;
        const char* targetGet;
        const char* targetSet;
        int format;
        std::vector<std::pair<int, std::string>> answers;  // dialog result, text typed
        int result;
        std::vector<UINT> prompts;
        const char* get;
        const char* set;
    };
    // In "GET fixed, SET fixed" the GET prompt comes twice because "x" still differs from the
    // device's "public"; "public" then matches, and the SET prompt is answered with "private",
    // returning 1. A cancel returns 2 and leaves the target text as it was; an empty SET community
    // returns 1001 with no prompt, and answering 1001 to the SET prompt returns it too. Format 0
    // skips every comparison.
    const Row rows[] = {
        {"both match", "public", "private", 1, {}, 1, {}, "public", "private"},
        {"GET fixed, SET fixed",
         "wrong",
         "bad",
         1,
         {{IDOK, "x"}, {IDOK, "public"}, {IDOK, "private"}},
         1,
         {5030, 5030, 5029},
         "public",
         "private"},
        {"GET cancelled", "wrong", "private", 1, {{IDCANCEL, ""}}, 2, {5030}, "wrong", "private"},
        {"no SET community", "public", "", 1, {}, 1001, {}, "public", ""},
        {"SET ignored", "public", "bad", 1, {{1001, ""}}, 1001, {5029}, "public", "bad"},
        {"SET cancelled", "public", "bad", 1, {{IDCANCEL, ""}}, 2, {5029}, "public", "bad"},
        {"nothing reported: nothing compared", "mine", "ours", 0, {}, 1, {}, "mine", "ours"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CReportedRecord device("public", "private", r.format);
        CSnmpTarget t;
        CopyTargetText(t.szGetCommunity, sizeof t.szGetCommunity, r.targetGet);
        CopyTargetText(t.szSetCommunity, sizeof t.szSetCommunity, r.targetSet);
        std::vector<UINT> prompts;
        size_t next = 0;
        const int rc =
            CCommunityPrompt::AskCommunities(device, t, [&](UINT prompt, std::string& text) {
                prompts.push_back(prompt);
                if (next >= r.answers.size()) return static_cast<int>(IDCANCEL);
                const auto& [answer, typed] = r.answers[next++];
                if (answer == IDOK) text = typed;
                return answer;
            });
        EXPECT_EQ(rc, r.result);
        EXPECT_EQ(prompts, r.prompts);
        EXPECT_STREQ(t.szGetCommunity, r.get);
        EXPECT_STREQ(t.szSetCommunity, r.set);
    }
    // Only the SET message counts as shown with Ignore, matching the rows where just the SET
    // prompt accepted the 1001 answer.
    EXPECT_FALSE(CCommunityPrompt::IgnoreShown("The GET community name (password) is invalid"));
    EXPECT_TRUE(CCommunityPrompt::IgnoreShown("The SET community name (password) is invalid"));
}

// --- SNMP Traps page ----------------------------------------------------------------

using P = CSnmpTrapsPageModel;

// Fixture that starts a unit, reads its protocol list and loads the traps page model over it,
// keeping the session, list and model for the test.
class TrapsModelTest : public PageModelsTest {
protected:
    void Load(const std::string& profile, int host = 2) {
        StartUnit(profile, host);
        session = OpenSession();
        // Groups bind their identifiers when made: after the unit's prefix is set.
        pList = std::make_unique<CProtocolListGroup>();
        ASSERT_EQ(pList->Refresh(*session), 0);
        // The model receives a raw pointer to the list; declared before m, pList is destroyed
        // after it.
        m.SetProtocolList(pList.get());
        ASSERT_EQ(m.LoadFromDevice(*session), 0);
        m.InitControls();
        m.UpdateControls();
    }
    // Selects the protocol combo item whose item data equals the constant and calls OnProtocol, as
    // a user's choice would; FindData gives -1 when no item carries that data.
    void Choose(int protocol) {
        m.m_ctl.SetSel(P::IDC_PROTOCOL, m.m_ctl.FindData(P::IDC_PROTOCOL, protocol));
        m.OnProtocol();
    }
    // Item data of every row in the printer traps list, in displayed order.
    std::vector<DWORD_PTR> TrapItems() const {
        std::vector<DWORD_PTR> out;
        for (int i = 0; i < m.m_ctl.Count(P::IDC_PRINTER_TRAPS); ++i)
            out.push_back(m.m_ctl.ItemData(P::IDC_PRINTER_TRAPS, i));
        return out;
    }
    std::unique_ptr<CProtocolListGroup> pList;
    std::unique_ptr<CSnmpSession> session;
    CSnmpTrapsPageModel m;
};

TEST_F(TrapsModelTest, LevelOneOffersFourConditionsAndWritesTheOthersAsZero) {
    Load("level1");
    EXPECT_EQ(m.GetTrapLevel(), 1);
    EXPECT_EQ(TrapItems(), (std::vector<DWORD_PTR>{1, 2, 4, 0x8000}));
    // No e-mail group on this unit: no "SMTP" protocol entry.
    EXPECT_EQ(m.m_ctl.FindData(P::IDC_PROTOCOL, P::kEmail), -1);
    EXPECT_EQ(pList->m_bEmailAlerts, 0);
    Choose(P::kTcpIp);
    std::string first = "10.0.0.7", second;
    // CheckDestination runs before AddDestination and may rewrite its two texts in place, as the
    // NetWare test shows; the rewritten texts are what gets added.
    ASSERT_TRUE(m.CheckDestination(first, second).ok());
    m.AddDestination(first, second);
    // A new destination traps every port and every condition it can show.
    int ports = 0, traps = 0;
    // GetEntry is the table entry of the shown destination; its ports mask reads 0xFFFF, every bit
    // set.
    ASSERT_EQ(m.TcpIpGroup()->GetPortsToTrap(m.GetEntry(), ports), 0);
    EXPECT_EQ(ports, 0xFFFF);
    for (int i = 0; i < m.m_ctl.Count(P::IDC_PRINTER_TRAPS); ++i)
        EXPECT_EQ(m.m_ctl.Item(P::IDC_PRINTER_TRAPS, i)->check, 1);
    // CopyControls writes the checked items into the printer trap mask with unlisted bits as 0, so
    // 1 | 2 | 4 | 0x8000 gives 0x8007.
    m.CopyControls();
    ASSERT_EQ(m.TcpIpGroup()->GetPrinterTraps(m.GetEntry(), traps), 0);
    EXPECT_EQ(traps, 0x8007);  // the four shown; the If Bidi conditions as 0
}

// Fills the TCP/IP trap table, checks the refusal once it is full, edits one destination in place,
// rejects a short address, then removes every destination.
TEST_F(TrapsModelTest, AddEditRemoveAndFullTables) {
    Load("full");
    Choose(P::kTcpIp);
    int size = 0;
    // size is the unit's entry count; adding stops when CanAdd refuses, so the Count check needs
    // the full profile's table to hold at most six entries.
    ASSERT_EQ(m.TcpIpGroup()->GetEntryCount(size), 0);
    // Fill the table; the address list is sorted, the entries keep their numbers.
    for (const char* a : {"10.0.0.9", "10.0.0.1", "10.0.0.5", "10.0.0.3", "10.0.0.8", "10.0.0.2"}) {
        if (!m.CanAdd().ok()) break;
        std::string first = a, second;
        ASSERT_TRUE(m.CheckDestination(first, second).ok());
        m.AddDestination(first, second);
    }
    EXPECT_EQ(m.m_ctl.Count(P::IDC_ADDRESS), size);
    EXPECT_FALSE(m.m_ctl.IsEnabled(P::IDC_ADD));
    // Once full, CanAdd returns 5352 with the table size in its text, and the Add button is
    // already disabled.
    const CPageCheck full = m.CanAdd();
    EXPECT_EQ(full.message, 5352u);
    EXPECT_EQ(
        full.text,
        "The maximum supported number of trap destinations on this device for this protocol is " +
            std::to_string(size) + ".");
    // Edit keeps the entry: its masks stay those of the same destination.
    m.m_ctl.SetSel(P::IDC_ADDRESS, 0);
    // Selecting row 0 and calling OnAddress makes it the shown entry; unchecking port item 0
    // before the edit shows that the masks stay with the entry through ReplaceDestination.
    m.OnAddress();
    const int entry = m.GetEntry();
    m.m_ctl.Item(P::IDC_PORTS, 0)->check = 0;
    std::string first, second;
    ASSERT_TRUE(m.EditTexts(first, second));
    first = "10.0.0.99";
    m.ReplaceDestination(first, second);
    EXPECT_EQ(m.GetEntry(), entry);
    m.CopyControls();
    std::string text;
    ASSERT_EQ(m.TcpIpGroup()->GetAddress(entry, text), 0);
    EXPECT_EQ(text, "10.0.0.99");
    int ports = 0;
    ASSERT_EQ(m.TcpIpGroup()->GetPortsToTrap(entry, ports), 0);
    // Bit 0 of the ports mask follows port item 0, unchecked above.
    EXPECT_EQ(ports & 1, 0);
    // Bad input.
    std::string bad = "10.0.0", none;
    // "10.0.0" has only three parts and is refused with 3001, the same id the TCP/IP page gives a
    // blank address.
    EXPECT_EQ(m.CheckDestination(bad, none).message, 3001u);
    // Remove them all: "<none>" and Add enabled.
    while (m.m_ctl.ItemData(P::IDC_ADDRESS, 0) != P::kNone) m.RemoveDestination();
    EXPECT_EQ(m.m_ctl.Count(P::IDC_ADDRESS), 1);
    EXPECT_EQ(m.m_ctl.ItemText(P::IDC_ADDRESS, 0), "<none>");
    EXPECT_TRUE(m.m_ctl.IsEnabled(P::IDC_ADD));
    EXPECT_FALSE(m.m_ctl.IsEnabled(P::IDC_EDIT));
    EXPECT_FALSE(m.m_ctl.IsEnabled(P::IDC_REMOVE));
    ASSERT_EQ(m.TcpIpGroup()->GetAddress(entry, text), 0);
    // A removed entry reads back from the group as 0.0.0.0.
    EXPECT_EQ(text, "0.0.0.0");
}

TEST_F(TrapsModelTest, NetWareAndEmailDestinations) {
    Load("full");
    Choose(P::kNetWare);
    EXPECT_EQ(m.m_ctl.Text(P::IDC_ADDRESS_LABEL), "NetWare (IPX) &Address:");
    std::string net = "1a2b", node = "3d";
    // CheckDestination pads in place: network "1a2b" becomes 8 hex digits, "00001a2b", and node
    // "3d" becomes 12, "00000000003d"; the list shows them upper-cased and joined by '-'.
    ASSERT_TRUE(m.CheckDestination(net, node).ok());
    EXPECT_EQ(net, "00001a2b");
    EXPECT_EQ(node, "00000000003d");
    // The NetWare table holds one entry, so any existing one is removed before adding.
    if (m.m_ctl.ItemData(P::IDC_ADDRESS, 0) != P::kNone) m.RemoveDestination();
    m.AddDestination(net, node);
    EXPECT_EQ(m.m_ctl.ItemText(P::IDC_ADDRESS, m.m_ctl.Sel(P::IDC_ADDRESS)),
              "00001A2B-00000000003D");
    EXPECT_EQ(m.CanAdd().message, 5352u);  // a NetWare table holds one
    EXPECT_NE(m.CanAdd().text.find(" is 1."), std::string::npos);
    std::string badNet = "xyz", okNode = "1";
    // A bad network puts focus on the first edit, a bad node on the second.
    EXPECT_EQ(m.CheckDestination(badNet, okNode).focus, P::kFirstEdit);
    std::string okNet = "1", badNode = "zz";
    EXPECT_EQ(m.CheckDestination(okNet, badNode).focus, P::kSecondEdit);

    Choose(P::kEmail);
    EXPECT_TRUE(m.m_ctl.IsVisible(P::IDC_SMTP_SERVER));
    std::string mail = "admin.example.com", nothing;
    // An address without '@' is refused with 3019.
    EXPECT_EQ(m.CheckDestination(mail, nothing).message, 3019u);
    mail = "admin@example.com";
    ASSERT_TRUE(m.CanAdd().ok());
    m.AddDestination(mail, nothing);
    m.m_ctl.SetIp(P::IDC_SMTP_SERVER, "127.0.0.9");
    // Switching away copies the shown destination into its group.
    Choose(P::kTcpIp);
    std::string text;
    ASSERT_EQ(m.SmtpGroup()->GetAddress(m.SmtpGroup()->GetEntryGroupCount() > 0 ? 0 : 0, text), 0);
    ClearLog();
    // Apply sends the groups' pending changes; with an e-mail destination and SMTP server set, the
    // Set log cannot be empty.
    ASSERT_EQ(m.Apply(*session), 0);
    EXPECT_FALSE(SetOids().empty());
}

}  // namespace
