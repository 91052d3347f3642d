/*
 * Feeds hand-made SDL events to the input mapper and checks the engine events that come back, then
 * checks the window backend's arithmetic for fitting and placing the picture. translate() gives at
 * most one event, or none when the game should hear nothing; translateWindow() gives a list, as
 * one window event can mean several things. The mapper remembers touches, the typing mode and
 * whether the window is away, so the order of events within a test matters and each test starts
 * with a new mapper.
 */
#include "engine/platform/SdlInputMapper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/event/EventKeyboard.h"
#include "engine/platform/SdlBackend.h"

namespace lark {
namespace {

using Kind = InputEvent::Kind;

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.button.type = type;
    event.button.button = button;
    // Zero is an ordinary mouse; SDL marks mouse events made from fingers with SDL_TOUCH_MOUSEID
    // instead.
    event.button.which = 0;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The scancode stays unknown, so the event says which key it is by name but not where it lies. The
// test of keyboard layouts fills in the place itself.
SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event event{};
    event.key.type = type;
    event.key.keysym.sym = code;
    return event;
}

TEST(SdlInputMapperTest, LeftMouseButtonIsOneTouchFromPressToRelease) {
    SdlInputMapper mapper;
    // Moves count only between press and release, so the mapper must know that a touch is under
    // way.
    EXPECT_FALSE(mapper.translate(mouseMotion(5, 5))) << "hovering is not a touch";
    auto began = mapper.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
    auto moved = mapper.translate(mouseMotion(30, 40));
    auto ended = mapper.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 35, 45));
    // Checked together before any of the three is read, as reading an empty optional is undefined.
    ASSERT_TRUE(began && moved && ended);
    EXPECT_EQ(began->kind, Kind::TouchBegan);
    EXPECT_EQ(began->windowPoint, Vec2(10, 20));
    EXPECT_EQ(moved->kind, Kind::TouchMoved);
    EXPECT_EQ(moved->windowPoint, Vec2(30, 40));
    EXPECT_EQ(ended->kind, Kind::TouchEnded);
    EXPECT_EQ(ended->windowPoint, Vec2(35, 45));
    // The game follows a touch by its id, so the release must carry the id of the press.
    EXPECT_EQ(began->touchId, ended->touchId);
    EXPECT_FALSE(mapper.translate(mouseMotion(50, 50))) << "released: moves are not touches";
}

TEST(SdlInputMapperTest, TheWheelTurnsAtThePointerTheWayTheFingersWent) {
    SdlInputMapper mapper;
    // A mapping that doubles the point makes it visible that the wheel goes through it: (30, 40)
    // arrives as (60, 80).
    mapper.setPointMapping([](Vec2 p) { return p * 2.0f; });
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -1.5f;
    wheel.wheel.mouseX = 30;
    wheel.wheel.mouseY = 40;
    auto turned = mapper.translate(wheel);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->kind, Kind::Wheel);
    EXPECT_EQ(turned->windowPoint, Vec2(60, 80)) << "through the letterbox as a touch";
    EXPECT_EQ(turned->wheel, Vec2(0, -1.5f));
    // SDL reports flipped wheels with the sign reversed, so the mapper turns it back: -1.5 becomes
    // 1.5.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling
    EXPECT_EQ(mapper.translate(wheel)->wheel, Vec2(0, 1.5f));
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(mapper.translate(wheel)) << "a touch screen's fingers scroll by dragging";
}

TEST(SdlInputMapperTest, OtherButtonsAndTouchScreenMiceAreNotTouches) {
    SdlInputMapper mapper;
    EXPECT_FALSE(mapper.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1)));
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    // SDL can send a mouse event for a finger besides the finger's own event; taking both would
    // make two touches of one.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(mapper.translate(synthetic));
}

TEST(SdlInputMapperTest, LosingFocusCancelsTheTouchInProgress) {
    SdlInputMapper mapper;
    mapper.translate(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    SDL_WindowEvent focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // One event yields two here, the cancelled touch before the lost focus, so the touch is closed
    // before the game hears that the focus has gone.
    const std::vector<InputEvent> events = mapper.translateWindow(focus);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::TouchCancelled);
    EXPECT_EQ(events[1].kind, Kind::FocusLost) << "then the game hears the keyboard went";
    // The cancel already ended the touch, so the late release has nothing to end.
    EXPECT_FALSE(mapper.translate(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10)));
}

