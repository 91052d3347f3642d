/*
 * Turns finger, key or stick input into a moving aim focus and arrow shots. Input only sets
 * wheelAngle_ and wheelSpeed_; update() moves the focus by them and ages the draw. The bow runs
 * idle, loading, loaded, drawn, released and back to idle, and the ends of the load and release
 * animations call the next step, so each step checks bowState_ before it acts. build() must come
 * first, then startStage(), which leaves the bow state alone: resetPlayerBow() and actLoadArrow()
 * begin the first load. The release keeps aimTime_ and steadiness_ as they were, and the shot
 * takes its power and scatter from them.
 */
#include "battle/ZvAimControl.h"

#include <algorithm>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvBattleTally.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// Depth gained per second, not points on the screen: ZvArrow steps its depth with it.
constexpr float kShotSpeed = 2500.0f;
// Collidables nearer than this are "in front of the bow": a shot aimed through them lands there.
constexpr int kNearBlockDepth = 279;
// The nocked arrow and the string of a loaded bow, before it is drawn.
const Vec2 kLoadedArrowSpot(130.0f, -70.0f);
constexpr float kLoadedStringTurn = -5.0f;

}  // namespace

// The local orders 9, 10 and 11 keep the marks under the bow and the bow under the wheel.
void ZvAimControl::build(Node* host, const Size& win) {
    host_ = host;
    winWidth_ = win.width;
    winHeight_ = win.height;
    aimMark_ = Node::create();
    aimMark_->setCascadeOpacityEnabled(true);
    for (int i = 0; i < 4; ++i) {
        aimPieces_[i] = Sprite::createWithSpriteFrameName("ps_aim_mark_0.png");
        aimPieces_[i]->setRotation(90.0f * static_cast<float>(i));
        aimMark_->addChild(aimPieces_[i]);
    }
    aimMark_->setPosition(Vec2(0.0f, 0.0f));
    host->addChild(aimMark_, 9);
    wheelMark_ = Sprite::createWithSpriteFrameName("ps_aim_wheel_mark.png");
    wheelMark_->setVisible(false);
    host->addChild(wheelMark_, 9);

    buildBow();
    buildWheel();
}

void ZvAimControl::buildBow() {
    bow_ = Node::create();
    bow_->setPosition(Vec2(320.0f, 0.0f));
    host_->addChild(bow_, 10);

    bowBody_ = Sprite::createWithSpriteFrameName("ps_keepbow_left.png");
    bowBody_->setAnchorPoint(Vec2(0.0f, 0.0f));
    bowBody_->setPosition(Vec2(0.0f, -30.0f));
    bow_->addChild(bowBody_, 1);

    const Size body = bowBody_->getContentSize();
    bowString_ = Sprite::createWithSpriteFrameName("ps_keepbow_string.png");
    bowString_->setAnchorPoint(Vec2(0.5f, 1.0f));
    bowString_->setPosition(Vec2(body.width - 10.0f, body.height - 40.0f));
    // The string hangs on the body and turns with it, while the nocked arrow hangs on bow_ and
    // needs its own moves in every pose.
    bowBody_->addChild(bowString_, 1);

    nockedArrow_ = Sprite::createWithSpriteFrameName("ps_keepbow_arrow.png");
    nockedArrow_->setAnchorPoint(Vec2(0.5f, 0.0f));
    nockedArrow_->setPosition(Vec2(300.0f, -100.0f));
    bow_->addChild(nockedArrow_, 1);
}

