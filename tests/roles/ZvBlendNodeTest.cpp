/*
 * Covers a scene node that plays a blend and answers hit tests for it. setBlendInfo hands the
 * blend to the node, update moves its inner sprite on, and checkCollide tests a point against the
 * shapes of the frame now showing, giving the tag of the shape hit or -1. Mirroring affects hit
 * tests at once but the offset only when a blend is set.
 */
#include "roles/ZvBlendNode.h"

#include <gtest/gtest.h>

#include "RoleTestWorld.h"
#include "roles/ZvCollideBall.h"

namespace {

TEST(ZvBlendNodeTest, WithoutABlendEveryHitTestMisses) {
    ZvBlendNode* node = ZvBlendNode::createBlendShape();
    EXPECT_EQ(node->checkCollide({0, 0}), -1);
    EXPECT_EQ(node->nodeKind, NODE_KIND_OBJECT);
    EXPECT_EQ(node->getOffsetPos(), lark::Vec2(0, 0));
}

TEST(ZvBlendNodeTest, HitTestsUseTheFrameOnScreenAndTheMirroring) {
    roletest::RoleTestWorld world;
    ZvBlendNode* node = ZvBlendNode::createBlendShape();
    ZvBlendShapeInfo* blend = ZvBlendShapeInfo::create();
    blend->framesCount = 2;
    blend->dpf = 0.1f;
    auto* guarded = ZvBlendShapeFrame::create();
    auto* shield = ZvCollideBall::create();
    shield->center = {30, 20};
    shield->radius = 5;
    shield->tag = 2;
    blend->frames.pushBack(ZvBlendShapeFrame::create());  // frame 0: nothing to hit
    guarded->shapes.pushBack(shield);
    blend->frames.pushBack(guarded);  // frame 1: a shield on the right
    node->setBlendInfo(blend, 0);
    EXPECT_EQ(node->checkCollide({30, 20}), -1);
    // One full delay of 0.1 s brings up frame 1, and hit tests switch to its shapes with it.
    node->update(0.1f);
    EXPECT_EQ(node->getCurFrameIndex(), 1);
    EXPECT_EQ(node->checkCollide({30, 20}), 2);
    node->setFlipedX(true);
    // Mirroring negates x around the node's origin, so the shield centred at (30, 20) now answers
    // at (-30, 20).
    EXPECT_EQ(node->checkCollide({30, 20}), -1);
    EXPECT_EQ(node->checkCollide({-30, 20}), 2);
}

TEST(ZvBlendNodeTest, MirroredOffsetWaitsForTheNextBlend) {
    roletest::RoleTestWorld world;
    ZvBlendShapeInfo* blend = world.model(1)->getRoleAction("sd")->blend;  // offset (4, 30)
    ZvBlendNode* node = ZvBlendNode::createBlendShape();
    node->setBlendInfo(blend, 0);
    EXPECT_EQ(node->getOffsetPos(), lark::Vec2(4, 30));
    node->setFlipedX(true);
    EXPECT_TRUE(node->getFlipedX());
    EXPECT_EQ(node->getOffsetPos(), lark::Vec2(4, 30));
    // Setting the same blend again is enough to take the mirroring into the offset, turning x from
    // 4 to -4.
    node->setBlendInfo(blend, 0);
    EXPECT_EQ(node->getOffsetPos(), lark::Vec2(-4, 30));
}

TEST(ZvBlendNodeTest, SpecialDelaysOfTheBlendReachTheSprite) {
    ZvBlendShapeInfo* blend = ZvBlendShapeInfo::create();
    blend->framesCount = 6;
    blend->dpf = 0.1f;
    // Frame 2 gets 0.3 s and frame 5 gets 0.25 s; the piece without a comma is skipped and does
    // not disturb the one after it.
    blend->spDelay = "2,0.3;x;5,0.25";
    ZvBlendNode* node = ZvBlendNode::createBlendShape();
    node->setBlendInfo(blend, 0);
    ZvAnimatSprite* sprite = node->getAnimatSprite();
    float expected[] = {0.1f, 0.3f, 0.1f, 0.1f, 0.25f};  // after frames 1 .. 5 come up
    for (float delay : expected) {
        // 1.0 s is longer than any delay here, and a step advances one frame at most, so each pass
        // brings up exactly the next frame.
        node->update(1.0f);
        EXPECT_FLOAT_EQ(sprite->getCurDelay(), delay) << "frame " << sprite->getCurFrame();
    }
    // A new blend clears the old delays.
    blend->spDelay = "";
    node->setBlendInfo(blend, 0);
    node->update(1.0f);
    // The second step reaches frame 2, which had 0.3 s under the old blend.
    node->update(1.0f);
    EXPECT_FLOAT_EQ(sprite->getCurDelay(), 0.1f);
}

}  // namespace