TEST(SdlInputMapperTest, FingersAreSeparateTouchesInWindowPixels) {
    SdlInputMapper mapper;
    // SDL gives finger positions as fractions of the window, so the mapper needs its size to make
    // pixels of them.
    mapper.setWindowSize(Size(200, 400));
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    };
    auto first = mapper.translate(finger(SDL_FINGERDOWN, 71, 0.5f, 0.25f));
    auto second = mapper.translate(finger(SDL_FINGERDOWN, 72, 0.1f, 0.1f));
    // Lifted while the second finger is still down: the touch is found by SDL's finger id, not by
    // order.
    auto firstUp = mapper.translate(finger(SDL_FINGERUP, 71, 0.5f, 0.5f));
    ASSERT_TRUE(first && second && firstUp);
    // 0.5 of 200 wide and 0.25 of 400 high.
    EXPECT_EQ(first->windowPoint, Vec2(100, 100));
    EXPECT_NE(first->touchId, second->touchId);
    EXPECT_EQ(firstUp->kind, Kind::TouchEnded);
    EXPECT_EQ(firstUp->touchId, first->touchId);
    // A finger that never went down has no touch to move.
    EXPECT_FALSE(mapper.translate(finger(SDL_FINGERMOTION, 99, 0, 0))) << "unknown finger";
}

TEST(SdlInputMapperTest, EscapeBackspaceAndPhoneBackAreTheBackKey) {
    SdlInputMapper mapper;
    for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        auto pressed = mapper.translate(key(SDL_KEYDOWN, code));
        auto released = mapper.translate(key(SDL_KEYUP, code));
        ASSERT_TRUE(pressed && released) << code;
        EXPECT_EQ(pressed->kind, Kind::KeyPressed);
        EXPECT_EQ(released->kind, Kind::KeyReleased);
        EXPECT_EQ(released->keyCode, 6) << code;
    }
    // Escape was let go in the loop, so only the repeat flag can be why this press is dropped.
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    EXPECT_FALSE(mapper.translate(repeat)) << "a held key goes back once";
}

TEST(SdlInputMapperTest, WhileTypingBackspaceDeletesAndReturnEnds) {
    SdlInputMapper mapper;
    // In typing mode the editing keys come as text, so a text field takes them like any typed
    // character.
    mapper.setTyping(true);
    auto erase = mapper.translate(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    auto done = mapper.translate(key(SDL_KEYDOWN, SDLK_RETURN));
    ASSERT_TRUE(erase && done);
    EXPECT_EQ(erase->kind, Kind::TextInput);
    EXPECT_EQ(erase->text, "\b");
    EXPECT_EQ(done->text, "\n");
    // The press went out as text, so a key release would have no key press to belong to.
    EXPECT_FALSE(mapper.translate(key(SDL_KEYUP, SDLK_BACKSPACE)));
    // No press was sent before this; the release of a key outside the text field's use is passed
    // on all the same.
    auto back = mapper.translate(key(SDL_KEYUP, SDLK_ESCAPE));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keyCode, 6) << "Escape still goes back";
}

