// Actions run by the director frame by frame (1/60 s): where and when they land.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace lark;

// Positions are sums of many float steps, so they are compared with a small tolerance instead of
// exactly.
void expectAt(const Node* node, float x, float y) {
    EXPECT_NEAR(node->getPositionX(), x, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), y, 1e-3f);
}

// Gives each test a fresh scene with one node under a reset director. The director is a single
// shared object, so it is reset before and after, and a failed test cannot pass its scene on.
class ActionTimingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director->reset();
        scene = Scene::create();
        director->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
        // This frame is spent before any action is added, so a count passed to step() is exactly
        // the number of frames the action has run.
        director->stepFrame();  // frame 0: the scene starts running
    }
    void TearDown() override { director->reset(); }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            director->stepFrame();
        }
    }

    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionTimingTest, SequenceOfDelaysAndMovesLandsOnTheFrameTheArithmeticGives) {
    std::vector<unsigned> calledOnFrame;
    // Records the director's frame number, so the distance between the two calls can be checked
    // and not just their order.
    auto noteFrame = [&] { calledOnFrame.push_back(director->getTotalFrames()); };
    node->runAction(Sequence::create(
        DelayTime::create(0.5f), CallFunc::create(noteFrame), MoveBy::create(1.0f, Vec2(60, 30)),
        MoveTo::create(0.25f, Vec2(0, 0)), CallFunc::create(noteFrame), nullptr));
    step(29);
    EXPECT_TRUE(calledOnFrame.empty()) << "the delay is 30 frames";
    step(1);
    ASSERT_EQ(calledOnFrame.size(), 1u);
    expectAt(node, 0, 0);
    step(30);  // half of the move
    expectAt(node, 30, 15);
    step(30);
    expectAt(node, 60, 30);
    // This makes 29 + 1 + 30 + 30 + 14 = 104 frames, one short of the end, so the last move must
    // still be running.
    step(14);
    EXPECT_EQ(calledOnFrame.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);  // 0.5 + 1.0 + 0.25 s = 105 frames after the start
    ASSERT_EQ(calledOnFrame.size(), 2u);
    // The two moves between the callbacks last 1.0 + 0.25 s, which is 75 frames.
    EXPECT_EQ(calledOnFrame[1] - calledOnFrame[0], 75u);
    expectAt(node, 0, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, EasesBendProgressButKeepTheEnds) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. They spell out
        // their return type so that the different ease classes all convert to the same one.
        ActionInterval* (*make)(ActionInterval*);
        float atHalf;
    };
    // The value atHalf is the eased progress at time 0.5: 0.5 squared is 0.25, and its square root
    // about 0.707. Back out gives 1 - 0.3377 + 0.4254, about 1.088, so the node is already past
    // its target at x 108.8.
    const Case cases[] = {
        {"ease in 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); },
         0.25f},
        {"ease out 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); },
         std::sqrt(0.5f)},
        {"ease in-out 3",
         [](ActionInterval* a) -> ActionInterval* { return EaseInOut::create(a, 3); }, 0.5f},
        {"back out", [](ActionInterval* a) -> ActionInterval* { return EaseBackOut::create(a); },
         1.0f + 0.125f * (-2.70158f) + 0.25f * 1.70158f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one node, and the previous one left it at x 100.
        node->setPosition(0, 0);
        node->runAction(c.make(MoveTo::create(1.0f, Vec2(100, 0))));
        step(30);
        EXPECT_NEAR(node->getPositionX(), 100.0f * c.atHalf, 1e-2f);
        step(30);
        EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Eased in-out at a quarter: 0.5 * (0.5)^3.
    node->setPosition(0, 0);
    // With rate 3 the first half follows 0.5 * (2t)^3. At t = 0.25 that is 0.0625, so x is 6.25
    // after 15 frames.
    node->runAction(EaseInOut::create(MoveTo::create(1.0f, Vec2(100, 0)), 3));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 100.0f * 0.0625f, 1e-2f);
}

TEST_F(ActionTimingTest, EaseBackOutOvershootsBeforeSettling) {
    node->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 2.0f)));
    float largest = 0.0f;
    // The 0.3 s action lasts 18 frames. The largest scale is collected on each of them because the
    // overshoot is gone by the last.
    for (int i = 0; i < 18; ++i) {
        step(1);
        largest = std::max(largest, node->getScale());
    }
    EXPECT_GT(largest, 2.0f);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-4f);
}

