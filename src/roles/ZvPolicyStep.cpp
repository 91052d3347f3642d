/*
 * Fills a step and returns it autoreleased; whoever keeps it must retain it.
 */
#include "roles/ZvPolicyStep.h"

ZvPolicyStep* ZvPolicyStep::create(int16_t type, float x, float y) {
    auto* step = new ZvPolicyStep();
    step->stepType = type;
    step->x = x;
    step->y = y;
    step->autorelease();
    return step;
}
