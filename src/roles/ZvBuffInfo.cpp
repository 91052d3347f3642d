/*
 * Creates buffs and manages the marker and tint action they hold; assigning null gives a held
 * reference back.
 */
#include "roles/ZvBuffInfo.h"

#include "engine/action/Action.h"
#include "engine/scene/Sprite.h"

ZvBuffInfo* ZvBuffInfo::create(GameBuffTypes buffType, int32_t duration) {
    auto* buff = new ZvBuffInfo();
    buff->buffType = buffType;
    buff->duration = duration;
    buff->autorelease();
    return buff;
}

// Goes through the setters so that a buff destroyed early still gives up both references.
ZvBuffInfo::~ZvBuffInfo() {
    setMarker(nullptr);
    setTintAction(nullptr);
}

void ZvBuffInfo::setMarker(lark::Sprite* sprite) {
    lark::safeAssign(marker, sprite);
}

void ZvBuffInfo::setTintAction(lark::Action* action) {
    lark::safeAssign(tintAction, action);
}
