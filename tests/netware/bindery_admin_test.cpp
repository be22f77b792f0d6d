// Creating queues and print servers in the bindery, with their members and
// rights, and the roll-back of a creation that fails half-way.

#include "netware/bindery_admin.h"

#include "access/env/nw_binding.h"
#include "tests/netware/netware_world.h"
#include "tests/support/nwsim_fixture.h"

using namespace nwtest;

namespace {

// Every case in this fixture starts from the seeded NetWare world. Its helpers read back what the
// store holds after the calls under test, so the checks see what those calls actually wrote.
class BinderyTest : public NwSimTest {
protected:
    // The base SetUp runs first, and the world is then seeded on top of it.
    void SetUp() override {
        NwSimTest::SetUp();
        SeedNetWareWorld(World());
    }
    // Member names of a set property as the store holds it.
    std::vector<std::string> Members(const std::string& server, const std::string& object,
                                     uint16_t type, const std::string& set) const {
        // Members works on the value Stored() returns. The names reflect what was stored, not what
        // World() is still building.
        netsim::World w = Stored();
        netsim::Server* s = w.FindServer(server);
        std::vector<std::string> names;
        netsim::BinderyObject* o = s ? s->Find(object, type) : nullptr;
        // A missing server, object or set property gives an empty list. Member ids with no
        // matching object are skipped, so a dangling id never shows up as a name.
        if (!o || !o->FindProperty(set)) return names;
        for (uint32_t id : o->FindProperty(set)->members)
            if (auto* m = s->Find(id)) names.push_back(m->name);
        return names;
    }
    // Has dereferences FindServer directly, so callers only pass servers the seed holds. The
    // result tells whether an object of that name and type exists there.
    bool Has(const std::string& server, const std::string& object, uint16_t type) const {
        netsim::World w = Stored();
        return w.FindServer(server)->Find(object, type) != nullptr;
    }
    // These go to the functions under test as server arguments. The checks read the store's "FS1"
    // for kFs1 and "FS2" for kFs2.
    static constexpr uint32_t kFs1 = 1, kFs2 = 2;
};

TEST_F(BinderyTest, QueuesAreCreatedWithOperatorsAndUsers) {
    Seed();
    // The call count is taken after Seed, so the comparison below covers only what the refused
    // creation sent.
    const size_t calls = CallLog().size();
    // A 48-character name is refused with NW_ERR_BAD_NAME.
    EXPECT_EQ(CreateBinderyQueue(std::string(48, 'Q'), kFs1), NW_ERR_BAD_NAME);
    EXPECT_EQ(CallLog().size(), calls);  // without a request
    // Q1 is already in the seed, so creating it again gives NW_ERR_OBJECT_EXISTS.
    EXPECT_EQ(CreateBinderyQueue("Q1", kFs1), NW_ERR_OBJECT_EXISTS);
    ASSERT_EQ(CreateBinderyQueue("NEWQ", kFs1), 0);
    // A queue made on FS1 gets SUPERVISOR as its only operator, and EVERYONE then SUPERVISOR as
    // users, in that order.
    EXPECT_EQ(Members("FS1", "NEWQ", kQueue, "Q_OPERATORS"),
              std::vector<std::string>{"SUPERVISOR"});
    EXPECT_EQ(Members("FS1", "NEWQ", kQueue, "Q_USERS"),
              (std::vector<std::string>{"EVERYONE", "SUPERVISOR"}));
    // On FS2 the operator list has JOE after SUPERVISOR.
    ASSERT_EQ(CreateBinderyQueue("JOESQ", kFs2), 0);
    EXPECT_EQ(Members("FS2", "JOESQ", kQueue, "Q_OPERATORS"),
              (std::vector<std::string>{"SUPERVISOR", "JOE"}));
}

TEST_F(BinderyTest, AFailedMemberAddRemovesTheNewQueue) {
    World().fault("NwOrd20", 2, 0x8996);  // JOE's own operator entry
    Seed();
    // The fault code comes back unchanged from the creation. The check after it shows that the
    // half-made queue was deleted.
    EXPECT_EQ(CreateBinderyQueue("JOESQ", kFs2), 0x8996);
    EXPECT_FALSE(Has("FS2", "JOESQ", kQueue));
}

TEST_F(BinderyTest, PrintServersGetPropertiesFolderRightsAndMembers) {
    Seed();
    // The name length is checked before the call count is taken, as with queues.
    EXPECT_EQ(CreateBinderyPrintServer(std::string(48, 'P'), kFs1), NW_ERR_BAD_NAME);
    const size_t calls = CallLog().size();
    ASSERT_EQ(CreateBinderyPrintServer("PS1", kFs1), 0);  // exists: nothing changes
    EXPECT_EQ(CallLog().size(), calls + 1);               // the one scan
    // A new print server must carry security 0x31, a 128-byte ACCOUNT_BALANCE whose byte 4 is 0x80
    // with all other bytes zero, and a 128-byte all-zero IDENTIFICATION.
    ASSERT_EQ(CreateBinderyPrintServer("PS2", kFs1), 0);
    netsim::World w = Stored();
    netsim::Server* s = w.FindServer("FS1");
    netsim::BinderyObject* ps = s->Find("PS2", kPrintServer);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->security, 0x31);
    ASSERT_NE(ps->FindProperty("ACCOUNT_BALANCE"), nullptr);
    std::vector<uint8_t> balance(128, 0);
    balance[4] = 0x80;
    EXPECT_EQ(ps->FindProperty("ACCOUNT_BALANCE")->data, balance);
    EXPECT_EQ(ps->FindProperty("IDENTIFICATION")->data, std::vector<uint8_t>(128, 0));
    char folder[32];
    // The folder is named from the object id in eight upper-case hex digits. For example, id 0x1A
    // gives "SYS/SYSTEM/0000001A".
    std::snprintf(folder, sizeof folder, "SYS/SYSTEM/%08X", ps->id);
    bool granted = false;
    // A single trustee entry must match the id, the exact path and rights 0xDF all at once.
    for (const auto& t : s->trustees)
        if (t.id == ps->id && t.path == folder && t.rights == 0xDF) granted = true;
    EXPECT_TRUE(granted);
    EXPECT_EQ(Members("FS1", "PS2", kPrintServer, "PS_OPERATORS"),
              std::vector<std::string>{"SUPERVISOR"});
    EXPECT_EQ(Members("FS1", "PS2", kPrintServer, "PS_USERS"),
              (std::vector<std::string>{"EVERYONE", "SUPERVISOR"}));
}

