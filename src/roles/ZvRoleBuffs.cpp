/*
 * Puts buffs on a role, renews them, counts them down and takes them off. Adding keeps one buff
 * per type: a second of the same type only refreshes the first. Expiry and removeAll go through
 * the role's removeTagBuff rather than straight to remove, and both loops rely on that call taking
 * the buff off the list.
 */
#include "roles/ZvRoleBuffs.h"

#include <algorithm>

#include "data/ZvRoleDataInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "roles/ZvRoleEffects.h"
#include "roles/ZvRoleObj.h"

using lark::Vec2;

ZvBuffInfo* ZvRoleBuffs::find(GameBuffTypes type) const {
    for (ZvBuffInfo* buff : buffs_) {
        if (buff->buffType == type) {
            return buff;
        }
    }
    return nullptr;
}

void ZvRoleBuffs::add(ZvBuffInfo* buff, bool halved) {
    if (halved) {
        // The cast drops the fraction, so 5 becomes 2.
        buff->duration = static_cast<int32_t>(static_cast<float>(buff->duration) * 0.5f);
    }
    if (ZvBuffInfo* same = find(buff->buffType)) {
        // The new duration replaces the old one even when it is shorter, while the old value
        // stays. With the default stackLimit of 1, stackCount goes 0, 1, 1.
        same->duration = buff->duration;
        same->stackCount = std::min(same->stackCount + 1, same->stackLimit);
    } else {
        buffs_.pushBack(buff);
        ZvRoleModelInfo* model = role_.getBodyModel();
        ZvRoleEffects::startBuffPicture(&role_, role_.getAnimatSprite(),
                                        model ? model->height : 0.0f, buff);
    }
}

void ZvRoleBuffs::remove(ZvBuffInfo* buff) {
    buff->retain();  // alive until the end, whatever the list does
    if (buff->buffType == BUFF_TYPE_TRAP) {
        role_.onRoleFixedOver();
    }
    if (buff->marker) {
        // The marker removes itself after the fade, so the buff can drop its reference at once.
        buff->marker->runAction(
            lark::Sequence::create(lark::FadeOut::create(0.3f), lark::RemoveSelf::create()));
        buff->setMarker(nullptr);
    }
    if (buff->tintAction) {
        role_.getAnimatSprite()->stopAction(buff->tintAction);
        // A stopped pulse leaves the tint it had reached, so the role's own colour is put back.
        role_.getAnimatSprite()->setColor(role_.getRoleData()->color);
        buff->setTintAction(nullptr);
    }
    buffs_.erase(buff);
    buff->release();
}

void ZvRoleBuffs::removeAll() {
    while (!buffs_.empty()) {
        role_.removeTagBuff(buffs_.at(buffs_.size() - 1));
    }
}

void ZvRoleBuffs::tick() {
    ZvRoleModelInfo* model = role_.getBodyModel();
    float height = model ? model->height : 0.0f;
    size_t i = 0;
    while (i < buffs_.size()) {
        ZvBuffInfo* buff = buffs_.at(i);
        ++buff->tickCount;
        // With tickInterval 2 the first tick waits and the second runs; 0 or 1 lets every tick
        // run.
        if (buff->tickCount < buff->tickInterval) {
            ++i;
            continue;
        }
        buff->tickCount = 0;
        if (buff->buffType == BUFF_TYPE_POISON) {
            ZvDamageInfo poison{static_cast<int16_t>(buff->value), 2, nullptr};
            role_.underAttack(HIT_PART_POISON, poison, Vec2(0.0f, height + 20.0f));
        }
        --buff->duration;
        // The duration falls once per run, not per tick: starting at 3 with tickInterval 2, it
        // passes 2, 1 and 0 and ends the buff at -1, on the eighth tick.
        if (buff->duration < 0) {
            role_.removeTagBuff(buff);  // the next buff moves into this place
        } else {
            ++i;
        }
    }
}

int32_t ZvRoleBuffs::slowTotal() const {
    int32_t total = 0;
    for (ZvBuffInfo* buff : buffs_) {
        if (buff->buffType == BUFF_TYPE_SLOWDOWN || buff->buffType == BUFF_TYPE_FREEZE) {
            total += buff->value;
        }
    }
    return total;
}
