/*
 * Drives one enemy from creation to removal through a life state and a current action that chooses
 * the picture. Each frame of an active role lets the attack cooldown run, tries to attack, then
 * moves, waits or idles, following a queue of plan steps whose front is the step in progress. A
 * blow or shot is reported when the animation reaches a frame with an event, not when the attack
 * starts, and the animation's end decides the next action. Adding or removing a single buff
 * recalculates speed and frame rate from base values, so repeated changes do not pile up.
 */
#include "roles/ZvRoleObj.h"

#include <algorithm>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvRoleEffects.h"
#include "roles/ZvRolePlanner.h"
#include "roles/ZvSceneObject.h"

using lark::Vec2;

namespace {

// Cap on the frame speed ratio; it also stands in when the slow ratio is not positive and cannot
// be inverted.
constexpr float kSlowestAnimation = 5.0f;

}  // namespace

// ---- creation -------------------------------------------------------------------------------

ZvRoleObj* ZvRoleObj::createRoleObj(int roleId, int roleIndex) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    ZvRoleDataInfo* data = shared->getRoleDataInfo(roleId);
    // A null model is accepted further on: such a role is still created, and its first update
    // takes it off the field.
    ZvRoleModelInfo* model = data ? shared->getRoleModelInfo(data->role_model) : nullptr;
    return createRoleObj(data, model, roleIndex);
}

ZvRoleObj* ZvRoleObj::createRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex) {
    if (!data) {
        return nullptr;
    }
    auto* role = new ZvRoleObj();
    role->initRoleObj(data, model, roleIndex);
    // The caller gets no owning reference and must retain the role or add it to a parent to keep
    // it.
    role->autorelease();
    return role;
}

std::vector<std::string> ZvRoleObj::modelSheets(const ZvRoleModelInfo* model) {
    std::vector<std::string> sheets;
    if (model) {
        for (const std::string& name : ZvCatalogParser::split(model->resName, ',')) {
            // Names of three characters or fewer, empty pieces included, are skipped: "hero,ab"
            // gives only "hero.plist".
            if (name.size() > 3) {
                sheets.push_back(name + ".plist");
            }
        }
    }
    return sheets;
}

void ZvRoleObj::loadModelSheets(const ZvRoleModelInfo* model) {
    for (const std::string& sheet : modelSheets(model)) {
        ZvGameShared::getInstance()->addGameResFile(sheet.c_str());
    }
}

// Collects the sheets still needed before unloading, so a sheet shared by two models stays while
// either id is listed. An id without role data protects nothing, and an empty set unloads every
// sheet on record.
void ZvRoleObj::unloadSheetsNotWornBy(const std::set<int>& roleIds) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    std::set<std::string> worn;
    for (int roleId : roleIds) {
        if (ZvRoleDataInfo* data = shared->getRoleDataInfo(roleId)) {
            for (std::string& sheet : modelSheets(shared->getRoleModelInfo(data->role_model))) {
                // The vector is a temporary that lives until the loop ends, so its strings can be
                // moved out.
                worn.insert(std::move(sheet));
            }
        }
    }
    // A copy: unloading changes the set.
    const std::set<std::string> loaded = shared->getGameResFiles();
    for (const std::string& sheet : loaded) {
        if (!worn.contains(sheet)) {
            shared->removeGameResFile(sheet.c_str());
        }
    }
}

void ZvRoleObj::loadRoleSheets(int roleId) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    if (ZvRoleDataInfo* data = shared->getRoleDataInfo(roleId)) {
        loadModelSheets(shared->getRoleModelInfo(data->role_model));
    }
}

// The sprite may be referenced elsewhere and outlive the role; without this it would call back
// into a destroyed object.
ZvRoleObj::~ZvRoleObj() {
    if (getAnimatSprite()) {
        getAnimatSprite()->setDelegate(nullptr);
    }
}

