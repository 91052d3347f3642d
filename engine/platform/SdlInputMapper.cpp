#include "engine/platform/SdlInputMapper.h"

#include <utility>

namespace lark {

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
    } else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
        if (key.type != SDL_KEYDOWN || !typing) {
            return std::nullopt;
        }
        out.kind = InputEvent::Kind::TextInput;
        out.text = "\n";
    } else {
        return std::nullopt;
    }
    return out;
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
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(event.key);
        case SDL_TEXTINPUT: {
            InputEvent out;
            out.kind = InputEvent::Kind::TextInput;
            out.text = event.text.text;
            return out;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                return cancelMouseTouch();
            }
            // A minimised desktop window is the phone's background.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                return lifecycle(InputEvent::Kind::EnterBackground);
            }
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) {
                return lifecycle(InputEvent::Kind::EnterForeground);
            }
            return std::nullopt;
        case SDL_APP_WILLENTERBACKGROUND:
            return lifecycle(InputEvent::Kind::EnterBackground);
        case SDL_APP_DIDENTERFOREGROUND:
            return lifecycle(InputEvent::Kind::EnterForeground);
        default:
            return std::nullopt;
    }
}

}  // namespace lark
