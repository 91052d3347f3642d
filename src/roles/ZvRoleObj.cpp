#include "roles/ZvRoleObj.h"

#include <algorithm>
#include <cstdio>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "roles/ZvMapBlendShape.h"
#include "roles/ZvSceneObject.h"

using lark::Vec2;

namespace {

constexpr float kSlowestAnimation = 5.0f;
constexpr float kDamageNumberRise = 30.0f;
constexpr int kDamageNumberOrder = 99999;

std::string formatName(const char* pattern, int number) {
    char name[256];
    std::snprintf(name, sizeof(name), pattern, number);
    return name;
}

}  // namespace

// ---- creation -------------------------------------------------------------------------------

ZvRoleObj* ZvRoleObj::createRoleObj(int roleId, int roleIndex) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    ZvRoleDataInfo* data = shared->getRoleDataInfo(roleId);
    ZvRoleModelInfo* model = data ? shared->getRoleModelInfo(data->role_model) : nullptr;
    return createRoleObj(data, model, roleIndex);
}

ZvRoleObj* ZvRoleObj::createRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex) {
    if (!data) {
        return nullptr;
    }
    auto* role = new ZvRoleObj();
    role->initRoleObj(data, model, roleIndex);
    role->autorelease();
    return role;
}

void ZvRoleObj::loadModelSheets(const ZvRoleModelInfo* model) {
    if (!model) {
        return;
    }
    for (const std::string& name : ZvCatalogParser::split(model->resName, ',')) {
        if (name.size() > 3) {
            ZvGameShared::getInstance()->addGameResFile((name + ".plist").c_str());
        }
    }
}

void ZvRoleObj::loadRoleSheets(int roleId) {
    ZvGameShared* shared = ZvGameShared::getInstance();
    if (ZvRoleDataInfo* data = shared->getRoleDataInfo(roleId)) {
        loadModelSheets(shared->getRoleModelInfo(data->role_model));
    }
}

ZvRoleObj::~ZvRoleObj() {
    if (getAnimatSprite()) {
        getAnimatSprite()->setDelegate(nullptr);
    }
}

bool ZvRoleObj::initRoleObj(ZvRoleDataInfo* data, ZvRoleModelInfo* model, int roleIndex) {
    initBlendNode();
    nodeKind = NODE_KIND_ROLE;
    roleIndex_ = roleIndex;
    roleData_ = data;
    bodyModel_ = model;
    loadModelSheets(model);
    if (model) {
        hasShoot_ = model->getRoleAction("st") != nullptr;
        hasMelee_ = model->getRoleAction("at") != nullptr;
    }
    ZvAnimatSprite* sprite = getAnimatSprite();
    sprite->setDelegate(this);
    if (data->color != lark::Color3B::WHITE) {
        sprite->setColor(data->color);
    }
    setCascadeOpacityEnabled(true);
    sprite->setCascadeColorEnabled(true);
    baseSpeed_ = static_cast<float>(data->speed_val);
    life_ = data->max_hp;
    baseAttackInterval_ = data->att_speed;
    shootRange_ = isRoleType1() ? 600.0f : 700.0f;
    aimRefDist = isRoleType1() ? 400.0f : 300.0f;
    setVisible(false);
    updateViewOrder();
    updateRoleStatus();
    return true;
}

bool ZvRoleObj::isRoleType1() const {
    return roleData_ && roleData_->role_type == 1;
}

float ZvRoleObj::fieldWidth() const {
    return lark::Director::getInstance()->getWinSize().width;
}

float ZvRoleObj::groundLine() const {
    return ZvGameShared::getInstance()->groundY;
}

float ZvRoleObj::viewScaleAtY(float y) const {
    return ZvGameShared::getViewScale(static_cast<int>(ZvGameShared::getZbyY(y)));
}

// ---- place and look -------------------------------------------------------------------------

