/*
 * Builds ground props, tests whether a role is within their reach and applies their effect as a
 * buff. checkTriger answers the question of state and distance; onTrigger does not repeat it, so
 * the caller has to ask first. The result of onTrigger tells a spent trap from a slowing area that
 * stays, and onRemove is the fading exit.
 */
#include "battle/ZvPropsInScene.h"

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/SpriteFrameCache.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvRoleObj.h"

using namespace lark;

// A type other than TYPE_SLOWDOWN gets the trap picture, but propType keeps the number passed in.
// The prop is autoreleased, so the caller must add it to a parent or retain it, and checkTriger
// refuses it until enabled is set to 1.
ZvPropsInScene* ZvPropsInScene::createProp(int type) {
    const char* frame = type == TYPE_SLOWDOWN ? "pe_trap_slowdown1_0.png" : "pe_trap1_n_0.png";
    SpriteFrame* picture = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (!picture) {
        return nullptr;
    }
    auto* prop = new ZvPropsInScene();
    prop->autorelease();
    prop->setSpriteFrame(picture);
    prop->propType = type;
    prop->setFlippedX(ZvGameUtils::getRandomBool(50));
    prop->setCascadeOpacityEnabled(true);
    return prop;
}

bool ZvPropsInScene::checkTriger(ZvRoleObj* role) const {
    if (enabled != 1 || !role || !role->getBodyModel()) {
        return false;
    }
    // Flying roles pass over everything on the ground.
    if (role->getBodyModel()->npcId == 2) {
        return false;
    }
    const Vec2 a = ZvGameShared::getXZbyXY(getPosition());
    const Vec2 r = ZvGameShared::getXZbyXY(role->getCurPos());
    const float v = ZvGameShared::getViewScale(static_cast<int>(r.y));
    // A trap also counts the role's own scaled radius, so touching its edge is enough, while a
    // slowing area adds just 1. With v 0.5, radius 100, a model radius of 30 and scale 1, a trap
    // reaches 80 and an area 51.
    const float extra =
        propType == TYPE_SLOWDOWN ? 1.0f : role->getBodyModel()->radius * role->getScale();
    return v * radius + extra >= static_cast<float>(MyMath::GetPtToPtLen(r, a));
}

bool ZvPropsInScene::onTrigger(ZvRoleObj* role) {
    if (!role) {
        return false;
    }
    if (propType == TYPE_SLOWDOWN) {
        // Renewed every frame while the role stays inside; the area itself stays.
        ZvBuffInfo* buff = ZvBuffInfo::create(BUFF_TYPE_SLOWDOWN, 1);
        buff->stackCount = 1;
        buff->stackLimit = 1;
        buff->value = value;
        role->addBuff(buff);
        return false;
    }
    // Here value goes in as the second argument of create; the slowdown passes 1 there and carries
    // value in the buff's own field.
    ZvBuffInfo* buff = ZvBuffInfo::create(BUFF_TYPE_TRAP, value);
    buff->stackCount = 1;
    buff->stackLimit = 1;
    role->addBuff(buff);
    role->roleActUnderAttack();
    playTrapSpark();
    return true;
}

void ZvPropsInScene::playTrapSpark() {
    Sprite* spark = Sprite::createWithSpriteFrameName("pe_trap_exp_eff1_0.png");
    if (!spark) {
        return;
    }
    const Size size = getContentSize();
    spark->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f + 50.0f));
    spark->setScale(0.2f);
    spark->setOpacity(0);
    addChild(spark);
    // Grows from 0.2 to 1.3 while fading in, settles to 1.0 while fading out, then removes itself
    // so that no spent spark stays under the prop.
    spark->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(0.2f, 1.3f), FadeIn::create(0.2f), nullptr),
                         Spawn::create(ScaleTo::create(0.2f, 1.0f), FadeOut::create(0.2f), nullptr),
                         RemoveSelf::create(), nullptr));
}

void ZvPropsInScene::onRemove() {
    // The prop stays in the scene during the half-second fade, and checkTriger still answers for
    // it unless enabled is changed.
    runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create(), nullptr));
}
