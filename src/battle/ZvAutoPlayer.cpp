#include "battle/ZvAutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/SceneManager.h"
#include "battle/ZvPlayScene.h"
#include "data/ZvGameShared.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/ui/FocusNavigator.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvRoleObj.h"

using namespace lark;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Where the finger rests to open the wheel: left of the bag, above the HUD.
const Vec2 kWheelSpot(200.0f, 380.0f);
// How long the settled result stays in view before the autoplay leaves it, as a player reads it.
constexpr float kResultReadSeconds = 1.0f;
// Frames between two uses of the bag.
constexpr unsigned kBagCooldown = 600;
// Roles closer than this (ground points) to each other count as a group.
constexpr float kGroupSpan = 140.0f;

}  // namespace

ZvAutoPlayer::ZvAutoPlayer(std::unique_ptr<Backend> device, bool keyboard)
    : ForwardingBackend(std::move(device)), keyboard_(keyboard) {}

bool ZvAutoPlayer::pollEvent(InputEvent& event) {
    const unsigned frame = Director::getInstance()->getTotalFrames();
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        think();
    }
    if (!queued_.empty()) {
        event = queued_.front();
        queued_.pop_front();
        return true;
    }
    return ForwardingBackend::pollEvent(event);
}

Vec2 ZvAutoPlayer::toWindow(const Vec2& p) const {
    // The director maps window pixels to design points with an offset and one scale; two
    // sample points give that map, which is then inverted.
    const Director* director = Director::getInstance();
    const Vec2 origin = director->convertToGL(Vec2(0.0f, 0.0f));
    const Vec2 unit = director->convertToGL(Vec2(1.0f, 1.0f));
    const float sx = unit.x - origin.x;
    const float sy = unit.y - origin.y;
    return Vec2(sx != 0.0f ? (p.x - origin.x) / sx : p.x, sy != 0.0f ? (p.y - origin.y) / sy : p.y);
}

void ZvAutoPlayer::pushTouch(InputEvent::Kind kind, const Vec2& p) {
    InputEvent e;
    e.kind = kind;
    e.windowPoint = toWindow(p);
    queued_.push_back(e);
    fingerAt_ = p;
}

void ZvAutoPlayer::pushKey(int keyCode, bool pressed) {
    if (pressed ? !heldKeys_.insert(keyCode).second : heldKeys_.erase(keyCode) == 0) {
        return;
    }
    InputEvent e;
    e.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    e.keyCode = keyCode;
    queued_.push_back(e);
}

void ZvAutoPlayer::steerKeys(const Vec2& delta, float step) {
    const std::pair<int, bool> wanted[] = {
        {KEY_CODE_LEFT, delta.x < -step},
        {KEY_CODE_RIGHT, delta.x > step},
        {KEY_CODE_DOWN, delta.y < -step},
        {KEY_CODE_UP, delta.y > step},
    };
    for (const auto& [keyCode, held] : wanted) {
        pushKey(keyCode, held);
    }
}

bool ZvAutoPlayer::pressButtonAt(const Vec2& target) {
    FocusNavigator* focus = Director::getInstance()->getFocusNavigator();
    Node* focused = focus->getFocused();
    // A press and its release in one frame, as a quick tap of a key.
    auto tapKey = [this](int keyCode) {
        pushKey(keyCode, true);
        pushKey(keyCode, false);
    };
    if (!focused) {
        tapKey(KEY_CODE_DOWN);  // the first step shows the frame
        return false;
    }
    // The button that lies at the target, as a player sees which one to go to.
    Node* goal = focused;
    float nearest = target.distance(FocusNavigator::centreOf(focused));
    for (Node* node : focus->focusableNodes()) {
        const float away = target.distance(FocusNavigator::centreOf(node));
        if (away < nearest) {
            nearest = away;
            goal = node;
        }
    }
    if (goal == focused) {
        tapKey(KEY_CODE_ENTER);
        return true;
    }
    const Vec2 d = FocusNavigator::centreOf(goal) - FocusNavigator::centreOf(focused);
    if (std::fabs(d.x) > std::fabs(d.y)) {
        tapKey(d.x < 0 ? KEY_CODE_LEFT : KEY_CODE_RIGHT);
    } else {
        tapKey(d.y < 0 ? KEY_CODE_DOWN : KEY_CODE_UP);
    }
    return false;
}

