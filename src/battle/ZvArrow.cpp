/*
 * Flies one shot on two tracks: actions move the sprite across the screen, while timed steps raise
 * its depth curPosZ_ towards targetZ_ and ask the delegate for a hit at each step. shootOut()
 * starts both, and flyOver() makes the last test when the sprite arrives. A flight ends on the
 * ground, against an obstacle or on a target; the arrow then either fades first or is marked done
 * at once. Ending it stops all actions, which cancels the movement and the pending depth step
 * together.
 */
#include "battle/ZvArrow.h"

#include <cstdio>

#include "app/ZvGameUtils.h"
#include "battle/ZvBattleRules.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/ZvSound.h"

using namespace lark;

// The arrow comes back autoreleased, so the caller must hand it to something that keeps it, as
// shootOnPos() does with the map layer; a failed init gives null.
ZvArrow* ZvArrow::createArrow() {
    auto* arrow = new ZvArrow();
    if (!arrow->initArrow()) {
        delete arrow;
        return nullptr;
    }
    arrow->autorelease();
    return arrow;
}

bool ZvArrow::initArrow() {
    return Sprite::init();
}

void ZvArrow::setCurPos(const Vec2& pos) {
    curPos_ = pos;
    setPosition(pos);
}

void ZvArrow::shootOut(const Vec2& start, const Vec2& target, float speed, float rotation,
                       bool blocked) {
    setCurPos(start);
    target_ = target;
    curPosZ_ = 0.0f;
    zSpeed_ = speed;
    targetZ_ = ZvGameShared::getZbyY(target.y);
    flightTime_ = ZvBattleRules::arrowFlightTime(start, target.x, targetZ_, zSpeed_);
    stepTime_ = 0.1f;
    curState_ = ARROW_STATE_FLYING;
    setRotation(rotation);
    ZvSound::getInstance()->playGameSound("sounds/se_shootout");

    if (blocked) {
        // Something right in front of the bow is under the aim point: test there at once.
        setPosition(target);
        // With the depth already at the target, the step in checkCollid() is cut back to it, so
        // the one test happens exactly there.
        curPosZ_ = targetZ_;
        flyOver();
    } else {
        const float rise = ZvBattleRules::arrowRise(targetZ_);
        showFrame("ps_ar_fly_up_0.png");
        const float apexScale =
            ZvGameShared::getViewScale(static_cast<int>((targetZ_ - curPosZ_) * 0.7f));
        // The top of the arc lies 70 percent of the way across but is reached in 30 percent of the
        // time: from x = 300 to 400 in 1 s, the arrow is at 370 after 0.3 s.
        const Vec2 apex(start.x + (target.x - start.x) * 0.7f, target.y + rise * apexScale);
        runAction(Sequence::create(MoveTo::create(flightTime_ * 0.3f, apex),
                                   CallFunc::create([this] { flyDown(); }),
                                   MoveTo::create(flightTime_ * 0.7f, target),
                                   CallFunc::create([this] { flyOver(); }), nullptr));
        checkCollid();
    }
    updateViewOrder(false);
}

void ZvArrow::checkCollid() {
    // At a speed of 2500 a step of 0.1 s adds 250, so a target at depth 600 is tested at 250, 500
    // and 600. The first test comes at launch, without a wait.
    curPosZ_ += stepTime_ * zSpeed_;
    if (curPosZ_ >= targetZ_) {
        curPosZ_ = targetZ_;
    } else {
        // Scheduled before the delegate is asked, so that a hit which ends the flight also cancels
        // this step.
        scheduleNextStep();
    }
    updateViewOrder(true);
    if (delegate_) {
        delegate_->checkArrowCollid(this);
    }
}

void ZvArrow::scheduleNextStep() {
    runAction(Sequence::create(DelayTime::create(stepTime_),
                               CallFunc::create([this] { checkCollid(); }), nullptr));
}

void ZvArrow::flyDown() {
    showFrame("ps_ar_fly_down_0.png");
}

