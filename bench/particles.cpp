// What particles cost per frame: 20 emitters keeping 200 particles each alive (gravity, radial
// and tangential pull, spin, growing and fading), stepped and turned into quads by a headless
// director, against the floor: the same particles moved and turned into quads by a plain
// hand-written loop handing the same quads to the same renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/RandomStream.h"
#include "engine/particle/ParticleEmitter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

using namespace lark;

constexpr int kEmitters = 20;
constexpr int kPerEmitter = 200;
constexpr float kFrame = 1.0f / 60.0f;

// Always full: 2 000 a second for a 0.5 s life is more than the pool holds, so every place
// freed in a frame is taken again in the same frame.
ParticleDefinition busyDefinition() {
    // Each pair is a base and a spread, as vary() reads them: a draw of -1 from life gives 0.4 s
    // and a draw of 1 gives 0.6 s. Both benchmarks take their particles from this one definition,
    // so a change here moves the floor along with the engine.
    ParticleDefinition d;
    d.spriteFrame = "pt_bench.png";
    d.maxParticles = kPerEmitter;
    d.emitRate = 2000.0f;
    d.duration = -1.0f;
    d.life = {0.5f, 0.1f};
    d.startSize = {12.0f, 4.0f};
    d.endSize = {4.0f, 2.0f};
    d.speed = {120.0f, 40.0f};
    d.angle = {90.0f, 60.0f};
    d.gravity = {0.0f, -200.0f};
    d.radialAccel = {20.0f, 10.0f};
    d.tangentialAccel = {15.0f, 5.0f};
    d.startSpin = {0.0f, 30.0f};
    d.endSpin = {180.0f, 30.0f};
    d.sourceSpread = {6.0f, 3.0f};
    d.startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    d.endColor = {0.9f, 0.4f, 0.3f, 0.0f};
    return d;
}

// The texture is made once, at the first call, and the static pointer keeps its own reference for
// the rest of the process, so a director reset between benchmarks cannot end its life.
Texture2D* benchTexture() {
    static Texture2D* texture = [] {
        Texture2D* t = Texture2D::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
        t->retain();
        return t;
    }();
    return texture;
}

void BM_EmitterFrame(benchmark::State& state) {
    Director* director = Director::getInstance();
    // The director is a singleton, so the run starts by clearing whatever an earlier one left in
    // it.
    director->reset();
    // The name has to equal spriteFrame in busyDefinition(), and the frame is registered before
    // the emitters are created from that definition.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(benchTexture(), Rect(0, 0, 8, 8)), "pt_bench.png");
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    std::vector<ParticleEmitter*> emitters;
    for (int i = 0; i < kEmitters; ++i) {
        ParticleEmitter* e = ParticleEmitter::create(busyDefinition());
        e->setPosition(30.0f + 30.0f * float(i), 300.0f);
        scene->addChild(e);
        emitters.push_back(e);
    }
    // Untimed steps that fill the pools: at 2 000 a second, 200 particles take 0.1 s, which is 6
    // frames of 1/60 s.
    for (int i = 0; i < 60; ++i) {
        director->stepFrame();
    }
    for (auto _ : state) {
        director->stepFrame();
    }
    // A full set of pools gives 20 * 200 = 4000. A lower number means that the items per second
    // below, which assume full pools, are overstated.
    size_t live = 0;
    for (ParticleEmitter* e : emitters) {
        live += e->getParticleCount();
    }
    state.counters["live"] = double(live);
    state.SetItemsProcessed(state.iterations() * kEmitters * kPerEmitter);
    director->reset();
}
BENCHMARK(BM_EmitterFrame);

// ---- the floor --------------------------------------------------------------------------------

struct PlainParticle {
    // origin is the emitter's place at birth, the centre that the radial and tangential pulls
    // refer to. The deltas are end minus start, so a value at any age is start + delta * age /
    // life.
    Vec2 position, velocity, origin;
    float age, life, startSize, sizeDelta, startSpin, spinDelta, radial, tangential;
};

// quads[i] belongs to particles[i], so both vectors must have the same size before stepPlain()
// runs. The fixed seed repeats the same draws in every run.
struct PlainEmitter {
    Vec2 where;
    std::vector<PlainParticle> particles;
    std::vector<Quad> quads;
    RandomStream random{7};
};

float vary(RandomStream& r, const ParticleDefinition::Range& range) {
    return range.base + range.spread * r.signedUnit();
}