// `data` must not be null, which createRoleObj checks; `model` may be.
bool ZvRoleObj::initRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex) {
    initBlendNode();
    nodeKind = NODE_KIND_ROLE;
    roleIndex_ = roleIndex;
    roleData_ = data;
    bodyModel_ = model;
    loadModelSheets(model);
    if (model) {
        // What a role can do follows from the pictures its model has: "st" lets it shoot, "at"
        // lets it strike. Without a model both flags stay false.
        hasShoot_ = model->getRoleAction("st") != nullptr;
        hasMelee_ = model->getRoleAction("at") != nullptr;
    }
    ZvAnimatSprite* sprite = getAnimatSprite();
    sprite->setDelegate(this);
    if (data->color != lark::Color3B::WHITE) {
        sprite->setColor(data->color);
    }
    // Opacity must cascade for the fade in roleActDieing, which runs on this node, to reach the
    // sprite as well.
    setCascadeOpacityEnabled(true);
    sprite->setCascadeColorEnabled(true);
    baseSpeed_ = static_cast<float>(data->speed_val);
    life_ = data->max_hp;
    baseAttackInterval_ = data->att_speed;
    // Compared with curPos_.y in isShootReachable: a type 1 role must come down to 600 before it
    // may shoot, the others to 700.
    shootRange_ = isRoleType1() ? 600.0f : 700.0f;
    aimRefDist = isRoleType1() ? 400.0f : 300.0f;
    // Stays hidden until the first update calls roleApear.
    setVisible(false);
    updateViewOrder();
    // Needs the base speed and interval set above; before this call the current values are still
    // zero.
    updateRoleStatus();
    return true;
}

bool ZvRoleObj::isRoleType1() const {
    return roleData_ && roleData_->role_type == 1;
}

float ZvRoleObj::groundLine() const {
    return ZvGameShared::getInstance()->groundY;
}

// ---- place and look -------------------------------------------------------------------------

void ZvRoleObj::setCurDir(int16_t dir) {
    if (dir == curDir_) {
        return;
    }
    curDir_ = dir;
    setFlipedX(dir > 1);
}

// Planning and range checks use curPos_, which keeps the true position; only the drawn one is
// mirrored. With the ground line at 900, a y of 1000 is drawn at 800.
void ZvRoleObj::setCurPos(const Vec2& pos) {
    curPos_ = pos;
    float ground = groundLine();
    // Beyond the ground line the role is drawn mirrored below it, so it rises into view there.
    setPosition(pos.y > ground ? Vec2(pos.x, ground - (pos.y - ground)) : pos);
}

void ZvRoleObj::updateViewOrder() {
    // Depth is cut to a whole number, so scale and drawing order change only when the role crosses
    // into another depth. advanceMove reads depthZ too, to scale its step.
    int z = static_cast<int>(ZvGameShared::getZbyY(curPos_.y));
    if (z == depthZ) {
        return;
    }
    depthZ = z;
    setScale(ZvGameShared::getViewScale(z));
    int order = ZvGameShared::getSceneFgZ(z);
    int horizonOrder =
        ZvGameShared::getSceneFgZ(static_cast<int>(ZvGameShared::getZbyY(groundLine())));
    if (order < horizonOrder) {
        order = 4;  // behind the background picture, which hides it below the horizon
    }
    if (order != getLocalZOrder()) {
        setLocalZOrder(order);
    }
}

ZvRoleActionInfo* ZvRoleObj::pickAction(std::initializer_list<const char*> names) const {
    if (!bodyModel_) {
        return nullptr;
    }
    for (const char* name : names) {
        if (ZvRoleActionInfo* action = bodyModel_->getRoleAction(name)) {
            return action;
        }
    }
    return nullptr;
}

// False means that no new play began, so the caller cannot count on an end callback for this
// request. Idle and walk pass 0 loops; actions whose end leads to another action pass 1.
bool ZvRoleObj::showAction(ZvRoleActionInfo* action, uint16_t loops, bool restart) {
    if (!action || (action == curActionInfo_ && !restart)) {
        return false;
    }
    curActionInfo_ = action;
    // An action without a blend keeps the picture on screen; nothing new plays.
    if (!action->blend) {
        return false;
    }
    setBlendInfo(action->blend, loops);
    return true;
}

void ZvRoleObj::roleApear() {
    curState_ = ROLE_STATE_ACTIVE;
    setVisible(true);
}

