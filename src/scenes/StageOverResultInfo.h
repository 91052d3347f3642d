// What a battle ended with, as handed to the result overlay.
#pragma once

enum STAGE_RESULTS {
    STAGE_RESULT_FAILED = 0,
    STAGE_RESULT_CLEARED = 1,
};

/// The figures the battle hands to the result overlay.
struct StageOverResultInfo {
    int result = STAGE_RESULT_FAILED;
    int score = 0;
    int hitRatio = 0;
    int headShots = 0;
    int scoreBase = 0;
};