TEST(SdlInputMapperTest, PlayingKeysArriveAsEngineCodesAndTypingKeepsThemForTheTextField) {
    // Letters and digits use their character as the code, with letters in upper case although SDL
    // names them in lower case.
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_a, 'A'},
        {SDLK_w, 'W'},
        {SDLK_p, 'P'},
        {SDLK_1, '1'},
        {SDLK_9, '9'},
        {SDLK_SPACE, KEY_CODE_SPACE},
        {SDLK_RETURN, KEY_CODE_ENTER},
        {SDLK_KP_ENTER, KEY_CODE_ENTER},
        {SDLK_LEFT, KEY_CODE_LEFT},
        {SDLK_UP, KEY_CODE_UP},
        {SDLK_DOWN, KEY_CODE_DOWN},
        {SDLK_RIGHT, KEY_CODE_RIGHT},
    };
    SdlInputMapper mapper;
    for (const auto& [sdl, code] : cases) {
        auto pressed = mapper.translate(key(SDL_KEYDOWN, sdl));
        auto released = mapper.translate(key(SDL_KEYUP, sdl));
        ASSERT_TRUE(pressed && released) << sdl;
        EXPECT_EQ(pressed->kind, Kind::KeyPressed);
        EXPECT_EQ(released->kind, Kind::KeyReleased);
        EXPECT_EQ(pressed->keyCode, code) << sdl;
        EXPECT_EQ(released->keyCode, code) << sdl;
    }
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_F5))) << "keys the game has no use for";
    SDL_Event tab = key(SDL_KEYDOWN, SDLK_TAB);
    // Shift+Tab has a code of its own, so the game need not look at the modifiers.
    EXPECT_EQ(mapper.translate(tab)->keyCode, KEY_CODE_TAB);
    tab.key.keysym.mod = KMOD_LSHIFT;
    EXPECT_EQ(mapper.translate(tab)->keyCode, KEY_CODE_BACK_TAB) << "Shift+Tab walks back";

    mapper.setTyping(true);
    // The letter itself arrives by SDL's text event; a key event as well would let typing a name
    // also play the game.
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_p))) << "a letter typed is text only";
    EXPECT_FALSE(mapper.translate(key(SDL_KEYDOWN, SDLK_SPACE)));
    auto enter = mapper.translate(key(SDL_KEYDOWN, SDLK_RETURN));
    ASSERT_TRUE(enter);
    EXPECT_EQ(enter->kind, Kind::TextInput);
    EXPECT_EQ(enter->text, "\n");
}

// The battle steers with the four keys where W A S D lie on a US board and uses bag items with
// the number row, on every layout; P keeps its name.
TEST(SdlInputMapperTest, SteeringAndItemKeysArePlacesAndOtherLettersNames) {
    // Each row pairs a key's place with the name the layout gives it. On AZERTY the key at the W
    // place is named Z and still steers as 'W', while the key named W lies at the Z place and
    // gives nothing, or two keys would steer the same way. P goes by name: on Dvorak it is found
    // at the R place.
    const struct {
        const char* layout;
        SDL_Scancode place;
        SDL_Keycode name;
        int expected;
    } cases[] = {
        {"US", SDL_SCANCODE_W, SDLK_w, 'W'},
        {"US", SDL_SCANCODE_A, SDLK_a, 'A'},
        {"US", SDL_SCANCODE_1, SDLK_1, '1'},
        {"US", SDL_SCANCODE_0, SDLK_0, '0'},
        {"US", SDL_SCANCODE_P, SDLK_p, 'P'},
        {"AZERTY", SDL_SCANCODE_W, SDLK_z, 'W'},
        {"AZERTY", SDL_SCANCODE_A, SDLK_q, 'A'},
        {"AZERTY", SDL_SCANCODE_Q, SDLK_a, KEY_CODE_NONE},
        {"AZERTY", SDL_SCANCODE_Z, SDLK_w, KEY_CODE_NONE},
        {"AZERTY", SDL_SCANCODE_1, SDLK_AMPERSAND, '1'},
        {"AZERTY", SDL_SCANCODE_9, SDLK_CARET, '9'},
        {"AZERTY", SDL_SCANCODE_P, SDLK_p, 'P'},
        {"Dvorak", SDL_SCANCODE_W, SDLK_COMMA, 'W'},
        {"Dvorak", SDL_SCANCODE_S, SDLK_o, 'S'},
        {"Dvorak", SDL_SCANCODE_R, SDLK_p, 'P'},
        {"Dvorak", SDL_SCANCODE_COMMA, SDLK_w, KEY_CODE_NONE},
    };
    SdlInputMapper mapper;
    for (const auto& c : cases) {
        SDL_Event event = key(SDL_KEYDOWN, c.name);
        // Place and name are both set, as in a real SDL event, so that the mapper has to choose
        // between them.
        event.key.keysym.scancode = c.place;
        auto pressed = mapper.translate(event);
        const std::string shown = std::string(c.layout) + " " + SDL_GetScancodeName(c.place);
        // KEY_CODE_NONE in the table means that no event may come at all, not an event with that
        // code.
        if (c.expected == KEY_CODE_NONE) {
            EXPECT_FALSE(pressed) << shown;
            continue;
        }
        ASSERT_TRUE(pressed) << shown;
        EXPECT_EQ(pressed->keyCode, c.expected) << shown;
        // The same event becomes the release, so place and name are those of the press.
        event.key.type = SDL_KEYUP;
        auto released = mapper.translate(event);
        ASSERT_TRUE(released) << shown;
        EXPECT_EQ(released->keyCode, c.expected) << shown << ": let go as it was pressed";
    }
}

