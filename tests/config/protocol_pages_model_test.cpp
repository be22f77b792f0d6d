// The Protocols, EtherTalk and Token Ring pages' rules, driven as the user
// drives them, against simulated units.

#include "config/pages/ether_talk_model.h"
#include "config/pages/protocols_model.h"
#include "config/pages/token_ring_model.h"
#include "tests/config/page_model_fixture.h"

namespace {

// The SNMP engine is started once for the program (output_port_model_test.cpp).

// --- Protocols -------------------------------------------------------------

// A NetWare configuration read through the workstation's connections.
class ClientNetWareConfig : public CNullNetWareConfig {
public:
    // Reports a NetWare client in use at level 3 with direct printing supported, returning
    // m_dwCaps as its capabilities and m_bOn as the direct printing state.
    int IsClientUsed() const override { return 1; }
    int GetNetWareLevel() override { return 3; }
    DWORD GetCapabilities() override { return m_dwCaps; }
    int IsDirectPrintingSupported() const override { return 1; }
    int IsDirectPrintingOn() override { return m_bOn; }
    // Records each requested state without changing anything and reports success with 0, so a test
    // sees exactly what the model asked for.
    int SetDirectPrinting(int on) override {
        m_writes.push_back(on);
        return 0;
    }
    // With 0x80002 the page offers both the JetAdmin and SPX rows; setting 0x80000 later drops the
    // JetAdmin row.
    DWORD m_dwCaps = 0x80002;
    int m_bOn = 1;
    std::vector<int> m_writes;
};

// Each Load restarts the unit and builds a fresh protocol list and protocols model over the new
// session.
class ProtocolsModelTest : public PageModelTest {
protected:
    // Restart resets the old session before starting the unit, and the list is made afterwards so
    // it reads that unit; the model needs the list before LoadFromDevice, which otherwise fails,
    // as the orphan case shows.
    void Load(short kind, CNetWareConfigBase* config, const std::string& profile = "full") {
        Restart(profile);
        list = std::make_unique<CProtocolListGroup>();
        ASSERT_EQ(list->Refresh(*session), 0);
        model = std::make_unique<CProtocolsModel>();
        model->SetProtocolList(list.get());
        ASSERT_EQ(model->LoadFromDevice(config, kind, *session), 0);
        model->UpdateControls();
    }
    // Returns a reference into the current model's list control, which the next Load replaces.
    const CListEntry& Item(int i) { return *model->m_ctl.Item(CProtocolsModel::IDC_PROTOCOLS, i); }
    int Count() const { return model->m_ctl.Count(CProtocolsModel::IDC_PROTOCOLS); }
    std::unique_ptr<CProtocolListGroup> list;
    std::unique_ptr<CProtocolsModel> model;
};

// For each transport kind, the protocol row for that transport cannot be unchecked: kind 2 locks
// item data 1, kind 6 locks 2, kind 21 locks 3, and kind 0 locks none.
TEST_F(ProtocolsModelTest, TheTransportsOwnProtocolIsLocked) {
    CNullNetWareConfig none;
    struct Row {
        const char* name;
        short kind;
        int locked;  // the type that cannot be unchecked, 0 none
    } rows[] = {{"UDP", 2, 1}, {"IPX", 6, 2}, {"VINES", 21, 3}, {"serial", 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.kind, &none);
        // Five protocol rows, then HP JetAdmin; no SPX without a NetWare client.
        ASSERT_EQ(Count(), 6);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(Item(i).text);
            EXPECT_EQ(Item(i).enabled, static_cast<int>(Item(i).data) != row.locked);
        }
        EXPECT_EQ(Item(5).text, "HP JetAdmin");
        EXPECT_EQ(Item(5).data, CProtocolsModel::kJetAdminItem);
        EXPECT_TRUE(Item(5).enabled);
    }
    // Unit defaults: TCP/IP, NetWare and EtherTalk enabled; VINES and LAN Manager not.
    EXPECT_EQ(Item(0).check, 1);
    EXPECT_EQ(Item(2).check, 0);
    EXPECT_EQ(Item(4).check, 1);
    EXPECT_EQ(Item(5).check, 0);
}

