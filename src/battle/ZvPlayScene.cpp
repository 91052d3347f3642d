#include "battle/ZvPlayScene.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/SceneManager.h"
#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvBattleButton.h"
#include "battle/ZvPropsInScene.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/app/RunReport.h"
#include "engine/base/Value.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvMapAnimat.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvMapImage.h"
#include "roles/ZvRoleModelInfo.h"
#include "save/ZvGameDatas.h"
#include "scenes/ZvMainScene.h"

using namespace lark;

namespace {

constexpr int kBagIconTag = 86;
constexpr int kBagSlotCount = ZvBattleRules::kBagSlots;
constexpr float kShotSpeed = 2500.0f;
// Collidables nearer than this are "in front of the bow": a shot aimed through them lands there.
constexpr int kNearBlockDepth = 279;

std::string formatText(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A bar filling from the left, full at first.
ProgressTimer* barFill(const char* frame) {
    ProgressTimer* fill = ProgressTimer::create(Sprite::createWithSpriteFrameName(frame));
    fill->setType(ProgressTimer::Type::BAR);
    fill->setMidpoint(Vec2(0.0f, 0.5f));
    fill->setBarChangeRate(Vec2(1.0f, 0.0f));
    fill->setAnchorPoint(Vec2(0.0f, 0.0f));
    fill->setPercentage(100.0f);
    return fill;
}

LabelAtlas* digitLabel(const std::string& text) {
    return LabelAtlas::create(text, "numFnt18x24.png", 20, 24, '0');
}

}  // namespace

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
    auto* scene = new ZvPlayScene();
    if (!scene->initWithData(data)) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

ZvPlayScene::~ZvPlayScene() {
    if (selectionFrame_) {
        selectionFrame_->release();
    }
    releaseAllRoleInScene();
    releaseSceneObjList();
    releaseAllArrowsInScene();
    for (EventListener* listener :
         {static_cast<EventListener*>(keyListener_), static_cast<EventListener*>(touchListener_)}) {
        if (listener) {
            Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
            listener->release();
        }
    }
    props_.clear();
}

void ZvPlayScene::onCreate(void*) {
    const Size win = Director::getInstance()->getWinSize();
    winWidth_ = win.width;
    winHeight_ = win.height;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPlayScene.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("tpPropsEffects.plist");

    buildHud();
    initItemBag();
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    aimTechPending_ = !datas->getIsTechAim();
    propsTechPending_ = !datas->getIsTechProps();

    resetPlayerBow();
    updateAimMoveSpeed();
    initStageDatas();
    updateArrowNum();
    registerListeners();
}

void ZvPlayScene::buildHud() {
    mapLayer_ = Node::create();
    mapLayer_->setPosition(Vec2(0.0f, 0.0f));
    addChild(mapLayer_, 1);

    aimMark_ = Node::create();
    aimMark_->setCascadeOpacityEnabled(true);
    for (int i = 0; i < 4; ++i) {
        aimPieces_[i] = Sprite::createWithSpriteFrameName("ps_aim_mark_0.png");
        aimPieces_[i]->setRotation(90.0f * static_cast<float>(i));
        aimMark_->addChild(aimPieces_[i]);
    }
    aimMark_->setPosition(Vec2(0.0f, 0.0f));
    addChild(aimMark_, 9);
    wheelMark_ = Sprite::createWithSpriteFrameName("ps_aim_wheel_mark.png");
    wheelMark_->setVisible(false);
    addChild(wheelMark_, 9);

    buildBow();
    buildWheel();
    buildBars();

    redFlash_ = LayerColor::create(Color4B{255, 0, 0, 255});
    redFlash_->setVisible(false);
    addChild(redFlash_, 100);

    buildCounters();

    Button* pauseButton =
        ZvBattleButton::create("ps_btn_pause.png", "ps_btn_pause_on.png",
                               [this](Ref* sender) { menuBtnPauseCallback(sender); });
    pauseButton->setPosition(Vec2(winWidth_ - 50.0f, 50.0f));
    addChild(pauseButton, 101);

    buildCurtain();
    bowOrigin_ = Vec2(winWidth_ / 2.0f, 0.0f);
    bombOrigin_ = Vec2(winWidth_ + 100.0f, -100.0f);
    flashLevel_ = 0.0f;
    if (isFreeMode()) {
        arrowIcon_->setVisible(false);
        enemyIcon_->setVisible(false);
    }
}

void ZvPlayScene::buildBow() {
    bow_ = Node::create();
    bow_->setPosition(Vec2(320.0f, 0.0f));
    addChild(bow_, 10);

    bowBody_ = Sprite::createWithSpriteFrameName("ps_keepbow_left.png");
    bowBody_->setAnchorPoint(Vec2(0.0f, 0.0f));
    bowBody_->setPosition(Vec2(0.0f, -30.0f));
    bow_->addChild(bowBody_, 1);

    const Size body = bowBody_->getContentSize();
    bowString_ = Sprite::createWithSpriteFrameName("ps_keepbow_string.png");
    bowString_->setAnchorPoint(Vec2(0.5f, 1.0f));
    bowString_->setPosition(Vec2(body.width - 10.0f, body.height - 40.0f));
    bowBody_->addChild(bowString_, 1);

    nockedArrow_ = Sprite::createWithSpriteFrameName("ps_keepbow_arrow.png");
    nockedArrow_->setAnchorPoint(Vec2(0.5f, 0.0f));
    nockedArrow_->setPosition(Vec2(300.0f, -100.0f));
    bow_->addChild(nockedArrow_, 1);
}

void ZvPlayScene::buildWheel() {
    controlWheel_ = Sprite::createWithSpriteFrameName("ps_wheel_plant.png");
    controlWheel_->setVisible(false);
    addChild(controlWheel_, 11);
    const Size wheel = controlWheel_->getContentSize();
    const Vec2 centre(wheel.width / 2.0f, wheel.height / 2.0f);

    powerRing_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("ps_wheel_powerbar.png"));
    powerRing_->setType(ProgressTimer::Type::RADIAL);
    powerRing_->setMidpoint(Vec2(0.5f, 0.5f));
    powerRing_->setPercentage(0.0f);
    powerRing_->setPosition(centre);
    controlWheel_->addChild(powerRing_);

    wheelBall_ = Sprite::createWithSpriteFrameName("ps_wheel_ball.png");
    wheelBall_->setPosition(centre);
    controlWheel_->addChild(wheelBall_);
}

void ZvPlayScene::buildCounters() {
    arrowIcon_ = hudCounter("ps_arrow_icon30.png", Vec2(15.0f, 80.0f), arrowCount_);
    arrowIcon_->setCascadeColorEnabled(true);
    enemyIcon_ = hudCounter("ps_enemy_icon30.png", Vec2(15.0f, 120.0f), enemyCount_);
}

Sprite* ZvPlayScene::hudCounter(const char* iconFrame, const Vec2& at, LabelAtlas*& count) {
    Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame);
    icon->setAnchorPoint(Vec2(0.0f, 0.0f));
    icon->setCascadeOpacityEnabled(true);
    icon->setPosition(at);
    addChild(icon, 101);
    count = digitLabel("0");
    count->setAnchorPoint(Vec2(0.0f, 0.0f));
    count->setPosition(Vec2(icon->getContentSize().width + 3.0f, 0.0f));
    icon->addChild(count);
    return icon;
}

void ZvPlayScene::buildBars() {
    Sprite* hpBar = Sprite::createWithSpriteFrameName("ps_hpbar_bg.png");
    hpBar->setAnchorPoint(Vec2(0.0f, 0.0f));
    hpBar->setPosition(Vec2(40.0f, 32.0f));
    addChild(hpBar, 101);
    hpFill_ = barFill("ps_hpbar_fg.png");
    hpFill_->setPosition(Vec2(26.0f, 5.0f));
    hpBar->addChild(hpFill_);
    Sprite* hpIcon = Sprite::createWithSpriteFrameName("ps_hpbar_icon.png");
    hpIcon->setPosition(Vec2(-6.0f, hpBar->getContentSize().height / 2.0f));
    hpBar->addChild(hpIcon, 1);

    // Bottom row, left to right: the "Lv" tag, the level number in a slot wide enough for the
    // two digits of the highest level, then the experience bar to the right edge.
    constexpr float kRowLeft = 8.0f;
    constexpr float kRowBottom = 4.0f;
    constexpr float kGap = 4.0f;
    constexpr float kNumberScale = 0.8f;
    constexpr float kNumberSlot = 2.0f * 20.0f * kNumberScale;
    levelCaption_ = Sprite::createWithSpriteFrameName("ps_txt_level.png");
    levelCaption_->setAnchorPoint(Vec2(0.0f, 0.0f));
    levelCaption_->setPosition(Vec2(kRowLeft, kRowBottom));
    const Size caption = levelCaption_->getContentSize();
    levelNumber_ = digitLabel("1");
    levelNumber_->setScale(kNumberScale);
    levelNumber_->setAnchorPoint(Vec2(0.5f, 0.5f));
    levelNumber_->setPosition(
        Vec2(caption.width + kGap + kNumberSlot / 2.0f, caption.height / 2.0f));
    levelCaption_->addChild(levelNumber_);

    Sprite* expBar = Sprite::createWithSpriteFrameName("ps_expbar_bg.png");
    expBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    expBar->setPosition(Vec2(kRowLeft + caption.width + 2.0f * kGap + kNumberSlot,
                             kRowBottom + caption.height / 2.0f));
    addChild(expBar, 101);
    expFill_ = barFill("ps_expbar_fg.png");
    expBar->addChild(expFill_);
    // After the bar, so the tag's level-up bounce passes over it.
    addChild(levelCaption_, 101);
}