void ZvRoleObj::setCurDir(int16_t dir) {
    if (dir == curDir_) {
        return;
    }
    curDir_ = dir;
    setFlipedX(dir > 1);
}

void ZvRoleObj::setCurPos(const Vec2& pos) {
    curPos_ = pos;
    float ground = groundLine();
    // Beyond the ground line the role is drawn mirrored below it, so it rises into view there.
    setPosition(pos.y > ground ? Vec2(pos.x, ground - (pos.y - ground)) : pos);
}

void ZvRoleObj::updateViewOrder() {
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
    const char* name = isNearlyAttackable() ? "at" : (hasShoot_ ? "st" : "sd");
    ZvRoleActionInfo* action = pickAction({name, "sd"});
    if (!action) {
        return;  // a model without pictures cannot attack
    }
    prevAction_ = curAction_;
    curAction_ = ROLE_ACT_ATTACK;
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
    curState_ = ROLE_STATE_FALLING;
    ZvRoleActionInfo* fall =
        facesSide() ? pickAction({"dl", "dd", "sd"}) : pickAction({"dd", "sd"});
    if (!showAction(fall, 1, false)) {
        // No fall plays (its pictures are already shown or missing): the role must still die
        // and leave the field, so it goes straight on to dying.
        roleActDieing();
    }
}

void ZvRoleObj::roleActDieing() {
    curAction_ = ROLE_ACT_DIEING;
    curState_ = ROLE_STATE_DYING;
    if (delegate_) {
        delegate_->roleHittedDown(this);
    }
    stopAllActions();
    float wait = static_cast<float>(ZvGameUtils::getRandomInt(0, 100)) / 100.0f + 0.5f;
    runAction(lark::Sequence::create(lark::DelayTime::create(wait), lark::FadeOut::create(1.0f),
                                     lark::CallFunc::create([this] { roleActDead(); })));
}

void ZvRoleObj::roleActDead() {
    curState_ = ROLE_STATE_DEAD;
    if (delegate_) {
        delegate_->roleDead(this);
    }
}

// ---- attack rules and frame events ----------------------------------------------------------

bool ZvRoleObj::isCouldAttack() const {
    return curState_ == ROLE_STATE_ACTIVE && attackCooldown_ <= 0.0f &&
           (curAction_ == ROLE_ACT_IDLE || curAction_ == ROLE_ACT_WALK);
}

bool ZvRoleObj::isNearlyAttackable() const {
    return hasMelee_ && curPos_.y < kMeleeRangeY;
}

bool ZvRoleObj::isShootReachable() const {
    if (curPos_.y > shootRange_) {
        return false;
    }
    return !delegate_ || !delegate_->getBlockedObj(curPos_, Vec2(kBowX, 0.0f));
}

void ZvRoleObj::executeFrameEvent(const std::string& command, const Vec2& pos) {
    if (command == "att") {
        if (delegate_) {
            delegate_->roleAttack(this, pos);
        }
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
        updateActive(dt);
    }
    ZvBlendNode::update(dt);
    updateViewOrder();
}

void ZvRoleObj::updateActive(float dt) {
    if (attackCooldown_ > 0.0f) {
        attackCooldown_ -= dt;
    }
    if (hasShoot_ && isCouldAttack() && isShootReachable()) {
        roleAttack();  // shooters shoot while walking
    }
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
            idleTime_ += dt;
            if (idleTime_ > kIdleReplanSeconds) {
                excuteCurPolicy();
                idleTime_ = 0.0f;
            }
        }
    }
    if (life_ <= 0) {
        roleActFallDown();
    }
}

// ---- the plan: running it -------------------------------------------------------------------

