// One enemy on the battle field: drawn from its role model, fighting with its role data,
// walking its plan, attacking when the rules allow, reacting to hits and buffs, falling and
// fading out. The battle drives it (per-frame update, once-per-second onBuffTick) and hears
// back through ZvRoleObjDelegate. Its plan is made by ZvRolePlanner, its buffs kept by
// ZvRoleBuffs, its sparks, numbers and buff pictures drawn by ZvRoleEffects.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle/ZvDamageInfo.h"
#include "data/ZvRefList.h"
#include "roles/ZvAnimatSpriteDelegate.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvPolicyStep.h"
#include "roles/ZvRoleBuffs.h"
#include "roles/ZvRoleModelInfo.h"
#include "roles/ZvRoleObjDelegate.h"

class ZvRoleDataInfo;

enum ROLE_OBJ_STATES : int16_t {
    ROLE_STATE_NEW = 0,      ///< created, not yet shown
    ROLE_STATE_ACTIVE = 1,   ///< on the field, moving and fighting
    ROLE_STATE_FALLING = 2,  ///< life is gone; playing the fall
    ROLE_STATE_DYING = 3,    ///< fading out
    ROLE_STATE_DEAD = 4,     ///< finished; the battle removes it
};

enum ROLE_ACTIONS : int16_t {
    ROLE_ACT_IDLE = 0,
    ROLE_ACT_WALK = 1,
    ROLE_ACT_ATTACK = 2,
    ROLE_ACT_UNDERATTACK = 3,
    ROLE_ACT_FALLDOWN = 4,
    ROLE_ACT_DIEING = 5,
};

/// Hit parts of a damage.
enum ZvHitPart : int {
    HIT_PART_BODY = 0,
    HIT_PART_HEAD = 1,
    HIT_PART_BLAST = 2,
    HIT_PART_POISON = 3,
};

class ZvRoleObj : public ZvBlendNode, public ZvAnimatSpriteDelegate {
  public:
    static constexpr float kBowX = 320.0f;
    static constexpr float kMeleeRangeY = 50.0f;
    static constexpr float kIdleReplanSeconds = 3.0f;
    static constexpr float kCoverWaitSeconds = 3.0f;

