/*
 * Drives the event dispatcher with made-up touches and keys and checks which listeners hear them
 * and in what order. Listeners are mostly tied to nodes in a fresh running scene, and their
 * callbacks append to a list of strings, so one comparison covers both who heard and when. The
 * fixture starts an empty scene before each test and resets the director after it. One test goes
 * through the headless backend's event queue instead, to cover the change from window to design
 * coordinates.
 */
#include "engine/event/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/RunningScene.h"

namespace {

using namespace lark;
using Phase = EventDispatcher::TouchPhase;

class EventDispatcherTest : public ::testing::Test {
  protected:
    void SetUp() override { scene = startEmptyScene(); }
    void TearDown() override { director->reset(); }

    // A node with a touch listener that notes "<name>:<phase>" and claims when asked to.
    EventListenerTouchOneByOne* addTouchNode(Node* parent, const std::string& name, int z,
                                             bool claims, bool swallows) {
        Node* node = Node::create();
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim flag are copied into the callback because they are parameters,
        // gone by the time a touch arrives. The result decides whether this listener goes on to
        // hear the moved and ended phases.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    void tap(int id = 0) {
        // The two points are one place measured from opposite edges: 10 + 1126 = 1136. The id
        // stays the same through the three phases, which makes them one touch.
        dispatcher()->dispatchTouch(Phase::BEGAN, id, {10, 10}, {10, 1126});
        dispatcher()->dispatchTouch(Phase::MOVED, id, {12, 10}, {12, 1126});
        dispatcher()->dispatchTouch(Phase::ENDED, id, {12, 10}, {12, 1126});
    }
    EventDispatcher* dispatcher() { return director->getEventDispatcher(); }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    // Shared by all listeners of a test, so the entries keep the order of the calls across nodes.
    std::vector<std::string> heard;
};

TEST_F(EventDispatcherTest, TopMostDrawnIsAskedFirstAndASwallowerStopsTheTouch) {
    // Added out of z order, so the order of adding cannot produce the expected result by chance.
    addTouchNode(scene, "back", 0, true, false);
    addTouchNode(scene, "front", 5, true, true);
    addTouchNode(scene, "middle", 1, true, false);
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST_F(EventDispatcherTest, UnclaimedOrNonSwallowedTouchesGoOnDown) {
    addTouchNode(scene, "back", 0, true, false);
    addTouchNode(scene, "middle", 1, true, false);
    addTouchNode(scene, "front", 2, false, true);  // swallows only what it claims
    // The front node declines the touch, so it hears no later phase and its swallowing has no
    // effect; the two below both claim and both hear the rest.
    tap();
    EXPECT_EQ(heard,
              (std::vector<std::string>{"front:began", "middle:began", "back:began", "middle:moved",
                                        "back:moved", "middle:ended", "back:ended"}));
}

TEST_F(EventDispatcherTest, DrawOrderFollowsTheTreeNotJustZ) {
    // A child drawn above its parent layer beats a sibling layer below that layer.
    Node* lowLayer = Node::create();
    Node* highLayer = Node::create();
    scene->addChild(lowLayer, 0);
    scene->addChild(highLayer, 1);
    // Z orders are compared among siblings only: 100 inside the low layer still loses to -1 inside
    // the high layer, because the layers themselves stand at 0 and 1.
    addTouchNode(lowLayer, "low-child-z100", 100, true, true);
    addTouchNode(highLayer, "high-child-behind", -1, true, true);
    tap();
    EXPECT_EQ(heard.front(), "high-child-behind:began");
}

TEST_F(EventDispatcherTest, DisabledPausedAndRemovedListenersHearNothing) {
    auto* disabled = addTouchNode(scene, "disabled", 3, true, true);
    auto* paused = addTouchNode(scene, "paused", 2, true, true);
    addTouchNode(scene, "open", 1, true, true);
    disabled->setEnabled(false);
    // Pausing the node, not the listener, is enough to silence it.
    paused->getAssociatedNode()->pause();
    tap();
    EXPECT_EQ(heard, (std::vector<std::string>{"open:began", "open:moved", "open:ended"}));

    heard.clear();
    // Enabled again before it is removed, so that its silence in the second tap can only come from
    // the removal.
    disabled->setEnabled(true);
    dispatcher()->removeEventListener(disabled);
    paused->getAssociatedNode()->resume();
    tap();
    EXPECT_EQ(heard.front(), "paused:began");
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraph) {
    addTouchNode(scene, "node", 0, true, false);
    auto make = [this](const std::string& name) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            heard.push_back(name);
            // Declining lets the touch go on, so that every listener in the chain gets to note its
            // name.
            return false;
        };
        return listener;
    };
    // Negative priorities are asked before the scene graph and positive ones after it. Adding
    // "after" first shows that the number decides, not the order of adding.
    dispatcher()->addEventListenerWithFixedPriority(make("after"), 10);
    dispatcher()->addEventListenerWithFixedPriority(make("before"), -10);
    dispatcher()->dispatchTouch(Phase::BEGAN, 0, {1, 1}, {1, 1135});
    EXPECT_EQ(heard, (std::vector<std::string>{"before", "node:began", "after"}));
}

TEST_F(EventDispatcherTest, DeviceTouchesArriveInDesignPointsWithYUp) {
    director->setDesignResolutionSize(640, 1136);
    auto* device = static_cast<HeadlessBackend*>(director->getBackend());
    Node* node = Node::create();
    scene->addChild(node);
    Vec2 seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&seen](Touch* touch, Event*) {
        seen = touch->getLocation();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    InputEvent press;
    press.kind = InputEvent::Kind::TouchBegan;
    // Window points count y from the top, so 36 becomes 1136 - 36 = 1100 in design points, while x
    // stays 100.
    press.windowPoint = Vec2(100, 36);
    device->pushEvent(press);
    // The pushed event reaches the listener during the frame step, so the location can only be
    // checked afterwards.
    director->stepFrame();
    EXPECT_NEAR(seen.x, 100, 1e-3f);
    EXPECT_NEAR(seen.y, 1100, 1e-3f);
}

TEST_F(EventDispatcherTest, KeyReleasedCarriesTheCodeToEveryListenerTopFirst) {
    std::vector<std::string> keys;
    for (auto [name, z] : {std::pair{"scene", 0}, std::pair{"overlay", 10}}) {
        Node* node = Node::create();
        scene->addChild(node, z);
        auto* listener = EventListenerKeyboard::create();
        // The name is turned into a string of its own in the capture, so the callback does not
        // depend on the loop's variables.
        listener->onKeyReleased = [&keys, name = std::string(name)](int code, Event*) {
            keys.push_back(name + ":" + std::to_string(code));
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
    // Only releases are listened for, so the two calls leave one entry per node. Neither listener
    // stops the key from reaching the next; the 6 in the expected text is the back key's code.
    dispatcher()->dispatchKey(true, KEY_CODE_BACK);
    dispatcher()->dispatchKey(false, KEY_CODE_BACK);
    EXPECT_EQ(keys, (std::vector<std::string>{"overlay:6", "scene:6"}));
}

}  // namespace
