#include "engine/platform/SdlInputMapper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/event/EventKeyboard.h"

namespace lark {

namespace {

// The steering cluster and the number row are places on the keyboard, where they lie on a
// US one whatever the layout: an AZERTY board has Z Q S D there and types & é " ' on its
// number row without Shift, so by their names neither steered nor used a bag item. Other
// letters keep their names (P pauses wherever P is). None when the key is neither.
int placedKeyCode(SDL_Scancode place) {
    switch (place) {
        case SDL_SCANCODE_W:
            return KEY_CODE_A + ('W' - 'A');
        case SDL_SCANCODE_A:
            return KEY_CODE_A;
        case SDL_SCANCODE_S:
            return KEY_CODE_A + ('S' - 'A');
        case SDL_SCANCODE_D:
            return KEY_CODE_A + ('D' - 'A');
        case SDL_SCANCODE_0:
            return KEY_CODE_0;
        default:
            return place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9
                       ? KEY_CODE_0 + 1 + int(place - SDL_SCANCODE_1)
                       : KEY_CODE_NONE;
    }
}

bool isSteeringLetter(SDL_Keycode code) {
    return code == SDLK_w || code == SDLK_a || code == SDLK_s || code == SDLK_d;
}

// The engine's code of a key the game may play with; none for the rest.
int engineKeyCode(const SDL_Keysym& key) {
    if (int placed = placedKeyCode(key.scancode); placed != KEY_CODE_NONE) {
        return placed;
    }
    const SDL_Keycode code = key.sym;
    if (code >= SDLK_a && code <= SDLK_z) {
        // W, A, S or D named by a key elsewhere on this layout is not the steering cluster.
        if (isSteeringLetter(code) && key.scancode != SDL_SCANCODE_UNKNOWN) {
            return KEY_CODE_NONE;
        }
        return KEY_CODE_A + int(code - SDLK_a);
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return KEY_CODE_0 + int(code - SDLK_0);
    }
    switch (code) {
        case SDLK_SPACE:
            return KEY_CODE_SPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KEY_CODE_ENTER;
        case SDLK_LEFT:
            return KEY_CODE_LEFT;
        case SDLK_RIGHT:
            return KEY_CODE_RIGHT;
        case SDLK_UP:
            return KEY_CODE_UP;
        case SDLK_DOWN:
            return KEY_CODE_DOWN;
        case SDLK_TAB:
            return KEY_CODE_TAB;
        default:
            return KEY_CODE_NONE;
    }
}

int padKeyCode(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return KEY_CODE_ENTER;
        case SDL_CONTROLLER_BUTTON_B:
            return KEY_CODE_BACK;
        case SDL_CONTROLLER_BUTTON_X:
            return KEY_CODE_PAD_X;
        case SDL_CONTROLLER_BUTTON_Y:
            return KEY_CODE_PAD_Y;
        case SDL_CONTROLLER_BUTTON_START:
            return KEY_CODE_MENU;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KEY_CODE_PAD_PREVIOUS;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KEY_CODE_PAD_NEXT;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KEY_CODE_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KEY_CODE_RIGHT;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KEY_CODE_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KEY_CODE_DOWN;
        default:
            return KEY_CODE_NONE;
    }
}

float axisValue(Sint16 value) {
    return std::clamp(float(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

std::optional<InputEvent> SdlInputMapper::touch(InputEvent::Kind kind, int id,
                                                Vec2 windowPoint) const {
    InputEvent out;
    out.kind = kind;
    out.touchId = id;
    out.windowPoint = mapPoint_ ? mapPoint_(windowPoint) : windowPoint;
    return out;
}

std::optional<InputEvent> SdlInputMapper::lifecycle(InputEvent::Kind kind) {
    // Minimising and restoring can repeat; the director hears each change once.
    const bool background = kind == InputEvent::Kind::EnterBackground;
    if (background == inBackground_) {
        return std::nullopt;
    }
    inBackground_ = background;
    InputEvent out;
    out.kind = kind;
    return out;
}

std::vector<InputEvent> SdlInputMapper::translateWindow(const SDL_WindowEvent& window) {
    std::vector<InputEvent> events;
    auto add = [&events](std::optional<InputEvent> event) {
        if (event) {
            events.push_back(*event);
        }
    };
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            add(cancelMouseTouch());
            add(loseFocus());
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            // A window with the keyboard is on screen, also where the system never said it
            // was restored.
            add(lifecycle(InputEvent::Kind::EnterForeground));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A minimised desktop window is the phone's background. It loses the keyboard
            // first, so a battle pauses before it stops, whichever the system told first.
            add(cancelMouseTouch());
            add(loseFocus());
            add(lifecycle(InputEvent::Kind::EnterBackground));
            break;
        case SDL_WINDOWEVENT_RESTORED:
            add(lifecycle(InputEvent::Kind::EnterForeground));
            break;
        default:
            break;
    }
    return events;
}

std::optional<InputEvent> SdlInputMapper::loseFocus() {
    // Told once however many ways the system says it, and never in the background, where
    // nothing plays.
    if (!focused_ || inBackground_) {
        return std::nullopt;
    }
    focused_ = false;
    InputEvent out;
    out.kind = InputEvent::Kind::FocusLost;
    return out;
}

std::optional<InputEvent> SdlInputMapper::cancelMouseTouch() {
    if (!mouseDown_) {
        return std::nullopt;
    }
    mouseDown_ = false;
    return touch(InputEvent::Kind::TouchCancelled, 0, lastMousePoint_);
}

std::optional<InputEvent> SdlInputMapper::translateKey(const SDL_KeyboardEvent& key) const {
    const SDL_Keycode code = key.keysym.sym;
    const bool typing = typing_;
    const bool isBack =
        code == SDLK_ESCAPE || code == SDLK_AC_BACK || (code == SDLK_BACKSPACE && !typing);
    if (key.repeat != 0) {
        return std::nullopt;
    }
    InputEvent out;
    out.kind =
        key.type == SDL_KEYDOWN ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    if (isBack) {
        out.keyCode = kKeyCodeBack;
    } else if (code == SDLK_BACKSPACE) {
        // Deleting while typing reaches the text field as the backspace character.
        if (key.type != SDL_KEYDOWN) {
            return std::nullopt;
        }
        out.kind = InputEvent::Kind::TextInput;
        out.text = "\b";
    } else if (typing) {
        // Keys that type are the text field's; only Enter ends the line.
        if (key.type != SDL_KEYDOWN || (code != SDLK_RETURN && code != SDLK_KP_ENTER)) {
            return std::nullopt;
        }
        out.kind = InputEvent::Kind::TextInput;
        out.text = "\n";
    } else {
        out.keyCode = code == SDLK_TAB && (key.keysym.mod & KMOD_SHIFT) ? int(KEY_CODE_BACK_TAB)
                                                                        : engineKeyCode(key.keysym);
        if (out.keyCode == KEY_CODE_NONE) {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<InputEvent> SdlInputMapper::padKey(bool pressed, int keyCode) {
    // Each press is let go once, also when the controller goes away in between.
    if (pressed ? !padKeysDown_.insert(keyCode).second : padKeysDown_.erase(keyCode) == 0) {
        return std::nullopt;
    }
    InputEvent out;
    out.kind = pressed ? InputEvent::Kind::KeyPressed : InputEvent::Kind::KeyReleased;
    out.keyCode = keyCode;
    return out;
}

std::optional<InputEvent> SdlInputMapper::translateControllerButton(
    const SDL_ControllerButtonEvent& button) {
    const int code = padKeyCode(button.button);
    if (code == KEY_CODE_NONE) {
        return std::nullopt;
    }
    return padKey(button.type == SDL_CONTROLLERBUTTONDOWN, code);
}

std::optional<InputEvent> SdlInputMapper::translateControllerAxis(
    const SDL_ControllerAxisEvent& axis) {
    if (axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const float pull = axisValue(axis.value);
        // Two thresholds, so a trigger resting near one of them does not flicker.
        if (!triggerPulled_ && pull >= kTriggerPulled) {
            triggerPulled_ = true;
            return padKey(true, KEY_CODE_PAD_TRIGGER);
        }
        if (triggerPulled_ && pull < kTriggerLetGo) {
            triggerPulled_ = false;
            return padKey(false, KEY_CODE_PAD_TRIGGER);
        }
        return std::nullopt;
    }
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stickRaw_.x = axisValue(axis.value);
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stickRaw_.y = axisValue(axis.value);
    } else {
        return std::nullopt;
    }
    Vec2 stick = stickRaw_;
    const float push = std::hypot(stick.x, stick.y);
    if (push < kStickDeadZone) {
        stick = Vec2();
    } else if (push > 1.0f) {
        stick = Vec2(stick.x / push, stick.y / push);  // the square's corners are the rim too
    }
    // In steps of 1/100: the stick's noise does not fill the input record.
    stick = Vec2(std::round(stick.x * 100.0f) / 100.0f, std::round(stick.y * 100.0f) / 100.0f);
    if (stick.x == stickSent_.x && stick.y == stickSent_.y) {
        return std::nullopt;
    }
    stickSent_ = stick;
    InputEvent out;
    out.kind = InputEvent::Kind::StickMoved;
    out.stick = stick;
    return out;
}

std::vector<InputEvent> SdlInputMapper::releaseController() {
    std::vector<InputEvent> released;
    for (int code : std::set<int>(padKeysDown_)) {
        if (auto event = padKey(false, code)) {
            released.push_back(*event);
        }
    }
    triggerPulled_ = false;
    stickRaw_ = Vec2();
    if (stickSent_.x != 0.0f || stickSent_.y != 0.0f) {
        stickSent_ = Vec2();
        InputEvent rest;
        rest.kind = InputEvent::Kind::StickMoved;
        released.push_back(rest);
    }
    return released;
}

std::optional<InputEvent> SdlInputMapper::translateFinger(const SDL_TouchFingerEvent& finger) {
    const Vec2 point(finger.x * windowSize_.width, finger.y * windowSize_.height);
    if (finger.type == SDL_FINGERDOWN) {
        int id = nextFingerId_++;
        fingerIds_[finger.fingerId] = id;
        return touch(InputEvent::Kind::TouchBegan, id, point);
    }
    auto found = fingerIds_.find(finger.fingerId);
    if (found == fingerIds_.end()) {
        return std::nullopt;
    }
    const int id = found->second;
    if (finger.type == SDL_FINGERMOTION) {
        return touch(InputEvent::Kind::TouchMoved, id, point);
    }
    fingerIds_.erase(found);
    return touch(InputEvent::Kind::TouchEnded, id, point);
}

std::optional<InputEvent> SdlInputMapper::translateWheel(const SDL_MouseWheelEvent& wheel) const {
    if (wheel.which == SDL_TOUCH_MOUSEID || (wheel.preciseX == 0.0f && wheel.preciseY == 0.0f)) {
        return std::nullopt;
    }
    // "Natural" scrolling turns the numbers round; the game wants the way the fingers went.
    const float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    InputEvent out;
    out.kind = InputEvent::Kind::Wheel;
    const Vec2 point(float(wheel.mouseX), float(wheel.mouseY));
    out.windowPoint = mapPoint_ ? mapPoint_(point) : point;
    out.wheel = Vec2(wheel.preciseX * sign, wheel.preciseY * sign);
    return out;
}

std::optional<InputEvent> SdlInputMapper::translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: {
            InputEvent out;
            out.kind = InputEvent::Kind::Quit;
            return out;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            // Touch screens also report a mouse; their fingers come as finger events.
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
                return std::nullopt;
            }
            const Vec2 point(float(button.x), float(button.y));
            lastMousePoint_ = point;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (mouseDown_) {
                    return std::nullopt;
                }
                mouseDown_ = true;
                return touch(InputEvent::Kind::TouchBegan, 0, point);
            }
            if (!mouseDown_) {
                return std::nullopt;
            }
            mouseDown_ = false;
            return touch(InputEvent::Kind::TouchEnded, 0, point);
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
                return std::nullopt;
            }
            lastMousePoint_ = Vec2(float(event.motion.x), float(event.motion.y));
            return touch(InputEvent::Kind::TouchMoved, 0, lastMousePoint_);
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateFinger(event.tfinger);
        case SDL_MOUSEWHEEL:
            return translateWheel(event.wheel);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(event.key);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return translateControllerButton(event.cbutton);
        case SDL_CONTROLLERAXISMOTION:
            return translateControllerAxis(event.caxis);
        case SDL_TEXTINPUT: {
            InputEvent out;
            out.kind = InputEvent::Kind::TextInput;
            out.text = event.text.text;
            return out;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            return lifecycle(InputEvent::Kind::EnterBackground);
        case SDL_APP_DIDENTERFOREGROUND:
            return lifecycle(InputEvent::Kind::EnterForeground);
        default:
            return std::nullopt;
    }
}

}  // namespace lark
