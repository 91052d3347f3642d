/*
 * Tints a sprite for a while by lending it another program state. startWithTarget saves the
 * sprite's state and installs the tint's, update only computes the current weight, and a uniform
 * callback hands that weight to the shader. stop must run to give the old state back, as the
 * destructor only lets go of the references.
 */
#include "roles/ZvBlendAction.h"

#include "engine/render/GLProgram.h"
#include "engine/render/ProgramState.h"
#include "engine/scene/Sprite.h"

ZvBlendAction* ZvBlendAction::create(float duration, const lark::Color4B& color, float maxAlpha) {
    auto* action = new ZvBlendAction();
    action->initWithDuration(duration, color, maxAlpha);
    action->autorelease();
    return action;
}

bool ZvBlendAction::initWithDuration(float duration, const lark::Color4B& color, float maxAlpha) {
    ActionInterval::initWithDuration(duration);
    color_ = color;
    maxAlpha_ = maxAlpha;
    return true;
}

ZvBlendAction::~ZvBlendAction() {
    lark::safeAssign(savedState_, static_cast<lark::ProgramState*>(nullptr));
    lark::safeAssign(tintState_, static_cast<lark::ProgramState*>(nullptr));
}

lark::GLProgram* ZvBlendAction::sharedGLProgram() {
    static lark::GLProgram* program = nullptr;
    if (!program) {
        program = lark::GLProgram::createWithFilenames(kVertexShader, kFragmentShader);
        // After a failed load the pointer stays null, so the next call tries again.
        if (program) {
            program->retain();
        }
    }
    return program;
}

void ZvBlendAction::startWithTarget(lark::Node* target) {
    ActionInterval::startWithTarget(target);
    currentAlpha_ = 0.0f;
    auto* sprite = dynamic_cast<lark::Sprite*>(target);
    lark::ProgramState* state = sprite ? lark::ProgramState::create(sharedGLProgram()) : nullptr;
    if (!state) {
        return;  // not a sprite, or the shaders are missing: the pulse is skipped
    }
    // The old state must be fetched before the swap; afterwards the sprite would return the tint's
    // own state.
    lark::safeAssign(savedState_, sprite->getProgramState());
    lark::safeAssign(tintState_, state);  // the sprite does not own its program state
    // The callback reads currentAlpha_ through the captured `this`, so the sprite must not go on
    // drawing with the tint state once this action is gone.
    state->setUniformCallback("u_alpha", [this](lark::ProgramState& s, const std::string& name) {
        s.setUniformFloat(name, currentAlpha_);
    });
    // Colour bytes become shader fractions: 255 gives 1.0 and 51 gives 0.2.
    state->setUniformVec4("u_blendColor", {color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f,
                                           color_.a / 255.0f});
    sprite->setProgramState(state);
    swapped_ = true;
}

void ZvBlendAction::update(float t) {
    // With maxAlpha_ 0.8, t = 0.25 gives 0.4, t = 0.5 gives 0.8 and t = 0.75 gives 0.4 again.
    currentAlpha_ = t <= 0.5f ? 2.0f * t * maxAlpha_ : (1.0f - 2.0f * (t - 0.5f)) * maxAlpha_;
}

void ZvBlendAction::stop() {
    // A start that swapped nothing, or a second stop, leaves the sprite's state alone.
    if (swapped_) {
        if (auto* sprite = dynamic_cast<lark::Sprite*>(getTarget())) {
            // The sprite gets its old state back before savedState_ is cleared, and the target is
            // asked for before the base class stops.
            sprite->setProgramState(savedState_);
        }
        lark::safeAssign(savedState_, static_cast<lark::ProgramState*>(nullptr));
        lark::safeAssign(tintState_, static_cast<lark::ProgramState*>(nullptr));
        swapped_ = false;
    }
    ActionInterval::stop();
}