void ZvRoleObj::excuteCurPolicy() {
    if (policySteps_.empty()) {
        return;
    }
    ZvPolicyStep* step = policySteps_.front();
    switch (step->stepType) {
        case POLICY_STEP_MOVE:
            roleMoveTo(Vec2(step->x, step->y));
            break;
        case POLICY_STEP_WAIT:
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
    if (policySteps_.size() >= 2) {
        policySteps_.eraseAt(0);
    }
    excuteCurPolicy();
}

void ZvRoleObj::roleMoveTo(const Vec2& target) {
    moving_ = true;
    moveTarget_ = target;
    float a =
        MyMath::getOriginAngle(ZvGameShared::getXZbyXY(target) - ZvGameShared::getXZbyXY(curPos_));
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
    float step = dt * curSpeed_ * ZvGameShared::getViewScale(depthZ);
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
    waiting_ = false;
    waitElapsed_ = 0.0f;
    onCurPolicyStepOver();
}

// ---- the plan: making it --------------------------------------------------------------------

void ZvRoleObj::appendStep(int16_t type, float x, float y) {
    policySteps_.pushBack(ZvPolicyStep::create(type, x, y));
}

ZvMapBlendShape* ZvRoleObj::getBlockedObj(const Vec2& from, const Vec2& to,
                                          const std::vector<ZvSceneObject*>& obstacles) {
    ZvMapBlendShape* blocker = nullptr;
    for (ZvSceneObject* object : obstacles) {
        if (!object || object->getSoType() != SO_TYPE_BLEND_SHAPE || !(object->pos.y < from.y)) {
            continue;
        }
        auto* shape = static_cast<ZvMapBlendShape*>(object);
        float half = shape->radius + 20.0f * shape->scale;
        Vec2 crossing;
        if (MyMath::isSegCross(from, to, Vec2(shape->pos.x - half, shape->pos.y),
                               Vec2(shape->pos.x + half, shape->pos.y), crossing) == 1 &&
            shape->pos.y > -1.0f) {
            blocker = shape;
        }
    }
    return blocker;
}

void ZvRoleObj::updateNpcPolicy(const std::vector<ZvSceneObject*>& mapObjects) {
    policySteps_.clear();
    if (roleData_->role_policy == 2) {
        planCrossing();
        excuteCurPolicy();
        return;
    }
    std::vector<ZvMapBlendShape*> candidates;
    bool mayTakeCover = roleData_->role_policy != 1 && !isRoleType1();
    for (ZvSceneObject* object : mapObjects) {
        if (!mayTakeCover || !object || object->getSoType() != SO_TYPE_BLEND_SHAPE ||
            !(object->pos.y < curPos_.y)) {
            continue;
        }
        if (hasShoot_ ? object->pos.y >= 350.0f : !ZvGameUtils::getRandomBool(30)) {
            candidates.push_back(static_cast<ZvMapBlendShape*>(object));
        }
    }
    ZvMapBlendShape* cover = nullptr;
    Vec2 lastExit = planCover(candidates, cover);
    if (!hasShoot_ || isRoleType1()) {
        planMeleeFinish(cover ? lastExit : curPos_, mapObjects);
    } else {
        planShooterFinish(lastExit, cover != nullptr);
    }
    excuteCurPolicy();
}

void ZvRoleObj::planCrossing() {
    const Vec2& drawn = getPosition();
    appendMove(Vec2(drawn.x < kBowX ? 800.0f : -150.0f, drawn.y));
    appendStep(POLICY_STEP_LEAVE, 0.0f, 0.0f);
}

Vec2 ZvRoleObj::planCover(const std::vector<ZvMapBlendShape*>& obstacles, ZvMapBlendShape*& cover) {
    std::vector<ZvMapBlendShape*> candidates = obstacles;
    float radius = bodyModel_ ? bodyModel_->radius : 0.0f;
    Vec2 from = curPos_;
    while (!candidates.empty()) {
        size_t nearest = candidates.size();
        double best = 0.0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (!(candidates[i]->pos.y < from.y)) {
                continue;
            }
            double d = MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(from),
                                            ZvGameShared::getXZbyXY(candidates[i]->pos));
            if (nearest == candidates.size() || d < best) {
                nearest = i;
                best = d;
            }
        }
        if (nearest == candidates.size()) {
            break;
        }
        ZvMapBlendShape* obstacle = candidates[nearest];
        float s = viewScaleAtY(obstacle->pos.y);
        float r = s * radius;
        Vec2 hide = obstacle->pos + Vec2(0.0f, 40.0f * s);
        float slack = obstacle->radius * obstacle->scale - r;
        if (slack > 0.0f) {
            hide.x += static_cast<float>(
                          ZvGameUtils::getRandomInt(0, static_cast<int>(2.0f * slack + 1.0f))) -
                      slack;
        }
        Vec2 exit = obstacle->getOutPosByRole(r, obstacle->pos.x > fieldWidth() / 2.0f);
        appendMove(hide);
        appendStep(POLICY_STEP_WAIT, kCoverWaitSeconds, 0.0f);
        appendMove(exit);
        from = exit;
        cover = obstacle;
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(nearest));
    }
    return from;
}

