/*
 * Simulates and draws one emitter's particles from a fixed pool sized when the emitter is made.
 * The living particles fill the front of the pool, up to live_, and this packing is what emission,
 * ageing and drawing rely on. Each update first moves and retires the old particles, then adds new
 * ones to the freed places, so a newborn is not aged in its first frame. Drawing fills one quad
 * per living particle and hands them over in a single call. Positions are kept in world or emitter
 * space as the definition says, and emission and drawing must agree on which.
 */
#include "engine/particle/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/action/RemoveSelf.h"
#include "engine/base/Log.h"
#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/QuadMath.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

namespace lark {

namespace {

// Premultiplied colours add up: one, one (the source is already scaled by its alpha).
constexpr BlendFunc kAdditive{BlendFactor::One, BlendFactor::One};
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Each emitter starts its own stream; the order of creation makes runs repeat.
uint32_t nextSeed() {
    static uint32_t counter = 0x2545F491u;
    counter = counter * 1664525u + 1013904223u;
    return counter;
}

Color4F mix(const Color4F& a, const Color4F& b, float t) {
    return Color4F{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                   a.a + (b.a - a.a) * t};
}

}  // namespace

// The emitter is handed back autoreleased, so a caller that keeps it must retain it or add it to
// something that does. Deleting on failure is possible because initialisation refuses a bad
// definition before it loads or schedules anything.
ParticleEmitter* ParticleEmitter::create(const ParticleDefinition& definition) {
    auto* emitter = new ParticleEmitter();
    if (!emitter->initWithDefinition(definition)) {
        delete emitter;
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

// The name serves only to label the logged faults; nothing is made unless the whole dictionary
// parses.
ParticleEmitter* ParticleEmitter::createWithValueMap(const ValueMap& map, const std::string& name) {
    ParticleDefinition definition;
    std::vector<std::string> errors;
    if (!ParticleDefinition::parse(map, definition, errors)) {
        for (const std::string& error : errors) {
            log("particles %s: %s", name.c_str(), error.c_str());
        }
        return nullptr;
    }
    return create(definition);
}

ParticleEmitter* ParticleEmitter::createWithFile(const std::string& file) {
    ValueMap map = FileUtils::getInstance()->getValueMapFromFile(file);
    // An empty dictionary is treated as a missing file, so it is reported as an asset and not as a
    // list of definition faults.
    if (map.empty()) {
        MissingAssets::getInstance().report(file);
        return nullptr;
    }
    return createWithValueMap(map, file);
}

ParticleEmitter::~ParticleEmitter() {
    if (frame_) {
        // Balances the retain in loadPicture.
        frame_->release();
    }
}

bool ParticleEmitter::initWithDefinition(const ParticleDefinition& definition) {
    // Checked again here because a definition can also be built in code without passing through
    // parse. An empty pool or an oversized one is refused before memory is taken.
    if (definition.maxParticles < 1 || definition.maxParticles > ParticleDefinition::MAX_POOL) {
        return false;
    }
    def_ = definition;
    pool_.resize(size_t(def_.maxParticles));
    // One quad per pool place, so draw can use a particle's index for its quad and allocates
    // nothing per frame.
    quads_.resize(pool_.size());
    blend_ = def_.blend == ParticleDefinition::Blend::Additive ? kAdditive
                                                               : BlendFunc::ALPHA_PREMULTIPLIED;
    random_.reseed(nextSeed());
    loadPicture();
    scheduleUpdate();
    return true;
}

// A sprite frame name wins if both names are set. With no picture the emitter still counts as
// made: its particles live and die, and draw leaves early.
void ParticleEmitter::loadPicture() {
    SpriteFrame* frame = nullptr;
    if (!def_.spriteFrame.empty()) {
        frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(def_.spriteFrame);
        if (!frame) {
            MissingAssets::getInstance().report(def_.spriteFrame);
        }
    } else if (Texture2D* texture = TextureCache::getInstance()->addImage(def_.texture)) {
        frame =
            SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
    }
    if (!frame) {
        return;
    }
    frame->retain();
    frame_ = frame;
    const Size& size = frame->getRect().size;
    // The order is top left, bottom left, top right, bottom right, measured from the picture's top
    // left corner; draw uses the same indices for its corners.
    texCoords_[0] = quadmath::texCoordOf(*frame, Vec2(0, 0));
    texCoords_[1] = quadmath::texCoordOf(*frame, Vec2(0, size.height));
    texCoords_[2] = quadmath::texCoordOf(*frame, Vec2(size.width, 0));
    texCoords_[3] = quadmath::texCoordOf(*frame, Vec2(size.width, size.height));
}

// Restarts from nothing: the living particles vanish at once, and the burst is due again on the
// next update.
void ParticleEmitter::resetSystem() {
    live_ = 0;
    elapsed_ = 0.0f;
    emitDebt_ = 0.0f;
    emitting_ = true;
    burstDue_ = true;
}

// Ends emission only. Particles already born go on until their life runs out, because update still
// advances them.
void ParticleEmitter::stopSystem() {
    emitting_ = false;
    burstDue_ = false;
}

// A base of 10 with a spread of 4 gives 6 to 14. Each call draws from the emitter's random stream,
// so adding or reordering calls changes the values that later ones receive.
float ParticleEmitter::vary(const ParticleDefinition::Range& range) {
    return range.base + range.spread * random_.signedUnit();
}

void ParticleEmitter::emit(size_t count, const AffineTransform& toWorld) {
    // A request beyond the free places is cut down: with 95 of 100 places taken, a burst of 20
    // gives 5. The loop can then index the pool without a check.
    count = std::min(count, pool_.size() - live_);
    const Vec2 origin = toWorld.apply(Vec2::ZERO);
    for (size_t i = 0; i < count; ++i) {
        Particle& p = pool_[live_++];
        const Vec2 birth(def_.sourceSpread.x * random_.signedUnit(),
                         def_.sourceSpread.y * random_.signedUnit());
        p.position = toWorld.apply(birth);
        // The origin is fixed at birth, so in world space a particle keeps turning around the
        // place the emitter had then, even after it moves away.
        p.origin = origin;
        const float heading = vary(def_.angle) * kRadiansPerDegree;
        const float speed = vary(def_.speed);
        // An angle of 90 degrees gives a heading of (0, 1), straight up.
        p.velocity = Vec2(std::cos(heading), std::sin(heading)) * speed;
        p.age = 0.0f;
        // The floor keeps draw's age / life from dividing by zero, even when the spread reaches
        // down to the base.
        p.life = std::max(vary(def_.life), 0.001f);
        p.startSize = std::max(vary(def_.startSize), 0.0f);
        // Taken from the clamped sizes, so the size runs between two values that are not negative
        // and cannot dip below zero on the way.
        p.sizeDelta = std::max(vary(def_.endSize), 0.0f) - p.startSize;
        p.startSpin = vary(def_.startSpin);
        p.spinDelta = vary(def_.endSpin) - p.startSpin;
        p.radialAccel = vary(def_.radialAccel);
        p.tangentialAccel = vary(def_.tangentialAccel);
    }
}

void ParticleEmitter::advance(float dt) {
    for (size_t i = 0; i < live_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // Swapping in the last particle removes one without shifting the rest. The index stays
            // put, because the newcomer has not been advanced yet; stepping on would skip it for
            // this frame.
            p = pool_[--live_];  // the last living one takes the place
            continue;
        }
        Vec2 radial = p.position - p.origin;
        const float distance = radial.length();
        // A particle exactly on its origin has no direction, so radial and tangential acceleration
        // are both zero there and no division by zero occurs.
        radial = distance > 0.0f ? radial / distance : Vec2::ZERO;
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = def_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // Velocity is updated before position, so this frame's acceleration already counts in this
        // frame's movement.
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
        ++i;
    }
}

// In world space the births go through the emitter's current transform; in local space they stay
// in its own coordinates, and draw applies the transform later.
void ParticleEmitter::emitForFrame(float dt) {
    const AffineTransform toWorld = def_.space == ParticleDefinition::Space::World
                                        ? getNodeToWorldTransform()
                                        : AffineTransform::IDENTITY;
    if (burstDue_) {
        // Cleared before emitting, so the burst comes once per start.
        burstDue_ = false;
        emit(size_t(def_.burst), toWorld);
    }
    elapsed_ += dt;
    if (def_.emitRate > 0.0f) {
        // Carries the fraction between frames. At 50 per second and frames of 0.03 s the debt is
        // 1.5, so one is born and 0.5 stays; the next frame reaches 2.0 and two are born.
        emitDebt_ += dt * def_.emitRate;
        const float whole = std::floor(emitDebt_);
        emitDebt_ -= whole;  // what does not fit in a full pool is dropped, not owed
        emit(size_t(whole), toWorld);
    }
    // Tested after emission, so even a duration of 0 gets its burst and one frame's share. A
    // negative duration never ends here.
    if (def_.duration >= 0.0f && elapsed_ >= def_.duration) {
        emitting_ = false;
    }
}

void ParticleEmitter::update(float dt) {
    advance(dt);
    if (emitting_) {
        emitForFrame(dt);
    }
    if (autoRemove_ && !removing_ && isFinished()) {
        // Removed by an action after the updates, never from inside this one.
        removing_ = true;
        // The flag set above keeps later updates from starting a second removal while this one is
        // pending.
        runAction(RemoveSelf::create());
    }
}

Color4B ParticleEmitter::colorAt(float t, const Color4F& tint) const {
    Color4F c = mix(def_.startColor, def_.endColor, t);
    // The tint is applied while the colour is still straight; premultiplying last lets the node's
    // opacity scale red, green and blue as well as alpha.
    return quadmath::premultiplied(Color4F{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
}

void ParticleEmitter::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!frame_ || live_ == 0) {
        return;
    }
    // World positions are brought into the emitter's space first; sizes and spins always follow
    // the emitter's own transform.
    const AffineTransform toDesign = def_.space == ParticleDefinition::Space::World
                                         ? transform.concat(getWorldToNodeTransform())
                                         : transform;
    const Color3B& color = getDisplayedColor();
    const Color4F tint{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f,
                       getDisplayedOpacity() / 255.0f};
    // Without any spin the sine and cosine stay at 0 and 1, which saves computing them for each
    // particle.
    const bool spins = def_.startSpin.base != 0.0f || def_.startSpin.spread != 0.0f ||
                       def_.endSpin.base != 0.0f || def_.endSpin.spread != 0.0f;
    for (size_t i = 0; i < live_; ++i) {
        const Particle& p = pool_[i];
        // Runs from 0 at birth to just under 1, since advance removes a particle once its age
        // reaches its life.
        const float t = p.age / p.life;
        const float half = (p.startSize + p.sizeDelta * t) * 0.5f;
        float cs = 1.0f, sn = 0.0f;
        if (spins) {
            const float turn = -(p.startSpin + p.spinDelta * t) * kRadiansPerDegree;  // clockwise
            cs = std::cos(turn);
            sn = std::sin(turn);
        }
        const Vec2 centre = toDesign.apply(p.position);
        // The particle's own axes, scaled to half its size, through the emitter's transform.
        const Vec2 ux(transform.a * cs * half + transform.c * sn * half,
                      transform.b * cs * half + transform.d * sn * half);
        // With an identity transform, no spin and a size of 16, `ux` is (8, 0) and `uy` is (0, 8),
        // so the top left corner lies at the centre plus (-8, 8).
        const Vec2 uy(-transform.a * sn * half + transform.c * cs * half,
                      -transform.b * sn * half + transform.d * cs * half);
        const Color4B c = colorAt(t, tint);
        Quad& q = quads_[i];
        q.tl = {centre - ux + uy, c, texCoords_[0]};
        q.bl = {centre - ux - uy, c, texCoords_[1]};
        q.tr = {centre + ux + uy, c, texCoords_[2]};
        q.br = {centre + ux - uy, c, texCoords_[3]};
    }
    // Passes only the first live_ quads; those behind them are left over from earlier frames.
    renderer.drawQuads(frame_->getTexture(), blend_, nullptr, quads_.data(), live_);
}

}  // namespace lark
