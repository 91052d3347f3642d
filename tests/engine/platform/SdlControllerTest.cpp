// Game controllers as the engine hears them: SDL events through the input mapper, and a
// virtual controller plugged into a real window.
#include <gtest/gtest.h>

#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/SdlInputMapper.h"

namespace lark {
namespace {

using Kind = InputEvent::Kind;

// Everything not set stays zero, the controller's id included, so all these events seem to come
// from one controller.
SDL_Event padButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.cbutton.type = type;
    event.cbutton.button = button;
    return event;
}

// The value runs from -32768 to 32767, as SDL reports an axis; a trigger uses only the positive
// half.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.caxis.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

TEST(SdlControllerTest, ButtonsArriveAsKeysPressedAndLetGoOnce) {
    const std::pair<Uint8, int> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, KEY_CODE_ENTER},
        {SDL_CONTROLLER_BUTTON_B, KEY_CODE_BACK},
        {SDL_CONTROLLER_BUTTON_X, KEY_CODE_PAD_X},
        {SDL_CONTROLLER_BUTTON_START, KEY_CODE_MENU},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KEY_CODE_PAD_PREVIOUS},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KEY_CODE_PAD_NEXT},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KEY_CODE_LEFT},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KEY_CODE_UP},
    };
    // One mapper serves all the buttons, so each round must leave its button let go before the
    // next begins.
    SdlInputMapper mapper;
    for (const auto& [button, code] : cases) {
        auto pressed = mapper.translate(padButton(SDL_CONTROLLERBUTTONDOWN, button));
        ASSERT_TRUE(pressed) << int(button);
        EXPECT_EQ(pressed->kind, Kind::KeyPressed);
        EXPECT_EQ(pressed->keyCode, code);
        // The mapper remembers what is held; without that a repeated event would press the key
        // twice in the game.
        EXPECT_FALSE(mapper.translate(padButton(SDL_CONTROLLERBUTTONDOWN, button)))
            << "a second press without a release is the same press";
        auto released = mapper.translate(padButton(SDL_CONTROLLERBUTTONUP, button));
        ASSERT_TRUE(released);
        EXPECT_EQ(released->kind, Kind::KeyReleased);
        EXPECT_EQ(released->keyCode, code);
        // A release of a button that is no longer held is dropped in the same way.
        EXPECT_FALSE(mapper.translate(padButton(SDL_CONTROLLERBUTTONUP, button)));
    }
    // The guide button has no key in the engine, so even its first press gives nothing.
    EXPECT_FALSE(
        mapper.translate(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_GUIDE)));
}

// The trigger presses somewhere above 12000 and lets go only at a lower value. With a single
// threshold, a finger trembling around it would press and release over and over.
TEST(SdlControllerTest, TheRightTriggerIsAKeyWithTwoThresholds) {
    SdlInputMapper mapper;
    const Uint8 trigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    EXPECT_FALSE(mapper.translate(padAxis(trigger, 12000))) << "a light touch draws nothing";
    auto pulled = mapper.translate(padAxis(trigger, 20000));
    ASSERT_TRUE(pulled);
    EXPECT_EQ(pulled->kind, Kind::KeyPressed);
    EXPECT_EQ(pulled->keyCode, KEY_CODE_PAD_TRIGGER);
    // 14000 would be low enough to let go if the press point were 20000 alone, but a pulled
    // trigger stays down until it falls below the lower threshold.
    EXPECT_FALSE(mapper.translate(padAxis(trigger, 14000))) << "between the thresholds: held";
    EXPECT_FALSE(mapper.translate(padAxis(trigger, 30000)));
    auto letGo = mapper.translate(padAxis(trigger, 5000));
    ASSERT_TRUE(letGo);
    EXPECT_EQ(letGo->kind, Kind::KeyReleased);
    // The left trigger is no key, even pulled all the way.
    EXPECT_FALSE(mapper.translate(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)));
}

TEST(SdlControllerTest, TheLeftStickRestsInItsDeadZoneAndReportsOnlyChanges) {
    SdlInputMapper mapper;
    EXPECT_FALSE(mapper.translate(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000))) << "dead zone";
    // 16384 is half of 32768, so the stick reads 0.5.
    auto half = mapper.translate(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 16384));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->kind, Kind::StickMoved);
    EXPECT_FLOAT_EQ(half->stick.x, 0.5f);
    EXPECT_FLOAT_EQ(half->stick.y, 0.0f);
    // Six steps further is about 0.0002 of the way, too little to be worth an event.
    EXPECT_FALSE(mapper.translate(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 16390))) << "noise";
    // A corner of the square lies on the rim: never more than a full push.
    mapper.translate(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    auto corner = mapper.translate(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));
    ASSERT_TRUE(corner);
    // Both axes at full push make a vector about 1.41 long; brought back to length 1, each part is
    // about 0.71.
    EXPECT_NEAR(corner->stick.x, 0.71f, 0.005f);
    EXPECT_NEAR(corner->stick.y, -0.71f, 0.005f);
    // The right stick is not heard.
    EXPECT_FALSE(mapper.translate(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)));

    // Unplugged while pushed and with A down: both let go.
    mapper.translate(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    // The mapper gives the releases for whatever it still holds, keys before the stick, and
    // forgets them, which is why a second call gives nothing.
    std::vector<InputEvent> released = mapper.releaseController();
    ASSERT_EQ(released.size(), 2u);
    EXPECT_EQ(released[0].kind, Kind::KeyReleased);
    EXPECT_EQ(released[0].keyCode, KEY_CODE_ENTER);
    EXPECT_EQ(released[1].kind, Kind::StickMoved);
    EXPECT_FLOAT_EQ(released[1].stick.x, 0.0f);
    EXPECT_TRUE(mapper.releaseController().empty()) << "nothing is let go twice";
}

