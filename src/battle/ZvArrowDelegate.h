// The receiver of an arrow's hit tests: the battle scene answers them at every depth step.
#pragma once

#include "engine/base/Ref.h"

class ZvArrowDelegate {
  public:
    virtual ~ZvArrowDelegate() = default;
    virtual void checkArrowCollid(lark::Ref* arrow) { (void)arrow; }
};