void ZvRoleObj::planMeleeFinish(const Vec2& from, const std::vector<ZvSceneObject*>& mapObjects) {
    float width = fieldWidth();
    float radius = bodyModel_ ? bodyModel_->radius : 0.0f;
    Vec2 target(width / 2.0f + static_cast<float>(ZvGameUtils::getRandomInt(0, 300)) - 150.0f,
                static_cast<float>(ZvGameUtils::getRandomInt(0, 40)));
    float margin = viewScaleAtY(target.y) * radius * 0.8f;
    target.x = std::min(std::max(target.x, margin), width - margin);
    if (delegate_) {
        std::vector<ZvSceneObject*> left = mapObjects;
        ZvMapBlendShape* blocker = getBlockedObj(from, target, left);
        while (blocker) {
            left.erase(std::find(left.begin(), left.end(), blocker));
            Vec2 spot = blocker->getOutPosByRole(viewScaleAtY(blocker->pos.y) * radius,
                                                 blocker->pos.x > width / 2.0f);
            appendMove(spot);
            blocker = getBlockedObj(spot, target, left);
        }
    }
    appendMove(target);
    appendStep(POLICY_STEP_STAY, 0.0f, 0.0f);
}

void ZvRoleObj::planShooterFinish(const Vec2& lastExit, bool hasCover) {
    float width = fieldWidth();
    if (!hasCover) {
        appendMove(
            Vec2(width / 2.0f + static_cast<float>(ZvGameUtils::getRandomInt(0, 300)) - 150.0f,
                 static_cast<float>(ZvGameUtils::getRandomInt(300, 500))));
    } else {
        appendMove(lastExit);
        float angle = static_cast<float>(ZvGameUtils::getRandomInt(240, 300));
        float distance = static_cast<float>(ZvGameUtils::getRandomInt(100, 800));
        Vec2 spot =
            ZvGameShared::getXZbyXY(lastExit) + MyMath::getVectorBySpeedAndAngle(distance, angle);
        spot.x = spot.x > 540.0f ? 540.0f : (spot.x < 100.0f ? 100.0f : spot.x);
        spot.y = spot.y / 3.0f;
        if (spot.y < 200.0f) {
            spot.y = static_cast<float>(ZvGameUtils::getRandomInt(200, 250));
        }
        appendMove(spot);
    }
    appendStep(POLICY_STEP_STAY, 0.0f, 0.0f);
}

// ---- damage ---------------------------------------------------------------------------------