void ZvRoleObj::roleActIdle() {
    prevAction_ = curAction_;
    curAction_ = ROLE_ACT_IDLE;
    // Directions 0 and 3 prefer "sl", 1 and 2 prefer "sd"; either one serves when the model lacks
    // the other.
    showAction(facesSide() ? pickAction({"sl", "sd"}) : pickAction({"sd", "sl"}), 0, false);
}

void ZvRoleObj::roleActWalk() {
    prevAction_ = curAction_;
    curAction_ = ROLE_ACT_WALK;
    showAction(facesSide() ? pickAction({"rl", "rd", "sd"}) : pickAction({"rd", "sd"}), 0, false);
}

void ZvRoleObj::roleActUnderAttack() {
    // A falling or dying role goes on with its death; a hit cannot take its place.
    if (curState_ != ROLE_STATE_ACTIVE) {
        return;
    }
    // A second hit during the reaction must not overwrite prevAction_, or onAnimatFinished would
    // forget that the role had been walking.
    if (curAction_ != ROLE_ACT_UNDERATTACK) {
        prevAction_ = curAction_;
    }
    curAction_ = ROLE_ACT_UNDERATTACK;
    showAction(facesSide() ? pickAction({"il", "id", "sd"}) : pickAction({"id", "sd"}), 1, false);
}

void ZvRoleObj::roleAttack() {
    if (!isCouldAttack()) {
        return;
    }
    // The blow wins over the shot inside melee range, even for a role that has both.
    const char* name = isNearlyAttackable() ? "at" : (hasShoot_ ? "st" : "sd");
    ZvRoleActionInfo* action = pickAction({name, "sd"});
    if (!action) {
        return;  // a model without pictures cannot attack
    }
    prevAction_ = curAction_;
    curAction_ = ROLE_ACT_ATTACK;
    // Restarts even when the same action is already current, so that its frame events fire again
    // for the new attack.
    if (!showAction(action, 1, true)) {
        // Nothing plays, so no end of the attack would ever come: it did not happen.
        curAction_ = prevAction_;
    }
}

void ZvRoleObj::roleActFallDown() {
    if (curState_ != ROLE_STATE_ACTIVE) {
        return;
    }
    removeAllBuffs();
    prevAction_ = curAction_;
    curAction_ = ROLE_ACT_FALLDOWN;
    // Set before the picture starts: from here on underAttack ignores hits, and a repeated call
    // returns at the check above.
    curState_ = ROLE_STATE_FALLING;
    ZvRoleActionInfo* fall =
        facesSide() ? pickAction({"dl", "dd", "sd"}) : pickAction({"dd", "sd"});
    if (!showAction(fall, 1, false)) {
        // No fall plays (its pictures are already shown or missing): the role must still die
        // and leave the field, so it goes straight on to dying.
        roleActDieing();
    }
}

// Reached when the fall animation ends, or directly from roleActFallDown when no fall can play.
void ZvRoleObj::roleActDieing() {
    curAction_ = ROLE_ACT_DIEING;
    curState_ = ROLE_STATE_DYING;
    if (delegate_) {
        delegate_->roleHittedDown(this);
    }
    // Has to come before runAction, as it would also stop the fade started below.
    stopAllActions();
    // A draw of 40 gives a wait of 0.9 seconds; roles that fall together therefore need not fade
    // together.
    float wait = static_cast<float>(ZvGameUtils::getRandomInt(0, 100)) / 100.0f + 0.5f;
    runAction(lark::Sequence::create(lark::DelayTime::create(wait), lark::FadeOut::create(1.0f),
                                     lark::CallFunc::create([this] { roleActDead(); })));
}

// A leave step and a role without a model come here without passing roleActDieing, so the delegate
// gets roleDead but no roleHittedDown for them.
void ZvRoleObj::roleActDead() {
    curState_ = ROLE_STATE_DEAD;
    if (delegate_) {
        delegate_->roleDead(this);
    }
}

// ---- attack rules and frame events ----------------------------------------------------------

bool ZvRoleObj::isCouldAttack() const {
    // Only idle and walk allow a new attack, so a running attack or a hit reaction has to finish
    // first.
    return curState_ == ROLE_STATE_ACTIVE && attackCooldown_ <= 0.0f &&
           (curAction_ == ROLE_ACT_IDLE || curAction_ == ROLE_ACT_WALK);
}

