/*
 * Creates autoreleased actions and gives up the blend reference when one is destroyed.
 */
#include "roles/ZvRoleActionInfo.h"

ZvRoleActionInfo* ZvRoleActionInfo::create() {
    auto* action = new ZvRoleActionInfo();
    action->init();
    action->autorelease();
    return action;
}

ZvRoleActionInfo::~ZvRoleActionInfo() {
    setBlend(nullptr);
}