TEST_F(ActionTimingTest, RepeatForeverKeepsItsRhythmUntilStopped) {
    auto* spin = RepeatForever::create(RotateBy::create(0.5f, 90.0f));
    node->runAction(spin);
    step(180);  // three seconds: six rounds
    // One round is 30 frames and 90 degrees, so six rounds add up to 540: the angle keeps growing
    // and is not wrapped at 360. The next 15 frames add half a round, 45 degrees.
    EXPECT_NEAR(node->getRotation(), 540.0f, 1e-2f);
    step(15);
    EXPECT_NEAR(node->getRotation(), 585.0f, 1e-2f);
    node->stopAction(spin);
    step(30);
    EXPECT_NEAR(node->getRotation(), 585.0f, 1e-2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, RepeatRunsItsRoundsBackToBack) {
    int calls = 0;
    // A round is 15 frames and its callback fires on the frame its move ends. Three rounds must
    // fit in exactly 45 frames, so a frame lost between rounds would leave the last call missing.
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)),
                                                    CallFunc::create([&calls] { ++calls; })),
                                   3));
    step(15);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
    step(30);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, StopByTagStopsOnlyTheTaggedAction) {
    // The fall and the fade share tag 7 and the growth has tag 8. Stopping by tag once must end
    // the fall, which was started first, and leave the other two running.
    auto* fall = MoveBy::create(1.0f, Vec2(0, -60));
    fall->setTag(7);
    auto* grow = ScaleTo::create(1.0f, 3.0f);
    grow->setTag(8);
    auto* fade = FadeOut::create(1.0f);
    fade->setTag(7);
    node->runAction(fall);
    node->runAction(grow);
    node->runAction(fade);
    step(30);
    EXPECT_EQ(node->getActionByTag(7), fall);
    node->stopActionByTag(7);  // the first with that tag only
    EXPECT_EQ(node->getActionByTag(7), fade);
    step(30);
    // The fall was stopped halfway at -30 and must stay there, while the growth and the fade reach
    // their ends after 60 frames.
    EXPECT_NEAR(node->getPositionY(), -30.0f, 1e-3f);
    EXPECT_NEAR(node->getScale(), 3.0f, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 0);

    node->runAction(MoveBy::create(1.0f, Vec2(0, -60)))->setTag(9);
    node->runAction(MoveBy::create(1.0f, Vec2(0, -60)))->setTag(9);
    node->stopAllActionsByTag(9);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, SpawnedMovesAndJumpsAddUp) {
    // Both actions change the position of the same node in the same frames, so each must add its
    // own share instead of overwriting the other's. The hop lasts 30 frames and returns to height
    // 0 while the move goes on to frame 60.
    node->runAction(Spawn::create(MoveBy::create(1.0f, Vec2(100, 0)),
                                  JumpBy::create(0.5f, Vec2(0, 0), 40.0f, 1)));
    step(15);  // a quarter of the move, the top of the hop
    expectAt(node, 25, 40);
    step(15);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
    step(30);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
}

TEST_F(ActionTimingTest, RemoveSelfAtTheEndOfASequenceDetachesTheNode) {
    // Removing the node drops the scene's reference, and the checks afterwards still read it, so
    // the test holds one of its own.
    node->retain();
    node->runAction(Sequence::create(FadeTo::create(0.1f, 100), RemoveSelf::create(), nullptr));
    // The fade takes 0.1 s, or 6 frames. After five the node is still attached; on the sixth the
    // fade ends and the removal follows in the same frame.
    step(5);
    EXPECT_EQ(node->getParent(), scene);
    step(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(ActionTimingTest, RotateToTakesTheShortWayRound) {
    node->setRotation(350.0f);
    // From 350 to 10 the short way is 20 degrees forward, not 340 back. The angle passes 360
    // halfway and ends at 370, the same direction as 10 but not reduced to it.
    node->runAction(RotateTo::create(0.5f, 10.0f));
    step(15);
    EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
    step(15);
    EXPECT_NEAR(node->getRotation(), 370.0f, 1e-3f);
}

}  // namespace
