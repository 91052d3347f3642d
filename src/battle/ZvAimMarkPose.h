// How the aim mark looks for a given steadiness: opacity, scale, turn and spread of its pieces.
#pragma once

#include <cstdint>

struct ZvAimMarkPose {
    uint8_t opacity = 0;
    float scale = 1.0f;
    float rotation = 0.0f;
    float spread = 200.0f;  ///< distance of each of the four pieces from the centre
};
