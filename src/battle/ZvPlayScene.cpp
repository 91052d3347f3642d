/*
 * Runs a battle from setup to result by handing each frame, second and callback to its member
 * parts. onCreate builds the parts' nodes, wires their hooks and then sets up the stage; onEnter
 * starts the clocks. While the state is PLAYING, update moves the roles and the aim, and hooks
 * from the waves and the hit resolver end the stage through showGameOver. The parts share one
 * field and one tally, which stage setup resets. The pause page and the result each come back
 * through a dismissed callback that first resumes the battle, then acts on the player's choice.
 */
#include "battle/ZvPlayScene.h"

#include <algorithm>

#include "app/SceneManager.h"
#include "battle/ZvBattleButton.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/app/RunReport.h"
#include "engine/base/Value.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvMainScene.h"
#include "ui/ZvDialogFrame.h"

using namespace lark;

// ---- creation -------------------------------------------------------------------------------

BaseScene* ZvPlayScene::createPlayScene() {
    ZvPlayScene* scene = create(nullptr);
    if (scene) {
        scene->setPosition(Vec2(0.0f, 0.0f));
        scene->onCreate(nullptr);
    }
    return scene;
}

ZvPlayScene* ZvPlayScene::create(void* data) {
    // autorelease is called only after a successful init, so a scene that fails can be deleted
    // directly. The caller gets either null or a scene that the pool will let go of unless
    // something else holds it.
    auto* scene = new ZvPlayScene();
    if (!scene->initWithData(data)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

ZvPlayScene::~ZvPlayScene() {
    // Members are destroyed after this body has run, so the parts still exist while their roles,
    // scene objects, arrows and props are let go.
    releaseAllRoleInScene();
    map_.releaseSceneObjList();
    releaseAllArrowsInScene();
    bag_.clearProps();
}

void ZvPlayScene::onCreate(void*) {
    const Size win = Director::getInstance()->getWinSize();
    winWidth_ = win.width;
    winHeight_ = win.height;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPlayScene.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPropsEffects.plist");

    // The nodes go into the scene in this order: it is their drawing order within a z-order.
    // The map layer sits in the field layer, whose shakes and freeze frames only show.
    fieldLayer_ = ZvFieldLayer::create();
    addChild(fieldLayer_, 1);
    field_.mapLayer = fieldLayer_->getField();
    aim_.build(this, win);
    hud_.buildBars(this);
    hud_.buildFlash(this);
    hud_.buildCounters(this);
    scoreboard_.build(this, win, isFreeMode());
    effects_.attach(fieldLayer_, this, win);
    Button* pauseButton =
        ZvBattleButton::create("ps_btn_pause.png", "ps_btn_pause_on.png",
                               [this](Ref* sender) { menuBtnPauseCallback(sender); });
    pauseButton->setPosition(Vec2(winWidth_ - 50.0f, 50.0f));
    addChild(pauseButton, 101);
    hud_.buildCurtain(this, win, getStageInfo());
    if (isFreeMode()) {
        hud_.hideCounters();
    }
    bag_.initItemBag(this, win);
    map_.setWinWidth(winWidth_);
    hits_.attach(this, winWidth_);
    tutorials_.attach(this, win);
    rewards_.attach(this);
    // The hooks are set before initStageDatas, so a part that calls back during the setup finds
    // its hook in place.
    wireParts();

    aim_.resetPlayerBow();
    aim_.updateAimMoveSpeed();
    initStageDatas();
    // With no stage record, initStageDatas returns before its own counter refresh; this call fills
    // the arrow counter in that case too.
    updateArrowNum();
    input_.attach(this);
}

// Each hook captures `this` and is stored in a member part, so it is destroyed along with the
// scene.
void ZvPlayScene::wireParts() {
    aim_.setArrowDelegate(this);
    aim_.onArrowsChanged = [this] { updateArrowNum(); };
    hits_.onPlayerHurt = [this](float strength) {
        hud_.playUnderAttackEff(strength);
        effects_.playerHurt(strength);
        updatePlayerHpBar();
    };
    // Losing and clearing both lead to showGameOver. Whichever comes first takes the state out of
    // PLAYING, and the later one is then ignored.
    hits_.onPlayerBeaten = [this] { showGameOver(STAGE_RESULT_FAILED); };
    bag_.onOpenedWithItem = [this](const Vec2& slot) { tutorials_.offerPropsTutorial(slot); };
    waves_.setRoleDelegate(this);
    waves_.onStageCleared = [this] { showGameOver(STAGE_RESULT_CLEARED); };
    waves_.onEnemiesChanged = [this] { updateEnemysNum(); };
    rewards_.onItem = [this] { bag_.updateBagItems(); };
    tutorials_.pauseBattle = [this] { gamePause(); };
    tutorials_.resumeBattle = [this] { gameResume(); };
    keys_.onPause = [this] { menuBtnPauseCallback(nullptr); };
    input_.isPlaying = [this] { return curState_ == PLAY_STATE_PLAYING; };
    // Covered means a tutorial card or the curtain is showing; the pause page and the result are
    // not counted here.
    input_.isCovered = [this] { return tutorials_.hasTechLayer() || isCurtainShown(); };
    input_.onBack = [this] { backKeyPressed(); };
    // A player who turns to another window comes back to a paused battle, not a lost one.
    input_.onAway = [this] {
        if (!tutorials_.hasTechLayer()) {  // a tutorial card holds the battle already
            showPause();
        }
    };
    wireEffects();
}

void ZvPlayScene::wireEffects() {
    hits_.onRoleStruck = [this](ZvRoleObj* role, int part, bool active, const Vec2& at) {
        effects_.arrowOnRole(role, part, active, at);
    };
    hits_.onShapeStruck = [this](ZvBlendNode* node, const Vec2& at) {
        effects_.arrowOnShape(node, at);
    };
    hits_.onHitBuffs = [this](ZvRoleObj* role, bool poison, bool frost) {
        effects_.hitBuffs(role, poison, frost);
    };
    bag_.onBombBlast = [this](const Vec2& at, float viewScale) {
        effects_.bombBlast(at, viewScale);
    };
    // The drop has already been added to the player's data when this runs. The scoreboard's figure
    // is left alone until onCoinsArrived reads the whole total again, so several flights may land
    // in any order and still end on the same number.
    rewards_.onCoins = [this](ZvRoleObj* role, int coins) {
        hud_.showCoinGain(field_.mapLayer, role, coins);
        effects_.coinsDropped(role, coins, scoreboard_.getMoneyTarget());
    };
    rewards_.onItemFrom = [this](ZvRoleObj* role, int itemId) {
        // An id without a catalog record only loses its flight to the bag; the item itself is
        // already in the inventory.
        if (const ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(itemId)) {
            effects_.itemDropped(role, item->icon, bagTabCentre());
        }
    };
    rewards_.onExperience = [this] {
        // A true result from updatePlayerInfo is taken to mean a level was gained; other kills
        // just refresh the display.
        if (hud_.updatePlayerInfo()) {
            effects_.levelGained(Vec2(60.0f, 30.0f));  // over the level tag
        }
    };
    effects_.onCoinsArrived = [this] {
        scoreboard_.showMoney(ZvGameDatas::getInstance()->getMoney().getNum());
    };
    effects_.onItemArrived = [this] { bag_.itemArrived(); };
}

Vec2 ZvPlayScene::bagTabCentre() const {
    const Rect box = bag_.getBagBox()->getBoundingBox();
    // Offsets are counted from the box's origin and follow the box when it moves: an origin of
    // (600, 100) gives (618, 302).
    return Vec2(box.origin.x + 18.0f, box.origin.y + 160.0f + 42.0f);
}

int ZvPlayScene::getLiveScore() const {
    const int maxHp = ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum();
    // The same formula as in showGameOver, but with 0 passed for the hit points left. The two
    // agree once playerHp has reached 0.
    return ZvBattleRules::stageScore(tally_.maxScoreSum, 0, maxHp, tally_.killScore.getNum(),
                                     tally_.hitCount.getNum(), tally_.shotCount.getNum())
        .score;
}

// ---- clock ----------------------------------------------------------------------------------

void ZvPlayScene::onEnter() {
    BaseScene::onEnter();
    scheduleUpdate();
    // The key has to match the one cleanUpScene unschedules, or the tick would not be taken off
    // when the scene exits.
    schedule([this](float dt) { onSecondUpdate(dt); }, 1.0f, "second_update");
    if (!stageReady_) {
        // The catalog had no record for this battle: there is nothing to play.
        scheduleOnce([](float) { ZvPlayScene::leaveForMainMenu(true); }, 0.0f, "no_stage");
    }
}

void ZvPlayScene::onExit() {
    cleanUpScene();
    BaseScene::onExit();
}

void ZvPlayScene::cleanUpScene() {
    unscheduleUpdate();
    unschedule("second_update");
}

void ZvPlayScene::onNotify(unsigned int, void*) {}

void ZvPlayScene::onSecondUpdate(float dt) {
    // Unlike update, this tick has no check of curState_; it relies on the pause() in gamePause to
    // hold it.
    tutorials_.offerAimTutorial();
    waves_.tick(dt);
    for (ZvRoleObj* role : field_.roles) {
        role->onBuffTick();
    }
    bag_.ageProps(dt);
}

void ZvPlayScene::update(float dt) {
    // The map is updated in every state; the rest of the frame needs PLAYING.
    map_.update(dt);
    if (curState_ != PLAY_STATE_PLAYING) {
        return;
    }
    updateRoles(dt);
    if (isFreeMode()) {
        // Computed after the roles' updates, so a kill made in them already counts in this frame's
        // score.
        scoreboard_.showScore(getLiveScore());
    }
    field_.removeFinishedArrows();
    input_.steer();
    aim_.update(dt);
    input_.dragBag(dt);
}

void ZvPlayScene::updateRoles(float dt) {
    // Copy: a role's update may call back into the scene.
    const std::vector<ZvRoleObj*> roles = field_.roles.items();
    for (ZvRoleObj* role : roles) {
        // The state is taken before the update so that a fall is noticed only in the frame it
        // begins. A role that was already falling has wasActive false and raises no second effect.
        const bool wasActive = role->getCurState() == ROLE_STATE_ACTIVE;
        role->update(dt);
        if (wasActive && role->getDeadReason() == 1 &&
            (role->getCurState() == ROLE_STATE_FALLING ||
             role->getCurState() == ROLE_STATE_DYING)) {
            // Its life ran out in this update: the fall is heard and raises its dust now, not
            // when the body has lain still long enough to be hit down.
            effects_.roleFalls(role);
            scoreboard_.showWaveLeft(raidersStanding());
        }
        if (role->getCurState() == ROLE_STATE_DEAD) {
            // The role is not touched after removeRole, which may give up the field's hold on it.
            // Roles behind it in the list get their next update in the following frame.
            field_.removeRole(role);
            updateEnemysNum();
            return;  // at most one role leaves per frame
        }
        // Checked after the update, so a role that stopped being active in this frame is no longer
        // offered to the props.
        if (role->getCurState() == ROLE_STATE_ACTIVE) {
            bag_.offerRoleToProps(role);
        }
    }
}

int ZvPlayScene::raidersStanding() const {
    const std::vector<ZvRoleObj*>& roles = field_.roles.items();
    const auto standing = std::count_if(roles.begin(), roles.end(), [](const ZvRoleObj* role) {
        // This depends on the order of the role states: any value below ROLE_STATE_FALLING counts
        // as standing. With 3 raiders pending and 4 roles on the field, one of them FALLING, the
        // result is 3 + 3 = 6.
        return role->getCurState() < ROLE_STATE_FALLING;
    });
    return static_cast<int>(waves_.getPendingSpawnCount()) + static_cast<int>(standing);
}

// ---- the stage's lifecycle ------------------------------------------------------------------

bool ZvPlayScene::isFreeMode() const {
    return ZvGameDatas::getInstance()->getCurGameMode() == GAME_MODE_FREE;
}

std::string ZvPlayScene::getStageInfo() const {
    StringTable* texts = StringTable::getInstance();
    if (isFreeMode()) {
        return texts->getRC("rs_txt_freeshoot_card");
    }
    return texts->getFormattedRC("rs_txt_stage_card",
                                 {ZvGameDatas::getInstance()->getTargetStage() + 1});
}

// Serves both the first setup from onCreate and each restart from the curtain's callback, so it
// has to clear what an earlier stage left behind before it loads anything.
void ZvPlayScene::initStageDatas() {
    clearStageStates();
    field_.mapLayer->removeAllChildrenWithCleanup(true);
    // Stays false until a stage record has been found; onEnter reads it to decide whether there is
    // a battle to play.
    stageReady_ = false;

    ZvGameShared* shared = ZvGameShared::getInstance();
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    ZvStageInfo* stage = isFreeMode() ? shared->getFreemodeStage()
                                      : shared->getStageInfoByID(datas->getTargetStage());
    if (!stage) {
        // Left to onEnter, which returns to the main menu with a toast.
        return;
    }
    stageId_ = stage->stage_id;
    // The map is loaded before the waves start, because waves_ works with a reference to map_.
    map_.loadSceneInfo(stage->map_file.c_str());
    map_.startScenery();
    bag_.createPropAimer();
    map_.startObjects();
    waves_.startStage(isFreeMode(), stageId_);
    ZvSound::getInstance()->playSoundBackground(isFreeMode() ? 2 : 1);

    stageReady_ = true;
    releaseAllRoleInScene();
    releaseAllArrowsInScene();
    bag_.clearProps();
    aim_.startStage(isFreeMode());
    resetTally();
    effects_.startStage();
    // enemiesLeft() needs waves_.startStage to have run, so the scoreboard is started after the
    // waves.
    scoreboard_.startStage(waves_.enemiesLeft(), datas->getMoney().getNum());
    stageStartFrame_ = Director::getInstance()->getTotalFrames();

    datas->updateCurPlayerStatus();
    // These refreshes show figures from the tally and the waves, so they come after resetTally and
    // startStage. In another order the HUD would keep the previous stage's numbers.
    updatePlayerInfo();
    updatePlayerHpBar();
    updateArrowNum();
    updateEnemysNum();
    hud_.liftCurtain(getStageInfo());
    // The state turns to PLAYING at once, even if the curtain is still lifting; until it has gone,
    // input_ learns through isCovered that the field is hidden.
    gameStart();
}

void ZvPlayScene::resetTally() {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    ZvPlayerStatusInfo* status = datas->getPlayerStatus();
    // The guarded figures draw random numbers: they are set in this order every stage.
    tally_.arrowsLeft.setNum(status->arrowNum.getNum());
    tally_.playerHp.setNum(status->hpVal.getNum());
    hud_.startStage(tally_.arrowsLeft.getNum(), datas->getCurLevel().getNum(),
                    datas->getExp().getNum());
    tally_.killScore.setNum(0);
    tally_.shotCount.setNum(0);
    tally_.hitCount.setNum(0);
    tally_.headShotCount.setNum(0);
    tally_.killCount = 0;
    tally_.maxScoreSum = 0;
}

void ZvPlayScene::gameStart() {
    curState_ = PLAY_STATE_PLAYING;
    aim_.actLoadArrow();
}

void ZvPlayScene::restartGame() {
    // A restart comes from the pause page or the result, whose dim layer has just gone: the
    // curtain starts as dark as that layer, so the field does not flash up bright before it.
    hud_.dropCurtain(
        getStageInfo(), [this] { initStageDatas(); }, ZvDialogFrame::BATTLE_DIM_ALPHA);
}

lark::Node* ZvPlayScene::getTechLayer() const {
    return tutorials_.getTechLayer();
}

bool ZvPlayScene::isCurtainShown() const {
    return hud_.isCurtainShown();
}

// ---- the delegates the arrows and roles call ------------------------------------------------

void ZvPlayScene::roleHittedDown(Ref* sender) {
    // The cast is not checked at run time, so the sender must be a ZvRoleObj. Null stays null, and
    // rewards_ returns on it without counting a kill.
    rewards_.roleHittedDown(static_cast<ZvRoleObj*>(sender));
}

// Needs no work: updateRoles looks for ROLE_STATE_DEAD itself and takes the role off the field.
void ZvPlayScene::roleDead(Ref*) {}

void ZvPlayScene::checkArrowCollid(Ref* arrow) {
    if (arrow) {
        hits_.checkCollid(static_cast<ZvArrow*>(arrow));
    }
}

void ZvPlayScene::roleAttack(Ref* sender, const Vec2&) {
    hits_.roleAttack(static_cast<ZvRoleObj*>(sender));
}

void ZvPlayScene::roleShootAtt(Ref* sender, const Vec2& offset) {
    hits_.roleShootAtt(static_cast<ZvRoleObj*>(sender), offset);
}

ZvSceneObject* ZvPlayScene::getBlockedObj(const Vec2& from, const Vec2& to) {
    return ZvRoleObj::getBlockedObj(from, to, map_.getSceneObjects());
}

// ---- end of a stage -------------------------------------------------------------------------

void ZvPlayScene::showGameOver(int result) {
    if (curState_ != PLAY_STATE_PLAYING) {
        return;  // a second end in the same stage
    }
    ZvSound::getInstance()->stopSoundBackground();
    // Drops what the player still holds (touches, the aim wheel, a dragged item) before the result
    // covers the battle.
    clearStageStates();
    // Set before anything else can call in again: the check at the top then turns away a second
    // end, and update stops after the map.
    curState_ = PLAY_STATE_OVER;
    ++gameOverCount_;

    const int maxHp = ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum();
    const ZvStageScore score = ZvBattleRules::stageScore(
        tally_.maxScoreSum, tally_.playerHp.getNum(), maxHp, tally_.killScore.getNum(),
        tally_.hitCount.getNum(), tally_.shotCount.getNum());
    StageOverResultInfo info{};
    info.result = result;
    info.score = score.score;
    info.hitRatio = score.hitRatio;
    info.headShots = tally_.headShotCount.getNum();
    info.scoreBase = score.scoreBase;
    lastResult_ = info;
    reportOutcome(result, score);

    // The result page is created at the first end and stays a child of the scene; later stages
    // show the same one with new figures.
    if (!stageOverScene_) {
        stageOverScene_ = ZvStageOverScene::create();
        stageOverScene_->setDelegate(this);
        addChild(stageOverScene_, 999);
    }
    stageOverScene_->showStageOverScene(info, input_.keyListener());
    gamePause();
}

void ZvPlayScene::reportOutcome(int result, const ZvStageScore& score) {
    ValueMap entry;
    entry["mode"] = isFreeMode() ? "free" : "stage";
    entry["stage_id"] = stageId_;
    // Any result other than STAGE_RESULT_CLEARED is reported as failed.
    entry["result"] = result == STAGE_RESULT_CLEARED ? "cleared" : "failed";
    entry["score"] = score.score;
    entry["kills"] = tally_.killCount;
    entry["shots"] = tally_.shotCount.getNum();
    entry["hits"] = tally_.hitCount.getNum();
    entry["head_shots"] = tally_.headShotCount.getNum();
    entry["hp_left"] = tally_.playerHp.getNum();
    // Frames since stage setup, not since the scene was created: a start at 1200 and an end at
    // 4800 give 3600.
    entry["frames"] = Director::getInstance()->getTotalFrames() - stageStartFrame_;
    RunReport::getInstance().appendToArray("battles", Value(std::move(entry)));
}

void ZvPlayScene::clearStageStates() {
    input_.releaseAll();
    aim_.hideCtlWheel();
    bag_.hidePropsTips();
    aim_.resetPlayerBow();
    bag_.dropDragIcon();
}

void ZvPlayScene::gamePause() {
    // A finger or key lifted while paused is never heard (the pause page or the tutorial takes
    // it): what is held now counts as let go without effect, so nothing stays drawn or aiming.
    input_.touchCancelled();
    input_.releaseKeys();
    // The bow is held by its own call beside the node's pause(); gameResume has to undo both, or
    // the bow would stay frozen.
    pause();
    aim_.pauseBow();
}

void ZvPlayScene::gameResume() {
    resume();
    aim_.resumeBow();
}

// The pause key and the back key come here too, with null, so the sender must stay unread. Turning
// to another window calls showPause directly and makes no click.
void ZvPlayScene::menuBtnPauseCallback(Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    showPause();
}

void ZvPlayScene::showPause() {
    // Created on first use and then kept, which is why pauseSceneDismissed can read the choice
    // from it afterwards.
    if (!pauseScene_) {
        pauseScene_ = ZvPauseScene::create();
        pauseScene_->setDelegate(this);
        pauseScene_->setPosition(Vec2(0.0f, 0.0f));
        addChild(pauseScene_, 999);
    }
    pauseScene_->showPauseScene(input_.keyListener());
    gamePause();
}

void ZvPlayScene::leaveForMainMenu(bool missingStage) {
    // Saving comes before the switch, but its result is kept for later: the toast needs the new
    // menu as its host. A failed save does not stop the player from leaving.
    const bool saved = ZvGameDatas::getInstance()->FlushGameData();
    BaseScene* menu = ZvMainScene::create(nullptr);
    SceneManager::getInstance()->gotoScene(menu);
    if (!saved && menu) {
        ZvGameShared::getInstance()->showSaveFailed(menu);
    }
    if (missingStage && menu) {
        const std::string text = StringTable::getInstance()->getRC("rs_txt_battle_unavailable");
        ZvGameShared::getInstance()->showToastInfos(text.c_str(), menu, 2.0f);
    }
}

void ZvPlayScene::leaveFromOverlay() {
    // The battle is drawn once more before the menu replaces it: as dark as the pause page or
    // the result whose dim layer has just gone, not bright for a frame.
    hud_.holdCurtainAt(ZvDialogFrame::BATTLE_DIM_ALPHA);
    leaveForMainMenu(false);
}

void ZvPlayScene::pauseSceneDismissed() {
    aim_.updateAimMoveSpeed();
    // Resumed before the choice is acted on, so that a restart does not drop its curtain on a
    // paused scene. Continuing needs nothing beyond this.
    gameResume();
    switch (pauseScene_ ? pauseScene_->choice : PAUSE_CHOICE_CONTINUE) {
        case PAUSE_CHOICE_MENU:
            leaveFromOverlay();
            break;
        case PAUSE_CHOICE_REPLAY:
            restartGame();
            break;
        default:
            break;
    }
}

void ZvPlayScene::stageOverSceneDismissed() {
    // The state is still OVER after this resume, so update moves only the map until gameStart sets
    // PLAYING for the next run.
    gameResume();
    switch (stageOverScene_ ? stageOverScene_->choice : RESULT_CHOICE_REPLAY) {
        case RESULT_CHOICE_MENU:
            leaveFromOverlay();
            break;
        case RESULT_CHOICE_NEXT: {
            ZvGameDatas* datas = ZvGameDatas::getInstance();
            ZvStageInfo* next = ZvGameShared::getInstance()->getNextStageInfo(stageId_);
            // The new target takes effect when the restart looks the stage up again: if the record
            // after stage 4 has id 5, initStageDatas loads 5. With no next record the target
            // stays, and the same stage is played again.
            if (next) {
                datas->setTargetStage(next->stage_id);
            }
            restartGame();
            break;
        }
        default:
            restartGame();
            break;
    }
}

void ZvPlayScene::backKeyPressed() {
    // Back closes an open tutorial card first; it takes another press to reach the pause page.
    if (tutorials_.hasTechLayer()) {
        tutorials_.closeTechLayer();
    } else {
        menuBtnPauseCallback(nullptr);
    }
}
