/*
 * Turns GLSL source into linked GL programs and keeps them by program id, with two built-in ones
 * among them. Drawing goes through programFor, which finds the entry for a state's program or has
 * compile build it. compile stores its result even when the build fails, and an entry remembers
 * the uniform locations asked of it. The cache owns the entries, so a returned pointer is good
 * until release() or the destructor deletes it.
 */
#include "engine/render/GLProgramCache.h"

#include <GLES2/gl2.h>

#include <array>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramState.h"

namespace lark {

namespace {

const char* const kVertexShader = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Stencil shapes drawn from pictures only mark where the picture is solid enough.
const char* const kAlphaTestFragmentShader = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform mediump float u_alphaValue;
void main() {
    lowp vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaValue) {
        discard;
    }
    gl_FragColor = color;
}
)";

// Returns 0 on failure, which compile() tests for; GL does not use 0 as the name of a real shader.
// The logged message is cut to the buffer, terminator included.
GLuint compileShader(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::array<char, 1024> message{};
        glGetShaderInfoLog(shader, GLsizei(message.size()), nullptr, message.data());
        log("shader does not compile: %s", message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLint GLProgramCache::CompiledProgram::location(const std::string& name) {
    auto found = uniforms.find(name);
    if (found == uniforms.end()) {
        // A name the program lacks yields -1, and that is kept too, so GL is asked once per name.
        found = uniforms.emplace(name, glGetUniformLocation(handle, name.c_str())).first;
    }
    return found->second;
}

GLProgramCache::GLProgramCache() {
    defaultSource_ = GLProgram::createWithSources(kVertexShader, kFragmentShader);
    defaultSource_->retain();
    alphaTestSource_ = GLProgram::createWithSources(kVertexShader, kAlphaTestFragmentShader);
    alphaTestSource_->retain();
    defaultProgram_ = compile(*defaultSource_);
    alphaTestProgram_ = compile(*alphaTestSource_);
}

// Entries are deleted while still listed in the map, so release() must not run from here on.
// Letting go of the two sources can destroy them and fire the program releaser, which is why the
// owner detaches the cache before deleting it.
GLProgramCache::~GLProgramCache() {
    for (auto& [id, program] : programs_) {
        glDeleteProgram(program->handle);
        delete program;
    }
    defaultSource_->release();
    alphaTestSource_->release();
}

// An id that was never drawn with has no entry, and nothing happens.
void GLProgramCache::release(uint32_t programId) {
    auto found = programs_.find(programId);
    if (found != programs_.end()) {
        glDeleteProgram(found->second->handle);
        delete found->second;
        programs_.erase(found);
    }
}

GLProgramCache::CompiledProgram* GLProgramCache::compile(const GLProgram& program) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, program.getVertexSource());
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, program.getFragmentSource());
    auto* compiled = new CompiledProgram();
    // If either stage failed, the handle stays 0. The entry is stored all the same, so a broken
    // source is not compiled again at every draw.
    if (vertex != 0 && fragment != 0) {
        GLuint handle = glCreateProgram();
        glAttachShader(handle, vertex);
        glAttachShader(handle, fragment);
        // Attribute bindings take effect at link time, so they must come before glLinkProgram.
        // Fixed slots let one vertex layout serve whichever program is in use.
        glBindAttribLocation(handle, kPositionAttribute, "a_position");
        glBindAttribLocation(handle, kColorAttribute, "a_color");
        glBindAttribLocation(handle, kTexCoordAttribute, "a_texCoord");
        glLinkProgram(handle);
        GLint ok = GL_FALSE;
        glGetProgramiv(handle, GL_LINK_STATUS, &ok);
        if (ok) {
            compiled->handle = handle;
            compiled->mvp = glGetUniformLocation(handle, "u_MVPMatrix");
            compiled->texture = glGetUniformLocation(handle, "u_texture");
        } else {
            log("shader program does not link");
            glDeleteProgram(handle);
        }
    }
    // GL ignores a 0 here. A shader attached to a live program is merely marked and goes away with
    // that program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    programs_[program.getId()] = compiled;
    return compiled;
}

// A state's own program takes precedence over alphaTest, which matters only when state is null.
GLProgramCache::CompiledProgram* GLProgramCache::programFor(ProgramState* state, bool alphaTest) {
    if (!state) {
        return alphaTest ? alphaTestProgram_ : defaultProgram_;
    }
    const GLProgram& program = *state->getProgram();
    auto found = programs_.find(program.getId());
    CompiledProgram* compiled = found != programs_.end() ? found->second : compile(program);
    // A program that does not build draws as the default one rather than not at all.
    return compiled->handle != 0 ? compiled : defaultProgram_;
}

}  // namespace lark
