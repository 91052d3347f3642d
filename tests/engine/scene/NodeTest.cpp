/*
 * Checks a node tree from the outside: the order of children, the conversion between node and
 * world space, the cascade of opacity and colour, and when timers and actions get time. The first
 * three need only the nodes. The timed tests put a scene into the director and call stepFrame,
 * since a node's timers and actions advance only while it is in the running scene and not paused.
 * The director is shared, so the fixture resets it around each test.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace lark;

class NodeTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    // The z value does not change, yet the call moves "a" behind "c", its equal at z 1. Setting
    // the same z again is therefore not a no-op.
    a->setLocalZOrder(1);  // re-ordering counts as a new arrival
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, c, a}));

    std::vector<Node*> drawn;
    // Children with a negative z are drawn before their parent, and those at 0 or above after it,
    // so "d" at z 0 follows the parent.
    parent->walkInDrawOrder([&drawn](Node* n) { drawn.push_back(n); });
    EXPECT_EQ(drawn, (std::vector<Node*>{b, parent, d, c, a}));
}

TEST_F(NodeTest, TransformsRoundTripAndRotationIsClockwise) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    child->setRotation(90.0f);
    parent->addChild(child);

    // The child's right edge middle turns clockwise to point down.
    Vec2 world = child->convertToWorldSpace(Vec2(10, 10));
    // The point lies (5, 0) from the anchor at (5, 10). A clockwise quarter turn makes that (0,
    // -5), which is (10, 5) in the parent; doubled and moved by (100, 50), it ends at (120, 60).
    EXPECT_NEAR(world.x, 100 + 2 * 10, 1e-4f);
    EXPECT_NEAR(world.y, 50 + 2 * (10 - 5), 1e-4f);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 10, 1e-4f);
    EXPECT_NEAR(back.y, 10, 1e-4f);
    // The AR variant measures from the anchor point, here (5, 10), instead of the lower left
    // corner, so the anchor itself comes back as zero.
    Vec2 ar = child->convertToNodeSpaceAR(child->convertToWorldSpace(Vec2(5, 10)));
    EXPECT_NEAR(ar.x, 0, 1e-4f);
    EXPECT_NEAR(ar.y, 0, 1e-4f);

    // Turned a quarter, the 10 x 20 box is 20 wide and 10 high around (10, 10).
    Rect box = child->getBoundingBox();
    // The box is in the parent's space, so the parent's scale of 2 does not show in it.
    EXPECT_NEAR(box.origin.x, 0, 1e-4f);
    EXPECT_NEAR(box.origin.y, 5, 1e-4f);
    EXPECT_NEAR(box.size.width, 20, 1e-4f);
    EXPECT_NEAR(box.size.height, 10, 1e-4f);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255) << "the child does not cascade";
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // Displayed values multiply down the tree: 128 x 128 / 255 is 64 for the child, and the
    // grandchild's own 255 leaves that unchanged.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B{255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    // The cascade changes only the displayed colour; the node's own value stays as set.
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
    Node* late = Node::create();
    parent->addChild(late);  // a child added later takes the cascade at once
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, PauseHoldsActionsAndTimersUntilResumed) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, 0.0f, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    for (int i = 0; i < 30; ++i) {
        director->stepFrame();
    }
    EXPECT_EQ(ticks, 30);
    node->pause();
    for (int i = 0; i < 30; ++i) {
        director->stepFrame();
    }
    EXPECT_EQ(ticks, 30);
    // Thirty steps of 1/60 s are half of the one-second move, so x is 30, and the paused steps
    // added nothing.
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    node->runAction(MoveBy::create(0.5f, Vec2(0, 60)));  // starts paused too
    node->resume();
    for (int i = 0; i < 30; ++i) {
        director->stepFrame();
    }
    // Ticks go from 30 to 60: the timer does not make up for the calls it missed. Both moves run
    // side by side and finish in these 30 steps.
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(node->getPositionX(), 60.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);
}

TEST_F(NodeTest, NodesOutsideTheRunningSceneWaitAndRemovalWithCleanupStopsThem) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    Node* node = Node::create();
    // Holds the node while it has no parent, before the first addChild and between removal and the
    // second one. The release at the end balances it.
    node->retain();
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    director->stepFrame();
    EXPECT_EQ(ticks, 0) << "not in the scene yet";
    scene->addChild(node);
    director->stepFrame();
    EXPECT_EQ(ticks, 1);
    node->removeFromParentAndCleanup(false);
    director->stepFrame();
    EXPECT_EQ(ticks, 1);
    // Without cleanup the timer stays registered but gets no time, so adding the node again
    // carries on with it. The plain removeFromParent below drops the timer for good.
    EXPECT_TRUE(node->isScheduled("tick"));
    scene->addChild(node);
    director->stepFrame();
    EXPECT_EQ(ticks, 2);
    node->removeFromParent();
    EXPECT_FALSE(node->isScheduled("tick"));
    node->release();
}

}  // namespace
