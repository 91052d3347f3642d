/*
 * Splits a number into a random offset and the difference from it, drawing a new offset on each
 * setNum.
 */
#include "save/MyInt.h"

#include <cstdlib>

namespace {

// A random part in -555555 ... 444443.
int32_t randomPart() {
    return static_cast<int32_t>(lrand48() % 999999 - 555555);
}

}  // namespace

void MyInt::setNum(int value) {
    offset_ = randomPart();
    decoy_ = randomPart();
    // Unsigned subtraction wraps where signed would overflow: value 100 with offset -5 stores 105,
    // and getNum adds them back to 100.
    delta_ = static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(offset_));
}