// Sets every field, so a dead particle's slot can be reused without clearing it. The start size
// and spin must be drawn before their deltas, which subtract them.
void respawn(PlainEmitter& e, PlainParticle& p, const ParticleDefinition& d) {
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    RandomStream& r = e.random;
    const Vec2 birth(d.sourceSpread.x * r.signedUnit(), d.sourceSpread.y * r.signedUnit());
    p.position = e.where + birth;
    p.origin = e.where;
    const float heading = vary(r, d.angle) * toRadians;
    p.velocity = Vec2(std::cos(heading), std::sin(heading)) * vary(r, d.speed);
    p.age = 0.0f;
    p.life = vary(r, d.life);
    p.startSize = vary(r, d.startSize);
    p.sizeDelta = vary(r, d.endSize) - p.startSize;
    p.startSpin = vary(r, d.startSpin);
    p.spinDelta = vary(r, d.endSpin) - p.startSpin;
    p.radial = vary(r, d.radialAccel);
    p.tangential = vary(r, d.tangentialAccel);
}

// Clamps before scaling, so a colour outside 0..1 cannot wrap around in the cast: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
uint8_t byte(float v) {
    return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

void stepPlain(PlainEmitter& e, const ParticleDefinition& d, NullRenderer& renderer) {
    constexpr float toRadians = std::numbers::pi_v<float> / 180.0f;
    for (PlainParticle& p : e.particles) {
        p.age += kFrame;
        // An expired particle is replaced in its own slot and not moved until the next frame. This
        // keeps the pool full and leaves age below life for the quad pass.
        if (p.age >= p.life) {
            respawn(e, p, d);
            continue;
        }
        Vec2 radial = p.position - p.origin;
        const float distance = radial.length();
        // A particle exactly on its origin has no direction; without the test the division would
        // give NaN and spoil its position for good.
        radial = distance > 0.0f ? radial / distance : Vec2::ZERO;
        // (-y, x) is the radial direction turned a quarter counterclockwise: (1, 0) becomes (0,
        // 1).
        const Vec2 accel = d.gravity + radial * p.radial + Vec2(-radial.y, radial.x) * p.tangential;
        p.velocity += accel * kFrame;
        p.position += p.velocity * kFrame;
    }
    for (size_t i = 0; i < e.particles.size(); ++i) {
        const PlainParticle& p = e.particles[i];
        const float t = p.age / p.life;
        const float half = (p.startSize + p.sizeDelta * t) * 0.5f;
        // The minus makes positive spin turn clockwise, with y pointing up.
        const float turn = -(p.startSpin + p.spinDelta * t) * toRadians;
        // ux and uy are half the quad's edges, so each corner is the centre plus or minus both.
        // Size 12 without spin gives (6, 0) and (0, 6).
        const Vec2 ux(std::cos(turn) * half, std::sin(turn) * half);
        const Vec2 uy(-ux.y, ux.x);
        const float a = d.startColor.a + (d.endColor.a - d.startColor.a) * t;
        // Colours are multiplied by alpha to suit the premultiplied blend below. Halfway through
        // life alpha is 0.5 and red 0.95, so the red byte is 0.475 * 255, rounded to 121.
        const Color4B c{byte((d.startColor.r + (d.endColor.r - d.startColor.r) * t) * a),
                        byte((d.startColor.g + (d.endColor.g - d.startColor.g) * t) * a),
                        byte((d.startColor.b + (d.endColor.b - d.startColor.b) * t) * a), byte(a)};
        Quad& q = e.quads[i];
        q.tl = {p.position - ux + uy, c, {0, 0}};
        q.bl = {p.position - ux - uy, c, {0, 1}};
        q.tr = {p.position + ux + uy, c, {1, 0}};
        q.br = {p.position + ux - uy, c, {1, 1}};
    }
    renderer.drawQuads(benchTexture(), BlendFunc::ALPHA_PREMULTIPLIED, nullptr, e.quads.data(),
                       e.quads.size());
}

void BM_PlainParticleLoop(benchmark::State& state) {
    const ParticleDefinition d = busyDefinition();
    std::vector<PlainEmitter> emitters(kEmitters);
    for (int i = 0; i < kEmitters; ++i) {
        PlainEmitter& e = emitters[size_t(i)];
        e.where = Vec2(30.0f + 30.0f * float(i), 300.0f);
        e.particles.resize(kPerEmitter);
        e.quads.resize(kPerEmitter);
        for (PlainParticle& p : e.particles) {
            respawn(e, p, d);
        }
    }
    NullRenderer renderer;
    for (auto _ : state) {
        for (PlainEmitter& e : emitters) {
            stepPlain(e, d, renderer);
        }
        // Makes the compiler treat the written quads as read, so that it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(renderer.quadCount);
    // A constant is enough here, since stepPlain() refills each slot in the frame its particle
    // expires.
    state.counters["live"] = double(kEmitters * kPerEmitter);
    state.SetItemsProcessed(state.iterations() * kEmitters * kPerEmitter);
}
BENCHMARK(BM_PlainParticleLoop);

}  // namespace

BENCHMARK_MAIN();
