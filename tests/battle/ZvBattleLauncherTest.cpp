/*
 * Checks how a start text is turned into a game mode and a stage number, and that near misses in
 * case, spacing or digits are refused.
 */
#include "battle/ZvBattleLauncher.h"

#include <gtest/gtest.h>

#include "save/ZvGameDatas.h"

namespace {

TEST(ZvBattleLauncher, ReadsFreeAndStageStarts) {
    int mode = -1;
    int stage = -1;
    EXPECT_TRUE(ZvBattleLauncher::parseStart("free", mode, stage));
    EXPECT_EQ(mode, GAME_MODE_FREE);
    EXPECT_TRUE(ZvBattleLauncher::parseStart("stage:12", mode, stage));
    EXPECT_EQ(mode, GAME_MODE_STAGE);
    EXPECT_EQ(stage, 12);
    // Only the refusal is checked, not what `mode` and `stage` hold afterwards.
    for (const char* bad :
         {"", "stage", "stage:", "stage:-1", "stage:3x", "Free", "level:2", " stage:1"}) {
        EXPECT_FALSE(ZvBattleLauncher::parseStart(bad, mode, stage)) << '"' << bad << '"';
    }
}

}  // namespace
