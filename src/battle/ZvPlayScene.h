// The battle: one stage or a free-shoot run. The scene is the conductor: it owns the stage's
// lifecycle, the order of each frame and second, pause and the end of a stage, and it creates
// and wires the parts that do the work (aim control, hit resolver, item bag, map, waves, HUD,
// kill rewards, tutorials, keys, and the input that routes touches and keys to them). Its
// forwarding operations keep old entry points.
#pragma once

#include <string>
#include <vector>

#include "app/BaseScene.h"
#include "battle/ZvAimControl.h"
#include "battle/ZvArrow.h"
#include "battle/ZvBattleEffects.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleHud.h"
#include "battle/ZvBattleInput.h"
#include "battle/ZvBattleKeys.h"
#include "battle/ZvBattleMap.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvBattleScoreboard.h"
#include "battle/ZvBattleTally.h"
#include "battle/ZvBattleTutorials.h"
#include "battle/ZvBattleWaves.h"
#include "battle/ZvFieldLayer.h"
#include "battle/ZvHitResolver.h"
#include "battle/ZvItemBag.h"
#include "battle/ZvKillRewards.h"
#include "roles/ZvRoleObj.h"
#include "roles/ZvSceneObject.h"
#include "scenes/ZvPauseScene.h"
#include "scenes/ZvStageOverScene.h"

/// The scene's life states; no state has the value 1.
enum PLAY_SCENE_STATES {
    PLAY_STATE_IDLE = 0,
    PLAY_STATE_PLAYING = 2,
    PLAY_STATE_OVER = 3,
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

    // ---- own operations and the delegates ---------------------------------------------------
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

    // ---- the stage's lifecycle --------------------------------------------------------------
    void initStageDatas();
    void gameStart();
    void restartGame();
    std::string getStageInfo() const;
    void showGameOver(int result);
    void clearStageStates();
    void gamePause();
    void gameResume();
    void menuBtnPauseCallback(lark::Ref* sender);
    /// Opens the pause page over the battle and holds the battle.
    void showPause();
    void backKeyPressed();
    void releaseAllRoleInScene() { field_.releaseAllRoles(); }
    void releaseAllArrowsInScene() { field_.arrows.clear(); }

    // ---- forwards to the parts --------------------------------------------------------------
    void addEnemyToScene() { waves_.addEnemyToScene(); }
    ZvRoleObj* putRoleOnField(int roleId, const lark::Vec2& position) {
        return waves_.putRoleOnField(roleId, position);
    }
    void updateArrowNum() { hud_.updateArrowNum(tally_.arrowsLeft.getNum()); }
    void updateEnemysNum() {
        hud_.updateEnemysNum(waves_.enemiesLeft());
        scoreboard_.showWaveLeft(raidersStanding());
    }
    void updatePlayerInfo() { hud_.updatePlayerInfo(); }
    void updatePlayerHpBar() { hud_.updatePlayerHpBar(tally_.playerHp.getNum()); }
    void playUnderAttackEff(float strength) { hud_.playUnderAttackEff(strength); }
    void shootOnPos(const lark::Vec2& target, float power) { aim_.shootOnPos(target, power); }
    /// Enters an arrow in the battle's list; the battle removes it once it is done.
    void trackArrow(ZvArrow* arrow) { field_.arrows.pushBack(arrow); }
    void checkCollid(ZvArrow* arrow) { hits_.checkCollid(arrow); }
    void arrowOnRole(ZvArrow* arrow, ZvRoleObj* role, int part) {
        hits_.arrowOnRole(arrow, role, part);
    }
    void roleGetDamage(ZvRoleObj* role, const ZvDamageInfo& info, const lark::Vec2& localPos,
                       int part) {
        ZvHitResolver::roleGetDamage(role, info, localPos, part);
    }
    void playerUnderAttack(const ZvDamageInfo& info) { hits_.playerUnderAttack(info); }
    void updateBagItems() { bag_.updateBagItems(); }
    void expandBagBox() { bag_.expandBagBox(); }
    void collapseBagBox() { bag_.collapseBagBox(); }
    void usePropsToArea(int bagIndex, const lark::Vec2& pos) { bag_.usePropsToArea(bagIndex, pos); }
    void onBombExplode(lark::Sprite* bomb, int radius, int damage) {
        bag_.onBombExplode(bomb, radius, damage);
    }
    void plantTrapTo(const lark::Vec2& pos, int type, float radius, float lifetime, int value) {
        bag_.plantTrapTo(pos, type, radius, lifetime, value);
    }
    void loadSceneInfo(const char* file) { map_.loadSceneInfo(file); }

