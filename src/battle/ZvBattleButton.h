// The two-state buttons of the battle and its overlays: a picture that shows its pressed
// frame while held and calls back when a touch ends on it.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Button.h"

class ZvBattleButton {
  public:
    static lark::Button* create(const std::string& normal, const std::string& pressed,
                                std::function<void(lark::Ref*)> onClick);
};
