/*
 * Checks walking between buttons with the keyboard. Key events are pushed into the headless
 * backend and handled when a frame is stepped; the Director's focus navigator then says which node
 * is focused. Buttons add their name to a shared string when activated, so a test can tell walking
 * from pressing. The later tests narrow down what may be walked: enabled and visible buttons,
 * plain nodes that opt in, and only those under the object that currently hears the keys.
 */
#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/support/RunningScene.h"

namespace lark {
namespace {

class FocusNavigatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = startEmptyScene();
        menu = Menu::create();
        menu->setPosition(Vec2(0, 0));
        scene->addChild(menu);
        // A grid of four, as a menu lays its buttons out.
        topLeft = addItem(menu, "top left", Vec2(100, 800));
        topRight = addItem(menu, "top right", Vec2(400, 800));
        bottomLeft = addItem(menu, "bottom left", Vec2(100, 400));
        // Placed 20 higher than its neighbour, so that the tests show that a row need not be
        // exactly level.
        bottomRight = addItem(menu, "bottom right", Vec2(400, 420));
        director->stepFrame();
    }
    void TearDown() override { director->reset(); }

    MenuItem* addItem(Menu* parent, const std::string& name, const Vec2& at) {
        // The name is copied into the callback because the parameter is a reference that may not
        // outlive this call. The semicolon keeps repeated presses apart in the string.
        MenuItem* item = MenuItem::create([this, name](Ref*) { pressed += name + ";"; });
        item->setContentSize(Size(120, 60));
        item->setPosition(at);
        parent->addChild(item);
        return item;
    }
    void press(int keyCode) {
        // Press and release go into the queue together and are handled within a single frame, so
        // one call is one whole keystroke.
        for (auto kind : {InputEvent::Kind::KeyPressed, InputEvent::Kind::KeyReleased}) {
            InputEvent e;
            e.kind = kind;
            e.keyCode = keyCode;
            device()->pushEvent(e);
        }
        director->stepFrame();
    }
    // The cast gives null under any other backend, so these tests need the Director to run
    // headless.
    HeadlessBackend* device() { return dynamic_cast<HeadlessBackend*>(director->getBackend()); }
    Node* focused() { return director->getFocusNavigator()->getFocused(); }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItem *topLeft = nullptr, *topRight = nullptr, *bottomLeft = nullptr, *bottomRight = nullptr;
    std::string pressed;
};

TEST_F(FocusNavigatorTest, ArrowsWalkToTheNearestButtonThatWayAndEnterPressesIt) {
    EXPECT_EQ(focused(), nullptr) << "no frame before a key walks";
    press(KEY_CODE_DOWN);
    EXPECT_EQ(focused(), topLeft) << "the first step lands on the first button";
    // Each step starts from the button the previous one reached. From (400, 800) Down goes to
    // (400, 420), and Left from there reaches (100, 400) although it lies 20 lower.
    const std::pair<int, MenuItem*> walk[] = {
        {KEY_CODE_RIGHT, topRight},  {KEY_CODE_DOWN, bottomRight},
        {KEY_CODE_LEFT, bottomLeft}, {KEY_CODE_LEFT, bottomLeft},  // nothing further left: it stays
        {KEY_CODE_UP, topLeft},
    };
    for (const auto& [key, expected] : walk) {
        press(key);
        EXPECT_EQ(focused(), expected) << key;
    }
    // Walking alone must not activate anything; only Enter does.
    EXPECT_EQ(pressed, "");
    press(KEY_CODE_ENTER);
    EXPECT_EQ(pressed, "top left;") << "a tap at its centre, as a finger's";
}

// Reading order is top left, top right, bottom left, bottom right. Sorting by height alone would
// put the bottom right button, at 420, before the bottom left one, at 400, so the navigator has to
// treat them as one row.
TEST_F(FocusNavigatorTest, TabWalksInReadingOrderRoundTheEndShiftTabBackAndSpacePresses) {
    press(KEY_CODE_BACK_TAB);
    EXPECT_EQ(focused(), bottomRight) << "Shift+Tab starts on the last button";
    // The bottom right button sits a little higher than its neighbour: the same row still.
    const std::pair<int, MenuItem*> walk[] = {
        {KEY_CODE_TAB, topLeft},         {KEY_CODE_TAB, topRight}, {KEY_CODE_TAB, bottomLeft},
        {KEY_CODE_TAB, bottomRight},     {KEY_CODE_TAB, topLeft},  {KEY_CODE_BACK_TAB, bottomRight},
        {KEY_CODE_BACK_TAB, bottomLeft},
    };
    for (const auto& [key, expected] : walk) {
        press(key);
        EXPECT_EQ(focused(), expected) << key;
    }
    EXPECT_EQ(pressed, "");
    press(KEY_CODE_SPACE);
    EXPECT_EQ(pressed, "bottom left;");
}

