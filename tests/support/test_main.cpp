/*
 * Prepares the scratch folder before Google Test starts, then runs every test.
 */
#include <gtest/gtest.h>

#include "tests/support/scratch.h"

int main(int argc, char** argv) {
    testsupport::PrepareScratch();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
