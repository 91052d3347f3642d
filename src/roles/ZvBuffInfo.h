// A timed effect on one role: a snare trap, slowing, poison or freeze, with its marker and
// colour pulse.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace lark {
class Action;
class Sprite;
}  // namespace lark

enum GameBuffTypes : int16_t {
    BUFF_TYPE_TRAP = 0,      ///< cannot move, wait or start melee attacks
    BUFF_TYPE_SLOWDOWN = 1,  ///< slower by `value` percent
    BUFF_TYPE_POISON = 2,    ///< `value` damage every `tickInterval` ticks
    BUFF_TYPE_FREEZE = 3,    ///< slower by `value` percent
};

class ZvBuffInfo : public lark::Ref {
  public:
    static ZvBuffInfo* create(GameBuffTypes buffType, int32_t duration);
    ~ZvBuffInfo() override;

    /// The buff holds one reference on its marker and its tint action while they run.
    void setMarker(lark::Sprite* sprite);
    void setTintAction(lark::Action* action);

    GameBuffTypes buffType = BUFF_TYPE_TRAP;
    int32_t duration = 0;  ///< ticks left; the buff ends when it falls below 0
    int32_t value = 0;
    int32_t stackCount = 0;
    int32_t stackLimit = 1;
    lark::Sprite* marker = nullptr;      ///< child of the role
    lark::Action* tintAction = nullptr;  ///< runs on the role's animation sprite
    int32_t tickInterval = 0;            ///< ticks between two runs (0 or 1: every tick)
    int32_t tickCount = 0;

  private:
    ZvBuffInfo() = default;
};
