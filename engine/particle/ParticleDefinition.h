// What a particle emitter makes, read from a ".plist" dictionary. The keys and their units are
// described in docs/particles.md; every value the emitter varies per particle is a base and a
// spread (the particle gets base ± spread, uniformly).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace lark {

struct ParticleDefinition {
    /// A value drawn per particle: base + spread × a uniform number in [-1, 1].
    struct Range {
        float base = 0.0f;
        float spread = 0.0f;
    };
    enum class Blend { Normal, Additive };
    /// World: particles stay where they were born when the emitter moves. Local: they move
    /// with it.
    enum class Space { World, Local };

    /// The format number this engine reads ("particles_format").
    static constexpr int FORMAT = 1;
    /// The largest pool one emitter may ask for.
    static constexpr int MAX_POOL = 10000;

    std::string texture;      ///< picture file, or
    std::string spriteFrame;  ///< a frame of a loaded sheet
    Blend blend = Blend::Normal;
    Space space = Space::World;

    int maxParticles = 0;    ///< the fixed pool; emission waits while it is full
    float emitRate = 0.0f;   ///< particles per second while emitting
    int burst = 0;           ///< particles born at once when the emitter starts
    float duration = -1.0f;  ///< seconds of emission; negative = endless

    Range life;             ///< seconds
    Range startSize;        ///< points (edge of the square quad)
    Range endSize;          ///< points
    Range speed;            ///< points per second
    Range angle;            ///< degrees, counter-clockwise from +x (90 = up)
    Range radialAccel;      ///< points/s², away from the particle's birth origin
    Range tangentialAccel;  ///< points/s², counter-clockwise around it
    Range startSpin;        ///< degrees, clockwise
    Range endSpin;          ///< degrees, clockwise
    Vec2 gravity;           ///< points/s²
    Vec2 sourceSpread;      ///< half width and height of the birth area around the emitter
    Color4F startColor;     ///< straight (not premultiplied) colour and alpha
    Color4F endColor;

    /// Fills `out` from a dictionary. Returns false and names every fault in `errors` (an
    /// unknown key, a wrong type, a value out of range, a missing picture, nothing to emit).
    static bool parse(const ValueMap& map, ParticleDefinition& out,
                      std::vector<std::string>& errors);
    /// A colour from "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool parseColor(const std::string& text, Color4F& out);
};

}  // namespace lark