    // ---- the parts and what the autoplay, the report and the tests read ---------------------
    ZvAimControl& aimControl() { return aim_; }
    ZvItemBag& itemBag() { return bag_; }
    ZvBattleKeys& battleKeys() { return keys_; }
    int getBowState() const { return aim_.getBowState(); }
    const lark::Vec2& getAimFocus() const { return aim_.getAimFocus(); }
    float getSteadiness() const { return aim_.getSteadiness(); }
    float getAimSpeed() const { return aim_.getAimSpeed(); }
    float getAimTime() const { return aim_.getAimTime(); }
    const ZvAimFigures& getAimFigures() const { return aim_.getAimFigures(); }
    const std::vector<ZvRoleObj*>& getRoles() const { return field_.roles.items(); }
    const std::vector<ZvArrow*>& getArrows() const { return field_.arrows.items(); }
    const std::vector<ZvPropsInScene*>& getProps() const { return bag_.getProps(); }
    const std::vector<ZvBlendNode*>& getCollidables() const { return field_.collidables.items(); }
    const std::vector<ZvSceneObject*>& getSceneObjects() const { return map_.getSceneObjects(); }
    size_t getPendingSpawnCount() const { return waves_.getPendingSpawnCount(); }
    int getMaxRolesOnField() const { return waves_.getMaxRolesOnField(); }
    int getFreeLevel() const { return waves_.getFreeLevel(); }
    float getSpawnTimer() const { return waves_.getSpawnTimer(); }
    float getSpawnDelay() const { return waves_.getSpawnDelay(); }
    int getPlayerHp() const { return tally_.playerHp.getNum(); }
    int getArrowsLeft() const { return tally_.arrowsLeft.getNum(); }
    int getKillScore() const { return tally_.killScore.getNum(); }
    int getShotCount() const { return tally_.shotCount.getNum(); }
    int getHitCount() const { return tally_.hitCount.getNum(); }
    int getHeadShotCount() const { return tally_.headShotCount.getNum(); }
    int getKillCount() const { return tally_.killCount; }
    int getMaxScoreSum() const { return tally_.maxScoreSum; }
    int getStageId() const { return stageId_; }
    bool isFreeMode() const;
    bool isCurtainShown() const;
    unsigned char getCurtainOpacity() const { return hud_.curtainOpacity(); }
    bool hasTechLayer() const { return tutorials_.hasTechLayer(); }
    lark::Node* getTechLayer() const;
    int getGameOverCount() const { return gameOverCount_; }
    const StageOverResultInfo& getLastResult() const { return lastResult_; }
    lark::Node* getMapLayer() const { return field_.mapLayer; }
    ZvFieldLayer* getFieldLayer() const { return fieldLayer_; }
    const ZvBattleScoreboard& getScoreboard() const { return scoreboard_; }
    /// Free shoot: the score the run would end with now (its hit points are gone by then).
    int getLiveScore() const;
    lark::Node* getControlWheel() const { return aim_.getControlWheel(); }
    lark::Node* getArrowIcon() const { return hud_.getArrowIcon(); }
    lark::Node* getBagDragIcon() const { return bag_.getDragIcon(); }
    lark::Node* getBagBox() const { return bag_.getBagBox(); }
    /// Window position of the centre of the slot showing `bagIndex`; false when none does.
    bool getBagSlotCentre(int bagIndex, lark::Vec2& centre) const {
        return bag_.getBagSlotCentre(bagIndex, centre);
    }
    float getHorizon() const { return map_.getHorizon(); }
    const lark::Vec2& getSpawnRange() const { return map_.getSpawnRange(); }
    lark::Vec2 getShotStart() const { return aim_.getShotStart(); }
    float getWheelReach() const { return aim_.getWheelReach(); }
    bool isBagExpanded() const { return bag_.isBagExpanded(); }
    ZvStageOverScene* getStageOverScene() const { return stageOverScene_; }
    ZvPauseScene* getPauseScene() const { return pauseScene_; }

    ~ZvPlayScene() override;

  protected:
    ZvPlayScene() = default;

  private:
    void wireParts();
    void resetTally();
    void updateRoles(float dt);
    /// The wave's raiders still to come or still on their feet: the wave's progress counts a
    /// raider as it falls, not when its body has faded from the field.
    int raidersStanding() const;
    void reportOutcome(int result, const ZvStageScore& score);
    void wireEffects();
    /// Window point of the middle of the bag's tab, where dropped items fly to.
    lark::Vec2 bagTabCentre() const;
    /// Saves and switches to the main menu; with `missingStage` a toast there says why.
    static void leaveForMainMenu(bool missingStage);
    /// Saves and leaves for the main menu from the pause page or the result.
    void leaveFromOverlay();

    PLAY_SCENE_STATES curState_ = PLAY_STATE_IDLE;
    float winWidth_ = 640.0f;
    float winHeight_ = 1136.0f;
    int stageId_ = 0;
    bool stageReady_ = false;
    int gameOverCount_ = 0;
    StageOverResultInfo lastResult_{};
    unsigned stageStartFrame_ = 0;

    // the parts, in the order they depend on each other
    ZvBattleField field_;
    ZvBattleTally tally_;
    ZvBattleMap map_{field_, this};
    ZvBattleHud hud_;
    ZvAimControl aim_{field_, tally_};
    ZvHitResolver hits_{field_, tally_};
    ZvItemBag bag_{field_};
    ZvBattleWaves waves_{field_, tally_, map_};
    ZvBattleTutorials tutorials_;
    ZvKillRewards rewards_{tally_};
    // for the eye and ear only: nothing above reads them
    ZvFieldLayer* fieldLayer_ = nullptr;
    ZvBattleEffects effects_;
    ZvBattleScoreboard scoreboard_;
    ZvBattleKeys keys_{aim_, bag_};
    ZvBattleInput input_{aim_, bag_, keys_};

    ZvPauseScene* pauseScene_ = nullptr;
    ZvStageOverScene* stageOverScene_ = nullptr;
};
