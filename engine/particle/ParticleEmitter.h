// A node that emits, moves and draws particles as described by a ParticleDefinition. The pool
// is allocated once, when the emitter is made: a frame never allocates. All particles share one
// picture and one blend, so the renderer gets them as one run of quads (one draw call).
// Headless, the simulation runs the same; there is simply nothing to see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/RandomStream.h"
#include "engine/base/Value.h"
#include "engine/particle/ParticleDefinition.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class SpriteFrame;

class ParticleEmitter : public Node {
  public:
    /// Never null for a valid definition (a missing picture is reported, and nothing drawn).
    static ParticleEmitter* create(const ParticleDefinition& definition);
    /// Null, with the faults logged under `name`, when the dictionary is not a valid definition.
    static ParticleEmitter* createWithValueMap(const ValueMap& map, const std::string& name);
    /// Reads the definition through the search paths; null when it is missing or invalid.
    static ParticleEmitter* createWithFile(const std::string& file);

    const ParticleDefinition& getDefinition() const { return def_; }

    /// Starts over: no particles, the clock at 0, the burst due on the next update.
    void resetSystem();
    /// Stops emitting; the living particles play out.
    void stopSystem();
    bool isEmitting() const { return emitting_; }
    /// Not emitting and no particle left.
    bool isFinished() const { return !emitting_ && live_ == 0; }
    /// Removes the emitter from its parent once it has finished.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    /// The per-particle variation replays exactly for one seed.
    void setSeed(uint32_t seed) { random_.reseed(seed); }

    size_t getParticleCount() const { return live_; }
    /// The pool size, fixed at creation.
    size_t getCapacity() const { return pool_.size(); }
    /// Where particle `index` (below getParticleCount()) is: in the emitter's space for local
    /// positions, in world space for world positions.
    Vec2 getParticlePosition(size_t index) const { return pool_[index].position; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~ParticleEmitter() override;

  protected:
    ParticleEmitter() = default;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        Vec2 origin;  // where the emitter stood at birth: radial and tangential pull from there
        float age;
        float life;
        float startSize;
        float sizeDelta;
        float startSpin;
        float spinDelta;
        float radialAccel;
        float tangentialAccel;
    };

    bool initWithDefinition(const ParticleDefinition& definition);
    void loadPicture();
    float vary(const ParticleDefinition::Range& range);
    void emit(size_t count, const AffineTransform& toWorld);
    void advance(float dt);
    void emitForFrame(float dt);
    Color4B colorAt(float t, const Color4F& tint) const;

    ParticleDefinition def_;
    std::vector<Particle> pool_;  // the first live_ entries are alive
    std::vector<Quad> quads_;     // one per pool entry, filled at draw time
    size_t live_ = 0;
    RandomStream random_;
    SpriteFrame* frame_ = nullptr;
    Vec2 texCoords_[4];  // top-left, bottom-left, top-right, bottom-right
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    float elapsed_ = 0.0f;
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the emission rate
    bool emitting_ = true;
    bool burstDue_ = true;
    bool autoRemove_ = false;
    bool removing_ = false;
};

}  // namespace lark
