// A guarded integer: held as a random offset plus a difference, so the plain number never sits
// in memory where a memory editor could find it.
#pragma once

#include <cstdint>

class MyInt {
  public:
    MyInt() = default;
    explicit MyInt(int value) { setNum(value); }

    /// Stores `value` under fresh random parts; every write changes the bytes in memory.
    void setNum(int value);
    /// The value: offset plus delta, with 32-bit wrap-around.
    int getNum() const {
        return static_cast<int32_t>(static_cast<uint32_t>(offset_) + static_cast<uint32_t>(delta_));
    }

  private:
    int32_t offset_ = 0;
    int32_t decoy_ = 0;  // never read: only there to blur the pattern in memory
    int32_t delta_ = 0;
};