void ZvAutoPlayer::touchDown(const Vec2& p) {
    if (keyboard_) {
        pushKey(KEY_CODE_SPACE, true);
    } else {
        pushTouch(InputEvent::Kind::TouchBegan, p);
    }
    fingerDown_ = true;
}

void ZvAutoPlayer::touchMove(const Vec2& p) {
    if (fingerDown_ && !keyboard_) {
        pushTouch(InputEvent::Kind::TouchMoved, p);
    }
}

void ZvAutoPlayer::touchUp() {
    if (keyboard_) {
        for (int keyCode : std::set<int>(heldKeys_)) {
            pushKey(keyCode, false);
        }
    } else if (fingerDown_) {
        pushTouch(InputEvent::Kind::TouchEnded, fingerAt_);
    }
    fingerDown_ = false;
}

void ZvAutoPlayer::tap(const Vec2& p) {
    touchDown(p);
    pendingTapUp_ = true;
}

void ZvAutoPlayer::think() {
    if (pendingTapUp_) {
        pendingTapUp_ = false;
        touchUp();
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    auto* scene = dynamic_cast<ZvPlayScene*>(SceneManager::getInstance()->getCurrentScene());
    if (!scene || leftBattle_) {
        return;
    }
    if (scene->getCurState() == PLAY_STATE_OVER) {
        finishBattle(scene);
        return;
    }
    if (scene->getCurState() == PLAY_STATE_PLAYING) {
        playBattle(scene);
    }
}

void ZvAutoPlayer::finishBattle(ZvPlayScene* scene) {
    touchUp();
    plan_ = Plan::Idle;
    ZvStageOverScene* result = scene->getStageOverScene();
    if (!result || !result->isVisible()) {
        return;
    }
    // The rows, stars and buttons come one after another: the result is left only once the
    // whole sequence has played and a moment more has passed.
    const float shown = static_cast<float>(++planFrames_) * kFrame;
    if (shown < result->getSequenceSeconds() + kResultReadSeconds) {
        return;
    }
    // The stage is over: leave the battle for the main menu.
    if (keyboard_) {
        leftBattle_ = pressButtonAt(result->getButtonPosition(RESULT_CHOICE_MENU));
        return;
    }
    planFrames_ = 0;
    tap(result->getButtonPosition(RESULT_CHOICE_MENU));
    leftBattle_ = true;
}

void ZvAutoPlayer::playBattle(ZvPlayScene* scene) {
    if (scene->hasTechLayer()) {
        // A tutorial: any touch closes it.
        touchUp();
        plan_ = Plan::Idle;
        waitFrames_ = 30;
        tap(Vec2(320.0f, 640.0f));
        return;
    }
    if (scene->isCurtainShown()) {
        touchUp();
        plan_ = Plan::Idle;
        return;
    }
    switch (plan_) {
        case Plan::BagOpening:
        case Plan::BagHolding:
        case Plan::BagDragging:
            continueBagUse(scene);
            return;
        case Plan::Idle:
            if (startBagUse(scene)) {
                return;
            }
            plan_ = Plan::Aiming;
            [[fallthrough]];
        case Plan::Aiming:
            aim(scene);
            return;
    }
}

// ---- aiming ---------------------------------------------------------------------------------

bool ZvAutoPlayer::chooseTarget(ZvPlayScene* scene, ZvRoleObj*& target, Vec2& point) const {
    const float horizon = scene->getHorizon();
    std::vector<ZvRoleObj*> field;
    for (ZvRoleObj* role : scene->getRoles()) {
        // Beyond the horizon no arrow can reach a role: its depth lies past every aim point.
        if (role->getCurState() == ROLE_STATE_ACTIVE && role->getCurPos().y < horizon - 4.0f) {
            field.push_back(role);
        }
    }
    // The nearest threat first; one hidden behind cover waits for a later shot.
    std::stable_sort(field.begin(), field.end(), [](ZvRoleObj* a, ZvRoleObj* b) {
        return a->getCurPos().y < b->getCurPos().y;
    });
    for (ZvRoleObj* role : field) {
        if (aimPointOf(scene, role, point)) {
            target = role;
            return true;
        }
    }
    return false;
}

bool ZvAutoPlayer::isCovered(ZvPlayScene* scene, ZvRoleObj* role, const Vec2& point) const {
    for (ZvBlendNode* node : scene->getCollidables()) {
        if (node->nodeKind != 1 && node->depthZ < role->depthZ &&
            node->checkCollide(node->convertToNodeSpace(point)) >= 0) {
            return true;
        }
    }
    return false;
}

bool ZvAutoPlayer::aimPointOf(ZvPlayScene* scene, ZvRoleObj* role, Vec2& point) const {
    // Feel the role's hit shapes on a grid over its picture, as a player sees where it is.
    const Size size = role->getContentSize();
    const float w = size.width > 1.0f ? size.width : 160.0f;
    const float h = size.height > 1.0f ? size.height : 220.0f;
    const Vec2 from = size.width > 1.0f ? Vec2(0.0f, 0.0f) : Vec2(-w / 2.0f, 0.0f);
    Vec2 head, body;
    int heads = 0, bodies = 0;
    Vec2 headMin(1e9f, 1e9f), headMax(-1e9f, -1e9f);
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const Vec2 local =
                from + Vec2(w * static_cast<float>(i) / kSteps, h * static_cast<float>(j) / kSteps);
            const int tag = role->checkCollide(local);
            if (tag >= 0 && isCovered(scene, role, role->convertToWorldSpace(local))) {
                continue;
            }
            if (tag == 1) {
                head += local;
                ++heads;
                headMin = Vec2(std::min(headMin.x, local.x), std::min(headMin.y, local.y));
                headMax = Vec2(std::max(headMax.x, local.x), std::max(headMax.y, local.y));
            } else if (tag == 0) {
                body += local;
                ++bodies;
            }
        }
    }
    if (heads + bodies == 0) {
        return false;
    }
    // The head only when the scatter of a steady release stays inside it.
    const ZvAimFigures& f = scene->getAimFigures();
    const float headSpan =
        std::min(headMax.x - headMin.x, headMax.y - headMin.y) * role->getScale() / 2.0f;
    const bool useHead = heads >= 3 && headSpan >= std::max(f.spreadNarrow, 4.0f) * 1.2f;
    const Vec2 local =
        useHead ? head / static_cast<float>(heads) : body / static_cast<float>(std::max(bodies, 1));
    point = role->convertToWorldSpace(bodies == 0 && !useHead ? head / heads : local);
    return true;
}