void ZvAimControl::buildWheel() {
    controlWheel_ = Sprite::createWithSpriteFrameName("ps_wheel_plant.png");
    controlWheel_->setVisible(false);
    host_->addChild(controlWheel_, 11);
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

void ZvAimControl::startStage(bool freeMode) {
    freeMode_ = freeMode;
    resetAimFigures();
    aimFocus_ = Vec2(winWidth_ / 2.0f, winHeight_ / 2.0f);
    moveAimFocusTo(aimFocus_);
    updateAimMark();
}

// Strength is read again for the damage of each shot, but the figures and attrAccr_ stay as read
// here until the next call.
void ZvAimControl::resetAimFigures() {
    ZvPlayerStatusInfo* status = ZvGameDatas::getInstance()->getPlayerStatus();
    attrCtrl_ = static_cast<float>(status->ctrlVal.getNum());
    attrAccr_ = static_cast<float>(status->accrVal.getNum());
    attrStr_ = static_cast<float>(status->strVal.getNum());
    figures_ = ZvBattleRules::aimFigures(attrStr_, attrAccr_, attrCtrl_);
}

// A press while the bow is still loading draws nothing here; actLoadArrowDone() starts that draw
// if setWheelHeld(true) was called.
void ZvAimControl::wheelDown(const Vec2& p) {
    showCtlWheel(p);
    drawDown();
}

// Hiding the wheel first zeroes its speed, so the wheel no longer carries the focus along during
// the short release before the arrow leaves.
void ZvAimControl::wheelUp() {
    hideCtlWheel();
    drawUp();
}

void ZvAimControl::drawDown() {
    if (bowState_ == BOW_STATE_LOADED) {
        actAimming();
    }
}

void ZvAimControl::drawUp() {
    if (bowState_ == BOW_STATE_DRAWN) {
        actShootTag();
    }
}

// The angle and speed stay in force on every update() until the next steer(), onControlWheel() or
// hideCtlWheel(), so a caller has to report the end of a push as well.
void ZvAimControl::steer(float angle, float push) {
    // The wheel's own rule, so the aiming-speed setting reads the same on every device.
    const float reach = 1.0f;
    wheelAngle_ = angle;
    wheelSpeed_ = ZvBattleRules::wheelSpeed(aimSpeed_, std::clamp(push, 0.0f, reach), reach);
}

void ZvAimControl::wheelCancelled() {
    hideCtlWheel();
    drawCancelled();
}

void ZvAimControl::drawCancelled() {
    if (bowState_ != BOW_STATE_DRAWN) {
        return;
    }
    // The string eases back to the loaded pose and the arrow stays nocked.
    bowState_ = BOW_STATE_LOADED;
    // The state has already changed, so updateAimMark() hides the mark; the next draw starts again
    // from zero power.
    aimTime_ = 0.0f;
    updateAimMark();
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(MoveTo::create(0.1f, kLoadedArrowSpot));
    bowString_->stopAllActions();
    bowString_->runAction(RotateTo::create(0.1f, kLoadedStringTurn));
}

void ZvAimControl::update(float dt) {
    onUpdateCtl(dt);
    // The focus moves in every state, but draw time grows only while drawn. After the release it
    // stands still, and actShootTagDone() can still work out the power from it.
    if (bowState_ == BOW_STATE_DRAWN) {
        aimTime_ += dt;
        updateAimMark();
    }
}

// The load, release and reload callbacks run as actions on these sprites, so pausing them also
// holds the bow's state changes.
void ZvAimControl::pauseBow() {
    nockedArrow_->pause();
    bowString_->pause();
    bowBody_->pause();
}

void ZvAimControl::resumeBow() {
    nockedArrow_->resume();
    bowString_->resume();
    bowBody_->resume();
}

// ---- the control wheel ----------------------------------------------------------------------

Node* ZvAimControl::getControlWheel() const {
    return controlWheel_;
}

float ZvAimControl::getWheelReach() const {
    // Taking off half the ball keeps its edge inside the wheel: a wheel 200 wide with a ball 60
    // wide gives a reach of 70.
    return controlWheel_->getContentSize().width / 2.0f - wheelBall_->getContentSize().width / 2.0f;
}

void ZvAimControl::showCtlWheel(const Vec2& p) {
    const Size wheel = controlWheel_->getContentSize();
    // The whole wheel is kept inside the window, which must be at least as large as the wheel for
    // the clamp to be valid. Near an edge the finger is then off centre and steers at once: with a
    // wheel 200 wide, a touch at x = 30 puts the centre at 100 and pushes 70 to the left.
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

void ZvAimControl::onControlWheel(const Vec2& p) {
    const Vec2 centre = controlWheel_->getPosition();
    wheelAngle_ = MyMath::getOriginAngle(p - centre);
    const float rim = getWheelReach();
    // A finger beyond the rim still sets the direction, but the push stops at the reach, so the
    // speed and the ball go no further.
    const float push = std::min(static_cast<float>(MyMath::GetPtToPtLen(centre, p)), rim);
    wheelSpeed_ = ZvBattleRules::wheelSpeed(aimSpeed_, push, rim);
    const Size wheel = controlWheel_->getContentSize();
    // The ball is placed in the wheel's own space, which starts at its lower left corner, hence
    // the half size added to the offset.
    wheelBall_->setPosition(Vec2(wheel.width / 2.0f, wheel.height / 2.0f) +
                            MyMath::getVectorBySpeedAndAngle(push, wheelAngle_));
}

void ZvAimControl::hideCtlWheel() {
    wheelAngle_ = 0.0f;
    wheelSpeed_ = 0.0f;
    // The speed is cleared even before build() has made the wheel; only the sprites need it to
    // exist.
    if (!controlWheel_) {
        return;
    }
    controlWheel_->stopAllActions();
    controlWheel_->setVisible(false);
    powerRing_->setPercentage(0.0f);
}

void ZvAimControl::onUpdateCtl(float dt) {
    // Speed is in points per second, so the step does not depend on the frame rate: 200 for 0.016
    // s moves the focus 3.2 points.
    Vec2 p = aimFocus_ + MyMath::getVectorBySpeedAndAngle(dt * wheelSpeed_, wheelAngle_);
    p.x = std::clamp(p.x, 0.0f, winWidth_);
    p.y = std::clamp(p.y, 50.0f, winHeight_);
    moveAimFocusTo(p);
}

// A push already under way keeps its old speed until onControlWheel() or steer() works it out
// again.
void ZvAimControl::updateAimMoveSpeed() {
    aimSpeed_ = ZvBattleRules::aimSpeed(ZvGameDatas::getInstance()->getHandlingRatio());
}

void ZvAimControl::moveAimFocusTo(const Vec2& p) {
    // The focus stays at least 100 above the bottom whatever is passed in; the sides and the top
    // are limited by onUpdateCtl(), not here.
    aimFocus_ = Vec2(p.x, std::max(p.y, 100.0f));
    // The bow points from a spot 45 below the middle of the bottom edge to the focus. Straight up
    // is 90 in getOriginAngle() and 0 as a node's clockwise turn, hence the subtraction. In a 640
    // by 1136 window a focus at (640, 275) gives the vector (320, 320), direction 45 and a turn of
    // 45. The focus is always above that spot, so the direction cannot wrap past 360.
    const float angle = std::clamp(
        90.0f - MyMath::getOriginAngle(aimFocus_ - Vec2(winWidth_ / 2.0f, -45.0f)), -45.0f, 50.0f);
    bow_->setRotation(angle);
    const float c = aimFocus_.y / winHeight_;
    // The bow follows the focus sideways by up to 30 percent, less the higher the aim. With a
    // width of 640, focus x = 640 and c = 0.5, x becomes 320 + 320 * 0.5 * 0.3 - 50 = 318.
    bow_->setPosition(
        Vec2(winWidth_ / 2.0f + (aimFocus_.x - winWidth_ / 2.0f) * (1.0f - c) * 0.3f - 50.0f,
             c * 50.0f - 45.0f + (angle / 90.0f) * 100.0f));
    wheelMark_->setVisible(bowState_ != BOW_STATE_DRAWN);
    aimMark_->setPosition(aimFocus_);
    wheelMark_->setPosition(aimFocus_);
}

void ZvAimControl::updateAimMark() {
    // Leaving early keeps steadiness_ at its last drawn value. The release relies on it, since
    // shootOnPos() reads it after the mark is hidden, for the second arrow of a double shot too.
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
    // The order matches the turns given in build(): piece 0 sits below, and each further 90
    // degrees clockwise leads to left, top and right.
    const Vec2 spots[4] = {{0.0f, -s}, {-s, 0.0f}, {0.0f, s}, {s, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        aimPieces_[i]->setPosition(spots[i]);
    }
    powerRing_->setPercentage(ZvBattleRules::drawPower(aimTime_, figures_.drawTime) * 100.0f);
}

// ---- the bow --------------------------------------------------------------------------------

void ZvAimControl::resetPlayerBow() {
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

void ZvAimControl::actLoadArrow() {
    // With no arrows left the bow stays idle, so a later gain of arrows needs a new call to load
    // it.
    if (tally_.arrowsLeft.getNum() <= 0 || bowState_ != BOW_STATE_IDLE) {
        return;
    }
    const float a = figures_.loadTime;
    bowState_ = BOW_STATE_LOADING;
    bowBody_->stopAllActions();
    // All three sequences last loadTime in total; at 1.6 s the body waits 0.48, turns for 0.64 and
    // settles for 0.48. The body's sequence alone reports the end.
    bowBody_->runAction(
        Sequence::create(DelayTime::create(0.3f * a), RotateTo::create(0.4f * a, 30.0f),
                         RotateTo::create(0.3f * a, 25.0f),
                         CallFunc::create([this] { actLoadArrowDone(); }), nullptr));
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(
        Sequence::create(Spawn::create(RotateTo::create(0.7f * a, -10.0f),
                                       MoveTo::create(0.7f * a, Vec2(127, -65)), nullptr),
                         MoveTo::create(0.3f * a, kLoadedArrowSpot), nullptr));
    bowString_->stopAllActions();
    bowString_->runAction(Sequence::create(DelayTime::create(0.7f * a),
                                           RotateTo::create(0.3f * a, kLoadedStringTurn), nullptr));
}

void ZvAimControl::actLoadArrowDone() {
    // resetPlayerBow() does not stop a running load, so its callback can arrive in another state
    // and must then do nothing.
    if (bowState_ != BOW_STATE_LOADING) {
        return;
    }
    bowState_ = BOW_STATE_LOADED;
    if (wheelHeld_) {
        actAimming();
    }
}

void ZvAimControl::actAimming() {
    if (bowState_ != BOW_STATE_LOADED) {
        return;
    }
    bowState_ = BOW_STATE_DRAWN;
    aimTime_ = 0.0f;
    steadiness_ = 0.0f;
    nockedArrow_->stopAllActions();
    // The pull lasts drawTime, the same span drawPower() is given, so the pose and the power ring
    // run together.
    nockedArrow_->runAction(
        EaseOut::create(MoveTo::create(figures_.drawTime, Vec2(138.0f, -100.0f)), 3.0f));
    bowString_->stopAllActions();
    bowString_->runAction(EaseOut::create(RotateTo::create(figures_.drawTime, -18.0f), 3.0f));
    ZvSound::getInstance()->playGameSound("sounds/se_pullbow");
}

void ZvAimControl::actShootTag() {
    if (bowState_ != BOW_STATE_DRAWN) {
        return;
    }
    // Set before updateAimMark(), which hides the mark only when the bow is no longer drawn.
    bowState_ = BOW_STATE_RELEASED;
    updateAimMark();
    nockedArrow_->stopAllActions();
    nockedArrow_->runAction(Sequence::create(MoveTo::create(0.05f, Vec2(120.0f, -50.0f)),
                                             CallFunc::create([this] { actShootTagDone(); }),
                                             nullptr));
    bowString_->stopAllActions();
    bowString_->runAction(RotateTo::create(0.05f, 0.0f));
}

void ZvAimControl::actShootTagDone() {
    if (bowState_ != BOW_STATE_RELEASED) {
        return;
    }
    const float power = ZvBattleRules::drawPower(aimTime_, figures_.drawTime);
    const Vec2 target = aimFocus_;
    shootOnPos(target, power);
    // Checked after the first shot has spent its arrow, so the last arrow is not shot twice. The
    // second shot keeps the copied target and power but scatters anew.
    if (ZvGameDatas::getInstance()->getPlayerStatus()->doubleShot &&
        tally_.arrowsLeft.getNum() > 0) {
        host_->runAction(Sequence::create(
            DelayTime::create(0.1f),
            CallFunc::create([this, target, power] { shootOnPos(target, power); }), nullptr));
    }
    resetPlayerBow();
    // At the default figures the next draw is possible after 1.4 s of delay and 1.6 s of loading,
    // 3 s in all.
    nockedArrow_->runAction(Sequence::create(DelayTime::create(figures_.reloadDelay),
                                             CallFunc::create([this] { actLoadArrow(); }),
                                             nullptr));
}

Vec2 ZvAimControl::getShotStart() const {
    return bow_->convertToWorldSpace(Vec2(65.0f, 200.0f));
}

void ZvAimControl::shootOnPos(const Vec2& target, float power) {
    const float theta = static_cast<float>(ZvGameUtils::getRandomInt(0, 360));
    const float spread = ZvBattleRules::scatterSpread(steadiness_, figures_);
    // The distance is drawn in thousandths of a point: a spread of 10 gives a range up to 10000,
    // and 4250 lands 4.25 points off.
    const int n = ZvGameUtils::getRandomInt(0, static_cast<int>(spread * 1000.0f));
    const Vec2 aim =
        target + MyMath::getVectorBySpeedAndAngle(static_cast<float>(n) / 1000.0f, theta);

    ZvArrow* arrow = ZvArrow::createArrow();
    arrow->setDelegate(arrowDelegate_);
    field_.mapLayer->addChild(arrow, ZvGameShared::getSceneFgZ(0));
    field_.arrows.pushBack(arrow);

    bool blocked = false;
    // One near collidable under the scattered aim point is enough; shootOut() then skips the
    // flight and tests at the target.
    for (ZvBlendNode* node : field_.collidables) {
        if (node->depthZ <= kNearBlockDepth &&
            node->checkCollide(node->convertToNodeSpace(aim)) >= 0) {
            blocked = true;
            break;
        }
    }
    const int strength = ZvGameDatas::getInstance()->getPlayerStatus()->strVal.getNum();
    // Damage, delegate and parent must be in place before shootOut(), because it tests for a hit
    // before it returns.
    arrow->setDamageVal(ZvBattleRules::shotDamage(strength, power));
    arrow->shootOut(getShotStart(), aim, kShotSpeed, bow_->getRotation(), blocked);

    tally_.shotCount.setNum(tally_.shotCount.getNum() + 1);
    if (!freeMode_) {
        tally_.arrowsLeft.setNum(tally_.arrowsLeft.getNum() - 1);
    }
    if (onArrowsChanged) {
        onArrowsChanged();
    }
}