void ZvPlayScene::buildCurtain() {
    curtain_ = LayerColor::create(Color4B{0, 0, 0, 255});
    curtain_->setCascadeOpacityEnabled(true);
    addChild(curtain_, 106);
    stageTitle_ = LabelBMFont::create(getStageInfo(), "fntHK28_01.fnt");
    stageTitle_->setPosition(Vec2(winWidth_ / 2.0f, winHeight_ / 2.0f + 180.0f));
    curtain_->addChild(stageTitle_);
}

void ZvPlayScene::registerListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](int keyCode, Event*) {
        if (keyCode == KEY_CODE_BACK) {
            backKeyPressed();
        }
    };
    keyListener_->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->retain();
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

// ---- clock ----------------------------------------------------------------------------------

void ZvPlayScene::onEnter() {
    BaseScene::onEnter();
    scheduleUpdate();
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
    if (aimTechPending_) {
        aimTechPending_ = false;
        ZvGameDatas::getInstance()->setIsTechAim(true);
        showTechAimOp();
    }
    spawnTimer_ += dt;
    if (spawnTimer_ >= spawnDelay_) {
        addEnemyToScene();
    }
    for (ZvRoleObj* role : roles_) {
        role->onBuffTick();
    }
    ageProps(dt);
}

void ZvPlayScene::ageProps(float dt) {
    for (size_t i = 0; i < props_.size();) {
        ZvPropsInScene* prop = props_.at(i);
        prop->elapsed += dt;
        if (prop->elapsed >= prop->lifetime) {
            prop->onRemove();
            props_.eraseAt(i);
        } else {
            ++i;
        }
    }
}

void ZvPlayScene::update(float dt) {
    for (ZvSceneObject* object : sceneObjects_) {
        object->update(dt);
    }
    onCloudsMove(dt);
    if (curState_ != PLAY_STATE_PLAYING) {
        return;
    }
    updateRoles(dt);
    removeFinishedArrows();
    onUpdateCtl(dt);
    if (bowState_ == BOW_STATE_DRAWN) {
        aimTime_ += dt;
        updateAimMark();
    }
    updateBagDrag(dt);
}

void ZvPlayScene::updateRoles(float dt) {
    // Copy: a role's update may call back into the scene.
    const std::vector<ZvRoleObj*> roles = roles_.items();
    for (ZvRoleObj* role : roles) {
        role->update(dt);
        if (role->getCurState() == ROLE_STATE_DEAD) {
            collidables_.erase(role);
            role->removeFromParentAndCleanup(true);
            roles_.erase(role);
            updateEnemysNum();
            return;  // at most one role leaves per frame
        }
        if (role->getCurState() == ROLE_STATE_ACTIVE) {
            offerRoleToProps(role);
        }
    }
}

void ZvPlayScene::offerRoleToProps(ZvRoleObj* role) {
    for (size_t i = 0; i < props_.size();) {
        ZvPropsInScene* prop = props_.at(i);
        if (prop->checkTriger(role) && prop->onTrigger(role)) {
            prop->onRemove();
            props_.eraseAt(i);
        } else {
            ++i;
        }
    }
}

void ZvPlayScene::removeFinishedArrows() {
    for (size_t i = 0; i < arrows_.size();) {
        ZvArrow* arrow = arrows_.at(i);
        if (arrow->getCurState() == ARROW_STATE_DONE) {
            arrow->removeFromParentAndCleanup(true);
            arrows_.eraseAt(i);
        } else {
            ++i;
        }
    }
}

// ---- stage set-up ---------------------------------------------------------------------------

bool ZvPlayScene::isFreeMode() const {
    return ZvGameDatas::getInstance()->getCurGameMode() == GAME_MODE_FREE;
}

std::string ZvPlayScene::getStageInfo() const {
    if (isFreeMode()) {
        return "Free Shoot";
    }
    return formatText("Stage %d", ZvGameDatas::getInstance()->getTargetStage() + 1);
}

void ZvPlayScene::initStageDatas() {
    clearStageStates();
    mapLayer_->removeAllChildrenWithCleanup(true);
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
    loadSceneInfo(stage->map_file.c_str());
    startMap();
    pendingSpawns_.clear();
    if (isFreeMode()) {
        maxRolesOnField_ = ZvBattleRules::maxRolesOnField(true, stageId_);
        ZvSound::getInstance()->playSoundBackground(2);
    } else {
        chooseStageWave();
        maxRolesOnField_ = ZvBattleRules::maxRolesOnField(false, stageId_);
        ZvSound::getInstance()->playSoundBackground(1);
    }

    stageReady_ = true;
    releaseAllRoleInScene();
    releaseAllArrowsInScene();
    props_.clear();

    resetAimFigures();
    aimFocus_ = Vec2(winWidth_ / 2.0f, winHeight_ / 2.0f);
    moveAimFocusTo(aimFocus_);
    updateAimMark();

    ZvPlayerStatusInfo* status = datas->getPlayerStatus();
    arrowsLeft_.setNum(status->arrowNum.getNum());
    shownArrows_ = arrowsLeft_.getNum();
    shownLevel_ = datas->getCurLevel().getNum();
    playerHp_.setNum(status->hpVal.getNum());
    shownExp_ = datas->getExp().getNum();
    killScore_.setNum(0);
    shotCount_.setNum(0);
    hitCount_.setNum(0);
    headShotCount_.setNum(0);
    killCount_ = 0;
    maxScoreSum_ = 0;
    freeLevel_ = 0;
    stageStartFrame_ = Director::getInstance()->getTotalFrames();

    datas->updateCurPlayerStatus();
    updatePlayerInfo();
    updatePlayerHpBar();
    updateArrowNum();
    updateEnemysNum();

    stageTitle_->setString(getStageInfo());
    curtain_->stopAllActions();
    curtain_->setVisible(true);
    curtain_->setOpacity(255);
    curtain_->runAction(
        Sequence::create(DelayTime::create(2.0f), FadeOut::create(0.8f), Hide::create(), nullptr));
    gameStart();
}

void ZvPlayScene::startMap() {
    Sprite* sky = Sprite::create(skyImage_);
    sky->setAnchorPoint(Vec2(0.5f, 1.0f));
    sky->setPosition(Vec2(winWidth_ / 2.0f, 1136.0f));
    mapLayer_->addChild(sky, 0);
    Sprite* background = Sprite::create(bgImage_);
    background->setAnchorPoint(Vec2(0.5f, 0.0f));
    background->setPosition(Vec2(winWidth_ / 2.0f, 0.0f));
    mapLayer_->addChild(background, 5);
    initClouds();

    propAimer_ = Node::create();
    propAimer_->setVisible(false);
    mapLayer_->addChild(propAimer_, 6);
    propAimMark_ = Sprite::createWithSpriteFrameName("ps_prop_aim_mark.png");
    propAimMark_->setAnchorPoint(Vec2(0.5f, 0.62f));
    propAimer_->addChild(propAimMark_);
    propAimMark_->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1.0f), nullptr)));
    propAimMark_->pause();

    for (ZvSceneObject* object : sceneObjects_) {
        object->startMapObject(mapLayer_);
        if (object->getSoType() == SO_TYPE_BLEND_SHAPE) {
            auto* shape = static_cast<ZvMapBlendShape*>(object);
            blendShapes_.pushBack(shape);
            collidables_.pushBack(shape->getBlendNode());
        }
    }
}

void ZvPlayScene::chooseStageWave() {
    ZvStageInfo* stage = ZvGameShared::getInstance()->getStageInfoByID(stageId_);
    if (!stage || stage->enemyGroups.empty()) {
        return;
    }
    const int count = static_cast<int>(stage->enemyGroups.size());
    const int pick = ZvGameUtils::getRandomInt(0, count - 1);
    fillPendingSpawns(stage->enemyGroups[static_cast<size_t>(pick)]);
}

void ZvPlayScene::fillPendingSpawns(const std::string& enemyList) {
    ZvGameShared::getEnemyInfoListByStr(pendingSpawns_, enemyList);
}

void ZvPlayScene::resetAimFigures() {
    ZvPlayerStatusInfo* status = ZvGameDatas::getInstance()->getPlayerStatus();
    attrCtrl_ = static_cast<float>(status->ctrlVal.getNum());
    attrAccr_ = static_cast<float>(status->accrVal.getNum());
    attrStr_ = static_cast<float>(status->strVal.getNum());
    figures_ = ZvBattleRules::aimFigures(attrStr_, attrAccr_, attrCtrl_);
}

void ZvPlayScene::gameStart() {
    curState_ = PLAY_STATE_PLAYING;
    actLoadArrow();
}

void ZvPlayScene::restartGame() {
    stageTitle_->setString(getStageInfo());
    curtain_->stopAllActions();
    curtain_->setVisible(true);
    curtain_->setOpacity(0);
    curtain_->runAction(Sequence::create(FadeIn::create(0.5f),
                                         CallFunc::create([this] { initStageDatas(); }), nullptr));
}

bool ZvPlayScene::isCurtainShown() const {
    return curtain_ && curtain_->isVisible();
}

// ---- waves ----------------------------------------------------------------------------------

void ZvPlayScene::addEnemyToScene() {
    spawnDelay_ = 3.0f;
    if (static_cast<int>(roles_.size()) >= maxRolesOnField_) {
        return;  // the timer keeps running: the next tick tries again
    }
    if (!pendingSpawns_.empty()) {
        ZvEnemyDirectInfo* entry = pendingSpawns_.front();
        spawnEntry(entry);
        spawnDelay_ = entry->delay;
        pendingSpawns_.eraseAt(0);
    } else if (isFreeMode()) {
        if (freeLevel_ <= 8) {
            ++freeLevel_;
        }
        if (!fillFreeLevelWave()) {
            showGameOver(STAGE_RESULT_CLEARED);
        }
    } else if (roles_.empty()) {
        showGameOver(STAGE_RESULT_CLEARED);
    }
    spawnTimer_ = 0.0f;
    updateEnemysNum();
}

