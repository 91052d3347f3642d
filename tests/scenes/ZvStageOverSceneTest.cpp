#include "scenes/ZvStageOverScene.h"

#include <gtest/gtest.h>

#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "net/ZvLeaderboard.h"
#include "net/ZvNetwork.h"
#include "tests/net/MainThreadQueue.h"
#include "tests/scenes/MenuFixture.h"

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

namespace {

class ZvStageOverSubmitTest : public meadow::testing::MenuFixture {
  protected:
    ZvStageOverSubmitTest() {
        lark::HttpClient::getInstance()->setDeliverer(nullptr);
        shared()->getNetHelper().setServiceUrl(meadow::testing::NOWHERE_URL);
        result = ZvStageOverScene::create();
        scene->addChild(result, 999);
    }
    ~ZvStageOverSubmitTest() override {
        ZvNetwork::cancelRequestByTag(GameNetHelper::REQUEST_TAG);
        shared()->getNetHelper().setServiceUrl(MEADOW_LEADERBOARD_URL);
    }
    void show(int mode) {
        datas()->setCurGameMode(mode);
        StageOverResultInfo info;
        info.score = 4321;
        result->showStageOverScene(info, nullptr);
        runSeconds(1.0f);
    }
    std::vector<ZvLeaderboard*> boards() const {
        std::vector<ZvLeaderboard*> found;
        for (lark::Node* child : result->getChildren()) {
            if (auto* board = dynamic_cast<ZvLeaderboard*>(child)) {
                found.push_back(board);
            }
        }
        return found;
    }
    ZvStageOverScene* result = nullptr;
};

TEST_F(ZvStageOverSubmitTest, OnlyFreeShootingOffersToSubmit) {
    show(GAME_MODE_STAGE);
    EXPECT_FALSE(result->getSubmitButton()->isVisible());
    show(GAME_MODE_FREE);
    EXPECT_TRUE(result->getSubmitButton()->isVisible());
    EXPECT_FLOAT_EQ(result->getSubmitButton()->getScale(), 1.0f);
}

TEST_F(ZvStageOverSubmitTest, TheFirstPressSendsTheScoreLaterOnesOnlyShowTheBoard) {
    show(GAME_MODE_FREE);
    result->menuSubmitCallback(nullptr);
    runSeconds(0.3f);
    ASSERT_EQ(boards().size(), 1u);
    EXPECT_EQ(boards()[0]->getSubmitFlag(), 1);
    EXPECT_TRUE(result->isSubmitted());
    boards()[0]->removeFromParent();

    result->menuSubmitCallback(nullptr);
    runSeconds(0.3f);
    ASSERT_EQ(boards().size(), 1u);
    EXPECT_EQ(boards()[0]->getSubmitFlag(), 0);
}

}  // namespace