// Events of the window until one of `kind` comes, pumping SDL a few times.
std::vector<InputEvent> pollFor(SdlBackend& window, Kind kind) {
    std::vector<InputEvent> seen;
    // Up to 50 rounds with 2 ms between them, so a missing event costs about a tenth of a second
    // and never hangs the test.
    for (int attempt = 0; attempt < 50; ++attempt) {
        InputEvent event;
        while (window.pollEvent(event)) {
            seen.push_back(event);
            // Stops at once, so the wanted event is the last in the list and later ones wait for
            // the next call.
            if (event.kind == kind) {
                return seen;
            }
        }
        SDL_Delay(2);
    }
    // The kind never came: all that was heard is returned. Callers ask for Quit, which is not
    // expected, to empty the queue this way.
    return seen;
}

bool contains(const std::vector<InputEvent>& events, Kind kind, int keyCode) {
    for (const InputEvent& e : events) {
        // A stick event carries no key, so keyCode counts only for the other kinds.
        if (e.kind == kind && (kind == Kind::StickMoved || e.keyCode == keyCode)) {
            return true;
        }
    }
    return false;
}

TEST(SdlControllerTest, AVirtualControllerPluggedInPlaysUntilItIsPulledOut) {
    // The offscreen window never has the focus, and SDL keeps controllers for focused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowConfig config;
    config.size = Size(64, 64);
    std::unique_ptr<SdlBackend> window = SdlBackend::create(config);
    ASSERT_NE(window, nullptr);
    // All of SDL's controller axes and buttons, and no hats.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index)) << "SDL maps its own virtual controllers";
    // A handle of the test's own, needed to move the virtual buttons and axes; the window opens
    // the controller for itself.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    pollFor(*window, Kind::Quit);  // takes the device-added event

    // SDL takes up a virtual state when it next updates its joysticks, so the press is heard only
    // through the polling that follows.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_TRUE(contains(pollFor(*window, Kind::KeyPressed), Kind::KeyPressed, KEY_CODE_ENTER));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    std::vector<InputEvent> moved = pollFor(*window, Kind::StickMoved);
    ASSERT_TRUE(contains(moved, Kind::StickMoved, 0));
    // pollFor() stopped at the stick event, so the last one is the one to read.
    EXPECT_FLOAT_EQ(moved.back().stick.x, 1.0f);

    // Pulled out with A held and the stick pushed: the game hears both let go.
    SDL_JoystickClose(stick);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    std::vector<InputEvent> after = pollFor(*window, Kind::Quit);  // everything there is
    EXPECT_TRUE(contains(after, Kind::KeyReleased, KEY_CODE_ENTER));
    // Without this the loop below would find no stick event and check nothing.
    ASSERT_TRUE(contains(after, Kind::StickMoved, 0));
    // Searched from the end, since only the last stick event tells where the game believes the
    // stick to be.
    for (auto at = after.rbegin(); at != after.rend(); ++at) {
        if (at->kind == Kind::StickMoved) {
            EXPECT_FLOAT_EQ(at->stick.x, 0.0f) << "the last word on the stick: at rest";
            break;
        }
    }
}

TEST(SdlControllerTest, HitsStillRumbleTheControllerTheWindowHasOpen) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    WindowConfig config;
    config.size = Size(64, 64);
    std::unique_ptr<SdlBackend> window = SdlBackend::create(config);
    ASSERT_NE(window, nullptr);
    // SDL takes a plain function pointer, so the lambda can capture nothing and must write to
    // static storage.
    static std::vector<std::pair<Uint16, Uint16>> rumbles;
    // Static storage outlives the test, so a repeated run must start from an empty list.
    rumbles.clear();
    // The full description is needed because the simple attach call used above takes no rumble
    // callback.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.Rumble = [](void*, Uint16 low, Uint16 high) {
        rumbles.emplace_back(low, high);
        // Zero tells SDL that the rumble was accepted.
        return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    pollFor(*window, Kind::Quit);  // the window opens it

    Device::vibrate(200);
    ASSERT_FALSE(rumbles.empty());
    // Both motors run at 0xC000 of 0xFFFF, about three quarters of full strength.
    EXPECT_EQ(rumbles.front(), std::make_pair(Uint16(0xC000), Uint16(0xC000)));
    // A stop would show as a last entry with zero strength.
    EXPECT_NE(rumbles.back().first, 0) << "letting its own handle go did not stop the rumble";
    window.reset();
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace lark
