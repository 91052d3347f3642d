/*
 * Draws brief sparks and numbers for hits, and the lasting picture of a buff. Sparks and numbers
 * end by removing themselves, so nobody has to track them. Buff pictures repeat for ever, which is
 * why the marker or tint action is handed to the buff for stopping it later. Hit positions come in
 * the role's space; only the damage number converts them, because it is drawn on the parent layer.
 */
#include "roles/ZvRoleEffects.h"

#include <cstdio>
#include <string>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvRoleObj.h"

using lark::Vec2;

namespace {

constexpr float kDamageNumberRise = 30.0f;
constexpr int kDamageNumberOrder = 99999;

std::string formatName(const char* pattern, int number) {
    char name[256];
    std::snprintf(name, sizeof(name), pattern, number);
    return name;
}

}  // namespace

void ZvRoleEffects::showHitEffect(lark::Node* role, int part, const Vec2& pos) {
    const char* pattern = part == HIT_PART_HEAD   ? "ps_ua_cr_%d.png"
                          : part == HIT_PART_BODY ? "ps_ua_nm_%d.png"
                                                  : nullptr;
    if (!pattern) {
        return;
    }
    lark::Sprite* effect = lark::Sprite::createWithSpriteFrameName(
        formatName(pattern, ZvGameUtils::getRandomInt(0, 2)));
    effect->setPosition(pos);
    // Starts invisible and without size, then grows for 0.1 seconds and shrinks to half while
    // fading for 0.2.
    effect->setScale(0.0f);
    effect->setOpacity(0);
    role->addChild(effect, 9);
    effect->runAction(lark::Sequence::create(
        lark::Spawn::create(lark::ScaleTo::create(0.1f, 1.0f), lark::FadeIn::create(0.1f)),
        lark::Spawn::create(lark::ScaleTo::create(0.2f, 0.5f), lark::FadeOut::create(0.2f)),
        lark::RemoveSelf::create()));
}

void ZvRoleEffects::showDamageNumber(lark::Node* role, int part, int damage, const Vec2& pos) {
    using namespace lark;
    Node* layer = role->getParent();
    if (!layer) {
        return;
    }
    // The cell after "9" in the number atlases is drawn as a minus sign.
    std::string text = formatName(";%d", damage);
    bool head = part == HIT_PART_HEAD;
    // Cells are counted from '0', so ';' picks cell 11 and a damage of 25 draws cells 11, 2 and 5.
    LabelAtlas* label = LabelAtlas::create(text, head ? "numFnt40x48.png" : "numFnt30x36.png",
                                           head ? 40 : 30, head ? 48 : 36, '0');
    if (part == HIT_PART_POISON) {
        label->setColor({66, 255, 66});
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Takes the point from role space to the layer: a role at (300, 100) with scale 0.5 and pos
    // (0, 80) gives (300, 140).
    Vec2 start = role->getPosition() + pos * role->getScale();
    // The direction from the bow's x at height 0 to the role; the number drifts 30 points further
    // along it.
    float away = MyMath::getOriginAngle(role->getPosition() - Vec2(ZvRoleObj::kBowX, 0.0f));
    Vec2 end = start + MyMath::getVectorBySpeedAndAngle(kDamageNumberRise, away);
    label->setPosition(start);
    label->setScale(0.0f);
    label->setOpacity(0);
    layer->addChild(label, kDamageNumberOrder);
    auto* pop = Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 1.2f)),
                                 ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.2f),
                                 FadeOut::create(0.4f));
    // The pop lasts 0.9 seconds and the jump 0.8. Spawn waits for the longer one, so the label has
    // faded out before it is removed.
    label->runAction(Sequence::create(Spawn::create(pop, JumpTo::create(0.8f, end, 40.0f, 1)),
                                      RemoveSelf::create()));
}

void ZvRoleEffects::startBuffPicture(lark::Node* role, lark::Node* sprite, float height,
                                     ZvBuffInfo* buff) {
    using namespace lark;
    if (buff->buffType == BUFF_TYPE_TRAP) {
        Sprite* marker = Sprite::createWithSpriteFrameName("ps_buff_box1.png");
        Sprite* snare = Sprite::createWithSpriteFrameName("pe_trap1_n_0.png");
        Size box = marker->getContentSize();
        snare->setPosition(Vec2(box.width / 2.0f, box.height / 2.0f));
        marker->addChild(snare);
        // With height 100 and a box 40 high the centre sits at 140, leaving 20 points between head
        // and box.
        marker->setPosition(Vec2(0.0f, height + box.height / 2.0f + 20.0f));
        // Makes the snare fade together with the box it is a child of.
        marker->setCascadeOpacityEnabled(true);
        marker->setOpacity(0);
        role->addChild(marker, 9);
        marker->runAction(RepeatForever::create(Sequence::create(
            Spawn::create(ScaleTo::create(0.5f, 1.0f), FadeTo::create(0.5f, 255)),
            Spawn::create(ScaleTo::create(0.5f, 0.8f), FadeTo::create(0.5f, 133)))));
        buff->setMarker(marker);
        return;
    }
    Color3B low, high;
    if (buff->buffType == BUFF_TYPE_SLOWDOWN) {
        low = {133, 133, 133};
        high = {222, 222, 222};
    } else if (buff->buffType == BUFF_TYPE_POISON) {
        low = {66, 199, 66};
        high = {133, 255, 133};
        // Set here, so a poison runs on every second tick whatever interval the buff came with.
        buff->tickInterval = 2;
    } else {
        // Freeze lands here, as would any type not named above.
        low = {133, 133, 255};
        high = {222, 222, 255};
    }
    Action* pulse = RepeatForever::create(
        Sequence::create(TintTo::create(0.5f, low), TintTo::create(0.5f, high)));
    sprite->runAction(pulse);
    // The buff needs this very action to stop the pulse without touching the sprite's other
    // actions.
    buff->setTintAction(pulse);
}
