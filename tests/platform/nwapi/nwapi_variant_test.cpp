// The library variant without ordinal 1: the client never counts as usable,
// yet every other ordinal still answers from the world.
#include "tests/support/nwsim_fixture.h"

TEST_F(NwSimTest, WithoutOrdinalOneTheRestStillAnswers) {
    World().server("FS1").queue("Q1").attach("FS1", "SUPERVISOR");
    Seed();
    EXPECT_EQ(NwLoadClientLibrary(), NW_ERR_NO_FUNCTION);
    uint32_t conn = 0, id = 0;
    EXPECT_EQ(NwQueryPrimaryConnection(&conn), 0);
    EXPECT_EQ(NwLookUpObjectId(conn, "Q1", NW_TYPE_QUEUE, &id), 0);
    EXPECT_EQ(NwReadDirObject(0, "X", 0, 0, nullptr, nullptr, nullptr), -303);
}