TEST(SdlInputMapperTest, TypedTextArrivesAsText) {
    SdlInputMapper mapper;
    SDL_Event typed{};
    typed.text.type = SDL_TEXTINPUT;
    // Three bytes of UTF-8 for two characters; they must arrive unchanged, neither cut nor counted
    // as letters.
    SDL_strlcpy(typed.text.text, "h\xC3\xA9", sizeof(typed.text.text));
    auto text = mapper.translate(typed);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->kind, Kind::TextInput);
    EXPECT_EQ(text->text, "h\xC3\xA9");
}

// What the game hears of each window event in turn, whatever order and repeats the system
// sends them in.
TEST(SdlInputMapperTest, TheWindowGoingAwayAndComingBackIsHeardOnceEach) {
    using Steps = std::vector<std::pair<Uint8, std::vector<Kind>>>;
    // Short names keep the table below readable.
    const Kind lost = Kind::FocusLost;
    const Kind away = Kind::EnterBackground;
    const Kind back = Kind::EnterForeground;
    struct Case {
        const char* what;
        Steps steps;
    };
    // Each step pairs a window event with what the game may hear of it. Minimising implies a lost
    // focus, which is sent first unless it was heard already. Either the focus or the restore
    // brings the game back, whichever comes first, and the other is then silent. Focus regained
    // without minimising gives nothing itself, but the next loss is heard again. A restore with no
    // minimise before it, as after un-maximising, is silent.
    const Case cases[] = {
        {"minimised, then restored",
         {{SDL_WINDOWEVENT_MINIMIZED, {lost, away}},
          {SDL_WINDOWEVENT_MINIMIZED, {}},
          {SDL_WINDOWEVENT_RESTORED, {back}},
          {SDL_WINDOWEVENT_RESTORED, {}}}},
        {"focus lost before minimising, the focus back before the restore",
         {{SDL_WINDOWEVENT_FOCUS_LOST, {lost}},
          {SDL_WINDOWEVENT_MINIMIZED, {away}},
          {SDL_WINDOWEVENT_FOCUS_LOST, {}},
          {SDL_WINDOWEVENT_FOCUS_GAINED, {back}},
          {SDL_WINDOWEVENT_RESTORED, {}}}},
        {"another window in front and back again",
         {{SDL_WINDOWEVENT_FOCUS_LOST, {lost}},
          {SDL_WINDOWEVENT_FOCUS_LOST, {}},
          {SDL_WINDOWEVENT_FOCUS_GAINED, {}},
          {SDL_WINDOWEVENT_FOCUS_LOST, {lost}}}},
        {"un-maximised", {{SDL_WINDOWEVENT_RESTORED, {}}, {SDL_WINDOWEVENT_EXPOSED, {}}}},
    };
    for (const Case& c : cases) {
        // A new mapper for each case, as it remembers whether the window is away; within a case
        // that memory is what is tested.
        SdlInputMapper mapper;
        int step = 0;
        for (const auto& [event, expected] : c.steps) {
            SDL_WindowEvent window{};
            window.type = SDL_WINDOWEVENT;
            window.event = event;
            std::vector<Kind> heard;
            for (const InputEvent& e : mapper.translateWindow(window)) {
                heard.push_back(e.kind);
            }
            // Comparing whole lists checks the order as well, and an empty list proves that
            // nothing was heard.
            EXPECT_EQ(heard, expected) << c.what << ", step " << step;
            ++step;
        }
    }
}

