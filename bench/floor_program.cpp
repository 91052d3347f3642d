// The floor the game's memory and start-up figures are read against: the least a program can
// do on this machine's driver. It opens the same kind of surface as the game (SDL2 window,
// OpenGL ES 2.0 context with the same bits, 540 x 960, no swap interval), decodes one picture
// with SDL_image, and draws it as one textured quad every frame, paced at 60 fps.
//
//   SDL_VIDEODRIVER=offscreen /usr/bin/time -v build/bin/floor_program [FRAMES [PICTURE]]
//
// It prints when its first frame was shown, in milliseconds since the process started (the
// game's run report gives the same figure as "start_ms").
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/base/ProcessClock.h"

namespace {

const char* const kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
})";
// The varying names its precision because fragment shaders in GLSL ES have no default one for
// floats.
const char* const kFragment = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = texture2D(u_texture, v_texCoord); })";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The two attribute locations are bound before linking, since a binding only takes effect at the
// next link; main relies on them being 0 and 1. The sampler is never set: uniforms start at 0
// after a link, which selects texture unit 0, the one active by default.
GLuint buildProgram() {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_texCoord");
    glLinkProgram(program);
    return program;
}

// A picture that cannot be read does not stop the run: the null surface passes through
// SDL_FreeSurface, which accepts null, the error is printed, and the texture name comes back with
// no image behind it.
GLuint uploadPicture(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the order
    // GL_RGBA with GL_UNSIGNED_BYTE reads.
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(loaded);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (rgba) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        SDL_FreeSurface(rgba);
    } else {
        std::fprintf(stderr, "cannot read %s: %s\n", path, IMG_GetError());
    }
    // Only level 0 is uploaded, and GL's default minifying filter wants mipmaps; with that default
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// The attributes come before SDL_CreateWindow because SDL reads them when it makes the window and
// the context. The caller gets null if either of the two fails, and the context through the
// reference.
SDL_Window* openWindow(SDL_GLContext& context) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_OPENGL);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // With no swap interval the swap does not wait for the display, so the sleep in main alone
    // sets the pace.
    SDL_GL_SetSwapInterval(0);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
    // The last argument, 0, keeps a driver already chosen in the environment. It has to be set
    // before SDL_Init, which picks the driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = nullptr;
    SDL_Window* window = openWindow(context);
    if (!window) {
        std::fprintf(stderr, "no GL ES surface: %s\n", SDL_GetError());
        return 1;
    }
    GLuint program = buildProgram();
    GLuint texture = uploadPicture(argc > 2 ? argv[2] : MEADOW_ASSETS_DIR "/bw_splash_logo.png");
    // Each corner is x, y, u, v, in strip order: top left, bottom left, top right, bottom right. v
    // is 0 at the top because the picture's first row is uploaded first. Spanning -0.5 to 0.5
    // covers half of each side, 270 x 480 pixels, whatever the picture's own shape.
    const GLfloat quad[] = {-0.5f, 0.5f, 0, 0, -0.5f, -0.5f, 0, 1,
                            0.5f,  0.5f, 1, 0, 0.5f,  -0.5f, 1, 1};

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::microseconds(16667);
    auto next = Clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        SDL_Event event;
        // Events are taken off the queue and dropped, a quit request too: the run ends only after
        // its count of frames.
        while (SDL_PollEvent(&event)) {
        }
        glViewport(0, 0, 540, 960);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        // No vertex buffer is bound, so GL reads straight from the quad array, which must stay
        // alive until the draw. The stride is 16 bytes, and u, v start two floats in.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), quad + 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            std::printf("first frame shown at %.1f ms after the process started\n",
                        lark::ProcessClock::millisecondsSinceStart());
        }
        // The deadline moves on from the last deadline, not from the present time, so lateness
        // does not add up: after waking 3 ms late, the next deadline is only 13.7 ms away. A
        // deadline already past makes the sleep return at once.
        next += interval;
        std::this_thread::sleep_until(next);
    }
    // The GL objects go while their context is still current, then the context before its window,
    // and SDL itself last.
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