TEST_F(ProtocolsModelTest, ChecksGoBackAsEnableSwitchesThenJetAdmin) {
    CNullNetWareConfig none;
    Load(0, &none);
    model->m_ctl.Item(CProtocolsModel::IDC_PROTOCOLS, 1)->check = 0;  // NetWare off
    model->m_ctl.Item(CProtocolsModel::IDC_PROTOCOLS, 2)->check = 1;  // VINES on
    model->m_ctl.Item(CProtocolsModel::IDC_PROTOCOLS, 5)->check = 1;  // JetAdmin on
    model->CopyControls();
    ClearLog();
    ASSERT_EQ(model->ApplyGroups(*session), 0);
    // Log() counts requests, not variables, so the three Sets travel in two requests: the NetWare
    // and VINES switches first, then the JetAdmin variable.
    EXPECT_EQ(SetOids(),
              (std::vector<std::string>{Full(".6.3.2.2.0"), Full(".6.3.3.2.0"), Full(".6.1.2.0")}));
    ASSERT_EQ(Log().size(), 2u);  // the enable group's request, then the list's
}

// With the client configuration and kind 6, a seventh row for SPX direct printing appears, checked
// from m_bOn.
TEST_F(ProtocolsModelTest, DirectPrintingWithTheWorkstationsConnections) {
    ClientNetWareConfig client;
    Load(6, &client);
    ASSERT_EQ(Count(), 7);
    EXPECT_EQ(Item(6).text, "SPX Direct Printing");
    EXPECT_EQ(Item(6).data, CProtocolsModel::kSpxItem);
    EXPECT_EQ(Item(6).check, 1);
    model->m_ctl.Item(CProtocolsModel::IDC_PROTOCOLS, 6)->check = 0;
    model->CopyControls();
    // CopyControls writes the unchecked SPX row straight to the NetWare configuration, one call
    // with 0, with no Apply needed.
    EXPECT_EQ(client.m_writes, std::vector<int>{0});
    // Without JetAdmin in the capabilities the service item is not offered.
    client.m_dwCaps = 0x80000;
    Load(6, &client);
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(Item(5).data, CProtocolsModel::kSpxItem);
    // Without a protocol list the page cannot load.
    CProtocolsModel orphan;
    // Without SetProtocolList, LoadFromDevice fails with kMibRowOutOfRange.
    EXPECT_EQ(orphan.LoadFromDevice(&client, 2, *session), kMibRowOutOfRange);
}

// --- EtherTalk ---------------------------------------------------------------

using E = CEtherTalkModel;

// AcceptsChar decides from the character, current text, selection and whether the edit is the zone
// whether a typed character is kept.
TEST(EtherTalkNameFilter, TypedCharacters) {
    struct Row {
        const char* name;
        unsigned ch;
        const char* text;
        int selStart, selEnd;
        bool zone, accepted;
    } rows[] = {
        {"ordinary", 'A', "Print", 5, 5, false, true},
        {"backspace in a bad text", 8, "a*b", 3, 3, false, true},
        {"special in a name", '@', "Print", 5, 5, false, false},
        {"colon in a name", ':', "", 0, 0, false, false},
        {"lone star in the zone", '*', "", 0, 0, true, true},
        {"star over the whole zone", '*', "Zone A", 0, 6, true, true},
        {"star after text in the zone", '*', "Zone", 4, 4, true, false},
        {"A after a lone star", 'A', "*", 1, 1, true, false},
        {"A over a lone star", 'A', "*", 0, 1, true, true},
        {"equals in the zone", '=', "", 0, 0, true, false},
        {"over a pasted bad name", 'x', "a=b", 0, 3, false, true},
        {"into a pasted bad name", 'x', "a=b", 1, 1, false, false},
        {"the selection counts characters, not bytes", 'A', "\xC3\xA9*", 0, 2, false, true},
    };
    // Backspace (8) is kept even in bad text; a name refuses '@' and ':'. In the zone '*' is kept
    // only when it becomes the whole text, typed into an empty edit or over a full selection, and
    // after a lone '*' another character is kept only when it replaces the star. A pasted bad name
    // can be typed over whole but not into. The last text is a two-byte character then '*'; its
    // selection 0..2 counts characters, so it covers the '*'.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(E::AcceptsChar(row.ch, row.text, row.selStart, row.selEnd, row.zone),
                  row.accepted);
    }
}

class EtherTalkModelTest : public PageModelTest {
protected:
    // Restarts the full profile with any extra lines and loads the EtherTalk model with 0 as
    // LoadFromDevice's second argument.
    void Load(const std::string& extra = {}) {
        Restart("full", extra);
        model = std::make_unique<E>();
        ASSERT_EQ(model->LoadFromDevice(*session, 0), 0);
        model->InitControls();
        model->UpdateControls();
    }
    std::unique_ptr<E> model;
};

