// The figures of one stage that its score is made of. The aim control counts the shots and
// spends the arrows, the hit resolver counts hits and takes the player's hit points, the waves
// add the score at stake, the scene the kills; the HUD shows them and the scene ends on them.
#pragma once

#include "save/MyInt.h"

struct ZvBattleTally {
    MyInt playerHp;
    MyInt arrowsLeft;
    MyInt killScore;
    MyInt shotCount;
    MyInt hitCount;
    MyInt headShotCount;
    int killCount = 0;
    int maxScoreSum = 0;
};