bool ZvPlayScene::fillFreeLevelWave() {
    std::vector<ZvEnemyDirectGroup*> groups;
    for (ZvEnemyDirectGroup* group : ZvGameShared::getInstance()->getFreeModeGroupList()) {
        if (group->level == freeLevel_) {
            groups.push_back(group);
        }
    }
    if (groups.empty()) {
        return false;
    }
    const size_t pick = static_cast<size_t>(lrand48()) % groups.size();
    fillPendingSpawns(groups[pick]->enemyList);
    return true;
}

void ZvPlayScene::spawnEntry(ZvEnemyDirectInfo* entry) {
    Vec2 position = entry->pos;
    if (!entry->hasPos) {
        position.x = static_cast<float>(ZvGameUtils::getRandomInt(static_cast<int>(spawnRange_.x),
                                                                  static_cast<int>(spawnRange_.y)));
        position.y = horizon_ + 30.0f;
    }
    putRoleOnField(entry->roleId, position);
}

ZvRoleObj* ZvPlayScene::putRoleOnField(int roleId, const Vec2& position) {
    if (!ZvGameShared::getInstance()->getRoleDataInfo(roleId)) {
        return nullptr;  // an entry without role data produces no role; its delay still applies
    }
    ZvRoleObj* role = ZvRoleObj::createRoleObj(roleId, 0);
    if (!role) {
        return nullptr;
    }
    role->setDelegate(this);
    role->setCurPos(position);
    mapLayer_->addChild(role, role->getLocalZOrder());
    roles_.pushBack(role);
    collidables_.pushBack(role);
    role->updateNpcPolicy(sceneObjects_.items());
    maxScoreSum_ += role->getMaxScore();
    return role;
}

void ZvPlayScene::releaseAllRoleInScene() {
    for (ZvRoleObj* role : roles_) {
        collidables_.erase(role);
        role->removeFromParentAndCleanup(true);
    }
    roles_.clear();
}

void ZvPlayScene::releaseAllArrowsInScene() {
    arrows_.clear();
}

// ---- kills and HUD --------------------------------------------------------------------------

void ZvPlayScene::roleHittedDown(Ref* sender) {
    auto* role = static_cast<ZvRoleObj*>(sender);
    if (!role) {
        return;
    }
    ZvRoleDataInfo* data = role->getRoleData();
    ++killCount_;
    if (data) {
        ZvGameShared::getInstance()->addExp(data->re_exp);
    }
    killScore_.setNum(killScore_.getNum() + role->getHitScore());
    if (data && !data->re_item.empty()) {
        std::vector<ZvPropsItemGroup> drops;
        ZvGameShared::getItemDropByStr(drops, data->re_item);
        for (const ZvPropsItemGroup& drop : drops) {
            handleDrop(role, drop);
        }
    }
    updatePlayerInfo();
}

void ZvPlayScene::handleDrop(ZvRoleObj* role, const ZvPropsItemGroup& drop) {
    if (!ZvGameDatas::getInstance()->addToInventory(drop)) {
        const std::string text = StringTable::getInstance()->getRC("rs_txt_inventory_full");
        ZvGameShared::getInstance()->showToastInfos(text.c_str(), this, 1.5f);
        return;
    }
    if (drop.itemId > 0) {
        ZvGameShared::getInstance()->showToastGetProps(drop, this, 2.0f);
        updateBagItems();
    } else {
        showCoinGain(role, drop.count.getNum());
    }
}

void ZvPlayScene::showCoinGain(ZvRoleObj* role, int coins) {
    LabelAtlas* label = digitLabel(formatText(">%d", coins));
    label->setAnchorPoint(Vec2(0.5f, 0.0f));
    label->setCascadeOpacityEnabled(true);
    const Vec2 start = role->getPosition() + Vec2(15.0f, role->getScale() * 80.0f);
    label->setPosition(start);
    label->setScale(0.0f);
    label->setOpacity(0);
    Sprite* coin = Sprite::createWithSpriteFrameName("ps_coin_icon30.png");
    coin->setAnchorPoint(Vec2(1.0f, 0.0f));
    coin->setPosition(Vec2(-4.0f, 0.0f));
    label->addChild(coin);
    mapLayer_->addChild(label, 99999);
    auto* rise = Sequence::create(
        Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, 1.2f), nullptr),
        ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.3f), FadeOut::create(0.4f), nullptr);
    label->runAction(Sequence::create(
        Spawn::create(rise, MoveTo::create(1.3f, start + Vec2(0.0f, 60.0f)), nullptr),
        RemoveSelf::create(), nullptr));
    ZvSound::getInstance()->playGameSound("sounds/se_getcoins");
}

void ZvPlayScene::roleDead(Ref*) {}

void ZvPlayScene::updateArrowNum() {
    const int value = arrowsLeft_.getNum();
    arrowCount_->setString(formatText(">%d", value));
    if (value == shownArrows_) {
        return;
    }
    arrowIcon_->stopAllActions();
    if (value > 0) {
        arrowIcon_->setColor(Color3B::WHITE);
        arrowIcon_->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.05f, 1.0f), nullptr));
    } else {
        arrowIcon_->runAction(RepeatForever::create(
            Sequence::create(Spawn::create(ScaleTo::create(0.5f, 1.1f),
                                           TintTo::create(0.5f, 255, 199, 199), nullptr),
                             Spawn::create(ScaleTo::create(0.5f, 1.0f),
                                           TintTo::create(0.5f, 255, 255, 255), nullptr),
                             nullptr)));
    }
    shownArrows_ = value;
}

void ZvPlayScene::updateEnemysNum() {
    const int count = static_cast<int>(pendingSpawns_.size() + roles_.size());
    enemyCount_->setString(formatText(">%d", count));
}

void ZvPlayScene::updatePlayerInfo() {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int level = datas->getCurLevel().getNum();
    levelNumber_->setString(formatText("%d", level));
    bool levelChanged = false;
    if (level != shownLevel_) {
        levelCaption_->stopAllActions();
        levelCaption_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.3f, 0.7f),
                                                  ScaleTo::create(0.1f, 0.8f, 1.2f),
                                                  ScaleTo::create(0.1f, 1.0f, 1.0f), nullptr));
        shownLevel_ = level;
        levelChanged = true;
    }
    const float need = static_cast<float>(ZvGameShared::getInstance()->getLevelUpExp(level));
    const int exp = datas->getExp().getNum();
    const float target = std::min(static_cast<float>(exp) / need, 1.0f) * 100.0f;
    if (exp == shownExp_) {
        expFill_->setPercentage(target);
        return;
    }
    const float old = std::min(static_cast<float>(shownExp_) / need, 1.0f) * 100.0f;
    expFill_->stopAllActions();
    if (levelChanged) {
        expFill_->runAction(Sequence::create(ProgressTo::create((100.0f - old) / 100.0f, 100.0f),
                                             ProgressFromTo::create(target / 100.0f, 0.0f, target),
                                             nullptr));
    } else {
        expFill_->runAction(ProgressTo::create(std::max(target - old, 0.0f) / 100.0f, target));
    }
    shownExp_ = exp;
}

void ZvPlayScene::updatePlayerHpBar() {
    const int maxHp = ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum();
    const float share = maxHp > 0 ? static_cast<float>(playerHp_.getNum()) / maxHp : 0.0f;
    hpFill_->setPercentage(std::clamp(share, 0.0f, 1.0f) * 100.0f);
}

void ZvPlayScene::playUnderAttackEff(float strength) {
    ZvPlatforms::getInstance()->deviceVibrate(ZvBattleRules::hitVibration(strength));
    if (strength < flashLevel_) {
        return;  // a weaker hit during a stronger flash only vibrates
    }
    flashLevel_ = strength;
    const float q = ZvGameUtils::getStatRatio(strength);
    redFlash_->stopAllActions();
    redFlash_->setVisible(true);
    redFlash_->setOpacity(0);
    redFlash_->runAction(Sequence::create(
        FadeTo::create(0.18f * q, static_cast<uint8_t>(q * 66.0f)), FadeOut::create(0.12f * q),
        CallFunc::create([this] { playUnderAttackEffDone(); }), nullptr));
}

void ZvPlayScene::playUnderAttackEffDone() {
    flashLevel_ = 0.0f;
    redFlash_->setVisible(false);
}

// ---- end of a stage -------------------------------------------------------------------------

void ZvPlayScene::showGameOver(int result) {
    if (curState_ != PLAY_STATE_PLAYING) {
        return;  // a second end in the same stage
    }
    ZvSound::getInstance()->stopSoundBackground();
    clearStageStates();
    curState_ = PLAY_STATE_OVER;
    ++gameOverCount_;

    const int maxHp = ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum();
    const ZvStageScore score =
        ZvBattleRules::stageScore(maxScoreSum_, playerHp_.getNum(), maxHp, killScore_.getNum(),
                                  hitCount_.getNum(), shotCount_.getNum());
    StageOverResultInfo info{};
    info.result = result;
    info.score = score.score;
    info.hitRatio = score.hitRatio;
    info.headShots = headShotCount_.getNum();
    info.scoreBase = score.scoreBase;
    lastResult_ = info;
    reportOutcome(result, score);

    if (!stageOverScene_) {
        stageOverScene_ = ZvStageOverScene::create();
        stageOverScene_->setDelegate(this);
        addChild(stageOverScene_, 999);
    }
    stageOverScene_->showStageOverScene(info, keyListener_);
    gamePause();
}

void ZvPlayScene::reportOutcome(int result, const ZvStageScore& score) {
    ValueMap entry;
    entry["mode"] = isFreeMode() ? "free" : "stage";
    entry["stage_id"] = stageId_;
    entry["result"] = result == STAGE_RESULT_CLEARED ? "cleared" : "failed";
    entry["score"] = score.score;
    entry["kills"] = killCount_;
    entry["shots"] = shotCount_.getNum();
    entry["hits"] = hitCount_.getNum();
    entry["head_shots"] = headShotCount_.getNum();
    entry["hp_left"] = playerHp_.getNum();
    entry["frames"] = Director::getInstance()->getTotalFrames() - stageStartFrame_;
    RunReport::getInstance().appendToArray("battles", Value(std::move(entry)));
}

