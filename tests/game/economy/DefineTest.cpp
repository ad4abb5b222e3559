#include "game/economy/Define.h"

#include <gtest/gtest.h>

namespace {

// The cost formulas depend on the tables being single precision: their widened values are
// the game's numbers, not the decimal ones.
TEST(Define, FloatTablesWidenFromSinglePrecision) {
    EXPECT_EQ(static_cast<double>(Define::UpgradeMagValues[0]), 1.2300000190734863);
    EXPECT_EQ(static_cast<double>(Define::UpgradeMagValues[18]), 95.0999984741211);
    EXPECT_NE(static_cast<double>(Define::UpgradeMagValues[0]), 1.23);
}

TEST(Define, ProductOfUpgradeFactorsMatchesTheLevel19Cost) {
    // 33 × every factor, multiplied in order in double precision: the level-19 cost of the
    // first stage, which shows as 64516322.58.
    double cost = 33.0;
    for (float f : Define::UpgradeMagValues)
        cost *= static_cast<double>(f);
    EXPECT_NEAR(cost, 64516322.58, 0.005);
}

TEST(Define, EveryOreLevelOfEveryTierHasHitPoints) {
    for (const auto& row : Define::MineTierTable) {
        for (int level : row) {
            ASSERT_GE(level, 0);
            ASSERT_LT(level, static_cast<int>(Define::MineHP.size()));
        }
    }
    EXPECT_EQ(Define::MineTierTable[9][0], 6);
    EXPECT_EQ(Define::MineHP[6], 10);
}

}  // namespace
