// How close the engine's sprite drawing comes to the floor: N moving, rotating sprites from one
// atlas drawn through the scene graph and the GL renderer, against the same quads written and
// drawn by a plain hand-written GL batch. Runs on SDL's offscreen driver; prints frames per
// second for both and their ratio at N = 1000, 5000 and 20000.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/LabelAtlas.h"

namespace {

constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 1136.0f;
constexpr int kAtlasSize = 256;
constexpr int kCell = 32;

/// A 256 x 256 atlas of 64 coloured 32 x 32 cells.
lark::Texture2D* makeAtlas() {
    // Red and green follow the pixel's x and y, and blue the cell's diagonal: pixel (100, 40) lies
    // in cell (3, 1) and gets 100, 40, 64. The largest blue is (7 + 7) * 16 = 224, so no channel
    // overflows.
    std::vector<uint8_t> pixels(size_t(kAtlasSize) * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            uint8_t* p = &pixels[(size_t(y) * kAtlasSize + size_t(x)) * 4];
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t((x / kCell + y / kCell) * 16);
            p[3] = 255;
        }
    }
    auto* atlas = lark::Texture2D::createWithPixels(kAtlasSize, kAtlasSize, std::move(pixels));
    // The reference taken here belongs to the caller, which has to release it when its benchmark
    // ends.
    atlas->retain();
    return atlas;
}

/// Where sprite i is at frame f: drifting on a Lissajous path and turning.
struct Motion {
    float x, y, degrees;
};
// Depends on nothing but the index and the frame number, so the engine and the plain batch draw
// the same picture for the same frame. Centres stay within 5% to 95% of the design size, x from 32
// to 608. The angle is not wrapped at 360: sprite 5 at frame 10 is at 25 degrees.
Motion motionOf(size_t i, unsigned frame) {
    const float t = float(frame) * 0.016f + float(i) * 0.37f;
    return {kDesignWidth * (0.5f + 0.45f * std::sin(t * 0.9f + float(i))),
            kDesignHeight * (0.5f + 0.45f * std::cos(t * 0.7f + float(i) * 0.5f)),
            float(frame * 2 + i)};
}

// Goes through the 8 x 8 cells row by row and starts again after 64: sprite 10 gets the cell at
// (64, 32), and sprite 70 the one at (192, 0), the same as sprite 6.
lark::Rect cellOf(size_t i) {
    const int cells = kAtlasSize / kCell;
    return lark::Rect(float(int(i) % cells * kCell), float(int(i / size_t(cells)) % cells * kCell),
                      kCell, kCell);
}

/// Times `drawFrame` once per iteration and reports frames per second. The first frames
/// compile shaders and fill caches in the driver; they are not measured.
template <typename Frame>
void measureFrames(benchmark::State& state, Frame& drawFrame) {
    // These calls advance the caller's frame counter too, so timing starts at motion frame 20 in
    // both benchmarks.
    for (int i = 0; i < 20; ++i) {
        drawFrame();
    }
    for (auto _ : state) {
        drawFrame();
    }
    // A rate counter is divided by the elapsed time. The registrations that use it ask for real
    // time, so this is frames per second of wall time. RatioReporter finds it by the name fps.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The result may be null, and each caller tests it before use. BM_PlainBatch repeats the 540 x 960
// size in its own viewport calls, so the two must change together.
std::unique_ptr<lark::SdlBackend> openWindow() {
    lark::WindowConfig config;
    config.size = lark::Size(540, 960);
    config.title = "render benchmark";
    return lark::SdlBackend::create(config);
}

// ---- the engine ---------------------------------------------------------------------------

void BM_EngineSprites(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    lark::Director* director = lark::Director::getInstance();
    auto window = openWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    // The director owns the window from here on and the local pointer is empty.
    director->setBackend(std::move(window));
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    lark::Texture2D* atlas = makeAtlas();
    lark::Scene* scene = lark::Scene::create();
    std::vector<lark::Sprite*> sprites;
    for (size_t i = 0; i < count; ++i) {
        lark::Sprite* sprite = lark::Sprite::createWithTexture(atlas, cellOf(i));
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    director->runWithScene(scene);
    unsigned frame = 0;
    // Every sprite is moved and turned in every frame, so the engine cannot gain from transforms
    // left unchanged. Setting them is part of the measured time, as computing the vertices is in
    // the plain batch.
    auto drawFrame = [&] {
        for (size_t i = 0; i < count; ++i) {
            const Motion m = motionOf(i, frame);
            sprites[i]->setPosition(m.x, m.y);
            sprites[i]->setRotation(m.degrees);
        }
        director->stepFrame();
        // Waits until GL has carried out the frame's commands. Without it the loop would time
        // little more than queueing them, and the two sides could not be compared.
        glFinish();
        ++frame;
    };
    measureFrames(state, drawFrame);
    // The scene's sprites draw from the atlas, so the director is reset before this function gives
    // up its own reference.
    director->reset();
    atlas->release();
}

// ---- the floor: a plain batch ----------------------------------------------------------------

const char* const kPlainVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec2 u_scale;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = vec4(a_position * u_scale - 1.0, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
})";
// The varyings must match the vertex shader's by name and type, or the program does not link.
const char* const kPlainFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); })";