bool ZvRoleObj::isNearlyAttackable() const {
    // ZvRolePlanner ends a melee walk at a y drawn between 0 and 40, which lies inside this range.
    return hasMelee_ && curPos_.y < kMeleeRangeY;
}

bool ZvRoleObj::isShootReachable() const {
    if (curPos_.y > shootRange_) {
        return false;
    }
    // Without a delegate nobody can report an obstacle, and the line of fire counts as free.
    return !delegate_ || !delegate_->getBlockedObj(curPos_, Vec2(kBowX, 0.0f));
}

void ZvRoleObj::executeFrameEvent(const std::string& command, const Vec2& pos) {
    if (command == "att") {
        if (delegate_) {
            delegate_->roleAttack(this, pos);
        }
        // The cooldown starts when the blow lands, not when the attack begins. Type 1 roles wait
        // 30 percent of the interval: 2 seconds become 0.6.
        attackCooldown_ = curAttackInterval_ * (isRoleType1() ? 0.3f : 1.0f);
    } else if (command == "shoot") {
        if (delegate_) {
            delegate_->roleShootAtt(this, pos);
        }
        attackCooldown_ = curAttackInterval_;
    }
}

void ZvRoleObj::onFrameChanged(ZvAnimatSprite* sender, uint16_t frameNumber) {
    ZvBlendShapeInfo* blend = getBlendInfo();
    if (sender != getAnimatSprite() || !blend) {
        return;
    }
    // Several events may share a frame; they run in list order.
    for (ZvFrameEventInfo* event : blend->events) {
        if (event->frameIndex == frameNumber) {
            executeFrameEvent(event->eventCmd, event->pos);
        }
    }
}

void ZvRoleObj::onAnimatFinished(ZvAnimatSprite* sender) {
    if (sender != getAnimatSprite()) {
        return;
    }
    switch (curAction_) {
        case ROLE_ACT_UNDERATTACK:
            // A trapped role goes to idle instead; onRoleFixedOver brings the walk back once the
            // trap is gone.
            if (prevAction_ == ROLE_ACT_WALK && !isRoleFixed()) {
                roleActWalk();  // on towards the same target
            } else {
                roleActIdle();
            }
            break;
        case ROLE_ACT_FALLDOWN:
            roleActDieing();
            break;
        case ROLE_ACT_ATTACK:
            roleActIdle();
            // An attack can interrupt a walk, so the front step is run again to head for its
            // target. The final step of a plan stays in the queue, so a size of one means there is
            // no walk left to resume.
            if (policySteps_.size() >= 2) {
                excuteCurPolicy();
            }
            break;
        default:
            break;
    }
}

// ---- the frame ------------------------------------------------------------------------------

void ZvRoleObj::update(float dt) {
    if (curState_ == ROLE_STATE_NEW) {
        roleApear();
        if (!bodyModel_) {
            // Without a model the role can be neither seen nor hit: it leaves the field at
            // once instead of holding the stage open.
            roleActDead();
        }
    } else if (curState_ == ROLE_STATE_ACTIVE) {
        // Falling and dying roles skip this, but the ZvBlendNode update below still runs for them.
        updateActive(dt);
    }
    ZvBlendNode::update(dt);
    // Comes after the movement, so depth and scale match the position reached in this frame.
    updateViewOrder();
}

void ZvRoleObj::updateActive(float dt) {
    if (attackCooldown_ > 0.0f) {
        attackCooldown_ -= dt;
    }
    // A shot changes the action to attack, so the move branch below is skipped in the same frame
    // and the role stands still while it shoots.
    if (hasShoot_ && isCouldAttack() && isShootReachable()) {
        roleAttack();  // shooters shoot while walking
    }
    // A trapped role neither walks, strikes from this block nor counts down its wait, while the
    // cooldown and the shooting above go on.
    if (!isRoleFixed()) {
        if (moving_ && curAction_ == ROLE_ACT_WALK) {
            advanceMove(dt);
            idleTime_ = 0.0f;
        } else if (waiting_) {
            advanceWait(dt);
            idleTime_ = 0.0f;
        } else if (isNearlyAttackable()) {
            if (isCouldAttack()) {
                roleAttack();
            }
            idleTime_ = 0.0f;
        } else if (curAction_ == ROLE_ACT_IDLE) {
            // Gets a stalled plan going again: after more than three seconds of idling outside
            // melee range the front step is run once more. For a stay step this changes nothing.
            idleTime_ += dt;
            if (idleTime_ > kIdleReplanSeconds) {
                excuteCurPolicy();
                idleTime_ = 0.0f;
            }
        }
    }
    // Checked here and not in underAttack, so the fall begins in an update, whichever call took
    // the last life.
    if (life_ <= 0) {
        roleActFallDown();
    }
}

