// The battle: one stage or a free-shoot run, with its HUD, aiming controls, arrows, hits,
// enemy waves, props and item bag, map, tutorials and the end of the stage.
#pragma once

#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "battle/ZvArrow.h"
#include "battle/ZvBattleRules.h"
#include "data/ZvEnemyDirectInfo.h"
#include "data/ZvPropsItemGroup.h"
#include "data/ZvRefList.h"
#include "roles/ZvRoleObj.h"
#include "roles/ZvSceneObject.h"
#include "save/MyInt.h"
#include "scenes/ZvPauseScene.h"
#include "scenes/ZvStageOverScene.h"

namespace tinyxml2 {
class XMLElement;
}

namespace lark {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Layer;
class LayerColor;
class LabelAtlas;
class LabelBMFont;
class Button;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
class Touch;
class Event;
}  // namespace lark

class ZvBlendNode;
class ZvMapBlendShape;
class ZvPropsInScene;

/// The scene's life states; no state has the value 1.
enum PLAY_SCENE_STATES {
    PLAY_STATE_IDLE = 0,
    PLAY_STATE_PLAYING = 2,
    PLAY_STATE_OVER = 3,
};

/// The bow's states.
enum BOW_STATES {
    BOW_STATE_IDLE = 0,
    BOW_STATE_LOADING = 1,
    BOW_STATE_LOADED = 2,
    BOW_STATE_DRAWN = 3,
    BOW_STATE_RELEASED = 4,
};