// The layout is 20 bytes without padding: position at 0, colour at 8, texture coordinates at 12.
// The attribute offsets in drawFrame are written out as numbers and depend on this order.
struct PlainVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

GLuint buildPlainProgram() {
    auto shader = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kPlainVertex));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kPlainFragment));
    // Bindings take effect at the next link, so they come before glLinkProgram. drawFrame relies
    // on locations 0, 1 and 2.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_color");
    glBindAttribLocation(program, 2, "a_texCoord");
    glLinkProgram(program);
    return program;
}

// Draws the motion and cells of BM_EngineSprites without scene graph or renderer: the corners are
// computed on the CPU, uploaded in one piece and drawn in batches. It keeps the window itself and
// never touches the director.
void BM_PlainBatch(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    auto window = openWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    // The window and the design size differ slightly in shape (540 / 640 = 0.844, 960 / 1136 =
    // 0.845), so the area to draw in is read back from the window instead of assumed to be all of
    // it.
    window->setViewport(lark::SdlBackend::showAllViewport(lark::Size(540, 960),
                                                          lark::Size(kDesignWidth, kDesignHeight)),
                        lark::Size(kDesignWidth, kDesignHeight));
    const lark::Rect viewport = window->getCurrentViewport();
    lark::Texture2D* atlas = makeAtlas();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 atlas->getPixels().data());
    // The default minifying filter needs mipmaps, and just level 0 is uploaded; without this line
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLuint program = buildPlainProgram();
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    // One index buffer for the most quads a 16-bit batch holds.
    std::vector<uint16_t> indices;
    // 16384 quads have 65536 vertices, so the last index is 65535, the largest that 16 bits hold.
    // Quad 1 gives 4, 5, 6 and 6, 5, 7, two triangles sharing an edge.
    for (uint16_t q = 0; q < 16384; ++q) {
        const uint16_t b = uint16_t(q * 4);
        indices.insert(indices.end(), {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2),
                                       uint16_t(b + 1), uint16_t(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(),
                 GL_STATIC_DRAW);
    std::vector<PlainVertex> vertices(count * 4);

    unsigned frame = 0;
    auto drawFrame = [&] {
        // Events are taken and dropped, so the queue does not fill up during a long run.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        for (size_t i = 0; i < count; ++i) {
            const Motion m = motionOf(i, frame);
            // Positive degrees turn clockwise with y up, hence the minus. At 90 degrees c is 0 and
            // s is -1, so the offset (0, 16) becomes (16, 0): the top goes to the right.
            const float radians = -m.degrees * float(M_PI) / 180.0f;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            const lark::Rect cell = cellOf(i);
            // Pixels to 0..1: the cell at (64, 32) spans u from 0.25 to 0.375 and v from 0.125 to
            // 0.25.
            const float u0 = cell.origin.x / kAtlasSize, u1 = cell.getMaxX() / kAtlasSize;
            const float v0 = cell.origin.y / kAtlasSize, v1 = cell.getMaxY() / kAtlasSize;
            // Top left, bottom left, top right, bottom right, the order the index buffer expects;
            // 16 is half of kCell. The upper corners take v0 because the first row of pixels is
            // the top of the image.
            const float corners[4][4] = {
                {-16, 16, u0, v0}, {-16, -16, u0, v1}, {16, 16, u1, v0}, {16, -16, u1, v1}};
            for (int k = 0; k < 4; ++k) {
                PlainVertex& v = vertices[i * 4 + size_t(k)];
                v.x = m.x + c * corners[k][0] - s * corners[k][1];
                v.y = m.y + s * corners[k][0] + c * corners[k][1];
                v.r = v.g = v.b = v.a = 255;
                v.u = corners[k][2];
                v.v = corners[k][3];
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, 540, 960);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glViewport(GLint(viewport.origin.x), GLint(viewport.origin.y), GLsizei(viewport.size.width),
                   GLsizei(viewport.size.height));
        glUseProgram(program);
        // Together with the - 1.0 in the vertex shader this maps design units to clip space: x = 0
        // gives -1, 320 gives 0 and 640 gives 1.
        glUniform2f(glGetUniformLocation(program, "u_scale"), 2.0f / kDesignWidth,
                    2.0f / kDesignHeight);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        glEnable(GL_BLEND);
        // The blend for premultiplied colours. The atlas is opaque, so the result is the plain
        // texel, but blending stays switched on.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // The whole vertex array is uploaded again in each frame, 20000 * 4 * 20 bytes = 1.6 MB
        // for the largest run.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PlainVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Each batch moves the attribute pointers instead of the indices, which start again at 0,
        // since ES 2 has no draw call with a base vertex. 20000 sprites take two batches, of 16384
        // and 3616 quads, the second starting at byte 1310720.
        for (size_t first = 0; first < count; first += 16384) {
            const size_t quads = std::min<size_t>(16384, count - first);
            const auto base = first * 4 * sizeof(PlainVertex);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(PlainVertex),
                                  reinterpret_cast<const void*>(base));
            // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PlainVertex),
                                  reinterpret_cast<const void*>(base + 8));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PlainVertex),
                                  reinterpret_cast<const void*>(base + 12));
            // With an element buffer bound, the null pointer means offset 0 in that buffer.
            glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        window->endFrame();
        glFinish();
        ++frame;
    };
    measureFrames(state, drawFrame);
    // Deleting GL objects needs a live context, so this happens while window is still in scope.
    glDeleteTextures(1, &texture);
    glDeleteBuffers(2, buffers);
    glDeleteProgram(program);
    atlas->release();
}