TEST(SdlBackendTest, AfterAResizeTouchesLandOnTheSameDesignPoints) {
    // The director measured a 540 x 960 window; the player widened it to 1080 x 960.
    const Size design(640, 1136);
    // The picture fills the old window's width at scale 540 / 640, 0.75 pixels from the top. In
    // the wider window the height decides, 960 / 1136, which leaves about 269.6 pixels at each
    // side.
    const Rect original = SdlBackend::showAllViewport({540, 960}, design);
    const Rect current = SdlBackend::showAllViewport({1080, 960}, design);
    ASSERT_GT(current.origin.x, 200.0f) << "side bars after widening";
    // The design area's corners and centre, as pixels now and as the director knew them.
    const Vec2 corners[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}};
    // Each pair is a fraction of the design area, so one fraction names the same design point in
    // both viewports.
    for (Vec2 f : corners) {
        const Vec2 now(current.origin.x + f.x * current.size.width,
                       current.origin.y + f.y * current.size.height);
        const Vec2 expected(original.origin.x + f.x * original.size.width,
                            original.origin.y + f.y * original.size.height);
        // Example: the left edge of the picture, now near x = 269.6, must come back as x = 0.
        const Vec2 got = SdlBackend::remapToOriginalViewport(now, current, original);
        EXPECT_NEAR(got.x, expected.x, 0.01f);
        EXPECT_NEAR(got.y, expected.y, 0.01f);
    }
}

// A window remembered on a larger monitor, or asked larger than the screen, opens inside the
// display's usable area in its own proportions; one that fits keeps its size.
TEST(SdlBackendTest, AWindowLargerThanItsDisplayShrinksInItsProportions) {
    // The side that overshoots most sets the scale for both. 1080 x 1920 on 1366 x 728 shrinks by
    // 728 / 1920 to 409.5 x 728, rounded to 410. With an unknown area of 0 x 0 the wanted size
    // stays, as scaling to it would leave no window.
    const struct {
        Size wanted;
        Size usable;
        Size expected;
    } cases[] = {
        {{540, 960}, {1920, 1040}, {540, 960}},  {{1040, 1040}, {1920, 1040}, {1040, 1040}},
        {{1080, 1920}, {1366, 728}, {410, 728}}, {{4000, 1000}, {1920, 1080}, {1920, 480}},
        {{4000, 7000}, {1024, 768}, {439, 768}}, {{3000, 3000}, {1024, 768}, {768, 768}},
        {{540, 960}, {0, 0}, {540, 960}},  // a display that tells no area
    };
    for (const auto& c : cases) {
        const Size fitted = SdlBackend::fitInside(c.wanted, c.usable);
        // Compared exactly, since the fitted sizes are whole pixels.
        EXPECT_EQ(fitted.width, c.expected.width) << c.wanted.width << "x" << c.wanted.height;
        EXPECT_EQ(fitted.height, c.expected.height) << c.wanted.width << "x" << c.wanted.height;
    }
}

TEST(SdlBackendTest, ShowAllFitsTheWholeDesignAndCentresIt) {
    struct Case {
        Size surface;
        Size design;
        Rect expected;
    };
    // The smaller of the two scales is used and the space left over is halved. In the first row
    // 540 / 640 is just below 960 / 1136, so the height becomes 958.5 and 0.75 is left above and
    // below. In the second the scale is 1 and (1280 - 640) / 2 gives bars of 320.
    const Case cases[] = {
        {{540, 960}, {640, 1136}, {0, 0.75f, 540, 958.5f}},
        {{1280, 960}, {640, 960}, {320, 0, 640, 960}},                     // wide window: side bars
        {{640, 1600}, {640, 1136}, {0, (1600 - 1136) / 2.0f, 640, 1136}},  // tall: top/bottom
        {{320, 568}, {640, 1136}, {0, 0, 320, 568}},                       // same shape, half size
    };
    for (const Case& c : cases) {
        const Rect got = SdlBackend::showAllViewport(c.surface, c.design);
        // Viewports keep fractions of a pixel, unlike window sizes, so they are compared with a
        // tolerance.
        EXPECT_NEAR(got.origin.x, c.expected.origin.x, 0.01f);
        EXPECT_NEAR(got.origin.y, c.expected.origin.y, 0.01f);
        EXPECT_NEAR(got.size.width, c.expected.size.width, 0.01f);
        EXPECT_NEAR(got.size.height, c.expected.size.height, 0.01f);
    }
}

}  // namespace
}  // namespace lark