    /// A role for the role data `roleId` of the catalog; null when there is no such data.
    static ZvRoleObj* createRoleObj(int roleId, int roleIndex);
    /// A role from records at hand (the catalog's, or a test's); null without data.
    static ZvRoleObj* createRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex);
    /// The sprite sheets (".plist") a model's frames live in.
    static std::vector<std::string> modelSheets(const ZvRoleModelInfo* model);
    /// Loads the sprite sheets a model's frames live in (each once); the battle calls it ahead
    /// of time for the raiders a wave will bring, so their pictures decode before they appear.
    static void loadModelSheets(const ZvRoleModelInfo* model);
    /// The same for the model of a role data id; nothing for an id the catalog lacks.
    static void loadRoleSheets(int roleId);
    /// Unloads every loaded role sheet that none of these role data ids wears; its picture
    /// leaves memory and the device with the last sprite showing it.
    static void unloadSheetsNotWornBy(const std::set<int>& roleIds);
    ~ZvRoleObj() override;

    // ---- properties ------------------------------------------------------------------------
    virtual ZvRoleObjDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvRoleObjDelegate* delegate) { delegate_ = delegate; }
    virtual ROLE_OBJ_STATES getCurState() const { return curState_; }
    virtual void setCurState(ROLE_OBJ_STATES state) { curState_ = state; }
    virtual ROLE_ACTIONS getCurAction() const { return curAction_; }
    virtual void setCurAction(ROLE_ACTIONS action) { curAction_ = action; }
    virtual int16_t getCurDir() const { return curDir_; }
    /// Directions 2 and 3 face right and draw the role mirrored.
    virtual void setCurDir(int16_t dir);
    virtual int16_t getDeadReason() const { return deadReason_; }
    virtual void setDeadReason(int16_t reason) { deadReason_ = reason; }
    virtual int16_t getHitScore() const { return hitScore_; }
    virtual void setHitScore(int16_t score) { hitScore_ = score; }
    virtual ZvRoleModelInfo* getBodyModel() const { return bodyModel_; }
    virtual void setBodyModel(ZvRoleModelInfo* model) { bodyModel_ = model; }
    virtual ZvRoleDataInfo* getRoleData() const { return roleData_; }
    virtual void setRoleData(ZvRoleDataInfo* data) { roleData_ = data; }
    virtual int32_t getRoleIndex() const { return roleIndex_; }
    virtual void setRoleIndex(int32_t index) { roleIndex_ = index; }

    // ---- the animation sprite's listener ---------------------------------------------------
    void onFrameChanged(ZvAnimatSprite* sender, uint16_t frameNumber) override;
    void onAnimatFinished(ZvAnimatSprite* sender) override;

    // ---- place and look --------------------------------------------------------------------
    void setCurPos(const lark::Vec2& pos);
    const lark::Vec2& getCurPos() const { return curPos_; }
    /// Depth, scale and drawing order from the ground position.
    void updateViewOrder();
    void roleApear();
    void roleActIdle();
    void roleActWalk();
    void roleAttack();
    void roleActUnderAttack();
    void roleActFallDown();
    void roleActDieing();
    void roleActDead();

    // ---- attack rules ----------------------------------------------------------------------
    bool isCouldAttack() const;
    /// Melee range: a role with a blow close to the player.
    bool isNearlyAttackable() const;
    bool isShootReachable() const;
    void executeFrameEvent(const std::string& command, const lark::Vec2& pos);

    /// The battle's per-frame call.
    void update(float dt) override;

    // ---- the plan --------------------------------------------------------------------------
    /// Plans the way down from the map objects (obstacles are picked by kind) and starts it.
    void updateNpcPolicy(const std::vector<ZvSceneObject*>& mapObjects);
    void excuteCurPolicy();
    void onCurPolicyStepOver();
    void roleMoveTo(const lark::Vec2& target);
    void roleWaitForwhile(float seconds);
    void onRoleReachThePoint();
    void onRoleWaitFinished();
    /// The obstacle whose widened front edge the line from `from` to `to` crosses; the last
    /// one in list order when several do.
    static ZvMapBlendShape* getBlockedObj(const lark::Vec2& from, const lark::Vec2& to,
                                          const std::vector<ZvSceneObject*>& obstacles);
    const ZvRefList<ZvPolicyStep>& getPolicySteps() const { return policySteps_; }
    bool isMoving() const { return moving_; }
    bool isWaiting() const { return waiting_; }
    const lark::Vec2& getMoveTarget() const { return moveTarget_; }

    // ---- damage, buffs and death -----------------------------------------------------------
    /// Takes damage; `pos` is the point hit in the role's space.
    void underAttack(int part, const ZvDamageInfo& info, const lark::Vec2& pos);
    void reduceLife(int amount);
    int getMaxScore() const;
    void addBuff(ZvBuffInfo* buff);
    void removeTagBuff(ZvBuffInfo* buff);
    void removeAllBuffs() { buffs_.removeAll(); }
    ZvBuffInfo* getRoleBuff(GameBuffTypes type) const { return buffs_.find(type); }
    bool isRoleFixed() const { return getRoleBuff(BUFF_TYPE_TRAP) != nullptr; }
    void onRoleFixedOver();
    /// The battle's once-per-second call.
    void onBuffTick() { buffs_.tick(); }
    void updateRoleStatus();
    const ZvRefList<ZvBuffInfo>& getBuffs() const { return buffs_.list(); }

    int getLife() const { return life_; }
    float getCurSpeed() const { return curSpeed_; }
    float getCurAttackInterval() const { return curAttackInterval_; }
    float getAttackCooldown() const { return attackCooldown_; }
    float getShootRange() const { return shootRange_; }
    bool hasMeleeAction() const { return hasMelee_; }
    bool hasShootAction() const { return hasShoot_; }
    ZvRoleActionInfo* getCurActionInfo() const { return curActionInfo_; }
    ROLE_ACTIONS getPrevAction() const { return prevAction_; }

    /// Read by the battle to scatter this role's shots.
    float aimRefDist = 300.0f;

  protected:
    ZvRoleObj() = default;
    bool initRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex);

  private:
    bool isRoleType1() const;
    float groundLine() const;
    /// The first of `names` the model has, or null.
    ZvRoleActionInfo* pickAction(std::initializer_list<const char*> names) const;
    bool facesSide() const { return curDir_ == 0 || curDir_ == 3; }
    /// Shows the action's blend unless it is already shown; true when a new play began.
    bool showAction(ZvRoleActionInfo* action, uint16_t loops, bool restart);
    void advanceMove(float dt);
    void advanceWait(float dt);
    void updateActive(float dt);

    ZvRoleObjDelegate* delegate_ = nullptr;
    ROLE_OBJ_STATES curState_ = ROLE_STATE_NEW;
    ROLE_ACTIONS curAction_ = ROLE_ACT_IDLE;
    ROLE_ACTIONS prevAction_ = ROLE_ACT_IDLE;
    int16_t curDir_ = 0;
    int16_t deadReason_ = 0;
    int16_t hitScore_ = 0;
    ZvRoleModelInfo* bodyModel_ = nullptr;  // borrowed from the catalog
    ZvRoleDataInfo* roleData_ = nullptr;    // borrowed from the catalog
    int32_t roleIndex_ = 0;

    lark::Vec2 curPos_;
    ZvRoleActionInfo* curActionInfo_ = nullptr;  // borrowed from the model
    bool hasMelee_ = false;
    bool hasShoot_ = false;
    int32_t life_ = 0;
    float baseSpeed_ = 0.0f;
    float curSpeed_ = 0.0f;
    float baseAttackInterval_ = 0.0f;
    float curAttackInterval_ = 0.0f;
    float attackCooldown_ = 0.0f;
    float shootRange_ = 700.0f;
    float idleTime_ = 0.0f;

    lark::Vec2 moveTarget_;
    bool moving_ = false;
    bool waiting_ = false;
    float waitDuration_ = 0.0f;
    float waitElapsed_ = 0.0f;
    ZvRefList<ZvPolicyStep> policySteps_;

    ZvRoleBuffs buffs_{*this};
};