// ---- a battle-sized frame: the renderer's own CPU cost --------------------------------------

/// About what a busy battle shows: 220 sprites, 40 digit labels, 20 panels, 20 bars.
void BM_BattleFrame(benchmark::State& state) {
    lark::Director* director = lark::Director::getInstance();
    auto window = openWindow();
    if (!window) {
        state.SkipWithError("no offscreen GL ES surface");
        return;
    }
    // Taken before the move, which empties window. The director owns the device afterwards, so the
    // pointer is used just until the reset at the end.
    lark::SdlBackend* device = window.get();
    director->setBackend(std::move(window));
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    lark::Texture2D* atlas = makeAtlas();
    // The labels and panels below ask for their texture by this name, so the atlas has to be in
    // the cache before they are created.
    lark::TextureCache::getInstance()->addTexture(atlas, "bench_atlas.png");
    lark::Scene* scene = lark::Scene::create();
    std::vector<lark::Node*> nodes;
    for (size_t i = 0; i < 300; ++i) {
        lark::Node* node = nullptr;
        if (i < 220) {
            node = lark::Sprite::createWithTexture(atlas, cellOf(i));
        } else if (i < 260) {
            node = lark::LabelAtlas::create("1234", "bench_atlas.png", 32, 32, '0');
        } else if (i < 280) {
            auto* panel =
                lark::Scale9Sprite::create("bench_atlas.png", lark::Rect(64, 64, 128, 128));
            panel->setContentSize(lark::Size(300, 120));
            node = panel;
        } else {
            auto* bar = lark::ProgressTimer::create(lark::Sprite::createWithTexture(atlas));
            bar->setType(lark::ProgressTimer::Type::BAR);
            bar->setBarChangeRate(lark::Vec2(1, 0));
            bar->setMidpoint(lark::Vec2(0, 0.5f));
            bar->setPercentage(60);
            node = bar;
        }
        // Depth order mixes the kinds, as roles, numbers and bars do in a battle.
        scene->addChild(node, int(i * 7919 % 300));
        // 7919 has no factor in common with 300, so the depths just given are 0 to 299, each used
        // once. Neighbours in creation order land far apart: 0, 119, 238, 57.
        nodes.push_back(node);
    }
    director->runWithScene(scene);
    // One whole frame runs untimed, so that work done just once at the start stays out of the
    // measurement.
    director->stepFrame();
    lark::GLRenderer& renderer = device->getGLRenderer();
    unsigned frame = 0;
    size_t drawCalls = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Motion m = motionOf(i, frame);
            nodes[i]->setPosition(m.x, m.y);
        }
        // The frame is driven by hand instead of through stepFrame(), so that the clock can stop
        // before the frame is ended.
        device->beginFrame();
        scene->visit(renderer, lark::AffineTransform::IDENTITY);
        renderer.flush();
        // Read after flush(), so that the draws it issues are counted too. The counter reported is
        // that of the last frame.
        drawCalls = renderer.getDrawCallCount();
        // Ending the frame and waiting for GL are left out of the time. The wait still has to
        // happen, or unfinished work would pile up and slow the frames that follow.
        state.PauseTiming();
        device->endFrame();
        glFinish();
        state.ResumeTiming();
        ++frame;
    }
    state.counters["draw_calls"] = double(drawCalls);
    director->reset();
    // The cache outlives this benchmark, so the entry is taken out by hand, after the scene that
    // used it and before the last release.
    lark::TextureCache::getInstance()->removeTextureForKey("bench_atlas.png");
    atlas->release();
}