bool ZvAutoPlayer::readyToRelease(ZvPlayScene* scene, float miss, ZvRoleObj* target) const {
    if (scene->getBowState() != BOW_STATE_DRAWN) {
        return false;
    }
    const ZvAimFigures& f = scene->getAimFigures();
    const float power = std::min(scene->getAimTime() / f.drawTime, 1.0f);
    // A role about to strike is worth a weaker, wilder shot.
    const bool urgent = target && target->getCurPos().y < 70.0f;
    if (urgent) {
        return miss < 12.0f && power >= 0.5f;
    }
    const float closed = f.steadyTime * 0.9f;
    return miss < 4.0f && power >= 1.0f && scene->getAimTime() >= closed &&
           scene->getSteadiness() >= 0.88f;
}

void ZvAutoPlayer::aim(ZvPlayScene* scene) {
    ZvRoleObj* target = nullptr;
    Vec2 goal = scene->getAimFocus();
    const bool haveGoal = chooseTarget(scene, target, goal);
    if (haveGoal) {
        const Vec2 at = target->getPosition();
        if (target == lastTarget_) {
            const Vec2 v = (at - lastTargetPos_) / kFrame;
            targetVelocity_ = targetVelocity_ * 0.8f + v * 0.2f;
        } else {
            targetVelocity_ = Vec2();
        }
        lastTarget_ = target;
        lastTargetPos_ = at;
        // Lead the target by the arrow's flight.
        const Vec2 start = scene->getShotStart();
        const float dz = ZvGameShared::getZbyY(goal.y);
        const float dx = goal.x - start.x;
        const float flight = std::sqrt(dx * dx + dz * dz) / 2500.0f + 0.05f;
        goal += targetVelocity_ * flight;
    } else {
        lastTarget_ = nullptr;
    }

    const int bow = scene->getBowState();
    if (!fingerDown_) {
        if (haveGoal && (bow == BOW_STATE_LOADED || bow == BOW_STATE_LOADING)) {
            touchDown(kWheelSpot);
            wheelCentre_ = scene->getControlWheel()->getPosition();
        }
        return;
    }
    wheelCentre_ = scene->getControlWheel()->getPosition();
    const Vec2 delta = goal - scene->getAimFocus();
    const float miss = delta.length();
    if (haveGoal && readyToRelease(scene, miss, target)) {
        touchUp();
        plan_ = Plan::Idle;
        return;
    }
    const float reach = scene->getWheelReach();
    const float aimSpeed = scene->getAimSpeed();
    if (keyboard_) {
        // Keys push to the rim: they are held until the focus is within a frame's travel.
        steerKeys(haveGoal ? delta : Vec2(), aimSpeed * kFrame);
        return;
    }
    if (!haveGoal || miss < 0.5f || reach <= 0.0f || aimSpeed <= 0.0f) {
        touchMove(wheelCentre_);
        return;
    }
    // Push so that the focus covers about a third of the gap this frame, never overshooting.
    const float speed = std::min(aimSpeed, miss / kFrame * 0.35f);
    const float push = std::pow(speed / aimSpeed, 1.0f / 1.5f) * reach;
    touchMove(wheelCentre_ + delta * (push / miss));
}