void ZvPlayScene::clearStageStates() {
    touchActive_ = false;
    hideCtlWheel();
    hidePropsTips();
    resetPlayerBow();
    if (dragIcon_ && selectedBagIndex_ >= 0) {
        dragIcon_->removeFromParentAndCleanup(true);
        dragIcon_ = nullptr;
    }
}

void ZvPlayScene::gamePause() {
    pause();
    nockedArrow_->pause();
    bowString_->pause();
    bowBody_->pause();
}

void ZvPlayScene::gameResume() {
    resume();
    nockedArrow_->resume();
    bowString_->resume();
    bowBody_->resume();
}

void ZvPlayScene::menuBtnPauseCallback(Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    if (!pauseScene_) {
        pauseScene_ = ZvPauseScene::create();
        pauseScene_->setDelegate(this);
        pauseScene_->setPosition(Vec2(0.0f, 0.0f));
        addChild(pauseScene_, 999);
    }
    pauseScene_->showPauseScene(keyListener_);
    gamePause();
}

void ZvPlayScene::leaveForMainMenu(bool missingStage) {
    ZvGameDatas::getInstance()->FlushGameData();
    BaseScene* menu = ZvMainScene::create(nullptr);
    SceneManager::getInstance()->gotoScene(menu);
    if (missingStage && menu) {
        const std::string text = StringTable::getInstance()->getRC("rs_txt_battle_unavailable");
        ZvGameShared::getInstance()->showToastInfos(text.c_str(), menu, 2.0f);
    }
}

void ZvPlayScene::pauseSceneDismissed() {
    updateAimMoveSpeed();
    gameResume();
    switch (pauseScene_ ? pauseScene_->choice : PAUSE_CHOICE_CONTINUE) {
        case PAUSE_CHOICE_MENU:
            leaveForMainMenu(false);
            break;
        case PAUSE_CHOICE_REPLAY:
            restartGame();
            break;
        default:
            break;
    }
}

