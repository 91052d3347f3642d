// The figures of a finished battle handed to the result screen.
#pragma once

struct ZvStageScore {
    int score = 0;
    int hitRatio = 0;   ///< hits per shot × 10000
    int scoreBase = 0;  ///< the reference the stars are measured against
};