// ---- the bag --------------------------------------------------------------------------------

bool ZvAutoPlayer::groupCentre(ZvPlayScene* scene, Vec2& centre) const {
    const float horizon = scene->getHorizon();
    std::vector<ZvRoleObj*> field;
    for (ZvRoleObj* role : scene->getRoles()) {
        if (role->getCurState() == ROLE_STATE_ACTIVE && role->getCurPos().y < horizon - 20.0f) {
            field.push_back(role);
        }
    }
    for (ZvRoleObj* a : field) {
        Vec2 sum = a->getCurPos();
        int count = 1;
        for (ZvRoleObj* b : field) {
            if (a != b && ZvGameShared::getXZbyXY(a->getCurPos())
                                  .distance(ZvGameShared::getXZbyXY(b->getCurPos())) < kGroupSpan) {
                sum += b->getCurPos();
                ++count;
            }
        }
        if (count >= 2) {
            centre = sum / static_cast<float>(count);
            return true;
        }
    }
    return false;
}

bool ZvAutoPlayer::startBagUse(ZvPlayScene* scene) {
    const unsigned frame = Director::getInstance()->getTotalFrames();
    if (keyboard_ || fingerDown_ || frame - lastBagUseFrame_ < kBagCooldown ||
        lastBagUseFrame_ == 0) {
        if (lastBagUseFrame_ == 0) {
            lastBagUseFrame_ = frame;  // give the battle a moment before the first item
        }
        return false;
    }
    Vec2 centre;
    if (!groupCentre(scene, centre)) {
        return false;
    }
    bagIndex_ = -1;
    Vec2 slot;
    for (int j = 0; j < 21; ++j) {
        if (scene->getBagSlotCentre(j, slot)) {
            bagIndex_ = j;
            break;
        }
    }
    if (bagIndex_ < 0) {
        return false;
    }
    lastBagUseFrame_ = frame;
    bagTarget_ = centre;
    planFrames_ = 0;
    plan_ = Plan::BagOpening;
    if (!scene->isBagExpanded()) {
        const Rect box = scene->getBagBox()->getBoundingBox();
        tap(Vec2(box.origin.x + 18.0f, box.origin.y + 202.0f));
        waitFrames_ = 40;  // the bag slides out in half a second
    }
    return true;
}

void ZvAutoPlayer::continueBagUse(ZvPlayScene* scene) {
    ++planFrames_;
    Vec2 slot;
    switch (plan_) {
        case Plan::BagOpening:
            if (!scene->isBagExpanded() || !scene->getBagSlotCentre(bagIndex_, slot)) {
                plan_ = Plan::Idle;
                return;
            }
            touchDown(slot);
            plan_ = Plan::BagHolding;
            planFrames_ = 0;
            return;
        case Plan::BagHolding:
            if (planFrames_ >= 20) {
                plan_ = Plan::BagDragging;
                planFrames_ = 0;
            }
            return;
        case Plan::BagDragging: {
            constexpr int kSteps = 12;
            const Vec2 step =
                (bagTarget_ - fingerAt_) / static_cast<float>(kSteps - planFrames_ + 1);
            touchMove(fingerAt_ + step);
            if (planFrames_ >= kSteps) {
                touchMove(bagTarget_);
                touchUp();
                plan_ = Plan::Idle;
            }
            return;
        }
        default:
            plan_ = Plan::Idle;
    }
}