void ZvPlayScene::stageOverSceneDismissed() {
    gameResume();
    switch (stageOverScene_ ? stageOverScene_->choice : RESULT_CHOICE_REPLAY) {
        case RESULT_CHOICE_MENU:
            leaveForMainMenu(false);
            break;
        case RESULT_CHOICE_NEXT: {
            ZvGameDatas* datas = ZvGameDatas::getInstance();
            ZvStageInfo* next = ZvGameShared::getInstance()->getNextStageInfo(stageId_);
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
    if (techLayer_) {
        closeTechLayer();
    } else {
        menuBtnPauseCallback(nullptr);
    }
}

// ---- touches and the control wheel ----------------------------------------------------------

bool ZvPlayScene::onTouchBegan(Touch* touch, Event*) {
    if (techLayer_ || isCurtainShown()) {
        return true;  // claimed, but nothing happens, not even on release
    }
    bagTouch_ = false;
    touchActive_ = true;
    holdTime_ = 0.0f;
    dragIcon_ = nullptr;
    touchPos_ = touch->getLocation();
    if (curState_ != PLAY_STATE_PLAYING) {
        return true;
    }
    if (isOnBagBox(touchPos_)) {
        onBagTouchBegan();
        bagTouch_ = true;
        return true;
    }
    if (bagExpanded_) {
        collapseBagBox();
    }
    showCtlWheel(touchPos_);
    if (bowState_ == BOW_STATE_LOADED) {
        actAimming();
    }
    return true;
}

void ZvPlayScene::onTouchMoved(Touch* touch, Event*) {
    if (!touchActive_) {
        return;
    }
    touchPos_ = touch->getLocation();
    if (curState_ != PLAY_STATE_PLAYING) {
        return;
    }
    if (bagTouch_) {
        onBagTouchMoved();
    } else {
        onControlWheel(touchPos_);
    }
}

void ZvPlayScene::onTouchEnded(Touch*, Event*) {
    if (!touchActive_) {
        return;
    }
    touchActive_ = false;
    if (curState_ != PLAY_STATE_PLAYING) {
        return;
    }
    if (bagTouch_) {
        onBagTouchEnded();
        return;
    }
    hideCtlWheel();
    if (bowState_ == BOW_STATE_DRAWN) {
        actShootTag();
    }
}

Node* ZvPlayScene::getControlWheel() const {
    return controlWheel_;
}

float ZvPlayScene::getWheelReach() const {
    return controlWheel_->getContentSize().width / 2.0f - wheelBall_->getContentSize().width / 2.0f;
}

void ZvPlayScene::showCtlWheel(const Vec2& p) {
    const Size wheel = controlWheel_->getContentSize();
    const Vec2 centre(std::clamp(p.x, wheel.width / 2.0f, winWidth_ - wheel.width / 2.0f),
                      std::clamp(p.y, wheel.height / 2.0f, winHeight_ - wheel.height / 2.0f));
    controlWheel_->setPosition(centre);
    controlWheel_->setOpacity(0);
    controlWheel_->setVisible(true);
    controlWheel_->stopAllActions();
    controlWheel_->runAction(FadeIn::create(0.5f));
    wheelAngle_ = 0.0f;
    wheelSpeed_ = 0.0f;
    onControlWheel(p);
}

void ZvPlayScene::onControlWheel(const Vec2& p) {
    const Vec2 centre = controlWheel_->getPosition();
    wheelAngle_ = MyMath::getOriginAngle(p - centre);
    const float rim = getWheelReach();
    const float push = std::min(static_cast<float>(MyMath::GetPtToPtLen(centre, p)), rim);
    wheelSpeed_ = ZvBattleRules::wheelSpeed(aimSpeed_, push, rim);
    const Size wheel = controlWheel_->getContentSize();
    wheelBall_->setPosition(Vec2(wheel.width / 2.0f, wheel.height / 2.0f) +
                            MyMath::getVectorBySpeedAndAngle(push, wheelAngle_));
}

void ZvPlayScene::hideCtlWheel() {
    wheelAngle_ = 0.0f;
    wheelSpeed_ = 0.0f;
    if (!controlWheel_) {
        return;
    }
    controlWheel_->stopAllActions();
    controlWheel_->setVisible(false);
    powerRing_->setPercentage(0.0f);
}

void ZvPlayScene::onUpdateCtl(float dt) {
    Vec2 p = aimFocus_ + MyMath::getVectorBySpeedAndAngle(dt * wheelSpeed_, wheelAngle_);
    p.x = std::clamp(p.x, 0.0f, winWidth_);
    p.y = std::clamp(p.y, 50.0f, winHeight_);
    moveAimFocusTo(p);
}

void ZvPlayScene::updateAimMoveSpeed() {
    aimSpeed_ = ZvBattleRules::aimSpeed(ZvGameDatas::getInstance()->getHandlingRatio());
}

void ZvPlayScene::moveAimFocusTo(const Vec2& p) {
    aimFocus_ = Vec2(p.x, std::max(p.y, 100.0f));
    const float angle = std::clamp(
        90.0f - MyMath::getOriginAngle(aimFocus_ - Vec2(winWidth_ / 2.0f, -45.0f)), -45.0f, 50.0f);
    bow_->setRotation(angle);
    const float c = aimFocus_.y / winHeight_;
    bow_->setPosition(
        Vec2(winWidth_ / 2.0f + (aimFocus_.x - winWidth_ / 2.0f) * (1.0f - c) * 0.3f - 50.0f,
             c * 50.0f - 45.0f + (angle / 90.0f) * 100.0f));
    wheelMark_->setVisible(bowState_ != BOW_STATE_DRAWN);
    aimMark_->setPosition(aimFocus_);
    wheelMark_->setPosition(aimFocus_);
}

void ZvPlayScene::updateAimMark() {
    if (bowState_ != BOW_STATE_DRAWN) {
        aimMark_->setVisible(false);
        return;
    }
    aimMark_->setVisible(true);
    steadiness_ = ZvBattleRules::steadiness(aimTime_, figures_.steadyTime, attrAccr_);
    const ZvAimMarkPose pose = ZvBattleRules::aimMarkPose(steadiness_);
    aimMark_->setOpacity(pose.opacity);
    aimMark_->setScale(pose.scale);
    aimMark_->setRotation(pose.rotation);
    const float s = pose.spread;
    const Vec2 spots[4] = {{0.0f, -s}, {-s, 0.0f}, {0.0f, s}, {s, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        aimPieces_[i]->setPosition(spots[i]);
    }
    powerRing_->setPercentage(ZvBattleRules::drawPower(aimTime_, figures_.drawTime) * 100.0f);
}

// ---- the bow --------------------------------------------------------------------------------

void ZvPlayScene::resetPlayerBow() {
    bowState_ = BOW_STATE_IDLE;
    if (!bowBody_) {
        return;
    }
    bowBody_->setRotation(15.0f);
    nockedArrow_->setRotation(160.0f);
    nockedArrow_->setPosition(Vec2(260.0f, -150.0f));
    nockedArrow_->setVisible(true);
    bowString_->setRotation(0.0f);
    updateAimMark();
}

void ZvPlayScene::actLoadArrow() {
    if (arrowsLeft_.getNum() <= 0 || bowState_ != BOW_STATE_IDLE) {
        return;
    }
    const float a = figures_.loadTime;
    bowState_ = BOW_STATE_LOADING;
    bowBody_->stopAllActions();
    bowBody_->runAction(
        Sequence::create(DelayTime::create(0.3f * a), RotateTo::create(0.4f * a, 30.0f),
                         RotateTo::create(0.3f * a, 25.0f),
                         CallFunc::create([this] { actLoadArrowDone(); }), nullptr));
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(
        Sequence::create(Spawn::create(RotateTo::create(0.7f * a, -10.0f),
                                       MoveTo::create(0.7f * a, Vec2(127, -65)), nullptr),
                         MoveTo::create(0.3f * a, Vec2(130.0f, -70.0f)), nullptr));
    bowString_->stopAllActions();
    bowString_->runAction(
        Sequence::create(DelayTime::create(0.7f * a), RotateTo::create(0.3f * a, -5.0f), nullptr));
}

void ZvPlayScene::actLoadArrowDone() {
    if (bowState_ != BOW_STATE_LOADING) {
        return;
    }
    bowState_ = BOW_STATE_LOADED;
    if (touchActive_ && !bagTouch_) {
        actAimming();
    }
}

void ZvPlayScene::actAimming() {
    if (bowState_ != BOW_STATE_LOADED) {
        return;
    }
    bowState_ = BOW_STATE_DRAWN;
    aimTime_ = 0.0f;
    steadiness_ = 0.0f;
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(
        EaseOut::create(MoveTo::create(figures_.drawTime, Vec2(138.0f, -100.0f)), 3.0f));
    bowString_->stopAllActions();
    bowString_->runAction(EaseOut::create(RotateTo::create(figures_.drawTime, -18.0f), 3.0f));
    ZvSound::getInstance()->playGameSound("sounds/se_pullbow");
}

void ZvPlayScene::actShootTag() {
    if (bowState_ != BOW_STATE_DRAWN) {
        return;
    }
    bowState_ = BOW_STATE_RELEASED;
    updateAimMark();
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(Sequence::create(MoveTo::create(0.05f, Vec2(120.0f, -50.0f)),
                                             CallFunc::create([this] { actShootTagDone(); }),
                                             nullptr));
    bowString_->stopAllActions();
    bowString_->runAction(RotateTo::create(0.05f, 0.0f));
}

void ZvPlayScene::actShootTagDone() {
    if (bowState_ != BOW_STATE_RELEASED) {
        return;
    }
    const float power = ZvBattleRules::drawPower(aimTime_, figures_.drawTime);
    const Vec2 target = aimFocus_;
    shootOnPos(target, power);
    if (ZvGameDatas::getInstance()->getPlayerStatus()->doubleShot && arrowsLeft_.getNum() > 0) {
        runAction(Sequence::create(
            DelayTime::create(0.1f),
            CallFunc::create([this, target, power] { shootOnPos(target, power); }), nullptr));
    }
    resetPlayerBow();
    nockedArrow_->runAction(Sequence::create(DelayTime::create(figures_.reloadDelay),
                                             CallFunc::create([this] { actLoadArrow(); }),
                                             nullptr));
}

Vec2 ZvPlayScene::getShotStart() const {
    return bow_->convertToWorldSpace(Vec2(65.0f, 200.0f));
}

void ZvPlayScene::shootOnPos(const Vec2& target, float power) {
    const float theta = static_cast<float>(ZvGameUtils::getRandomInt(0, 360));
    const float spread = ZvBattleRules::scatterSpread(steadiness_, figures_);
    const int n = ZvGameUtils::getRandomInt(0, static_cast<int>(spread * 1000.0f));
    const Vec2 aim =
        target + MyMath::getVectorBySpeedAndAngle(static_cast<float>(n) / 1000.0f, theta);

    ZvArrow* arrow = ZvArrow::createArrow();
    arrow->setDelegate(this);
    mapLayer_->addChild(arrow, ZvGameShared::getSceneFgZ(0));
    trackArrow(arrow);

    bool blocked = false;
    for (ZvBlendNode* node : collidables_) {
        if (node->depthZ <= kNearBlockDepth &&
            node->checkCollide(node->convertToNodeSpace(aim)) >= 0) {
            blocked = true;
            break;
        }
    }
    const int strength = ZvGameDatas::getInstance()->getPlayerStatus()->strVal.getNum();
    arrow->setDamageVal(ZvBattleRules::shotDamage(strength, power));
    arrow->shootOut(getShotStart(), aim, kShotSpeed, bow_->getRotation(), blocked);

    shotCount_.setNum(shotCount_.getNum() + 1);
    if (!isFreeMode()) {
        arrowsLeft_.setNum(arrowsLeft_.getNum() - 1);
    }
    updateArrowNum();
}

// ---- hits -----------------------------------------------------------------------------------

void ZvPlayScene::checkArrowCollid(Ref* arrow) {
    if (arrow) {
        checkCollid(static_cast<ZvArrow*>(arrow));
    }
}

void ZvPlayScene::checkCollid(ZvArrow* arrow) {
    if (arrow->getCurState() != ARROW_STATE_FLYING) {
        return;
    }
    const Vec2 p = mapLayer_->convertToWorldSpace(arrow->getPosition());
    std::vector<ZvTouchCandidate> candidates;
    candidates.reserve(collidables_.size());
    for (ZvBlendNode* node : collidables_) {
        ZvTouchCandidate c{node->depthZ, -1};
        if (arrow->isZinArea(node->depthZ)) {
            c.tag = node->checkCollide(node->convertToNodeSpace(p));
        }
        candidates.push_back(c);
    }
    const ZvTouchPick pick = ZvBattleRules::pickNearestTouch(candidates);
    if (pick.index < 0) {
        return;
    }
    ZvBlendNode* node = collidables_.at(static_cast<size_t>(pick.index));
    if (node->nodeKind == 1) {
        arrowOnRole(arrow, static_cast<ZvRoleObj*>(node), pick.tag);
    } else {
        arrowOnShape(arrow, node);
    }
}

void ZvPlayScene::arrowOnShape(ZvArrow* arrow, ZvBlendNode* node) {
    arrow->voidShoot(node->depthZ);
    ZvSound::getInstance()->playGameSound("sounds/se_voidshoot");
}

void ZvPlayScene::arrowOnRole(ZvArrow* arrow, ZvRoleObj* role, int part) {
    const Vec2 local =
        role->convertToNodeSpace(mapLayer_->convertToWorldSpace(arrow->getPosition()));
    if (role->getCurState() != ROLE_STATE_ACTIVE) {
        arrow->voidShootOnTag(role, local);
        hitCount_.setNum(hitCount_.getNum() + 1);
        ZvSound::getInstance()->playGameSound("sounds/se_voidshoot");
        return;
    }
    if (part >= 2) {
        arrow->voidShootOnTag(role, local);
        ZvSound::getInstance()->playGameSound("sounds/se_hitshield");
        return;
    }
    const bool head = part == 1;
    const int damage = ZvBattleRules::arrowHitDamage(arrow->getDamageVal(),
                                                     ZvGameUtils::getRandomInt(0, 20), head);
    if (head) {
        headShotCount_.setNum(headShotCount_.getNum() + 1);
        ZvSound::getInstance()->playGameSound("sounds/se_hitbody2");
        ZvPlatforms::getInstance()->deviceVibrate(200);
    } else {
        ZvSound::getInstance()->playGameSound("sounds/se_hitbody1");
    }
    ZvDamageInfo info{};
    info.damage = static_cast<int16_t>(damage);
    info.kind = 0;
    info.attacker = nullptr;
    roleGetDamage(role, info, local, part);
    arrow->shootOnTag();

    const ZvPlayerStatusInfo* status = ZvGameDatas::getInstance()->getPlayerStatus();
    if (status->psnTime > 0) {
        ZvBuffInfo* buff = ZvBuffInfo::create(BUFF_TYPE_POISON, status->psnTime);
        buff->stackCount = 1;
        buff->stackLimit = 1;
        buff->value = status->psnDamage;
        role->addBuff(buff);
    }
    if (status->frzTime > 0) {
        ZvBuffInfo* buff = ZvBuffInfo::create(BUFF_TYPE_FREEZE, status->frzTime);
        buff->stackCount = 1;
        buff->stackLimit = 1;
        buff->value = status->frzValue;
        role->addBuff(buff);
    }
    hitCount_.setNum(hitCount_.getNum() + 1);
}

void ZvPlayScene::roleGetDamage(ZvRoleObj* role, const ZvDamageInfo& info, const Vec2& localPos,
                                int part) {
    role->underAttack(part, info, localPos);
}

void ZvPlayScene::roleAttack(Ref* sender, const Vec2&) {
    auto* role = static_cast<ZvRoleObj*>(sender);
    if (!role) {
        return;
    }
    takeBlowFrom(role);
    ZvSound::getInstance()->playGameSound("sounds/se_hitbody1");
}

void ZvPlayScene::takeBlowFrom(ZvRoleObj* role) {
    if (!role->getRoleData()) {
        return;
    }
    ZvDamageInfo info{};
    info.damage = static_cast<int16_t>(
        ZvBattleRules::enemyDamage(role->getRoleData()->att_val, ZvGameUtils::getRandomInt(0, 20)));
    info.attacker = role;
    playerUnderAttack(info);
}

void ZvPlayScene::roleShootAtt(Ref* sender, const Vec2& offset) {
    auto* role = static_cast<ZvRoleObj*>(sender);
    if (!role || !role->getBodyModel() || role->getBodyModel()->bulletTex.empty()) {
        return;
    }
    Sprite* missile = Sprite::createWithSpriteFrameName(role->getBodyModel()->bulletTex);
    if (!missile) {
        return;
    }
    Vec2 muzzle = offset * role->getScale();
    if (role->getFlipedX()) {
        muzzle.x = -muzzle.x;
    }
    const Vec2 start = role->getPosition() + muzzle;
    missile->setPosition(start);
    missile->setScale(getScale());
    mapLayer_->addChild(missile, ZvGameShared::getSceneFgZ(0));

    const float g = start.y / role->aimRefDist;
    const int side = ZvGameUtils::getRandomBool(50) ? -1 : 1;
    const int a = ZvGameUtils::getRandomInt(0, static_cast<int>(g * 320.0f));
    const int b = ZvGameUtils::getRandomInt(0, static_cast<int>(g * 300.0f));
    const Vec2 landing = ZvBattleRules::missileLanding(g, side, a, b, winWidth_);
    const float flight = static_cast<float>(
        MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(start), Vec2(landing.x, 0.0f)) / 2500.0);

    const bool reaches = ZvBattleRules::missileHitsPlayer(landing, winWidth_);
    // The blow lands after the flight; the missile keeps the role alive until then.
    missile->setUserObject(role);
    auto* flightAction =
        EaseIn::create(Spawn::create(ScaleTo::create(flight, 1.0f),
                                     JumpTo::create(flight, landing, 50.0f, 1), nullptr),
                       1.0f);
    missile->runAction(Sequence::create(flightAction, CallFunc::create([this, role, reaches] {
                                            if (reaches) {
                                                roleBulletHitted(role);
                                            }
                                        }),
                                        RemoveSelf::create(), nullptr));
    ZvSound::getInstance()->playGameSound("sounds/se_shootout");
}

void ZvPlayScene::roleBulletHitted(ZvRoleObj* role) {
    takeBlowFrom(role);
}

void ZvPlayScene::playerUnderAttack(const ZvDamageInfo& info) {
    int hp = playerHp_.getNum() - info.damage;
    if (hp < 0) {
        runAction(Sequence::create(CallFunc::create([this] { showGameOver(STAGE_RESULT_FAILED); }),
                                   nullptr));
        hp = 0;
    }
    playerHp_.setNum(hp);
    playUnderAttackEff(static_cast<float>(info.damage) / 30.0f * 100.0f);
    updatePlayerHpBar();
}

ZvSceneObject* ZvPlayScene::getBlockedObj(const Vec2& from, const Vec2& to) {
    return ZvRoleObj::getBlockedObj(from, to, sceneObjects_.items());
}

// ---- the item bag ---------------------------------------------------------------------------

void ZvPlayScene::initItemBag() {
    bagClosedPos_ = Vec2(winWidth_ + 178.0f, 500.0f);
    bagBox_ = Sprite::createWithSpriteFrameName("ps_propsbar_box.png");
    bagBox_->setAnchorPoint(Vec2(1.0f, 1.0f));
    bagBox_->setPosition(bagClosedPos_);
    addChild(bagBox_, 102);

    bagToggle_ = ZvBattleButton::create("ps_btn_right.png", "ps_btn_right_on.png",
                                        [this](Ref* sender) { menuBtnBagCallback(sender); });
    bagToggle_->setPosition(Vec2(20.0f, 190.0f));
    bagToggle_->setScaleX(-1.0f);
    bagBox_->addChild(bagToggle_, 1);

    const float boxHeight = bagBox_->getContentSize().height;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 7; ++i) {
            Sprite* slot = Sprite::createWithSpriteFrameName("ps_propsbar_slot_nm.png");
            slot->setPosition(Vec2(71.0f + 55.0f * static_cast<float>(j),
                                   boxHeight / 2.0f + 165.0f - 55.0f * static_cast<float>(i)));
            slot->setTag(-1);
            bagBox_->addChild(slot);
            bagSlots_.pushBack(slot);
        }
    }
    selectionFrame_ = Sprite::createWithSpriteFrameName("ps_propsbar_slot_on.png");
    selectionFrame_->setAnchorPoint(Vec2(0.5f, 0.5f));
    selectionFrame_->retain();

    tooltip_ = Node::create();
    tooltip_->setCascadeOpacityEnabled(true);
    tooltip_->setVisible(false);
    addChild(tooltip_, 103);
    tooltipBox_ = Scale9Sprite::createWithSpriteFrameName("ps_tooltip_box.png",
                                                          Rect(50.0f, 26.0f, 24.0f, 8.0f));
    tooltipBox_->setContentSize(Size(100.0f, 60.0f));
    tooltipBox_->setAnchorPoint(Vec2(1.0f, 0.0f));
    tooltipBox_->setPosition(Vec2(26.0f, 0.0f));
    tooltip_->addChild(tooltipBox_, 0);
    tooltipTitle_ = LabelBMFont::create("0", "fntHK28_01.fnt");
    tooltipTitle_->setAnchorPoint(Vec2(0.5f, 1.0f));
    tooltip_->addChild(tooltipTitle_, 1);
    tooltipDesc_ = LabelBMFont::create("0", "fntHK28_01.fnt");
    tooltipDesc_->setScale(tipDescScale_);
    tooltipDesc_->setAnchorPoint(Vec2(0.5f, 1.0f));
    tooltipDesc_->setWidth(300.0f);
    tooltip_->addChild(tooltipDesc_, 1);
    updateBagItems();
}

