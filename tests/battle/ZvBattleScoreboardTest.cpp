// The figures at the top of a battle over the game's own assets and texts: the purse on the
// left keeps clear of the caption in the middle ("Raiders 0/5", "Score 0") however many digits
// it has, in each language.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "engine/scene/Node.h"
#include "tests/scenes/MenuFixture.h"

namespace {

// One row of the table at the end. `name` becomes part of the test's name, so it must be unique
// and hold only letters and digits.
struct Purse {
    const char* name;
    int mode;
    int language;
    int money;
};

// gtest finds this through the argument's namespace, so it must stay beside Purse. Without it a
// failure would print the struct's raw bytes.
void PrintTo(const Purse& purse, std::ostream* out) {
    *out << purse.name;
}

class ZvBattleScoreboardTest : public meadow::testing::MenuFixture,
                               public ::testing::WithParamInterface<Purse> {};

TEST_P(ZvBattleScoreboardTest, ThePurseKeepsClearOfTheCaption) {
    const Purse& purse = GetParam();
    datas()->setCurLanguage(purse.language);
    // Reloaded after the language is set, so that the caption is measured in that language's
    // texts.
    StringTable::getInstance()->reloadRsFiles();
    // Both lessons count as done, so no tutorial card comes up over the battle.
    datas()->setIsTechAim(true);
    datas()->setIsTechProps(true);
    datas()->setMoney(MyInt(purse.money));
    // Mode and stage are set before the scene is created below.
    datas()->setCurGameMode(purse.mode);
    datas()->setTargetStage(shared()->getStageList().at(0)->stage_id);
    SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
    step();
    auto* battle = dynamic_cast<ZvPlayScene*>(SceneManager::getInstance()->getCurrentScene());
    ASSERT_NE(battle, nullptr);
    runSeconds(0.5f);

    const lark::Rect money = battle->getScoreboard().getMoneyLabel()->getBoundingBox();
    const lark::Rect caption = battle->getScoreboard().getCaption()->getBoundingBox();
    // An empty caption would make the comparison below pass without proving anything.
    ASSERT_GT(caption.size.width, 0.0f);
    EXPECT_LT(money.getMaxX(), caption.getMinX());
    EXPECT_GT(money.size.width, 0.0f);
    // Up to six digits must fit at full size. A longer purse may be scaled down to stay clear, so
    // only its position and width are checked.
    if (purse.money < 1000000) {
        EXPECT_FLOAT_EQ(battle->getScoreboard().getMoneyLabel()->getScale(), 1.0f)
            << "a purse that fits keeps its size";
    }
}

// INT_MAX has ten digits, the longest purse an int can hold. It is tried in both modes and both
// languages, because the caption's text differs between them.
INSTANTIATE_TEST_SUITE_P(
    Purses, ZvBattleScoreboardTest,
    ::testing::Values(Purse{"StoryEmpty", GAME_MODE_STAGE, LANGUAGE_ENGLISH, 0},
                      Purse{"StorySixDigits", GAME_MODE_STAGE, LANGUAGE_ENGLISH, 999999},
                      Purse{"StoryFullest", GAME_MODE_STAGE, LANGUAGE_ENGLISH, INT_MAX},
                      Purse{"StoryFullestChinese", GAME_MODE_STAGE, LANGUAGE_CHINESE, INT_MAX},
                      Purse{"FreeSixDigits", GAME_MODE_FREE, LANGUAGE_ENGLISH, 999999},
                      Purse{"FreeFullest", GAME_MODE_FREE, LANGUAGE_ENGLISH, INT_MAX},
                      Purse{"FreeFullestChinese", GAME_MODE_FREE, LANGUAGE_CHINESE, INT_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