TEST_F(EtherTalkModelTest, ChecksBeforeLeavingInOrder) {
    Load();
    CPageControls& c = model->m_ctl;
    EXPECT_TRUE(model->Validate().ok());  // "Printer 1", "LaserWriter", zone "*"
    struct Row {
        const char* name;
        const char *printer, *type1, *zone;
        UINT message;
        int focus;
        const char* text;
    } rows[] = {
        {"empty name", "", "", "", 3013, E::IDC_NAME,
         "You must enter at least one character in the Name field."},
        {"bad name", "a:b", "", "", 3005, E::IDC_NAME, nullptr},
        {"empty type 1", "P", "", "", 3013, E::IDC_TYPE_1,
         "You must enter at least one character in the Type 1 field."},
        {"bad type 1", "P", "L*", "", 3005, E::IDC_TYPE_1, nullptr},
        {"empty zone", "P", "L", "", 3013, E::IDC_ZONE,
         "You must enter at least one character in the Zone field."},
        {"pasted star in the zone", "P", "L", "Zone*", 3005, E::IDC_ZONE, nullptr},
        {"star zone", "P", "L", "*", 0, 0, nullptr},
        {"plain zone", "P", "L", "Zone A", 0, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        c.TypeText(E::IDC_NAME, row.printer);
        c.TypeText(E::IDC_TYPE_1, row.type1);
        // Type 2 holds a bad text in every row, yet no row reports it, so Validate never checks
        // that field.
        c.TypeText(E::IDC_TYPE_2, "bad@type2 is not checked");
        c.TypeText(E::IDC_ZONE, row.zone);
        // Checks come in the order name, type 1, zone: an empty field gets 3013 naming the field,
        // bad characters get 3005, and a '*' pasted after zone text fails while a lone '*' passes.
        const CPageCheck check = model->Validate();
        EXPECT_EQ(check.message, row.message);
        EXPECT_EQ(check.focus, row.focus);
        if (row.text) {
            EXPECT_EQ(check.text, row.text);
        }
    }
}

TEST_F(EtherTalkModelTest, PortsSwitchOnlyWhenTheShownOneIsValid) {
    Load();
    CPageControls& c = model->m_ctl;
    EXPECT_TRUE(c.IsVisible(E::IDC_PORT_NUMBER));
    EXPECT_TRUE(c.IsVisible(E::IDC_PORT_ENABLED));
    EXPECT_EQ(c.Find(E::IDC_NAME)->limit, 32);
    c.TypeText(E::IDC_NAME, "");
    c.SetSel(E::IDC_PORT_NUMBER, 1);
    // Switching ports with an empty name is refused: OnPortChanged returns the empty-field message
    // and puts the combo back on port 0.
    EXPECT_EQ(model->OnPortChanged().message, 3013u);
    EXPECT_EQ(model->GetCurrentPort(), 0);
    EXPECT_EQ(c.Sel(E::IDC_PORT_NUMBER), 0);
    c.TypeText(E::IDC_NAME, "Renamed");
    c.SetCheck(E::IDC_PORT_ENABLED, 0);
    // OnPortEnabled disables the zone edit for the unchecked port; after the switch, port 1's own
    // values show with its zone enabled.
    model->OnPortEnabled();
    EXPECT_FALSE(c.IsEnabled(E::IDC_ZONE));
    c.SetSel(E::IDC_PORT_NUMBER, 1);
    EXPECT_TRUE(model->OnPortChanged().ok());
    EXPECT_EQ(c.Text(E::IDC_NAME), "Printer 2");
    EXPECT_TRUE(c.IsEnabled(E::IDC_ZONE));
    ClearLog();
    ASSERT_EQ(model->Group().SetModified(*session), 0);
    // Only port 0's two edits, its name and enabled state, are sent as Sets.
    EXPECT_EQ(SetOids(),
              (std::vector<std::string>{Full(".6.3.5.4.4.1.2.1"), Full(".6.3.5.4.4.1.3.1")}));

    // One port: neither the port combo nor Port Enabled.
    Load("ethertalk_ports=1\n");
    EXPECT_FALSE(model->m_ctl.IsVisible(E::IDC_PORT_NUMBER));
    EXPECT_FALSE(model->m_ctl.IsVisible(E::IDC_PORT_NUMBER_LABEL));
    EXPECT_FALSE(model->m_ctl.IsVisible(E::IDC_PORT_ENABLED));
    // No port: nothing to fill, so nothing keeps the user on the page.
    Restart("full", "ethertalk_ports=0\n");
    E none;
    ASSERT_EQ(none.LoadFromDevice(*session, 0), 0);
    none.InitControls();
    none.UpdateControls();
    EXPECT_TRUE(none.Validate().ok());
}

// --- Token Ring --------------------------------------------------------------

using T = CTokenRingModel;

class TokenRingModelTest : public PageModelTest {
protected:
    // Restarts a named token ring profile, optionally with extra lines, and loads a fresh model.
    void Load(const std::string& profile, const std::string& extra = {}) {
        Restart(profile, extra);
        model = std::make_unique<T>();
        ASSERT_EQ(model->LoadFromDevice(*session), 0);
        model->InitControls();
        model->UpdateControls();
    }
    std::unique_ptr<T> model;
};

TEST_F(TokenRingModelTest, RingSpeedAndCombos) {
    Load("tokenring4");
    const CPageControls& c = model->m_ctl;
    // At tokenring4 early token release is disabled and the packet size hidden, yet the checkbox
    // still reads 1 and the combo still has a selection with data 2.
    EXPECT_FALSE(c.IsEnabled(T::IDC_EARLY_TOKEN_RELEASE));
    EXPECT_FALSE(c.IsVisible(T::IDC_PACKET_SIZE));
    EXPECT_FALSE(c.IsVisible(T::IDC_PACKET_SIZE_LABEL));
    EXPECT_EQ(c.Sel(T::IDC_PRIORITY), 3);
    EXPECT_EQ(c.ItemData(T::IDC_PACKET_SIZE, c.Sel(T::IDC_PACKET_SIZE)), 2u);
    EXPECT_EQ(c.ItemText(T::IDC_ROUTING, c.Sel(T::IDC_ROUTING)), "None");
    EXPECT_EQ(c.Check(T::IDC_EARLY_TOKEN_RELEASE), 1);
    EXPECT_EQ(c.Check(T::IDC_LOCAL_ADDRESS_ENABLE), 0);
    EXPECT_FALSE(c.IsEnabled(T::IDC_LOCAL_ADDRESS));
    // Twelve characters are two hex digits for each of the address's six bytes.
    EXPECT_EQ(c.Find(T::IDC_LOCAL_ADDRESS)->limit, 12);
    Load("tokenring");
    EXPECT_TRUE(model->m_ctl.IsEnabled(T::IDC_EARLY_TOKEN_RELEASE));
    // Nothing changed: nothing written, the hidden packet size included.
    model->CopyControls();
    ClearLog();
    ASSERT_EQ(model->Group().SetModified(*session), 0);
    EXPECT_TRUE(SetOids().empty());
}

TEST_F(TokenRingModelTest, LocallyAdministeredAddress) {
    // The extra line stores six raw bytes at .5.3.5.0; the edit shows them as twelve hex digits
    // and the enable box comes up checked.
    Load("tokenring", "value..5.3.5.0=\x40\x01\x02\x03\x04\x05\n");
    CPageControls& c = model->m_ctl;
    EXPECT_EQ(c.Text(T::IDC_LOCAL_ADDRESS), "400102030405");
    EXPECT_EQ(c.Check(T::IDC_LOCAL_ADDRESS_ENABLE), 1);
    EXPECT_TRUE(c.IsEnabled(T::IDC_LOCAL_ADDRESS));
    struct Row {
        const char* text;
        bool ok;
    } rows[] = {
        {"400000000000", true}, {"7FFFFFFFFFFF", true},  {"800000000000", false},
        {"4000000000", false},  {"4000000000G0", false}, {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        c.TypeText(T::IDC_LOCAL_ADDRESS, row.text);
        const CPageCheck check = model->Validate();
        EXPECT_EQ(check.ok(), row.ok);
        if (!row.ok) {
            EXPECT_EQ(check.message, 3006u);
            EXPECT_EQ(check.focus, T::IDC_LOCAL_ADDRESS);
        }
    }
    // Unchecked, any text is fine and the address goes back as all zero.
    c.SetCheck(T::IDC_LOCAL_ADDRESS_ENABLE, 0);
    // OnEnableAddress disables the edit, and Validate then ignores its text.
    model->OnEnableAddress();
    EXPECT_FALSE(c.IsEnabled(T::IDC_LOCAL_ADDRESS));
    EXPECT_TRUE(model->Validate().ok());
    c.SetCheck(T::IDC_EARLY_TOKEN_RELEASE, 0);
    model->CopyControls();
    ClearLog();
    ASSERT_EQ(model->Group().SetModified(*session), 0);
    // Exactly two Sets: the unchecked early token release and the cleared address.
    EXPECT_EQ(SetOids(), (std::vector<std::string>{Full(".5.3.2.0"), Full(".5.3.5.0")}));
    std::string hex;
    CTokenRingGroup fresh;
    // A new group read from the unit shows the stored address as twelve zero digits.
    ASSERT_EQ(fresh.Refresh(*session), 0);
    fresh.GetLocalAddressHex(hex);
    EXPECT_EQ(hex, "000000000000");
}

}  // namespace
