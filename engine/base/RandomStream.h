// A small, fast random stream of its own for effects, so that drawing sparks never moves the
// game's own random sequence (and with it the outcome of a seeded run).
#pragma once

#include <cstdint>

namespace lark {

class RandomStream {
  public:
    explicit RandomStream(uint32_t seed = 1) { reseed(seed); }

    void reseed(uint32_t seed) { state_ = seed ? seed : 0x9E3779B9u; }

    /// xorshift32: full period over the non-zero states.
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [-1, 1).
    float signedUnit() { return float(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

  private:
    uint32_t state_ = 1;
};

}  // namespace lark
