// The shader programs GLRenderer draws with, compiled and linked once per GLProgram: the
// built-in default and alpha-test programs and those nodes bring. Kept apart from the renderer
// because compiling GLSL and looking up uniforms has nothing to do with batching and drawing.
// Needs the renderer's current GL ES context for its whole life.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace lark {

class GLProgram;
class ProgramState;

class GLProgramCache {
  public:
    // Every program's attributes sit at these locations.
    static constexpr unsigned kPositionAttribute = 0;
    static constexpr unsigned kColorAttribute = 1;
    static constexpr unsigned kTexCoordAttribute = 2;

    struct CompiledProgram {
        unsigned handle = 0;
        int mvp = -1;
        int texture = -1;
        std::unordered_map<std::string, int> uniforms;

        int location(const std::string& name);
    };

    /// Compiles the built-in programs.
    GLProgramCache();
    ~GLProgramCache();
    GLProgramCache(const GLProgramCache&) = delete;
    GLProgramCache& operator=(const GLProgramCache&) = delete;

    /// The program to draw `state` with, compiled on first use; without a state, the default
    /// one, or the alpha-test one while stencils are drawn from pictures.
    CompiledProgram* programFor(ProgramState* state, bool alphaTest);
    /// Deletes the compiled copy of a program that died.
    void release(uint32_t programId);

    CompiledProgram* defaultProgram() const { return defaultProgram_; }
    CompiledProgram* alphaTestProgram() const { return alphaTestProgram_; }

  private:
    CompiledProgram* compile(const GLProgram& program);

    std::unordered_map<uint32_t, CompiledProgram*> programs_;
    CompiledProgram* defaultProgram_ = nullptr;
    CompiledProgram* alphaTestProgram_ = nullptr;
    GLProgram* defaultSource_ = nullptr;
    GLProgram* alphaTestSource_ = nullptr;
};

}  // namespace lark