// JOE may create objects on FS2 but no folders there: the new object goes again.
TEST_F(BinderyTest, APrintServerWithoutItsFolderIsRemoved) {
    Seed();
    // Only a non-zero result is required here, not a particular code.
    EXPECT_NE(CreateBinderyPrintServer("PS2", kFs2), 0);
    EXPECT_FALSE(Has("FS2", "PS2", kPrintServer));
}

TEST_F(BinderyTest, QueueServersAreAddedOnce) {
    Seed();
    uint32_t ps = 0;
    // IsQueueServer takes the print server's id while AddQueueServer takes its name, so the id is
    // looked up once first.
    ASSERT_EQ(NwLookUpObjectId(kFs1, "PS1", NW_TYPE_PRINT_SERVER, &ps), 0);
    // In the seed, PS1 already serves Q1 but not Q2. A queue that does not exist (NOQ) reports 0
    // rather than an error.
    EXPECT_EQ(IsQueueServer(kFs1, "Q1", ps), 1);
    EXPECT_EQ(IsQueueServer(kFs1, "Q2", ps), 0);
    EXPECT_EQ(IsQueueServer(kFs1, "NOQ", ps), 0);
    EXPECT_EQ(AddQueueServer("Q2", "PS1", kFs1), 0);
    EXPECT_EQ(IsQueueServer(kFs1, "Q2", ps), 1);
    // A second add of the same server also returns 0, and Q_SERVERS still lists PS1 once.
    EXPECT_EQ(AddQueueServer("Q2", "PS1", kFs1), 0);  // already one
    EXPECT_EQ(Members("FS1", "Q2", kQueue, "Q_SERVERS"), std::vector<std::string>{"PS1"});
    // An unknown queue gives NW_ERR_NO_SUCH_OBJECT, while an unknown print server gives just some
    // non-zero code.
    EXPECT_EQ(AddQueueServer("NOQ", "PS1", kFs1), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_NE(AddQueueServer("Q2", "NOPS", kFs1), 0);
}

}  // namespace