class ZvPlayScene : public BaseScene,
                    public ZvPauseSceneDelegate,
                    public ZvSceneObjectDelegate,
                    public ZvRoleObjDelegate,
                    public ZvArrowDelegate,
                    public ZvStageOverSceneDelegate {
  public:
    static BaseScene* createPlayScene();
    static ZvPlayScene* create(void* data);

    // ---- node and scene hooks ---------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onNotify(unsigned int code, void* data) override;
    void cleanUpScene() override;
    void onCreate(void* data) override;

    // ---- own operations -------------------------------------------------------------------
    virtual PLAY_SCENE_STATES getCurState() const { return curState_; }
    virtual void setCurState(PLAY_SCENE_STATES state) { curState_ = state; }
    virtual void onSecondUpdate(float dt);
    void checkArrowCollid(lark::Ref* arrow) override;
    void pauseSceneDismissed() override;
    void roleAttack(lark::Ref* role, const lark::Vec2& pos) override;
    void roleShootAtt(lark::Ref* role, const lark::Vec2& offset) override;
    void roleHittedDown(lark::Ref* role) override;
    void roleDead(lark::Ref* role) override;
    ZvSceneObject* getBlockedObj(const lark::Vec2& from, const lark::Vec2& to) override;
    void stageOverSceneDismissed() override;

    // ---- set-up and flow (stage lifecycle) --------------------------------------------------
    void initStageDatas();
    void gameStart();
    void restartGame();
    std::string getStageInfo() const;
    void addEnemyToScene();
    /// Brings one role of the given role data onto the field at a ground point; null when
    /// the catalog has no such role.
    ZvRoleObj* putRoleOnField(int roleId, const lark::Vec2& position);
    void showGameOver(int result);
    void clearStageStates();
    void gamePause();
    void gameResume();
    void menuBtnPauseCallback(lark::Ref* sender);
    void backKeyPressed();
    void releaseAllRoleInScene();
    void releaseAllArrowsInScene();

    // ---- player figures and HUD -------------------------------------------------------------
    void updateArrowNum();
    void updateEnemysNum();
    void updatePlayerInfo();
    void updatePlayerHpBar();
    void playUnderAttackEff(float strength);
    void playUnderAttackEffDone();

    // ---- aiming and shooting ----------------------------------------------------------------
    bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    void onTouchMoved(lark::Touch* touch, lark::Event* event);
    void onTouchEnded(lark::Touch* touch, lark::Event* event);
    void showCtlWheel(const lark::Vec2& p);
    void onControlWheel(const lark::Vec2& p);
    void hideCtlWheel();
    void onUpdateCtl(float dt);
    void updateAimMoveSpeed();
    void moveAimFocusTo(const lark::Vec2& p);
    void updateAimMark();
    void resetPlayerBow();
    void actLoadArrow();
    void actLoadArrowDone();
    void actAimming();
    void actShootTag();
    void actShootTagDone();
    void shootOnPos(const lark::Vec2& target, float power);
    /// Enters an arrow in the battle's list; the battle removes it once it is done.
    void trackArrow(ZvArrow* arrow) { arrows_.pushBack(arrow); }

    // ---- hits and damage --------------------------------------------------------------------
    void checkCollid(ZvArrow* arrow);
    void arrowOnRole(ZvArrow* arrow, ZvRoleObj* role, int part);
    void arrowOnShape(ZvArrow* arrow, ZvBlendNode* node);
    void roleGetDamage(ZvRoleObj* role, const ZvDamageInfo& info, const lark::Vec2& localPos,
                       int part);
    void roleBulletHitted(ZvRoleObj* role);
    void playerUnderAttack(const ZvDamageInfo& info);
    /// A role's blow or missile reaches the player for its attack value, spread ±10 %.
    void takeBlowFrom(ZvRoleObj* role);

    // ---- item bag and props -----------------------------------------------------------------
    void initItemBag();
    void updateBagItems();
    void updateBagItemsSelInfo();
    void expandBagBox();
    void collapseBagBox();
    void menuBtnBagCallback(lark::Ref* sender);
    void onBagBoxExpanded();
    bool isOnBagBox(const lark::Vec2& p) const;
    void hidePropsTips();
    void setPropsAimmer(const lark::Vec2& p);
    void usePropsToArea(int bagIndex, const lark::Vec2& pos);
    void throwBombTo(const lark::Vec2& target, int radius, int damage);
    void onBombExplode(lark::Sprite* bomb, int radius, int damage);
    void plantTrapTo(const lark::Vec2& pos, int type, float radius, float lifetime, int value);
    void enablePis(ZvPropsInScene* prop);

    // ---- map --------------------------------------------------------------------------------
    void loadSceneInfo(const char* file);
    void parseSceneObjectNodeData(const tinyxml2::XMLElement* element);
    void parseBaseItemInfo(const tinyxml2::XMLElement* element, ZvSceneObject* obj);
    void releaseSceneObjList();
    void initClouds();
    void onCloudsMove(float dt);
    void updateElementViewInScene(lark::Node* node);

    // ---- tutorials --------------------------------------------------------------------------
    void openTechLayer();
    void closeTechLayer();
    bool onTechLayerTouchBegan(lark::Touch* touch, lark::Event* event);
    void showTechAimOp();
    void showTechPropsOp(const lark::Vec2& slotPos);

    // ---- what the autoplay, the report and the tests read -----------------------------------
    int getBowState() const { return bowState_; }
    const lark::Vec2& getAimFocus() const { return aimFocus_; }
    float getSteadiness() const { return steadiness_; }
    float getAimSpeed() const { return aimSpeed_; }
    float getAimTime() const { return aimTime_; }
    const ZvAimFigures& getAimFigures() const { return figures_; }
    const std::vector<ZvRoleObj*>& getRoles() const { return roles_.items(); }
    const std::vector<ZvArrow*>& getArrows() const { return arrows_.items(); }
    const std::vector<ZvPropsInScene*>& getProps() const { return props_.items(); }
    const std::vector<ZvBlendNode*>& getCollidables() const { return collidables_.items(); }
    const std::vector<ZvSceneObject*>& getSceneObjects() const { return sceneObjects_.items(); }
    size_t getPendingSpawnCount() const { return pendingSpawns_.size(); }
    int getMaxRolesOnField() const { return maxRolesOnField_; }
    int getFreeLevel() const { return freeLevel_; }
    float getSpawnTimer() const { return spawnTimer_; }
    float getSpawnDelay() const { return spawnDelay_; }
    int getPlayerHp() const { return playerHp_.getNum(); }
    int getArrowsLeft() const { return arrowsLeft_.getNum(); }
    int getKillScore() const { return killScore_.getNum(); }
    int getShotCount() const { return shotCount_.getNum(); }
    int getHitCount() const { return hitCount_.getNum(); }
    int getHeadShotCount() const { return headShotCount_.getNum(); }
    int getKillCount() const { return killCount_; }
    int getMaxScoreSum() const { return maxScoreSum_; }
    int getStageId() const { return stageId_; }
    bool isFreeMode() const;
    bool isCurtainShown() const;
    bool hasTechLayer() const { return techLayer_ != nullptr; }
    int getGameOverCount() const { return gameOverCount_; }
    const StageOverResultInfo& getLastResult() const { return lastResult_; }
    lark::Node* getMapLayer() const { return mapLayer_; }
    lark::Node* getControlWheel() const;
    lark::Node* getBagBox() const;
    /// Window position of the centre of the slot showing `bagIndex`; false when none does.
    bool getBagSlotCentre(int bagIndex, lark::Vec2& centre) const;
    float getHorizon() const { return horizon_; }
    const lark::Vec2& getSpawnRange() const { return spawnRange_; }
    /// Where the bow's arrows leave from, in window coordinates.
    lark::Vec2 getShotStart() const;
    /// How far the wheel ball travels from the wheel's centre: the full push.
    float getWheelReach() const;
    bool isBagExpanded() const { return bagExpanded_; }
    ZvStageOverScene* getStageOverScene() const { return stageOverScene_; }
    ZvPauseScene* getPauseScene() const { return pauseScene_; }

    ~ZvPlayScene() override;

  protected:
    ZvPlayScene() = default;

  private:
    void buildHud();
    void buildBow();
    void buildWheel();
    void buildCounters();
    /// An icon of the HUD with its digit counter beside it.
    lark::Sprite* hudCounter(const char* iconFrame, const lark::Vec2& at, lark::LabelAtlas*& count);
    void buildBars();
    void buildCurtain();
    void registerListeners();
    void startMap();
    void fillPendingSpawns(const std::string& enemyList);
    void chooseStageWave();
    bool fillFreeLevelWave();
    void spawnEntry(ZvEnemyDirectInfo* entry);
    void updateRoles(float dt);
    void offerRoleToProps(ZvRoleObj* role);
    void removeFinishedArrows();
    void updateBagDrag(float dt);
    void ageProps(float dt);
    void resetAimFigures();
    void showCoinGain(ZvRoleObj* role, int coins);
    void handleDrop(ZvRoleObj* role, const ZvPropsItemGroup& drop);
    void onBagTouchBegan();
    void onBagTouchMoved();
    void onBagTouchEnded();
    void applyCloudDrift(lark::Sprite* cloud, float dt);
    void reportOutcome(int result, const ZvStageScore& score);
    void syncMapSheets();
    ZvSceneObject* makeSceneObject(int type);
    /// Saves and switches to the main menu; with `missingStage` a toast there says why.
    static void leaveForMainMenu(bool missingStage);

    PLAY_SCENE_STATES curState_ = PLAY_STATE_IDLE;
    float winWidth_ = 640.0f;
    float winHeight_ = 1136.0f;

    // stage figures
    float spawnTimer_ = 0.0f;
    float spawnDelay_ = 0.0f;
    int maxRolesOnField_ = 5;
    int freeLevel_ = 0;
    int stageId_ = 0;
    MyInt playerHp_;
    MyInt arrowsLeft_;
    int shownArrows_ = -1;
    int shownLevel_ = 0;
    int shownExp_ = 0;
    ZvAimFigures figures_;
    float attrStr_ = 0.0f;
    float attrAccr_ = 0.0f;
    float attrCtrl_ = 0.0f;
    MyInt killScore_;
    MyInt shotCount_;
    MyInt hitCount_;
    MyInt headShotCount_;
    int killCount_ = 0;
    int maxScoreSum_ = 0;
    float flashLevel_ = 0.0f;
    bool stageReady_ = false;
    int gameOverCount_ = 0;
    StageOverResultInfo lastResult_{};
    unsigned stageStartFrame_ = 0;

    // collections
    ZvRefList<lark::Sprite> clouds_;
    ZvRefList<ZvSceneObject> sceneObjects_;
    ZvRefList<ZvMapBlendShape> blendShapes_;
    ZvRefList<ZvBlendNode> collidables_;
    ZvRefList<ZvRoleObj> roles_;
    ZvRefList<ZvArrow> arrows_;
    ZvRefList<ZvEnemyDirectInfo> pendingSpawns_;
    ZvRefList<ZvPropsInScene> props_;
    ZvRefList<lark::Sprite> bagSlots_;

    // map values
    float horizon_ = 0.0f;
    lark::Vec2 spawnRange_;
    std::string bgImage_;
    std::string skyImage_;
    std::string preloads_;

    // HUD
    lark::Node* mapLayer_ = nullptr;
    lark::Node* aimMark_ = nullptr;
    lark::Sprite* aimPieces_[4] = {nullptr, nullptr, nullptr, nullptr};
    lark::Sprite* wheelMark_ = nullptr;
    lark::Node* bow_ = nullptr;
    lark::Sprite* bowBody_ = nullptr;
    lark::Sprite* bowString_ = nullptr;
    lark::Sprite* nockedArrow_ = nullptr;
    lark::Sprite* controlWheel_ = nullptr;
    lark::ProgressTimer* powerRing_ = nullptr;
    lark::Sprite* wheelBall_ = nullptr;
    lark::LayerColor* redFlash_ = nullptr;
    lark::Sprite* arrowIcon_ = nullptr;
    lark::LabelAtlas* arrowCount_ = nullptr;
    lark::Sprite* enemyIcon_ = nullptr;
    lark::LabelAtlas* enemyCount_ = nullptr;
    lark::ProgressTimer* hpFill_ = nullptr;
    lark::ProgressTimer* expFill_ = nullptr;
    lark::Sprite* levelCaption_ = nullptr;
    lark::LabelAtlas* levelNumber_ = nullptr;
    lark::LayerColor* curtain_ = nullptr;
    lark::LabelBMFont* stageTitle_ = nullptr;
    lark::Vec2 bowOrigin_;
    lark::Vec2 bombOrigin_;
    lark::Node* propAimer_ = nullptr;
    lark::Sprite* propAimMark_ = nullptr;
    lark::EventListenerKeyboard* keyListener_ = nullptr;
    lark::EventListenerTouchOneByOne* touchListener_ = nullptr;
    ZvPauseScene* pauseScene_ = nullptr;
    ZvStageOverScene* stageOverScene_ = nullptr;

    // aiming
    int bowState_ = BOW_STATE_IDLE;
    lark::Vec2 aimFocus_;
    float aimTime_ = 0.0f;
    float steadiness_ = 0.0f;
    float aimSpeed_ = 200.0f;
    float wheelAngle_ = 0.0f;
    float wheelSpeed_ = 0.0f;
    bool touchActive_ = false;
    bool bagTouch_ = false;
    lark::Vec2 touchPos_;
    float holdTime_ = 0.0f;

    // bag
    lark::Vec2 bagClosedPos_;
    bool bagExpanded_ = false;
    int bagItemCount_ = 0;
    int selectedBagIndex_ = -1;
    lark::Sprite* selectedIcon_ = nullptr;
    lark::Sprite* dragIcon_ = nullptr;
    lark::Vec2 propTarget_;
    float tipDescScale_ = 0.8f;
    lark::Sprite* bagBox_ = nullptr;
    lark::Button* bagToggle_ = nullptr;
    lark::Sprite* selectionFrame_ = nullptr;
    lark::Node* tooltip_ = nullptr;
    lark::Scale9Sprite* tooltipBox_ = nullptr;
    lark::LabelBMFont* tooltipTitle_ = nullptr;
    lark::LabelBMFont* tooltipDesc_ = nullptr;

    // tutorials
    lark::Layer* techLayer_ = nullptr;
    bool aimTechPending_ = false;
    bool propsTechPending_ = false;
};