int ZvRoleObj::getMaxScore() const {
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
    showHitEffect(part, pos);
    float factor = part == HIT_PART_HEAD ? 2.0f : 1.0f;
    int before = life_;
    if (info.damage > 0) {
        reduceLife(info.damage);
        if (part != HIT_PART_POISON) {
            if (curAction_ == ROLE_ACT_ATTACK && part == HIT_PART_HEAD) {
                attackCooldown_ = curAttackInterval_;  // a head shot delays the next attack
            }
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
    showDamageNumber(part, info.damage, pos);
}

void ZvRoleObj::showHitEffect(int part, const Vec2& pos) {
    const char* pattern = part == HIT_PART_HEAD   ? "ps_ua_cr_%d.png"
                          : part == HIT_PART_BODY ? "ps_ua_nm_%d.png"
                                                  : nullptr;
    if (!pattern) {
        return;
    }
    lark::Sprite* effect = lark::Sprite::createWithSpriteFrameName(
        formatName(pattern, ZvGameUtils::getRandomInt(0, 2)));
    effect->setPosition(pos);
    effect->setScale(0.0f);
    effect->setOpacity(0);
    addChild(effect, 9);
    effect->runAction(lark::Sequence::create(
        lark::Spawn::create(lark::ScaleTo::create(0.1f, 1.0f), lark::FadeIn::create(0.1f)),
        lark::Spawn::create(lark::ScaleTo::create(0.2f, 0.5f), lark::FadeOut::create(0.2f)),
        lark::RemoveSelf::create()));
}

void ZvRoleObj::showDamageNumber(int part, int damage, const Vec2& pos) {
    using namespace lark;
    Node* layer = getParent();
    if (!layer) {
        return;
    }
    // The cell after "9" in the number atlases is drawn as a minus sign.
    std::string text = formatName(";%d", damage);
    bool head = part == HIT_PART_HEAD;
    LabelAtlas* label = LabelAtlas::create(text, head ? "numFnt40x48.png" : "numFnt30x36.png",
                                           head ? 40 : 30, head ? 48 : 36, '0');
    if (part == HIT_PART_POISON) {
        label->setColor({66, 255, 66});
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    Vec2 start = getPosition() + pos * getScale();
    float away = MyMath::getOriginAngle(getPosition() - Vec2(kBowX, 0.0f));
    Vec2 end = start + MyMath::getVectorBySpeedAndAngle(kDamageNumberRise, away);
    label->setPosition(start);
    label->setScale(0.0f);
    label->setOpacity(0);
    layer->addChild(label, kDamageNumberOrder);
    auto* pop = Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.2f)),
                                 ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.2f),
                                 FadeOut::create(0.4f));
    label->runAction(Sequence::create(Spawn::create(pop, JumpTo::create(0.8f, end, 40.0f, 1)),
                                      RemoveSelf::create()));
}

// ---- buffs ----------------------------------------------------------------------------------

ZvBuffInfo* ZvRoleObj::getRoleBuff(GameBuffTypes type) const {
    for (ZvBuffInfo* buff : buffs_) {
        if (buff->buffType == type) {
            return buff;
        }
    }
    return nullptr;
}

void ZvRoleObj::addBuff(ZvBuffInfo* buff) {
    if (!buff) {
        return;
    }
    if (isRoleType1()) {
        buff->duration = static_cast<int32_t>(static_cast<float>(buff->duration) * 0.5f);
    }
    if (ZvBuffInfo* same = getRoleBuff(buff->buffType)) {
        same->duration = buff->duration;
        same->stackCount = std::min(same->stackCount + 1, same->stackLimit);
    } else {
        buffs_.pushBack(buff);
        startBuffPicture(buff);
    }
    updateRoleStatus();
}