void ZvArrow::flyOver() {
    checkCollid();
    // The delegate may have ended the flight in the test just made; only an arrow that hit nothing
    // comes down here.
    if (isFlying()) {
        outShoot();
    }
}

void ZvArrow::outShoot() {
    if (!isFlying()) {
        return;
    }
    stopAllActions();
    curPosZ_ = targetZ_;
    const float horizonZ = ZvGameShared::getZbyY(ZvGameShared::getInstance()->groundY);
    // A target nearer than the horizon is ground, where the arrow sticks and fades; one at or
    // beyond it is sky, and the arrow just goes.
    if (targetZ_ < horizonZ) {
        char name[32];
        std::snprintf(name, sizeof name, "ps_ar_done_%d.png", ZvGameUtils::getRandomInt(0, 2));
        showFrame(name);
        updateViewOrder(true);
        arrowFadeOut();
        ZvSound::getInstance()->playGameSound("sounds/se_voidshoot");
    } else {
        removeArrow();
    }
}

void ZvArrow::voidShoot(int depth) {
    if (!isFlying()) {
        return;
    }
    stopAllActions();
    // One step nearer than the given depth, so the arrow is not ordered behind what stopped it.
    curPosZ_ = static_cast<float>(depth - 1);
    char name[32];
    std::snprintf(name, sizeof name, "ps_ar_void_%d.png", ZvGameUtils::getRandomInt(0, 2));
    showFrame(name);
    setRotation(getRotation() + static_cast<float>(ZvGameUtils::getRandomInt(0, 20) - 10));
    updateViewOrder(true);
    arrowFadeOut();
}

void ZvArrow::voidShootOnTag(Node* node, const Vec2& p) {
    if (!isFlying()) {
        return;
    }
    if (node) {
        char name[32];
        std::snprintf(name, sizeof name, "ps_ua_void_%d.png", ZvGameUtils::getRandomInt(0, 2));
        Sprite* mark = Sprite::createWithSpriteFrameName(name);
        if (mark) {
            // The point is in the node's own space, as the mark becomes its child. It follows the
            // node and removes itself after 0.3 s.
            mark->setPosition(p);
            mark->setScale(0.0f);
            mark->setOpacity(0);
            node->addChild(mark, 9);
            mark->runAction(Sequence::create(
                Spawn::create(ScaleTo::create(0.1f, 1.0f), FadeIn::create(0.1f), nullptr),
                Spawn::create(ScaleTo::create(0.2f, 0.5f), FadeOut::create(0.2f), nullptr),
                RemoveSelf::create(), nullptr));
        }
    }
    removeArrow();
}

void ZvArrow::shootOnTag() {
    removeArrow();
}

void ZvArrow::arrowFadeOut() {
    stopAllActions();
    curState_ = ARROW_STATE_FADING;
    runAction(Sequence::create(DelayTime::create(1.0f), FadeOut::create(1.0f),
                               CallFunc::create([this] { removeArrow(); }), nullptr));
}

// Only the state changes and the actions stop; the node stays with its parent, as flyOver() still
// reads the arrow after the delegate returns.
void ZvArrow::removeArrow() {
    if (curState_ == ARROW_STATE_DONE) {
        return;
    }
    stopAllActions();
    curState_ = ARROW_STATE_DONE;
}

void ZvArrow::updateViewOrder(bool reorder) {
    const int depth = static_cast<int>(curPosZ_);
    setScale(ZvGameShared::getViewScale(depth));
    if (!reorder) {
        return;
    }
    int z = ZvGameShared::getSceneFgZ(depth);
    const float horizonZ = ZvGameShared::getZbyY(ZvGameShared::getInstance()->groundY);
    if (z < ZvGameShared::getSceneFgZ(static_cast<int>(horizonZ))) {
        z = 4;  // between the sky and the background picture: the horizon hides it
    }
    if (z != getLocalZOrder()) {
        setLocalZOrder(z);
    }
}

void ZvArrow::showFrame(const char* frameName) {
    // An unknown frame name leaves the current picture in place.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
        setSpriteFrame(frame);
    }
}
