// A short pulse of a sprite's colour towards a tint and back, drawn through the tint shader
// pair: the tint's weight rises from 0 to its maximum at the middle and falls back to 0.
#pragma once

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace lark {
class GLProgram;
class ProgramState;
}  // namespace lark

class ZvBlendAction : public lark::ActionInterval {
  public:
    static constexpr const char* kVertexShader = "shaders/blend_color.vsh";
    static constexpr const char* kFragmentShader = "shaders/blend_color.fsh";

    static ZvBlendAction* create(float duration, const lark::Color4B& color, float maxAlpha);
    bool initWithDuration(float duration, const lark::Color4B& color, float maxAlpha);
    ~ZvBlendAction() override;

    /// Swaps the target sprite's program state for the tint's; a target that is not a sprite
    /// is left as it is.
    void startWithTarget(lark::Node* target) override;
    void update(float t) override;
    /// Gives the target its former program state back.
    void stop() override;

    float getCurrentAlpha() const { return currentAlpha_; }
    /// The program every tint shares, built on first use and kept for the run.
    static lark::GLProgram* sharedGLProgram();

  private:
    ZvBlendAction() = default;

    lark::Color4B color_;
    float maxAlpha_ = 0.0f;
    float currentAlpha_ = 0.0f;
    lark::ProgramState* savedState_ = nullptr;
    lark::ProgramState* tintState_ = nullptr;
    bool swapped_ = false;
};