void ZvRoleObj::startBuffPicture(ZvBuffInfo* buff) {
    using namespace lark;
    if (buff->buffType == BUFF_TYPE_TRAP) {
        Sprite* marker = Sprite::createWithSpriteFrameName("ps_buff_box1.png");
        Sprite* snare = Sprite::createWithSpriteFrameName("pe_trap1_n_0.png");
        Size box = marker->getContentSize();
        snare->setPosition(Vec2(box.width / 2.0f, box.height / 2.0f));
        marker->addChild(snare);
        float height = bodyModel_ ? bodyModel_->height : 0.0f;
        marker->setPosition(Vec2(0.0f, height + box.height / 2.0f + 20.0f));
        marker->setCascadeOpacityEnabled(true);
        marker->setOpacity(0);
        addChild(marker, 9);
        marker->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(ScaleTo::create(0.5f, 1.0f), FadeTo::create(0.5f, 255)),
            Spawn::create(ScaleTo::create(0.5f, 0.8f), FadeTo::create(0.5f, 133)))));
        buff->setMarker(marker);
        return;
    }
    Color3B low, high;
    if (buff->buffType == BUFF_TYPE_SLOWDOWN) {
        low = {133, 133, 133};
        high = {222, 222, 222};
    } else if (buff->buffType == BUFF_TYPE_POISON) {
        low = {66, 199, 66};
        high = {133, 255, 133};
        buff->tickInterval = 2;
    } else {
        low = {133, 133, 255};
        high = {222, 222, 255};
    }
    Action* pulse = RepeatForever::create(
        Sequence::create(TintTo::create(0.5f, low), TintTo::create(0.5f, high)));
    getAnimatSprite()->runAction(pulse);
    buff->setTintAction(pulse);
}

void ZvRoleObj::removeTagBuff(ZvBuffInfo* buff) {
    if (!buff) {
        return;
    }
    buff->retain();  // alive until the end, whatever the list does
    if (buff->buffType == BUFF_TYPE_TRAP) {
        onRoleFixedOver();
    }
    if (buff->marker) {
        buff->marker->runAction(
            lark::Sequence::create(lark::FadeOut::create(0.3f), lark::RemoveSelf::create()));
        buff->setMarker(nullptr);
    }
    if (buff->tintAction) {
        getAnimatSprite()->stopAction(buff->tintAction);
        getAnimatSprite()->setColor(roleData_->color);
        buff->setTintAction(nullptr);
    }
    buffs_.erase(buff);
    buff->release();
    updateRoleStatus();
}

void ZvRoleObj::removeAllBuffs() {
    while (!buffs_.empty()) {
        removeTagBuff(buffs_.at(buffs_.size() - 1));
    }
}

void ZvRoleObj::onRoleFixedOver() {
    if (moving_) {
        roleActWalk();
    }
}

void ZvRoleObj::onBuffTick() {
    float height = bodyModel_ ? bodyModel_->height : 0.0f;
    size_t i = 0;
    while (i < buffs_.size()) {
        ZvBuffInfo* buff = buffs_.at(i);
        ++buff->tickCount;
        if (buff->tickCount < buff->tickInterval) {
            ++i;
            continue;
        }
        buff->tickCount = 0;
        if (buff->buffType == BUFF_TYPE_POISON) {
            ZvDamageInfo poison{static_cast<int16_t>(buff->value), 2, nullptr};
            underAttack(HIT_PART_POISON, poison, Vec2(0.0f, height + 20.0f));
        }
        --buff->duration;
        if (buff->duration < 0) {
            removeTagBuff(buff);  // the next buff moves into this place
        } else {
            ++i;
        }
    }
}

void ZvRoleObj::updateRoleStatus() {
    slowTotal_ = 0;
    for (ZvBuffInfo* buff : buffs_) {
        if (buff->buffType == BUFF_TYPE_SLOWDOWN || buff->buffType == BUFF_TYPE_FREEZE) {
            slowTotal_ += buff->value;
        }
    }
    float ratio = ZvGameUtils::getStatRatio(static_cast<float>(100 - slowTotal_));
    curSpeed_ = std::max(0.0f, baseSpeed_ * ratio);
    getAnimatSprite()->setFrameSpeedRatio(ratio > 0.0f ? std::min(1.0f / ratio, kSlowestAnimation)
                                                       : kSlowestAnimation);
    curAttackInterval_ = baseAttackInterval_;
}
