// Damage handed to whoever takes it (the player, an enemy role): amount, kind and attacker.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

struct ZvDamageInfo {
    int16_t damage = 0;             ///< hit points to take away
    int16_t kind = 0;               ///< 0 arrows and enemy attacks, 2 blasts and poison ticks
    lark::Ref* attacker = nullptr;  ///< the attacking role, not owned; null for the player
};
