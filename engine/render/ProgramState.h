// A shader program with the uniform values one node draws with. Callbacks registered for a
// uniform run each time a batch with this state is drawn, so a value can follow the frame.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace lark {

class GLProgram;

/// One uniform's value: 1 to 4 floats, a 4x4 matrix (16 floats, column-major) or an integer.
struct UniformValue {
    enum class Kind { Float, Int };
    Kind kind = Kind::Float;
    int count = 1;
    std::array<float, 16> floats{};
    int integer = 0;
};

class ProgramState : public Ref {
  public:
    /// Called with the state and the uniform's name just before a batch is drawn.
    using UniformCallback = std::function<void(ProgramState&, const std::string&)>;

    /// Null when `program` is null.
    static ProgramState* create(GLProgram* program);

    GLProgram* getProgram() const { return program_; }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformInt(const std::string& name, int value);
    void setUniformMat4(const std::string& name, const std::array<float, 16>& columnMajor);
    void setUniformCallback(const std::string& name, UniformCallback callback);

    /// Runs the callbacks; the renderer calls this right before it draws with the state.
    void runCallbacks();
    const std::map<std::string, UniformValue>& getUniforms() const { return uniforms_; }

    ~ProgramState() override;

  private:
    ProgramState() = default;
    void setFloats(const std::string& name, const float* values, int count);

    GLProgram* program_ = nullptr;
    std::map<std::string, UniformValue> uniforms_;
    std::map<std::string, UniformCallback> callbacks_;
};

}  // namespace lark