Node* ZvPlayScene::getBagBox() const {
    return bagBox_;
}

void ZvPlayScene::updateBagItems() {
    selectedIcon_ = nullptr;
    for (Sprite* slot : bagSlots_) {
        slot->setTag(-1);
        slot->removeAllChildrenWithCleanup(true);
    }
    int n = 0;
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    for (int j = 0; j < kBagSlotCount && bagSlots_.size() == kBagSlotCount; ++j) {
        const ZvGameDatas::InventorySlot& entry = datas->getInventorySlot(j);
        ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(entry.itemId);
        if (entry.itemId <= 0 || !item || !item->couldUseInBattle()) {
            continue;
        }
        Sprite* slot = bagSlots_.at(static_cast<size_t>(n));
        Sprite* icon = Sprite::create("items_tex/" + item->icon);
        const Size slotSize = slot->getContentSize();
        icon->setScale(ZvBattleRules::bagIconScale(icon->getContentSize(), slotSize));
        icon->setPosition(Vec2(slotSize.width / 2.0f, slotSize.height / 2.0f));
        icon->setTag(kBagIconTag);
        slot->addChild(icon, 2);
        if (j == selectedBagIndex_) {
            selectedIcon_ = icon;
        }
        const int count = entry.count.getNum();
        if (count > 1) {
            // On the slot, not the icon: the figure keeps its size whatever the icon's scale.
            LabelAtlas* label = digitLabel(formatText("%d", count));
            label->setAnchorPoint(Vec2(1.0f, 0.0f));
            label->setScale(0.6f);
            label->setPosition(Vec2(slotSize.width - 1.0f, 1.0f));
            slot->addChild(label, 3);
        }
        slot->setTag(j);
        ++n;
    }
    bagItemCount_ = n;
    updateBagItemsSelInfo();
}

bool ZvPlayScene::getBagSlotCentre(int bagIndex, Vec2& centre) const {
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() == bagIndex) {
            const Size size = slot->getContentSize();
            centre = slot->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
            return true;
        }
    }
    return false;
}

void ZvPlayScene::updateBagItemsSelInfo() {
    if (!selectedIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    if (selectionFrame_->getParent()) {
        selectionFrame_->removeFromParentAndCleanup(false);
    }
    if (Node* slot = selectedIcon_->getParent()) {
        selectionFrame_->setPosition(selectedIcon_->getPosition());
        slot->addChild(selectionFrame_, 0);
    }
    if (selectedBagIndex_ >= kBagSlotCount) {
        return;
    }
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int itemId = datas->getInventorySlot(selectedBagIndex_).itemId;
    if (ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(itemId)) {
        const int language = datas->getCurLanguage();
        tooltipTitle_->setString(item->getItemName(language));
        tooltipDesc_->setString(item->getItemInfo(language));
    }
    const Size desc = tooltipDesc_->getContentSize();
    const Size s(desc.width * tipDescScale_, desc.height * tipDescScale_);
    tooltipBox_->setContentSize(Size(s.width + 20.0f, s.height + 65.0f));
    const Vec2 base =
        tooltipBox_->getPosition() + Vec2(-tooltipBox_->getContentSize().width / 2.0f, 25.0f);
    tooltipDesc_->setPosition(base + Vec2(0.0f, s.height));
    tooltipTitle_->setPosition(base + Vec2(0.0f, s.height + 30.0f));
}

void ZvPlayScene::expandBagBox() {
    ZvSound::getInstance()->playGameSound("sounds/se_flip");
    bagExpanded_ = true;
    bagToggle_->setScaleX(1.0f);
    const float slide = ZvBattleRules::bagSlideDistance(bagItemCount_);
    bagBox_->stopAllActions();
    bagBox_->runAction(Sequence::create(
        EaseOut::create(MoveTo::create(0.5f, bagClosedPos_ - Vec2(slide, 0.0f)), 3.0f),
        CallFunc::create([this] { onBagBoxExpanded(); }), nullptr));
}

void ZvPlayScene::collapseBagBox() {
    ZvSound::getInstance()->playGameSound("sounds/se_flip");
    bagExpanded_ = false;
    bagToggle_->setScaleX(-1.0f);
    bagBox_->stopAllActions();
    bagBox_->runAction(EaseIn::create(MoveTo::create(0.5f, bagClosedPos_), 3.0f));
    hidePropsTips();
}

void ZvPlayScene::menuBtnBagCallback(Ref*) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    if (bagExpanded_) {
        collapseBagBox();
    } else {
        expandBagBox();
    }
}

void ZvPlayScene::onBagBoxExpanded() {
    if (!propsTechPending_) {
        return;
    }
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() >= 0) {
            propsTechPending_ = false;
            ZvGameDatas::getInstance()->setIsTechProps(true);
            showTechPropsOp(slot->getParent()->convertToWorldSpace(slot->getPosition()));
            return;
        }
    }
}

bool ZvPlayScene::isOnBagBox(const Vec2& p) const {
    const Rect box = bagBox_->getBoundingBox();
    const Rect body(box.origin.x + 36.0f, box.origin.y, box.size.width - 36.0f, box.size.height);
    const Rect tab(box.origin.x, box.origin.y + 160.0f, 36.0f, 85.0f);
    return body.containsPoint(p) || tab.containsPoint(p);
}

void ZvPlayScene::hidePropsTips() {
    if (!tooltip_ || !tooltip_->isVisible()) {
        return;
    }
    tooltip_->stopAllActions();
    tooltip_->runAction(
        Sequence::create(DelayTime::create(0.5f), FadeOut::create(0.3f), Hide::create(), nullptr));
}

