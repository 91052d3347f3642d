/*
 * Turns a start text into a game mode and stage, records them in the player's data, loads the
 * sheets the battle needs and switches to the play scene, with every check made before the first
 * change.
 */
#include "battle/ZvBattleLauncher.h"

#include <cstdio>

#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "data/ZvGameShared.h"
#include "engine/scene/SpriteFrameCache.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvMainScene.h"

bool ZvBattleLauncher::parseStart(const std::string& text, int& mode, int& stageId) {
    if (text == "free") {
        mode = GAME_MODE_FREE;
        stageId = 0;
        return true;
    }
    int id = -1;
    char rest = 0;
    // A result of exactly 1 means a number with nothing after it: "stage:12" passes, while
    // "stage:12x" also fills `rest`, gives 2 and is refused.
    if (std::sscanf(text.c_str(), "stage:%d%c", &id, &rest) != 1 || id < 0 ||
        text.compare(0, 6, "stage:") != 0) {
        return false;
    }
    mode = GAME_MODE_STAGE;
    stageId = id;
    return true;
}

bool ZvBattleLauncher::startBattle(const std::string& start) {
    int mode = GAME_MODE_STAGE;
    int stageId = 0;
    if (!parseStart(start, mode, stageId)) {
        return false;
    }
    if (mode == GAME_MODE_STAGE && !ZvGameShared::getInstance()->getStageInfoByID(stageId)) {
        return false;
    }
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    // Free mode leaves the target stage of an earlier battle as it was.
    datas->setCurGameMode(mode);
    if (mode == GAME_MODE_STAGE) {
        datas->setTargetStage(stageId);
    }
    // The battle draws its result page and toasts from the sheets the menus below it load: the
    // shared frames and the captions of the player's language.
    lark::SpriteFrameCache* frames = lark::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("tpCommon.plist");
    frames->addSpriteFramesWithFile(ZvMainScene::languageSheet(datas->getCurLanguage()));
    SceneManager::getInstance()->gotoScene(ZvPlayScene::createPlayScene());
    return true;
}