TEST_F(FocusNavigatorTest, HiddenOrDisabledButtonsAreSkippedAndATouchTakesTheFrameAway) {
    topRight->setEnabled(false);
    bottomLeft->setVisible(false);
    // The first Right only brings the focus onto the top left button; the second one moves it.
    press(KEY_CODE_RIGHT);
    press(KEY_CODE_RIGHT);
    // With the top right button disabled, Right goes on to a button that lies 300 across and 380
    // down, so a target need not be level with the start.
    EXPECT_EQ(focused(), bottomRight) << "the disabled one is passed over";
    press(KEY_CODE_LEFT);
    EXPECT_EQ(focused(), topLeft) << "the hidden one too";
    topLeft->setVisible(false);
    // No frame is stepped between hiding the button and asking, so the answer reflects the node's
    // present state.
    EXPECT_EQ(focused(), nullptr) << "a focused button that goes away takes the frame along";
    press(KEY_CODE_ENTER);
    EXPECT_EQ(pressed, "");

    // The bottom right button is the only one still both enabled and visible, so the walk has
    // somewhere to land again before the touch.
    press(KEY_CODE_DOWN);
    ASSERT_NE(focused(), nullptr);
    InputEvent touch;
    touch.kind = InputEvent::Kind::TouchBegan;
    device()->pushEvent(touch);
    director->stepFrame();
    EXPECT_EQ(focused(), nullptr);
}

TEST_F(FocusNavigatorTest, APlainNodeThatOptsInIsWalkedAndEnterTapsItsCentre) {
    // A page's own touch handler picks what lies under a tap, as a bag picks its slot.
    auto* touches = EventListenerTouchOneByOne::create();
    std::vector<Vec2> taps;
    touches->onTouchBegan = [&taps](Touch* touch, Event*) {
        taps.push_back(touch->getLocation());
        // True claims the touch for this listener.
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto addSlot = [this](const Vec2& at, bool optedIn) {
        Node* slot = Node::create();
        slot->setContentSize(Size(80, 80));
        slot->setPosition(at);
        // Plain nodes are left out of the walk unless they set this, whereas menu items take part
        // without it.
        slot->setKeyFocusable(optedIn);
        scene->addChild(slot);
        return slot;
    };
    Node* slot = addSlot(Vec2(100, 200), true);
    Node* plain = addSlot(Vec2(400, 200), false);
    Node* hidden = addSlot(Vec2(100, 100), true);
    // It opted in, so only its being hidden can keep it out of the list.
    hidden->setVisible(false);
    director->stepFrame();

    const std::vector<Node*> walked = director->getFocusNavigator()->focusableNodes();
    EXPECT_NE(std::find(walked.begin(), walked.end(), slot), walked.end());
    EXPECT_EQ(std::find(walked.begin(), walked.end(), plain), walked.end()) << "not opted in";
    EXPECT_EQ(std::find(walked.begin(), walked.end(), hidden), walked.end()) << "not shown";

    press(KEY_CODE_DOWN);  // onto the top-left button
    press(KEY_CODE_DOWN);  // below it: the bottom-left button
    press(KEY_CODE_DOWN);  // below that: the slot
    ASSERT_EQ(focused(), slot);
    press(KEY_CODE_ENTER);
    ASSERT_EQ(taps.size(), 1u);
    // A plain node's position is its lower left corner here: (100, 200) plus half of 80 each way
    // gives (140, 240).
    EXPECT_EQ(taps[0], Vec2(140, 240)) << "the slot's centre";
}

TEST_F(FocusNavigatorTest, OnlyTheButtonsOfTheObjectThatHearsTheBackKeyAreWalked) {
    auto* sceneKeys = EventListenerKeyboard::create();
    // The listener hangs on the menu, so the four buttons are under the object that hears the keys
    // until the overlay comes.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(sceneKeys, menu);
    Node* overlay = Node::create();
    // The higher z puts the overlay in front of the menu, so its key listener comes first.
    scene->addChild(overlay, 10);
    Menu* overlayMenu = Menu::create();
    overlayMenu->setPosition(Vec2(0, 0));
    overlay->addChild(overlayMenu);
    MenuItem* ok = addItem(overlayMenu, "ok", Vec2(300, 600));
    auto* overlayKeys = EventListenerKeyboard::create();
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(overlayKeys, overlay);
    director->stepFrame();

    // Down lands on the button as a first step; Up and Left then find nothing else to go to,
    // because the four buttons behind are out of reach.
    for (int key : {KEY_CODE_DOWN, KEY_CODE_UP, KEY_CODE_LEFT}) {
        press(key);
        EXPECT_EQ(focused(), ok) << "the overlay's one button, whatever the arrow";
    }
    // The overlay gives the keys back to the scene as it closes.
    overlayKeys->setEnabled(false);
    // The focus is lost at once, without a frame, since the button is no longer under the object
    // that hears the keys. The next arrow therefore counts as a first step and lands on the first
    // button.
    EXPECT_EQ(focused(), nullptr);
    press(KEY_CODE_DOWN);
    EXPECT_EQ(focused(), topLeft);
}

TEST_F(FocusNavigatorTest, KeysAListenerKeepsNeverWalk) {
    auto* battle = EventListenerKeyboard::create();
    // Only the press is stopped, not the release, and that is enough: the navigator acts on
    // presses that no listener has kept.
    battle->onKeyPressed = [](int, Event* event) { event->stopPropagation(); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(battle, scene);
    press(KEY_CODE_DOWN);
    press(KEY_CODE_ENTER);
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(pressed, "");
}

}  // namespace
}  // namespace lark