// ---- the plan: running it -------------------------------------------------------------------

void ZvRoleObj::excuteCurPolicy() {
    if (policySteps_.empty()) {
        return;
    }
    // The step is run but not removed; calling this again starts the same step afresh.
    ZvPolicyStep* step = policySteps_.front();
    switch (step->stepType) {
        case POLICY_STEP_MOVE:
            roleMoveTo(Vec2(step->x, step->y));
            break;
        case POLICY_STEP_WAIT:
            // A wait step carries its seconds in x.
            roleWaitForwhile(step->x);
            break;
        case POLICY_STEP_LEAVE:
            roleActDead();
            break;
        default:
            break;  // stay: fight from here
    }
}

void ZvRoleObj::onCurPolicyStepOver() {
    // The last step is never dropped, so the role keeps its closing order and the front stays
    // valid.
    if (policySteps_.size() >= 2) {
        policySteps_.eraseAt(0);
    }
    excuteCurPolicy();
}

void ZvRoleObj::roleMoveTo(const Vec2& target) {
    moving_ = true;
    moveTarget_ = target;
    // The angle is measured between ground plane points, not between screen positions.
    float a =
        MyMath::getOriginAngle(ZvGameShared::getXZbyXY(target) - ZvGameShared::getXZbyXY(curPos_));
    // Direction 3 covers angles up to 90 and above 315. An angle of 180 gives 0, 270 gives 1 and
    // 300 gives 2.
    int16_t dir = 3;
    if (a > 90.0f && a < 225.0f) {
        dir = 0;
    } else if (a >= 225.0f && a <= 270.0f) {
        dir = 1;
    } else if (a > 270.0f && a <= 315.0f) {
        dir = 2;
    }
    setCurDir(dir);
    roleActWalk();
}

void ZvRoleObj::advanceMove(float dt) {
    float angle = MyMath::getOriginAngle(moveTarget_ - curPos_);
    double distance = MyMath::GetPtToPtLen(moveTarget_, curPos_);
    // The step shrinks with the view scale: speed 100 at scale 0.5 covers 5 units in 0.1 seconds.
    float step = dt * curSpeed_ * ZvGameShared::getViewScale(depthZ);
    // With no more than one step left the role lands exactly on the target instead of overshooting
    // it.
    if (distance <= step) {
        // The next step may start a new move (from here) and replace the target, so the
        // point reached is kept aside.
        Vec2 reached = moveTarget_;
        onRoleReachThePoint();
        setCurPos(reached);
        return;
    }
    setCurPos(curPos_ + MyMath::getVectorBySpeedAndAngle(step, angle));
}

void ZvRoleObj::onRoleReachThePoint() {
    // Cleared before the plan goes on, because the next step may be a move that sets it again
    // within this call.
    moving_ = false;
    roleActIdle();
    onCurPolicyStepOver();
}

void ZvRoleObj::roleWaitForwhile(float seconds) {
    waiting_ = true;
    waitElapsed_ = 0.0f;
    waitDuration_ = seconds;
    roleActIdle();
}

void ZvRoleObj::advanceWait(float dt) {
    waitElapsed_ += dt;
    if (waitElapsed_ >= waitDuration_) {
        onRoleWaitFinished();
    }
}

void ZvRoleObj::onRoleWaitFinished() {
    // Cleared first for the same reason: the next step may set it again.
    waiting_ = false;
    waitElapsed_ = 0.0f;
    onCurPolicyStepOver();
}

// ---- the plan: making it --------------------------------------------------------------------