void ZvPlayScene::onBagTouchBegan() {
    if (!bagExpanded_) {
        expandBagBox();
    }
    const Vec2 inBox = bagBox_->convertToNodeSpace(touchPos_);
    for (Sprite* slot : bagSlots_) {
        if (slot->getTag() < 0 || !slot->getBoundingBox().containsPoint(inBox)) {
            continue;
        }
        selectedBagIndex_ = slot->getTag();
        selectedIcon_ = static_cast<Sprite*>(slot->getChildByTag(kBagIconTag));
        if (selectedIcon_) {
            updateBagItemsSelInfo();
            tooltip_->setVisible(true);
            tooltip_->setOpacity(0);
            tooltip_->stopAllActions();
            tooltip_->runAction(FadeIn::create(0.3f));
            const Size icon = selectedIcon_->getContentSize();
            tooltip_->setPosition(
                selectedIcon_->convertToWorldSpace(Vec2(icon.width / 2.0f, icon.height)));
        }
        break;
    }
}

void ZvPlayScene::updateBagDrag(float dt) {
    if (!touchActive_ || !bagTouch_) {
        return;
    }
    holdTime_ += dt;
    if (!selectedIcon_ || holdTime_ < 0.2f) {
        return;
    }
    if (dragIcon_) {
        dragIcon_->removeFromParentAndCleanup(true);
    }
    dragIcon_ = Sprite::createWithSpriteFrame(selectedIcon_->getSpriteFrame());
    addChild(dragIcon_, 104);
    dragIcon_->setPosition(touchPos_);
}

void ZvPlayScene::onBagTouchMoved() {
    if (!dragIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    setPropsAimmer(touchPos_);
    if (isOnBagBox(touchPos_)) {
        dragIcon_->setVisible(true);
        propAimer_->setVisible(false);
        propAimMark_->pause();
        if (!bagExpanded_) {
            expandBagBox();
        }
    } else {
        dragIcon_->setVisible(false);
        propAimer_->setVisible(true);
        propAimMark_->resume();
        if (bagExpanded_) {
            collapseBagBox();
        }
    }
}

void ZvPlayScene::onBagTouchEnded() {
    propAimer_->setVisible(false);
    propAimMark_->pause();
    hidePropsTips();
    if (!dragIcon_ || selectedBagIndex_ < 0) {
        return;
    }
    dragIcon_->removeFromParentAndCleanup(true);
    dragIcon_ = nullptr;
    if (!isOnBagBox(touchPos_)) {
        usePropsToArea(selectedBagIndex_, propTarget_);
    }
}

void ZvPlayScene::setPropsAimmer(const Vec2& target) {
    if (!propAimer_) {
        return;
    }
    Vec2 p = target;
    if (MyMath::GetPtToPtLen(bowOrigin_, p) > 720.0) {
        p = bowOrigin_ +
            MyMath::getVectorBySpeedAndAngle(720.0f, MyMath::getOriginAngle(p - bowOrigin_));
    }
    propTarget_ = p;
    propAimer_->setPosition(p);
    propAimer_->setScale(ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(p.y))));
}

// ---- using items ----------------------------------------------------------------------------

void ZvPlayScene::usePropsToArea(int bagIndex, const Vec2& pos) {
    if (bagIndex < 0 || bagIndex >= kBagSlotCount) {
        return;
    }
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int itemId = datas->getInventorySlot(bagIndex).itemId;
    ZvPropsItemInfo* item = ZvGameShared::getInstance()->getPropsInfo(itemId);
    if (itemId <= 0 || !item || !item->couldUseInBattle()) {
        return;
    }
    ZvRefList<ZvPropsCmdItem> commands;
    ZvGameShared::getItemCmdList(item->effect, commands);
    for (ZvPropsCmdItem* c : commands) {
        if (c->cmd == "bmb") {
            throwBombTo(pos, c->value1, c->value2);
        } else if (c->cmd == "fix") {
            plantTrapTo(pos, ZvPropsInScene::TYPE_TRAP, static_cast<float>(c->value1), 60.0f,
                        c->value2);
        } else if (c->cmd == "slw") {
            plantTrapTo(pos, ZvPropsInScene::TYPE_SLOWDOWN, static_cast<float>(c->value1),
                        static_cast<float>(c->value2), c->value3);
        }
    }
    datas->removeTagSlotItem(bagIndex, 1);
    updateBagItems();
}

void ZvPlayScene::throwBombTo(const Vec2& target, int radius, int damage) {
    const Vec2 o = bombOrigin_;
    const int originZ = static_cast<int>(ZvGameShared::getZbyY(o.y));
    Sprite* bomb = Sprite::createWithSpriteFrameName("pe_bomb1_body.png");
    const float startScale = std::floor(ZvGameShared::getViewScale(originZ));
    bomb->setScale(startScale);
    bomb->setPosition(o);
    mapLayer_->addChild(bomb, ZvGameShared::getSceneFgZ(originZ));
    Sprite* flash = Sprite::createWithSpriteFrameName("pe_bomb1_flash.png");
    flash->setPosition(Vec2(122.0f, 138.0f));
    bomb->addChild(flash);
    flash->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.3f), ScaleTo::create(0.2f, 1.5f), nullptr)));

    const float endScale =
        ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(target.y)));
    const float flight = static_cast<float>(
        MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(o), ZvGameShared::getXZbyXY(target)) / 2000.0);
    ZvSound::getInstance()->playGameSound("sounds/se_move");
    // A throw shorter than 0.7 s reaches its end scale in its first step.
    const float firstStep = std::min(0.7f, flight);
    auto* scaling =
        Sequence::create(ScaleTo::create(firstStep, startScale + (endScale - startScale) * 0.7f),
                         CallFunc::create([this, bomb] { updateElementViewInScene(bomb); }),
                         ScaleTo::create(std::max(flight - 0.7f, 0.0f), endScale), nullptr);
    bomb->runAction(Sequence::create(
        Spawn::create(JumpTo::create(flight, target, 200.0f, 1), scaling, nullptr),
        CallFunc::create([this, bomb, radius, damage] { onBombExplode(bomb, radius, damage); }),
        nullptr));
}

void ZvPlayScene::onBombExplode(Sprite* bomb, int radius, int damage) {
    const Vec2 p = bomb->getPosition();
    bomb->removeFromParentAndCleanup(true);
    const int c = static_cast<int>(ZvGameShared::getZbyY(p.y));
    const float v = ZvGameShared::getViewScale(c);

    Sprite* blast = Sprite::createWithSpriteFrameName("pe_explode1_0.png");
    const float width = blast->getContentSize().width;
    if (width > 0.0f) {
        blast->setScale(2.0f * static_cast<float>(radius) / (width * 0.9f) * v);
    }
    blast->setPosition(p);
    mapLayer_->addChild(blast, ZvGameShared::getSceneFgZ(c));
    blast->runAction(Sequence::create(
        Animate::create(ZvGameUtils::createAnimat("pe_explode1_%d.png", 0, 5, 0.1f, 1)),
        RemoveSelf::create(), nullptr));

    const Vec2 b = ZvGameShared::getXZbyXY(p);
    const std::vector<ZvRoleObj*> roles = roles_.items();
    for (ZvRoleObj* role : roles) {
        const Vec2 r = ZvGameShared::getXZbyXY(role->getCurPos());
        if (MyMath::GetPtToPtLen(r, b) > static_cast<double>(radius) * v) {
            continue;
        }
        ZvDamageInfo info{};
        info.damage = static_cast<int16_t>(damage * ZvGameUtils::getRandomInt(80, 120) / 100);
        info.kind = 2;
        const float height = role->getBodyModel() ? role->getBodyModel()->height : 0.0f;
        roleGetDamage(role, info, Vec2(0.0f, height + 20.0f), 2);
    }
    ZvSound::getInstance()->playGameSound("sounds/se_explode");
    ZvPlatforms::getInstance()->deviceVibrate(300);
}

void ZvPlayScene::plantTrapTo(const Vec2& pos, int type, float radius, float lifetime, int value) {
    ZvPropsInScene* prop = ZvPropsInScene::createProp(type);
    if (!prop) {
        return;
    }
    prop->lifetime = lifetime;
    prop->value = value;
    prop->radius = radius;
    prop->elapsed = 0.0f;
    prop->setPosition(pos);
    const float v = ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(pos.y)));
    float f = 1.0f;
    const float width = prop->getContentSize().width;
    if (type == ZvPropsInScene::TYPE_SLOWDOWN && width > 0.0f) {
        f = 2.0f * radius / width;
    }
    mapLayer_->addChild(prop, 101);
    props_.pushBack(prop);
    prop->setOpacity(0);
    prop->setScale(0.0f);
    ZvSound::getInstance()->playGameSound("sounds/se_move");
    prop->runAction(
        Sequence::create(Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, f * v), nullptr),
                         CallFunc::create([this, prop] { enablePis(prop); }), nullptr));
}

void ZvPlayScene::enablePis(ZvPropsInScene* prop) {
    prop->enabled = 1;
}

// ---- the map --------------------------------------------------------------------------------

void ZvPlayScene::loadSceneInfo(const char* file) {
    mapLayer_->removeAllChildrenWithCleanup(true);
    releaseSceneObjList();
    const std::string text = FileUtils::getInstance()->getStringFromFile(
        FileUtils::getInstance()->fullPathForFilename(file ? file : ""));
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        return;
    }
    ZvGameShared* shared = ZvGameShared::getInstance();
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        const std::string name = e->Name();
        const char* value = e->GetText();
        if (name == "scene_objs") {
            parseSceneObjectNodeData(e);
        } else if (!value) {
            continue;  // an element without text changes nothing
        } else if (name == "gnd_line") {
            horizon_ = static_cast<float>(ZvCatalogParser::toDouble(value));
            shared->groundY = horizon_;
        } else if (name == "def_sx") {
            spawnRange_.x = static_cast<float>(ZvCatalogParser::toDouble(value));
        } else if (name == "def_ex") {
            spawnRange_.y = static_cast<float>(ZvCatalogParser::toDouble(value));
        } else if (name == "bg_img") {
            bgImage_ = value;
        } else if (name == "sky_img") {
            skyImage_ = value;
        } else if (name == "preloads") {
            preloads_ = value;
        }
    }
    syncMapSheets();
}

