/*
 * Sends touches at menus and checks which item is selected and which callbacks run. Touches mostly
 * go through the dispatcher as a finger's would, from began through moved to ended or cancelled,
 * and each button adds its name to a shared list when activated. Where the question is whether the
 * menu claims a touch at all, its began handler is called directly and its answer read. The toggle
 * test checks that the state has changed by the time the callback runs.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/support/RunningScene.h"

namespace lark {
namespace {

using Phase = EventDispatcher::TouchPhase;

/// A picture stand-in: a node of a given size.
Node* picture(float w, float h) {
    Node* node = Node::create();
    node->setContentSize(Size(w, h));
    return node;
}

class MenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = startEmptyScene();
        // Two 100 x 50 buttons side by side: "left" around (100, 100), "right" around (300, 100).
        left = button("left", Vec2(100, 100));
        right = button("right", Vec2(300, 100));
        // The closing null marks the end of the variable list of items.
        menu = Menu::create(left, right, nullptr);
        // With the menu at the origin, item positions are also the points to touch.
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
    }
    void TearDown() override { director->reset(); }

    MenuItemSprite* button(const std::string& name, Vec2 at) {
        // Three pictures of equal size, for the normal, selected and disabled states, so the touch
        // area does not change with the state.
        MenuItemSprite* item =
            MenuItemSprite::create(picture(100, 50), picture(100, 50), picture(100, 50),
                                   [this, name](Ref*) { pressed.push_back(name); });
        item->setPosition(at);
        return item;
    }
    void touch(Phase phase, Vec2 at) {
        // The touch id is the same each time, so successive calls continue one finger's touch.
        director->getEventDispatcher()->dispatchTouch(phase, 1, at, at);
    }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* left = nullptr;
    MenuItemSprite* right = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(MenuTest, PressSelectsAndReleaseInsideActivates) {
    touch(Phase::BEGAN, {90, 110});
    EXPECT_TRUE(left->isSelected());
    EXPECT_TRUE(left->getSelectedImage()->isVisible());
    // The pictures replace each other: showing the selected one hides the normal one.
    EXPECT_FALSE(left->getNormalImage()->isVisible());
    EXPECT_TRUE(pressed.empty()) << "nothing happens before the finger is lifted";
    touch(Phase::ENDED, {95, 105});
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(left->getNormalImage()->isVisible());
    EXPECT_EQ(pressed, std::vector<std::string>{"left"});
}

TEST_F(MenuTest, SlidingOffDeselectsAndReleasingOutsideDoesNothing) {
    touch(Phase::BEGAN, {100, 100});
    // The left button covers x from 50 to 150 and the right one from 250 to 350, so 200 falls in
    // the gap between them.
    touch(Phase::MOVED, {200, 100});
    EXPECT_FALSE(left->isSelected());
    touch(Phase::ENDED, {200, 100});
    EXPECT_TRUE(pressed.empty());

    // Sliding from one button onto the other moves the selection and activates the second.
    touch(Phase::BEGAN, {100, 100});
    touch(Phase::MOVED, {290, 100});
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    touch(Phase::ENDED, {290, 100});
    EXPECT_EQ(pressed, std::vector<std::string>{"right"});
}

TEST_F(MenuTest, CancelledTouchDeselectsWithoutActivating) {
    touch(Phase::BEGAN, {100, 100});
    // The finger is still over the button, so only the phase tells this apart from a release that
    // activates.
    touch(Phase::CANCELLED, {100, 100});
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, DisabledHiddenOrOffItemTouchesPassThrough) {
    left->setEnabled(false);
    EXPECT_TRUE(left->getDisabledImage()->isVisible());
    // False means the menu does not claim the touch, which leaves it for whatever lies beneath.
    EXPECT_FALSE(menu->onTouchBegan(Touch::create(1, {100, 100}, {100, 100})));
    right->setVisible(false);
    EXPECT_FALSE(menu->onTouchBegan(Touch::create(1, {300, 100}, {300, 100})));
    EXPECT_FALSE(menu->onTouchBegan(Touch::create(1, {500, 500}, {500, 500}))) << "no item";
    // Enabled again first, so that the refusal below can only come from the hidden menu.
    left->setEnabled(true);
    menu->setVisible(false);
    EXPECT_FALSE(menu->onTouchBegan(Touch::create(1, {100, 100}, {100, 100}))) << "hidden menu";
}

TEST_F(MenuTest, ItemsFollowTheirTransformScaledMirroredOrMoved) {
    left->setScaleX(-1.0f);  // mirrored pictures still cover the same area
    // The point is 40 left of the centre, so it would miss if mirroring had moved the area off to
    // one side.
    touch(Phase::BEGAN, {60, 110});
    touch(Phase::ENDED, {60, 110});
    // The left button is now around (100, 500). The tap at its old place must hit nothing, which
    // is why the list ends with two entries and not three.
    menu->setPosition(Vec2(0, 400));
    touch(Phase::BEGAN, {100, 100});
    touch(Phase::ENDED, {100, 100});
    touch(Phase::BEGAN, {100, 500});
    touch(Phase::ENDED, {100, 500});
    EXPECT_EQ(pressed, (std::vector<std::string>{"left", "left"}));
}

TEST_F(MenuTest, ToggleStepsToItsNextItemBeforeTheCallback) {
    std::vector<size_t> seen;
    // Declared before it is assigned because the callback captures it by reference and reads it
    // only later, once it points at the finished toggle.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::createWithCallback(
        [&](Ref*) { seen.push_back(toggle->getSelectedIndex()); },
        MenuItemSprite::create(picture(40, 40), picture(40, 40)),
        MenuItemSprite::create(picture(40, 40), picture(40, 40)), nullptr);
    ASSERT_EQ(toggle->getSubItems().size(), 2u);
    toggle->setPosition(Vec2(500, 500));
    menu->addChild(toggle);
    // Three taps on two sub-items show the wrap: the index starts at 0 and the callback sees 1,
    // then 0, then 1. Were the callback run before the step, it would see 0, 1, 0.
    for (int i = 0; i < 3; ++i) {
        touch(Phase::BEGAN, {500, 500});
        touch(Phase::ENDED, {500, 500});
    }
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0, 1}));
}

}  // namespace
}  // namespace lark
