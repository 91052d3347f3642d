#include "battle/ZvBattleKeys.h"

#include <cmath>

#include "battle/MyMath.h"
#include "battle/ZvAimControl.h"
#include "battle/ZvItemBag.h"
#include "engine/event/EventKeyboard.h"

using namespace lark;

namespace {

// The direction a steering key points to on the screen (y up); none for other keys.
bool steerDirection(int keyCode, Vec2& direction) {
    switch (keyCode) {
        case KEY_CODE_LEFT:
        case KEY_CODE_A:
            direction = Vec2(-1.0f, 0.0f);
            return true;
        case KEY_CODE_RIGHT:
        case KEY_CODE_A + ('D' - 'A'):
            direction = Vec2(1.0f, 0.0f);
            return true;
        case KEY_CODE_UP:
        case KEY_CODE_A + ('W' - 'A'):
            direction = Vec2(0.0f, 1.0f);
            return true;
        case KEY_CODE_DOWN:
        case KEY_CODE_A + ('S' - 'A'):
            direction = Vec2(0.0f, -1.0f);
            return true;
        default:
            return false;
    }
}

constexpr int KEY_CODE_P = KEY_CODE_A + ('P' - 'A');

}  // namespace

bool ZvBattleKeys::isDrawKey(int keyCode) {
    return keyCode == KEY_CODE_SPACE || keyCode == KEY_CODE_ENTER ||
           keyCode == KEY_CODE_PAD_TRIGGER;
}

bool ZvBattleKeys::keyPressed(int keyCode) {
    Vec2 direction;
    if (isDrawKey(keyCode)) {
        // Two draw keys at once are one draw: it shoots when the last is let go.
        if (drawKeys_.insert(keyCode).second && drawKeys_.size() == 1) {
            aim_.drawDown();
        }
        return true;
    }
    if (steerDirection(keyCode, direction)) {
        steerKeys_.insert(keyCode);
        return true;
    }
    if (keyCode >= KEY_CODE_0 + 1 && keyCode <= KEY_CODE_9) {
        bag_.useSlotAt(keyCode - KEY_CODE_0 - 1, aim_.getAimFocus());
        return true;
    }
    switch (keyCode) {
        case KEY_CODE_PAD_PREVIOUS:
            bag_.stepSelection(-1);
            return true;
        case KEY_CODE_PAD_NEXT:
            bag_.stepSelection(1);
            return true;
        case KEY_CODE_PAD_X:
            bag_.useSelectedAt(aim_.getAimFocus());
            return true;
        case KEY_CODE_P:
        case KEY_CODE_MENU:
            cancelAll();
            if (onPause) {
                onPause();
            }
            return true;
        default:
            return false;
    }
}

bool ZvBattleKeys::keyReleased(int keyCode) {
    if (drawKeys_.erase(keyCode) > 0) {
        if (drawKeys_.empty()) {
            aim_.drawUp();
        }
        return true;
    }
    return steerKeys_.erase(keyCode) > 0;
}

void ZvBattleKeys::update(bool fingerOnWheel) {
    if (fingerOnWheel) {
        steering_ = false;  // the wheel steers; it stops the focus itself when let go
        return;
    }
    Vec2 sum;
    for (int keyCode : steerKeys_) {
        Vec2 direction;
        steerDirection(keyCode, direction);
        sum += direction;
    }
    // Keys push to the rim; opposite keys cancel out. Without keys the stick steers.
    Vec2 push = sum;
    float amount = (sum.x != 0.0f || sum.y != 0.0f) ? 1.0f : 0.0f;
    if (amount == 0.0f) {
        push = stick_;
        amount = std::min(1.0f, std::hypot(stick_.x, stick_.y));
    }
    if (amount > 0.0f) {
        aim_.steer(MyMath::getOriginAngle(push), amount);
        steering_ = true;
    } else if (steering_) {
        aim_.steer(0.0f, 0.0f);
        steering_ = false;
    }
}

void ZvBattleKeys::cancelAll() {
    if (!drawKeys_.empty()) {
        // As for a touch taken away: no bow stays drawn with no key down, waiting for the
        // next press and release to shoot.
        drawKeys_.clear();
        aim_.drawCancelled();
    }
    releaseAll();
}

void ZvBattleKeys::releaseAll() {
    steerKeys_.clear();
    stick_ = Vec2();
    if (steering_) {
        aim_.steer(0.0f, 0.0f);
        steering_ = false;
    }
}