void ZvPlayScene::syncMapSheets() {
    std::set<std::string> wanted;
    size_t start = 0;
    while (!preloads_.empty() && start <= preloads_.size()) {
        const size_t end = preloads_.find(';', start);
        const std::string part =
            preloads_.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) {
            wanted.insert(part + ".plist");
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    ZvGameShared* shared = ZvGameShared::getInstance();
    const std::set<std::string> loaded = shared->getMapResFiles();
    for (const std::string& sheet : loaded) {
        if (!wanted.count(sheet)) {
            shared->removeMapResFile(sheet.c_str());
        }
    }
    for (const std::string& sheet : wanted) {
        shared->addMapResFile(sheet.c_str());
    }
}

namespace {

int readInt(const tinyxml2::XMLElement* e) {
    return ZvCatalogParser::toInt(e->GetText());
}
float readFloat(const tinyxml2::XMLElement* e) {
    return static_cast<float>(ZvCatalogParser::toDouble(e->GetText()));
}

}  // namespace

void ZvPlayScene::parseBaseItemInfo(const tinyxml2::XMLElement* e, ZvSceneObject* obj) {
    const std::string key = e->Name();
    if (!e->GetText()) {
        return;
    }
    if (key == "id") {
        obj->id = readInt(e);
    } else if (key == "x") {
        obj->pos.x = readFloat(e);
    } else if (key == "y") {
        obj->pos.y = readFloat(e);
    } else if (key == "z") {
        obj->z = readInt(e);
    }
}

void ZvPlayScene::parseSceneObjectNodeData(const tinyxml2::XMLElement* element) {
    for (const tinyxml2::XMLElement* e = element->FirstChildElement("scene_obj"); e;
         e = e->NextSiblingElement("scene_obj")) {
        // An object without a type cannot be told apart: it is skipped like an unknown type.
        if (!e->Attribute("t")) {
            continue;
        }
        const int type = ZvCatalogParser::toInt(e->Attribute("t"));
        ZvSceneObject* object = makeSceneObject(type);
        if (!object) {
            continue;
        }
        for (const tinyxml2::XMLElement* key = e->FirstChildElement(); key;
             key = key->NextSiblingElement()) {
            parseBaseItemInfo(key, object);
            if (type != SO_TYPE_BASE) {
                object->parseObjectKey(key);
            }
        }
        if (type != SO_TYPE_BASE) {
            sceneObjects_.pushBack(object);
        }
        object->release();
    }
}

ZvSceneObject* ZvPlayScene::makeSceneObject(int type) {
    ZvSceneObject* object = nullptr;
    switch (type) {
        case SO_TYPE_BASE:
            object = new ZvSceneObject();
            break;
        case SO_TYPE_IMAGE:
            object = new ZvMapImage();
            break;
        case SO_TYPE_ANIMAT:
            object = new ZvMapAnimat();
            break;
        case SO_TYPE_BLEND_SHAPE:
            object = new ZvMapBlendShape();
            break;
        default:
            return nullptr;
    }
    object->setDelegate(this);
    return object;
}

void ZvPlayScene::releaseSceneObjList() {
    for (ZvMapBlendShape* shape : blendShapes_) {
        collidables_.erase(shape->getBlendNode());
    }
    blendShapes_.clear();
    sceneObjects_.clear();
}

void ZvPlayScene::initClouds() {
    clouds_.clear();
    float x = 0.0f;
    for (int i = 0; i < 3; ++i) {
        Sprite* cloud = Sprite::create("sbg_cloud_1_0.png");
        cloud->setScale(static_cast<float>(ZvGameUtils::getRandomInt(90, 100)) / 100.0f);
        const float y = static_cast<float>(ZvGameUtils::getRandomInt(0, 200) + 952);
        x += static_cast<float>(ZvGameUtils::getRandomInt(200, 400));
        cloud->setPosition(Vec2(x, y));
        cloud->setTag(ZvGameUtils::getRandomInt(5, 10));  // its speed, points per second
        mapLayer_->addChild(cloud, 0);
        clouds_.pushBack(cloud);
    }
}

void ZvPlayScene::onCloudsMove(float dt) {
    for (Sprite* cloud : clouds_) {
        Vec2 p = cloud->getPosition();
        p.x -= static_cast<float>(cloud->getTag()) * dt;
        if (p.x < -100.0f) {
            p.x = winWidth_ + 100.0f;
        }
        cloud->setPosition(p);
    }
}

void ZvPlayScene::updateElementViewInScene(Node* node) {
    node->setLocalZOrder(
        ZvGameShared::getSceneFgZ(static_cast<int>(ZvGameShared::getZbyY(node->getPositionY()))));
}

// ---- tutorials ------------------------------------------------------------------------------

void ZvPlayScene::openTechLayer() {
    if (techLayer_) {
        techLayer_->removeFromParentAndCleanup(true);
        techLayer_ = nullptr;
    }
    gamePause();
    techLayer_ = Layer::create();
    techLayer_->setPosition(Vec2(0.0f, 0.0f));
    techLayer_->setCascadeOpacityEnabled(true);
    techLayer_->setOpacity(0);
    addChild(techLayer_, 105);
    LayerColor* veil = LayerColor::create(Color4B{0, 0, 0, 75}, winWidth_, winHeight_);
    veil->setAnchorPoint(Vec2(0.0f, 0.0f));
    veil->setPosition(Vec2(0.0f, 0.0f));
    techLayer_->addChild(veil, -1);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTechLayerTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, techLayer_);
    techLayer_->runAction(FadeIn::create(0.5f));
}

bool ZvPlayScene::onTechLayerTouchBegan(Touch*, Event*) {
    if (!techLayer_) {
        return false;
    }
    closeTechLayer();
    return true;
}

void ZvPlayScene::closeTechLayer() {
    if (!techLayer_) {
        return;
    }
    Layer* layer = techLayer_;
    layer->stopAllActions();
    layer->runAction(Sequence::create(FadeOut::create(0.3f), CallFunc::create([this, layer] {
                                          if (techLayer_ == layer) {
                                              techLayer_ = nullptr;
                                          }
                                          layer->removeFromParentAndCleanup(true);
                                      }),
                                      nullptr));
    gameResume();
}

void ZvPlayScene::showTechAimOp() {
    openTechLayer();
    Sprite* text =
        Sprite::create(ZvGameShared::getInstance()->getResNameML("helps/help_txt_aim_oprate"));
    text->setPosition(Vec2(winWidth_ / 2.0f, 200.0f));
    techLayer_->addChild(text);
    Sprite* wheel = Sprite::create("helps/help_aim_wheel.png");
    wheel->setPosition(Vec2(winWidth_ / 2.0f, 450.0f));
    techLayer_->addChild(wheel);
    Sprite* centre = Sprite::create("helps/help_aim_center.png");
    const Vec2 c(wheel->getContentSize().width / 2.0f, wheel->getContentSize().height / 2.0f);
    centre->setPosition(c);
    wheel->addChild(centre);
    Sprite* hand = Sprite::create("helps/help_hand_img.png");
    hand->setAnchorPoint(Vec2(0.2f, 1.0f));
    hand->setPosition(
        Vec2(centre->getContentSize().width / 2.0f, centre->getContentSize().height / 2.0f));
    centre->addChild(hand);
    Sprite* mark = Sprite::create("helps/help_aim_mark.png");
    const Vec2 m(winWidth_ / 2.0f, 700.0f);
    mark->setPosition(m);
    techLayer_->addChild(mark);

    centre->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.0f, c + Vec2(-100.0f, 0.0f)), MoveTo::create(2.0f, c + Vec2(100.0f, 0.0f)),
        MoveTo::create(1.0f, c), nullptr)));
    mark->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.0f, m + Vec2(-150.0f, 0.0f)), MoveTo::create(2.0f, m + Vec2(150.0f, 0.0f)),
        MoveTo::create(1.0f, m), nullptr)));
    text->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1.0f, 133), FadeTo::create(1.0f, 255), nullptr)));
}

void ZvPlayScene::showTechPropsOp(const Vec2& slotPos) {
    openTechLayer();
    Sprite* text =
        Sprite::create(ZvGameShared::getInstance()->getResNameML("helps/help_txt_use_props"));
    text->setPosition(Vec2(220.0f, 300.0f));
    techLayer_->addChild(text);
    Sprite* pointer = Sprite::create("helps/help_arrow01.png");
    pointer->setAnchorPoint(Vec2(1.0f, 0.5f));
    pointer->setPosition(slotPos);
    pointer->setRotation(30.0f);
    techLayer_->addChild(pointer);
    const Size size = pointer->getContentSize();
    const Vec2 s(size.width, size.height / 2.0f);
    Sprite* hand = Sprite::create("helps/help_hand_img.png");
    hand->setAnchorPoint(Vec2(0.2f, 1.0f));
    hand->setPosition(s);
    hand->setOpacity(0);
    hand->setScale(1.5f);
    pointer->addChild(hand);
    hand->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.3f, 1.0f), FadeIn::create(0.3f), nullptr),
                         EaseOut::create(MoveTo::create(1.0f, s + Vec2(-size.width, 0.0f)), 2.0f),
                         Spawn::create(ScaleTo::create(0.3f, 1.5f), FadeOut::create(0.3f), nullptr),
                         MoveTo::create(0.5f, s), nullptr)));
    text->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(1.0f, 133), FadeTo::create(1.0f, 255), nullptr)));
}
