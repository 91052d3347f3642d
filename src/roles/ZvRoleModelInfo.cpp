/*
 * Creates autoreleased role models and looks up their actions by a linear scan over whole,
 * case-sensitive names.
 */
#include "roles/ZvRoleModelInfo.h"

ZvRoleModelInfo* ZvRoleModelInfo::create() {
    auto* model = new ZvRoleModelInfo();
    model->init();
    model->autorelease();
    return model;
}

ZvRoleActionInfo* ZvRoleModelInfo::getRoleAction(const std::string& name) const {
    for (ZvRoleActionInfo* action : actions) {
        if (action->actionName == name) {
            return action;
        }
    }
    return nullptr;
}
