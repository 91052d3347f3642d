/*
 * Exercises a timed tint that swaps a sprite's shader program state for its own and puts the old
 * one back on stop. The tests drive the action by hand, in the order startWithTarget, step, stop,
 * and read the tint from the uniforms of the sprite's program state. One test follows the strength
 * over time, the other checks what two running tints share.
 */
#include "roles/ZvBlendAction.h"

#include <gtest/gtest.h>

#include "RoleTestWorld.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Sprite.h"

namespace {

// Callbacks run first so that uniforms filled in by them are up to date when read. The index picks
// one component of a vector uniform.
float uniformOf(lark::ProgramState* state, const std::string& name, int index = 0) {
    state->runCallbacks();
    return state->getUniforms().at(name).floats[static_cast<size_t>(index)];
}

TEST(ZvBlendActionTest, TheTintRisesToItsMaximumAtTheMiddleAndTheOldProgramComesBack) {
    roletest::RoleTestWorld world;
    lark::Sprite* sprite = lark::Sprite::create();
    sprite->retain();
    ZvBlendAction* pulse = ZvBlendAction::create(0.4f, {255, 0, 51, 255}, 0.8f);
    pulse->retain();
    pulse->startWithTarget(sprite);
    lark::ProgramState* tint = sprite->getProgramState();
    ASSERT_NE(tint, nullptr);
    // Colour bytes are scaled to the range 0 to 1: 255 becomes 1.0 and 51 / 255 is 0.2.
    EXPECT_FLOAT_EQ(uniformOf(tint, "u_blendColor", 0), 1.0f);
    EXPECT_FLOAT_EQ(uniformOf(tint, "u_blendColor", 2), 0.2f);
    // The strength rises and falls in a straight line around the middle of the 0.4 s: half of 0.8
    // at 0.1 s, all of it at 0.2 s.
    const float expected[] = {0.4f, 0.8f, 0.4f, 0.0f};  // at 0.1, 0.2, 0.3 and 0.4 s
    for (float alpha : expected) {
        pulse->step(0.1f);
        EXPECT_NEAR(uniformOf(tint, "u_alpha"), alpha, 1e-5f);
    }
    EXPECT_TRUE(pulse->isDone());
    pulse->stop();
    EXPECT_EQ(sprite->getProgramState(), nullptr);  // the default program again
    pulse->release();
    sprite->release();
}

TEST(ZvBlendActionTest, EveryPulseSharesOneProgram) {
    roletest::RoleTestWorld world;
    lark::Sprite* first = lark::Sprite::create();
    lark::Sprite* second = lark::Sprite::create();
    first->retain();
    second->retain();
    ZvBlendAction* a = ZvBlendAction::create(0.2f, {255, 255, 255, 255}, 1.0f);
    ZvBlendAction* b = ZvBlendAction::create(0.2f, {255, 255, 255, 255}, 1.0f);
    a->retain();
    b->retain();
    a->startWithTarget(first);
    b->startWithTarget(second);
    ASSERT_NE(first->getProgramState(), nullptr);
    // Each sprite has its own state, so its uniforms are independent, while the program behind
    // both states is the same object.
    EXPECT_NE(first->getProgramState(), second->getProgramState());
    EXPECT_EQ(first->getProgramState()->getProgram(), second->getProgramState()->getProgram());
    EXPECT_EQ(first->getProgramState()->getProgram(), ZvBlendAction::sharedGLProgram());
    a->stop();
    b->stop();
    a->release();
    b->release();
    first->release();
    second->release();
}

}  // namespace