// Without UseRealTime the library goes by CPU time, which suits a measure of the renderer's own
// cost.
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);
// Real time, because the wait in glFinish may cost this thread little CPU time. It also adds
// "/real_time" to the run's name, which printRatios() needs to find it; a changed count has to be
// changed there as well.
BENCHMARK(BM_EngineSprites)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlainBatch)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Keeps each run's frames per second so the ratio table can follow the usual output.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The base class prints first, so the usual output stays as it is. Runs without an fps
    // counter, such as BM_BattleFrame, are passed over.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto fps = run.counters.find("fps");
            if (fps == run.counters.end()) {
                continue;
            }
            // With --benchmark_repetitions the median stands for the run; else the one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Repetitions share one run name, so each overwrites the one before, and the median,
            // reported after them, is what remains. Mean and deviation are ignored.
            if (run.run_type == Run::RT_Iteration || median) {
                fps_[run.run_name.str()] = fps->second.value;
            }
        }
    }
    // Call it after the benchmarks have run. A size is left out when either side has no result,
    // for instance because a filter excluded it. The ratio is plain over engine: 120 against 60
    // fps prints 2.00x, so 1.00x means the engine has reached the floor.
    void printRatios() const {
        std::printf("\n%8s %12s %12s %8s\n", "sprites", "engine fps", "plain fps", "ratio");
        for (int n : {1000, 5000, 20000}) {
            auto engine = fps_.find("BM_EngineSprites/" + std::to_string(n) + "/real_time");
            auto plain = fps_.find("BM_PlainBatch/" + std::to_string(n) + "/real_time");
            if (engine == fps_.end() || plain == fps_.end() || engine->second <= 0) {
                continue;
            }
            std::printf("%8d %12.1f %12.1f %7.2fx\n", n, engine->second, plain->second,
                        plain->second / engine->second);
        }
    }

  private:
    // Frames per second by full run name, such as BM_PlainBatch/1000/real_time.
    std::map<std::string, double> fps_;
};

}  // namespace

int main(int argc, char** argv) {
    // Must come before the first window is opened. The 0 leaves a driver already set in the
    // environment in place, so the benchmark can be run on another one.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