void ZvRoleObj::updateNpcPolicy(const std::vector<ZvSceneObject*>& mapObjects) {
    policySteps_.clear();
    ZvRolePlanner::Role self;
    // Ground and drawn position differ beyond the ground line, so the planner gets both.
    self.groundPos = curPos_;
    self.drawnPos = getPosition();
    self.policy = roleData_->role_policy;
    self.isType1 = isRoleType1();
    self.shoots = hasShoot_;
    self.radius = bodyModel_ ? bodyModel_->radius : 0.0f;
    self.walksRoundBlocks = delegate_ != nullptr;
    ZvRolePlanner(self, policySteps_).plan(mapObjects);
    excuteCurPolicy();
}

ZvMapBlendShape* ZvRoleObj::getBlockedObj(const Vec2& from, const Vec2& to,
                                          const std::vector<ZvSceneObject*>& obstacles) {
    return ZvRolePlanner::getBlockedObj(from, to, obstacles);
}

// ---- damage ---------------------------------------------------------------------------------

int ZvRoleObj::getMaxScore() const {
    // The score reached if every point of life is lost to head hits, which underAttack counts
    // double.
    return roleData_ ? 2 * roleData_->max_hp : 0;
}

void ZvRoleObj::reduceLife(int amount) {
    life_ = std::max(0, life_ - amount);
}

void ZvRoleObj::underAttack(int part, const ZvDamageInfo& info, const Vec2& pos) {
    // Damage reaching a role that has begun to fall (a blast hits every role in range) is
    // ignored: no effect, no number and no score for hitting a fallen enemy.
    if (curState_ >= ROLE_STATE_FALLING) {
        return;
    }
    ZvRoleEffects::showHitEffect(this, part, pos);
    // Doubles the score only, not the damage. A head hit of 50 on a role with 30 life takes 30 and
    // adds 60.
    float factor = part == HIT_PART_HEAD ? 2.0f : 1.0f;
    int before = life_;
    if (info.damage > 0) {
        reduceLife(info.damage);
        if (part != HIT_PART_POISON) {
            // Must be tested before roleActUnderAttack, which replaces the attack action. Poison
            // skips both the delay and the reaction.
            if (curAction_ == ROLE_ACT_ATTACK && part == HIT_PART_HEAD) {
                attackCooldown_ = curAttackInterval_;  // a head shot delays the next attack
            }
            // Type 1 roles flinch only at head hits; the others flinch at any hit but poison.
            if (!isRoleType1() || part == HIT_PART_HEAD) {
                roleActUnderAttack();
            }
        }
        if (life_ < 1) {
            deadReason_ = 1;
        }
    }
    int lost = before - life_;
    if (lost > 0) {
        hitScore_ =
            static_cast<int16_t>(static_cast<float>(hitScore_) + static_cast<float>(lost) * factor);
    }
    // Shows the full damage, including any part beyond the remaining life, which is not scored.
    ZvRoleEffects::showDamageNumber(this, part, info.damage, pos);
}

// ---- buffs ----------------------------------------------------------------------------------

void ZvRoleObj::addBuff(ZvBuffInfo* buff) {
    if (!buff) {
        return;
    }
    buffs_.add(buff, isRoleType1());
    updateRoleStatus();
}

void ZvRoleObj::removeTagBuff(ZvBuffInfo* buff) {
    if (!buff) {
        return;
    }
    buffs_.remove(buff);
    updateRoleStatus();
}

void ZvRoleObj::onRoleFixedOver() {
    // The trap stopped the walk but left moving_ set. updateActive moves a role only while its
    // action is walk, so that action has to be restored.
    if (moving_) {
        roleActWalk();
    }
}

void ZvRoleObj::updateRoleStatus() {
    float ratio = ZvGameUtils::getStatRatio(static_cast<float>(100 - buffs_.slowTotal()));
    // Slows adding up to more than 100 must not yield a negative speed.
    curSpeed_ = std::max(0.0f, baseSpeed_ * ratio);
    // A ratio of 0.5 gives 2; a ratio of 0.1 would give 10 and is held at 5.
    getAnimatSprite()->setFrameSpeedRatio(ratio > 0.0f ? std::min(1.0f / ratio, kSlowestAnimation)
                                                       : kSlowestAnimation);
    curAttackInterval_ = baseAttackInterval_;
}
