/*
 * Sets up and tears down the world in which the battle tests run, and turns their calls into
 * device events and frames. The constructor resets the director, points the file system at the
 * fixtures and a new save folder, and then builds the game data and the player's data on top of
 * them. A battle is opened through the scene manager, after which the touch, key and stick helpers
 * queue one event on the headless device and step one frame, so that it has been handled when they
 * return. The director, the file utilities and the game data are singletons, so one world at a
 * time may exist.
 */
#include "BattleTestWorld.h"

#include <filesystem>
#include <random>

#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "data/ZvGameShared.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "roles/ZvRoleModelReader.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// Null when the director's backend is not a HeadlessBackend. The input helpers use the result
// unchecked, so they need the headless device in place.
HeadlessBackend* device() {
    return dynamic_cast<HeadlessBackend*>(Director::getInstance()->getBackend());
}

// Queues the event without running a frame; the public helpers do that. With a design height of
// 1136, a point at y = 300 is sent as window y 836.
void push(InputEvent::Kind kind, const Vec2& at, int finger = 0) {
    InputEvent e;
    e.kind = kind;
    e.touchId = finger;
    // The headless device is as large as the design space; windows count y downwards.
    e.windowPoint = Vec2(at.x, Director::getInstance()->getWinSize().height - at.y);
    device()->pushEvent(e);
}

}  // namespace

BattleTestWorld::BattleTestWorld() {
    Director::getInstance()->reset();
    Director::getInstance()->setDesignResolutionSize(640.0f, 1136.0f);
    std::random_device seed;
    saveDir_ =
        (std::filesystem::temp_directory_path() / ("meadow-battle-" + std::to_string(seed())))
            .string() +
        "/";
    std::filesystem::create_directories(saveDir_);
    FileUtils* files = FileUtils::getInstance();
    files->setAssetsRoot(std::string(MEADOW_TEST_FIXTURES) + "/battle");
    files->setSearchPaths({"scene_imgs", "scenes"});
    files->setWritablePath(saveDir_);
    ZvRoleModelReader::installCatalogLoader();
    ZvGameShared::loadGameDatas();
    // The stage list is otherwise read only when it is empty: a test before may have left
    // the game's own stages in it.
    ZvGameShared::getInstance()->loadStageFile();
    // The player's data is dropped and created anew after the writable path is set, so what an
    // earlier test left in memory does not carry over.
    ZvGameDatas::destroyInstance();
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    ZvGameShared::getInstance()->initGameDefaultDatas();
    // The tutorials would pause every battle; the tests that want them clear these flags.
    datas->setIsTechAim(true);
    datas->setIsTechProps(true);
    datas->updateCurPlayerStatus();
}

BattleTestWorld::~BattleTestWorld() {
    // The scenes go first, then the player's data, and the folder last, when the objects that were
    // set up with it are gone.
    Director::getInstance()->reset();
    ZvGameDatas::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(saveDir_, ignored);
}

ZvPlayScene* BattleTestWorld::open() {
    BaseScene* battle = ZvPlayScene::createPlayScene();
    SceneManager::getInstance()->gotoScene(battle);
    // A plain pointer that is not retained: a test that lets the battle be left must retain the
    // scene itself to keep using it.
    scene_ = static_cast<ZvPlayScene*>(battle);
    runFrames(1);
    return scene_;
}

ZvPlayScene* BattleTestWorld::startStage(int stageId) {
    // Mode and stage have to be set before open(), which creates the scene without being told
    // either.
    ZvGameDatas::getInstance()->setCurGameMode(GAME_MODE_STAGE);
    ZvGameDatas::getInstance()->setTargetStage(stageId);
    return open();
}

ZvPlayScene* BattleTestWorld::startFree() {
    ZvGameDatas::getInstance()->setCurGameMode(GAME_MODE_FREE);
    return open();
}

void BattleTestWorld::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Director::getInstance()->stepFrame();
    }
}

void BattleTestWorld::waitUntilReady() {
    // Gives up silently after 600 frames, so a caller that depends on the bow being loaded should
    // check it.
    for (int i = 0;
         i < 600 && (scene_->isCurtainShown() || scene_->getBowState() != BOW_STATE_LOADED); ++i) {
        runFrames(1);
    }
}

bool BattleTestWorld::startWithBagOpen(int itemId, int count, Vec2& slot) {
    // The item is put in its place before the battle is created, so the battle starts with it.
    ZvGameDatas::getInstance()->setInventorySlot(0, itemId, count);
    ZvPlayScene* scene = startStage(1);
    waitUntilReady();
    scene->expandBagBox();
    // 0.6 s is 36 frames, time for the bag to slide open before the slot's position is read.
    runSeconds(0.6f);
    return scene->getBagSlotCentre(0, slot);
}

void BattleTestWorld::touchDown(const Vec2& at, int finger) {
    push(InputEvent::Kind::TouchBegan, at, finger);
    runFrames(1);
}

void BattleTestWorld::touchMove(const Vec2& at, int finger) {
    push(InputEvent::Kind::TouchMoved, at, finger);
    runFrames(1);
}

void BattleTestWorld::touchUp(const Vec2& at, int finger) {
    push(InputEvent::Kind::TouchEnded, at, finger);
    runFrames(1);
}

void BattleTestWorld::key(int keyCode, bool pressed) {
    InputEvent e;
    e.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    e.keyCode = keyCode;
    device()->pushEvent(e);
    runFrames(1);
}

// The parameter hides the file's push() function, so the event is built by hand here.
void BattleTestWorld::stick(const Vec2& push) {
    InputEvent e;
    e.kind = InputEvent::Kind::StickMoved;
    e.stick = push;
    device()->pushEvent(e);
    runFrames(1);
}

void BattleTestWorld::touchCancel(const Vec2& at) {
    push(InputEvent::Kind::TouchCancelled, at);
    runFrames(1);
}

void BattleTestWorld::deviceEvent(InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    device()->pushEvent(e);
    runFrames(1);
}

// A battle must have been started first, as scene_ is null until then.
ZvRoleObj* BattleTestWorld::addRole(int roleId, const Vec2& at) {
    return scene_->putRoleOnField(roleId, at);
}
