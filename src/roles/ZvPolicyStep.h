// One step of an enemy's plan: walk to a point, wait, stay and fight, or leave the field.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

enum ZvPolicyStepType : int16_t {
    POLICY_STEP_MOVE = 0,   ///< walk to (x, y)
    POLICY_STEP_WAIT = 1,   ///< stand for x seconds
    POLICY_STEP_STAY = 2,   ///< stay where it is and fight from there
    POLICY_STEP_LEAVE = 3,  ///< finished at once, without dying
};

class ZvPolicyStep : public lark::Ref {
  public:
    static ZvPolicyStep* create(int16_t type, float x, float y);

    int16_t stepType = POLICY_STEP_STAY;
    float x = 0.0f;
    float y = 0.0f;

  private:
    ZvPolicyStep() = default;
};
