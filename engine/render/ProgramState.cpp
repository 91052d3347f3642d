/*
 * Keeps uniform values by name and holds on to the program they belong to. The typed setters write
 * into one map, the float ones through setFloats, and each write replaces whatever kind the name
 * had before. Callbacks write through the same setters, so runCallbacks has to come before the map
 * is read for drawing.
 */
#include "engine/render/ProgramState.h"

#include <algorithm>
#include <utility>

#include "engine/render/GLProgram.h"

namespace lark {

ProgramState* ProgramState::create(GLProgram* program) {
    if (!program) {
        return nullptr;
    }
    auto* state = new ProgramState();
    safeAssign(state->program_, program);
    state->autorelease();
    return state;
}

// `count` must not exceed 16, the room in the array. Slots past `count` keep older floats, so a
// reader must go by `count`: a vec2 written over a vec4 leaves two stale values behind it.
void ProgramState::setFloats(const std::string& name, const float* values, int count) {
    UniformValue& uniform = uniforms_[name];
    uniform.kind = UniformValue::Kind::Float;
    uniform.count = count;
    std::copy_n(values, count, uniform.floats.begin());
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    setFloats(name, &value, 1);
}

void ProgramState::setUniformVec2(const std::string& name, float x, float y) {
    const float values[] = {x, y};
    setFloats(name, values, 2);
}

void ProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
    const float values[] = {value.r, value.g, value.b, value.a};
    setFloats(name, values, 4);
}

void ProgramState::setUniformMat4(const std::string& name,
                                  const std::array<float, 16>& columnMajor) {
    setFloats(name, columnMajor.data(), 16);
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    UniformValue& uniform = uniforms_[name];
    uniform.kind = UniformValue::Kind::Int;
    uniform.count = 1;
    uniform.integer = value;
}

void ProgramState::setUniformCallback(const std::string& name, UniformCallback callback) {
    callbacks_[name] = std::move(callback);
}

// Runs in name order, so a callback sees the values set by those whose names sort before its own.
// An empty function is skipped.
void ProgramState::runCallbacks() {
    for (auto& [name, callback] : callbacks_) {
        if (callback) {
            callback(*this, name);
        }
    }
}

ProgramState::~ProgramState() {
    if (program_) {
        program_->release();
    }
}

}  // namespace lark
