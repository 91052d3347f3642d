// A shader program in GLSL ES: the vertex and fragment sources, compiled by the GL renderer on
// first use. Every program sees the attributes `a_position` (vec4, xy in design points),
// `a_color` (vec4, premultiplied), `a_texCoord` (vec2) and the uniforms `u_MVPMatrix` (mat4)
// and `u_texture` (sampler2D, unit 0).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace lark {

class GLProgram : public Ref {
  public:
    /// Reads both sources through the asset search paths; null when either file is missing.
    static GLProgram* createWithFilenames(const std::string& vertexFile,
                                          const std::string& fragmentFile);
    static GLProgram* createWithSources(const std::string& vertexSource,
                                        const std::string& fragmentSource);

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    /// Unique for the life of the process, so a backend can key its compiled programs on it.
    uint32_t getId() const { return id_; }

    ~GLProgram() override;

    /// The backend forgets its compiled copy through this when a program dies.
    using Releaser = void (*)(uint32_t programId);
    static void setReleaser(Releaser releaser);

  private:
    GLProgram() = default;

    std::string vertexSource_;
    std::string fragmentSource_;
    uint32_t id_ = 0;
};

}  // namespace lark
