#include "scenes/ZvStageOverScene.h"

#include <gtest/gtest.h>

namespace {

TEST(ZvStageOverScene, StarsAreMeasuredAgainstTheScoreBase) {
    struct Case {
        int score;
        int stars;
    };
    // Base 1400: 3 stars above 65 %, 2 above 40 %, else 1; the limits themselves do not count.
    const Case cases[] = {{911, 3}, {910, 2}, {700, 2}, {561, 2}, {560, 1}, {0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZvStageOverScene::starsFor(c.score, 1400), c.stars) << c.score;
    }
    EXPECT_EQ(ZvStageOverScene::starsFor(500, 0), 1) << "no base: a clear is still one star";
}

}  // namespace
