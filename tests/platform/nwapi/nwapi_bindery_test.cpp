/*
 * Exercises the bindery calls of the simulated NetWare client: object scans and id lookups, name
 * rules, object creation and removal, item and set property segments, passwords, queues and print
 * servers. Each test builds a world with World(), stores it with Seed, takes a connection handle,
 * then compares each call's return code and output bytes with fixed values. Some results are
 * checked a second time through Stored() or the bindery file on disk, so the change is seen to
 * persist beyond the call's own reply.
 */
#include <cstring>

#include "tests/support/nwsim_fixture.h"

namespace {
// Records a failed query as a non-fatal expectation and then returns 0 as the handle, so later
// calls in that test fail with their own codes.
uint32_t Primary() {
    uint32_t conn = 0;
    EXPECT_EQ(NwQueryPrimaryConnection(&conn), 0);
    return conn;
}
}  // namespace

TEST_F(NwSimTest, ScansFollowIdsAndTypesAndEndWith89FC) {
    World()
        .server("FS1")
        .queue("Q1", 0x30)
        .printServer("PS1", 0x12)
        .queue("QB", 0x40)
        .printServer("XP", 0x13)
        .attach("FS1", "SUPERVISOR");
    Seed();
    const uint32_t c = Primary();
    struct Row {
        const char* pattern;
        uint16_t type;
        std::vector<std::string> names;
    } rows[] = {
        {"*", NW_TYPE_QUEUE, {"Q1", "QB"}},     {"*", NW_TYPE_PRINT_SERVER, {"PS1", "XP"}},
        {"P?1", NW_TYPE_PRINT_SERVER, {"PS1"}}, {"*", NW_TYPE_FILE_SERVER, {"FS1"}},
        {"Q*", 0xFFFF, {"Q1", "QB"}},           {"NONE*", NW_TYPE_QUEUE, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        std::vector<std::string> names;
        // The id carries the scan position: starting from all ones, each call overwrites it with
        // the object just returned, so the next call continues after it.
        uint32_t id = 0xFFFFFFFF;
        char name[NW_MAX_BINDERY_NAME];
        NWRC rc;
        // The loop ends at the first non-zero code, which must be NW_ERR_NO_SUCH_OBJECT, including
        // for a pattern that matches nothing.
        while ((rc = NwScanBinderyObjects(c, row.pattern, row.type, &id, name)) == 0)
            names.push_back(name);
        EXPECT_EQ(rc, NW_ERR_NO_SUCH_OBJECT);
        EXPECT_EQ(names, row.names);
    }
    // Ids travel with their bytes in network order.
    uint32_t id = 0;
    ASSERT_EQ(NwLookUpObjectId(c, "PS1", NW_TYPE_PRINT_SERVER, &id), 0);
    // PS1 was seeded with id 0x12, and its bytes read 00 .. 12 most significant first, so on a
    // little-endian host the integer itself holds 0x12000000.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&id);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[3], 0x12);
    // A lookup fails on the wrong type, on a different case of the name, on an empty name, and
    // with 0x8801 on the unknown connection 77.
    EXPECT_EQ(NwLookUpObjectId(c, "PS1", NW_TYPE_QUEUE, &id), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwLookUpObjectId(c, "ps1", NW_TYPE_PRINT_SERVER, &id), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwLookUpObjectId(c, "", 0x6303, &id), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwLookUpObjectId(77, "PS1", NW_TYPE_PRINT_SERVER, &id), 0x8801);
}

TEST_F(NwSimTest, ObjectNamesAreCheckedAndObjectsCreatedAndRemoved) {
    World().server("FS1").attach("FS1", "SUPERVISOR");
    Seed();
    const uint32_t c = Primary();
    const struct {
        std::string name;
        NWRC rc;
    } rows[] = {
        {std::string(47, 'A'), 0}, {std::string(48, 'B'), NW_ERR_BAD_NAME},
        {"", NW_ERR_BAD_NAME},     {"   ", NW_ERR_BAD_NAME},
        {"A/B", NW_ERR_BAD_NAME},  {"A\\B", NW_ERR_BAD_NAME},
        {"A*", NW_ERR_BAD_NAME},   {"A:B", NW_ERR_BAD_NAME},
        {"A\tB", NW_ERR_BAD_NAME}, {"A\"B", NW_ERR_BAD_NAME},
        {"OMR-PS 1", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NwAddBinderyObject(c, row.name.c_str(), 0x6303, 0, 0x31), row.rc);
    }
    // Identity is name plus type: the same name is refused again under 0x6303 but accepted under
    // 0x2709, and removing one leaves the other findable.
    EXPECT_EQ(NwAddBinderyObject(c, "OMR-PS 1", 0x6303, 0, 0x31), NW_ERR_OBJECT_EXISTS);
    EXPECT_EQ(NwAddBinderyObject(c, "OMR-PS 1", 0x2709, 0, 0x31), 0);  // another type
    uint32_t id = 0;
    // The lookup applies the same length rule and reports a bad name rather than a missing object.
    EXPECT_EQ(NwLookUpObjectId(c, std::string(48, 'B').c_str(), 0x6303, &id), NW_ERR_BAD_NAME);
    EXPECT_EQ(NwRemoveBinderyObject(c, "OMR-PS 1", 0x6303), 0);
    EXPECT_EQ(NwRemoveBinderyObject(c, "OMR-PS 1", 0x6303), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwLookUpObjectId(c, "OMR-PS 1", 0x2709, &id), 0);
}

TEST_F(NwSimTest, ItemPropertiesInSegments) {
    // The device is seeded under type 0x0363 and read below as 0x6303, the same two bytes swapped;
    // the stored record is found under 0x0363 again at the end.
    World()
        .server("FS1")
        .attach("FS1", "SUPERVISOR")
        .device("OMR123456", 0x0363,
                {0x01, 0x02, 0x03, 0x04, 0x00, 0x40, 0x0A, 0x12, 0x34, 0x56, 0x40, 0x0C});
    Seed();
    const uint32_t c = Primary();
    uint8_t data[NW_SEGMENT_SIZE], more = 0, flags = 0;
    ASSERT_EQ(NwReadPropertySegment(c, "OMR123456", 0x6303, "NET_ADDRESS", 1, data, &more, &flags),
              0);
    const uint8_t address[12] = {0x01, 0x02, 0x03, 0x04, 0x00, 0x40,
                                 0x0A, 0x12, 0x34, 0x56, 0x40, 0x0C};
    EXPECT_EQ(std::memcmp(data, address, 12), 0);
    // The 12 address bytes are followed by zero padding, and more is 0 because this is the only
    // segment.
    EXPECT_EQ(data[12], 0);
    EXPECT_EQ(more, 0);
    EXPECT_EQ(flags, 0);

    ASSERT_EQ(NwAddProperty(c, "OMR123456", 0x6303, "IDENTIFICATION", 0, 0x31), 0);
    // Adding a property that already exists gives 0x89ED.
    EXPECT_EQ(NwAddProperty(c, "OMR123456", 0x6303, "IDENTIFICATION", 0, 0x31), 0x89ED);
    uint8_t one[NW_SEGMENT_SIZE], two[NW_SEGMENT_SIZE];
    std::memset(one, 'a', sizeof one);
    std::memset(two, 'b', sizeof two);
    // Segment 3 of a property with no segments yet is refused with 0x89EC, while segments 1 and 2
    // written in that order succeed.
    EXPECT_EQ(NwWritePropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", 3, one, 0), 0x89EC);
    // A non-zero more value marks segment 1 as followed by another; segment 2 is written with 0 as
    // the last.
    EXPECT_EQ(NwWritePropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", 1, one, 0xFF), 0);
    EXPECT_EQ(NwWritePropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", 2, two, 0), 0);
    const struct {
        uint8_t segment;
        NWRC rc;
        uint8_t more;
        uint8_t fill;
    } rows[] = {{1, 0, 0xFF, 'a'}, {2, 0, 0, 'b'}, {3, 0x89EC, 0, 0}, {0, 0x89EC, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.segment));
        // More is poisoned with 0x55 before each read so that a read leaving it untouched fails
        // the check.
        more = 0x55;
        EXPECT_EQ(NwReadPropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", row.segment, data,
                                        &more, &flags),
                  row.rc);
        if (row.rc) continue;
        EXPECT_EQ(more, row.more);
        // The first and 128th bytes are both checked, so a segment written short would show.
        EXPECT_EQ(data[0], row.fill);
        EXPECT_EQ(data[127], row.fill);
    }
    // Writing the first segment as the last cuts the rest off.
    EXPECT_EQ(NwWritePropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", 1, two, 0), 0);
    EXPECT_EQ(
        NwReadPropertySegment(c, "OMR123456", 0x6303, "IDENTIFICATION", 1, data, &more, &flags), 0);
    EXPECT_EQ(more, 0);
    // An unknown property name gives 0x89FB.
    EXPECT_EQ(NwReadPropertySegment(c, "OMR123456", 0x6303, "NONE", 1, data, &more, &flags),
              0x89FB);
    // The new security byte is checked in the stored world, not only by the call's return code.
    EXPECT_EQ(NwSetPropertySecurity(c, "OMR123456", 0x6303, "IDENTIFICATION", 0x33), 0);
    EXPECT_EQ(Stored()
                  .FindServer("FS1")
                  ->Find("OMR123456", 0x0363)
                  ->FindProperty("IDENTIFICATION")
                  ->security,
              0x33);
}

TEST_F(NwSimTest, SetMembershipCodesAndSetSegments) {
    auto& b =
        World().server("FS1").queue("Q1").printServer("PS1", 0x12).attach("FS1", "SUPERVISOR");
    // With 33 users, EVERYONE's member list overflows one segment in the later check.
    for (int i = 0; i < 33; ++i)
        b.user(std::string("U").append(std::to_string(i)));  // a false -Wrestrict of "U" + at -O3
    Seed();
    const uint32_t c = Primary();
    // Membership runs through the full cycle: absent, added, refused as a duplicate, then found;
    // an unknown member object is refused outright.
    EXPECT_EQ(NwTestSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER),
              NW_ERR_NOT_MEMBER);
    EXPECT_EQ(NwAddSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER), 0);
    EXPECT_EQ(NwAddSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER),
              NW_ERR_ALREADY_MEMBER);
    EXPECT_EQ(NwTestSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER), 0);
    EXPECT_EQ(NwAddSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "NOBODY", NW_TYPE_USER),
              NW_ERR_NO_SUCH_OBJECT);
    // Q_DIRECTORY and Q_NONE refuse members with 0x89E8 and 0x89FB, and a raw segment write to the
    // set Q_SERVERS is refused with 0x89E8 as well.
    EXPECT_EQ(NwAddSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_DIRECTORY", "PS1", NW_TYPE_PRINT_SERVER),
              0x89E8);
    EXPECT_EQ(NwAddSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_NONE", "PS1", NW_TYPE_PRINT_SERVER),
              0x89FB);
    uint8_t data[NW_SEGMENT_SIZE], more = 0, flags = 0;
    EXPECT_EQ(NwWritePropertySegment(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", 1, data, 0), 0x89E8);

    ASSERT_EQ(NwReadPropertySegment(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", 1, data, &more, &flags),
              0);
    // Bit 0x2 of flags is set for a set property; its segment holds 4-byte ids, here PS1's id 0x12
    // in network order followed by a zero id.
    EXPECT_EQ(flags & 0x2, 0x2);
    EXPECT_EQ(more, 0);
    const uint8_t ps1[4] = {0, 0, 0, 0x12}, zero[4] = {};
    EXPECT_EQ(std::memcmp(data, ps1, 4), 0);
    EXPECT_EQ(std::memcmp(data + 4, zero, 4), 0);

    // 33 members (EVERYONE's) take two segments of 32 ids.
    ASSERT_EQ(NwReadPropertySegment(c, "EVERYONE", NW_TYPE_GROUP, "GROUP_MEMBERS", 1, data, &more,
                                    &flags),
              0);
    // Thirty-two ids of 4 bytes fill a segment, so the 32nd sits at offset 124 and more is 0xFF;
    // segment 2 holds the 33rd id, then zeros.
    EXPECT_EQ(more, 0xFF);
    EXPECT_NE(std::memcmp(data + 124, zero, 4), 0);
    ASSERT_EQ(NwReadPropertySegment(c, "EVERYONE", NW_TYPE_GROUP, "GROUP_MEMBERS", 2, data, &more,
                                    &flags),
              0);
    EXPECT_EQ(more, 0);
    EXPECT_NE(std::memcmp(data, zero, 4), 0);
    EXPECT_EQ(std::memcmp(data + 4, zero, 4), 0);

    EXPECT_EQ(NwRemoveSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER),
              0);
    EXPECT_EQ(NwRemoveSetMember(c, "Q1", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER),
              NW_ERR_NOT_MEMBER);
}

TEST_F(NwSimTest, PasswordsNeedTheOldOneUnlessSupervisorAndAreStoredAsDigests) {
    World()
        .server("FS1")
        .user("JOE", "first")
        .user("ANN")
        .attach("FS1", "JOE")
        .attach("FS1", "SUPERVISOR");
    Seed();
    // Handles 1 and 2 follow the attach order: JOE is attached first, SUPERVISOR second.
    const uint32_t joe = 1, supervisor = 2;
    // A wrong old password gives 0x89FF and an unchanged one NW_ERR_NEW_EQUALS_OLD; after
    // SUPERVISOR sets "third" without the old one, JOE's "second" no longer works but "third"
    // does.
    EXPECT_EQ(NwSetObjectPassword(joe, "JOE", NW_TYPE_USER, "wrong", "second"), 0x89FF);
    EXPECT_EQ(NwSetObjectPassword(joe, "JOE", NW_TYPE_USER, "first", "first"),
              NW_ERR_NEW_EQUALS_OLD);
    EXPECT_EQ(NwSetObjectPassword(joe, "JOE", NW_TYPE_USER, "first", "second"), 0);
    EXPECT_EQ(NwSetObjectPassword(joe, "ANN", NW_TYPE_USER, "x", "annpw"), 0x89FF);
    EXPECT_EQ(NwSetObjectPassword(joe, "ANN", NW_TYPE_USER, "", "annpw"), 0);  // none set yet
    EXPECT_EQ(NwSetObjectPassword(supervisor, "JOE", NW_TYPE_USER, "", "third"), 0);
    EXPECT_EQ(NwSetObjectPassword(joe, "JOE", NW_TYPE_USER, "second", "x"), 0x89FF);
    EXPECT_EQ(NwSetObjectPassword(joe, "JOE", NW_TYPE_USER, "third", "x"), 0);

    // Neither plain password may appear in the bindery file; the stored value carries a
    // pbkdf2-sha256 prefix and must still verify against "annpw".
    const std::string store = testsupport::ReadBytes(Path("servers/FS1/bindery.txt"));
    EXPECT_EQ(store.find("annpw"), std::string::npos);
    EXPECT_EQ(store.find("third"), std::string::npos);
    auto w = Stored();
    const std::string digest = w.FindServer("FS1")->Find("ANN", 0x0001)->password;
    EXPECT_EQ(digest.rfind("pbkdf2-sha256$", 0), 0u);
    EXPECT_TRUE(netsim::CheckPassword(digest, "annpw"));
    // Salted: the same password gives another digest each time.
    EXPECT_NE(netsim::MakePasswordDigest("annpw"), netsim::MakePasswordDigest("annpw"));
}

TEST_F(NwSimTest, QueuesAndPrintServersInTheBindery) {
    World().server("FS1").printServer("PS1", 0x12).attach("FS1", "SUPERVISOR");
    Seed();
    const uint32_t c = Primary();
    uint32_t id = 0;
    // The returned id must equal the one a later lookup finds; a duplicate name and a name with an
    // asterisk are refused.
    ASSERT_EQ(NwAddBinderyQueue(c, "NEWQ", NW_TYPE_QUEUE, 0, "SYS:SYSTEM", &id), 0);
    uint32_t looked = 0;
    EXPECT_EQ(NwLookUpObjectId(c, "NEWQ", NW_TYPE_QUEUE, &looked), 0);
    EXPECT_EQ(looked, id);
    EXPECT_EQ(NwAddBinderyQueue(c, "NEWQ", NW_TYPE_QUEUE, 0, "SYS:SYSTEM", &id),
              NW_ERR_OBJECT_EXISTS);
    EXPECT_EQ(NwAddBinderyQueue(c, "BAD*Q", NW_TYPE_QUEUE, 0, "SYS:SYSTEM", &id), NW_ERR_BAD_NAME);
    uint8_t data[NW_SEGMENT_SIZE], more, flags;
    ASSERT_EQ(
        NwReadPropertySegment(c, "NEWQ", NW_TYPE_QUEUE, "Q_DIRECTORY", 1, data, &more, &flags), 0);
    // The copy stops at the first zero byte, and the directory must begin with the given path plus
    // a backslash.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data)).rfind("SYS:SYSTEM\\", 0), 0u);
    // A new queue gets all three of these set properties, each flagged as a set.
    for (const char* set : {"Q_SERVERS", "Q_OPERATORS", "Q_USERS"}) {
        SCOPED_TRACE(set);
        EXPECT_EQ(NwReadPropertySegment(c, "NEWQ", NW_TYPE_QUEUE, set, 1, data, &more, &flags), 0);
        EXPECT_EQ(flags & 2, 2);
    }

    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_BINDERY, c, "PS2"), 0);
    EXPECT_EQ(NwCreatePrintServerObject(NW_PS_BINDERY, c, "PS2"), NW_ERR_OBJECT_EXISTS);
    EXPECT_EQ(NwFindPrintServerObject(NW_PS_BINDERY, c, "PS2"), 0);
    EXPECT_EQ(NwFindPrintServerObject(NW_PS_BINDERY, c, "PS9"), NW_PS_ERR_NO_PRINT_SERVER);
    NwPsValue ps{};
    std::strcpy(ps.name, "PS1");
    // The print-server value call adds PS1 to Q_SERVERS, which is why a second add reports
    // NW_ERR_ALREADY_MEMBER and the plain set test finds the member.
    EXPECT_EQ(NwAddPrintQueueValue(NW_PS_BINDERY, c, "NEWQ", NW_PS_ATTR_QUEUE_SERVERS, &ps), 0);
    EXPECT_EQ(NwAddPrintQueueValue(NW_PS_BINDERY, c, "NEWQ", NW_PS_ATTR_QUEUE_SERVERS, &ps),
              NW_ERR_ALREADY_MEMBER);
    EXPECT_EQ(NwTestSetMember(c, "NEWQ", NW_TYPE_QUEUE, "Q_SERVERS", "PS1", NW_TYPE_PRINT_SERVER),
              0);

    // Removing the print server drops its memberships.
    EXPECT_EQ(NwRemoveBinderyObject(c, "PS1", NW_TYPE_PRINT_SERVER), 0);
    ASSERT_EQ(NwReadPropertySegment(c, "NEWQ", NW_TYPE_QUEUE, "Q_SERVERS", 1, data, &more, &flags),
              0);
    const uint8_t zero[4] = {};
    // After PS1 is removed, the first id slot of Q_SERVERS is zero, so the list is empty.
    EXPECT_EQ(std::memcmp(data, zero, 4), 0);

    // Queues are removed by id; the second removal and a name lookup both find nothing.
    EXPECT_EQ(NwRemoveBinderyQueue(c, id), 0);
    EXPECT_EQ(NwRemoveBinderyQueue(c, id), NW_ERR_NO_SUCH_OBJECT);
    EXPECT_EQ(NwLookUpObjectId(c, "NEWQ", NW_TYPE_QUEUE, &looked), NW_ERR_NO_SUCH_OBJECT);
}
