/*
 * Turns battle events into short-lived visuals: particle bursts and captions on the field's
 * effects node, flying coins and items on the HUD, and a shake or held frame on the layer. Attach
 * has to run first, because the event methods work through the layer, HUD and hurt picture it
 * stores. An event method chooses a place and a scale, then mostly hands them to burst or
 * flyToHud, whose nodes remove themselves when they finish.
 */
#include "battle/ZvBattleEffects.h"

#include <algorithm>

#include "app/GameOptions.h"
#include "battle/ZvFieldLayer.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/particle/ParticleDefinition.h"
#include "engine/particle/ParticleEmitter.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "platform/ZvSound.h"
#include "roles/ZvBlendNode.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

constexpr const char* kDust = "particles/dust_puff.plist";
constexpr const char* kSparks = "particles/hit_sparks.plist";
constexpr const char* kChips = "particles/wood_chips.plist";
constexpr const char* kCoins = "particles/coin_burst.plist";
constexpr const char* kSmoke = "particles/bomb_smoke.plist";
constexpr const char* kMist = "particles/freeze_mist.plist";
constexpr const char* kBubbles = "particles/poison_bubbles.plist";
constexpr const char* kSparkles = "particles/levelup_sparkles.plist";
// holdParticlePictures walks this list, so a new effect file must be added here as well for its
// texture to be held.
constexpr const char* kParticleFiles[] = {kDust,  kSparks, kChips,   kCoins,
                                          kSmoke, kMist,   kBubbles, kSparkles};
// Coins that fly for one drop, at most: a big purse is not a swarm.
constexpr int kMostFlyingCoins = 5;
// Effects shrink with the distance less than the raiders do, so that a hit far away still
// reads, and do not cover the screen close by.
float effectScale(float viewScale) {
    // A view scale of 0.2 gives 0.65 and is raised to 0.7; 1.0 gives 1.05; from 1.3 upwards the
    // result stays at 1.2.
    return std::clamp(0.55f + 0.5f * viewScale, 0.7f, 1.2f);
}

}  // namespace

ZvBattleEffects::~ZvBattleEffects() {
    // Balances the single retain that holdParticlePictures took on each picture; the list holds no
    // duplicates.
    for (Texture2D* picture : particlePictures_) {
        picture->release();
    }
}

std::span<const char* const> ZvBattleEffects::particleFiles() {
    return kParticleFiles;
}

void ZvBattleEffects::attach(ZvFieldLayer* layer, Node* hud, const Size& win) {
    layer_ = layer;
    hud_ = hud;
    win_ = win;
    holdParticlePictures();
    // The hurt frame: red at the screen's edges, clear in the middle, over the field and HUD.
    hurtEdges_ = Sprite::create("ps_hurt_edges.png");
    const Size size = hurtEdges_->getContentSize();
    // A picture without a size would make the scale a division by zero.
    if (size.width > 0.0f && size.height > 0.0f) {
        hurtEdges_->setScale(win.width / size.width, win.height / size.height);
    }
    hurtEdges_->setAnchorPoint(Vec2::ZERO);
    hurtEdges_->setVisible(false);
    // Order 100 keeps the frame below the level sparkles (102) and the flying pieces (104) on the
    // same node.
    hud_->addChild(hurtEdges_, 100);
}

// Keeps a reference to each texture the definitions name, so it stays alive between bursts, when
// no emitter is using it.
void ZvBattleEffects::holdParticlePictures() {
    for (const char* file : kParticleFiles) {
        ParticleDefinition definition;
        std::vector<std::string> faults;  // reported by the emitter, when one is made
        if (!ParticleDefinition::parse(ZvGameShared::getInstance()->getLoadedParticle(file),
                                       definition, faults) ||
            definition.texture.empty()) {
            continue;  // a sprite frame comes with its sheet
        }
        Texture2D* picture = TextureCache::getInstance()->addImage(definition.texture);
        // Two definitions may name the same texture; the search keeps it to one entry and one
        // retain, which the destructor relies on.
        if (picture && std::find(particlePictures_.begin(), particlePictures_.end(), picture) ==
                           particlePictures_.end()) {
            picture->retain();
            particlePictures_.push_back(picture);
        }
    }
}

// The delayed dust of roleFalls is an action of the effects node itself, so removing the children
// alone would let it puff into the new stage.
void ZvBattleEffects::startStage() {
    layer_->stopMotion();
    layer_->getEffects()->stopAllActions();  // a fall's dust still waiting
    layer_->getEffects()->removeAllChildrenWithCleanup(true);
}

// Both the saved setting and the run's options must allow motion. It governs only shakes and the
// held frame; particles, captions and the hurt frame play regardless.
bool ZvBattleEffects::motionWanted() {
    return ZvGameDatas::getInstance()->getIsMotionEffects() && !GameOptions::current().noMotion;
}

ParticleEmitter* ZvBattleEffects::burst(const char* file, Node* parent, const Vec2& at, float scale,
                                        int z) {
    ParticleEmitter* emitter = ParticleEmitter::createWithValueMap(
        ZvGameShared::getInstance()->getLoadedParticle(file), file);
    if (!emitter) {
        return nullptr;
    }
    emitter->setPosition(at);
    emitter->setScale(scale);
    // The emitter leaves its parent once finished, so a caller must not hold on to the returned
    // pointer.
    emitter->setAutoRemoveOnFinish(true);
    parent->addChild(emitter, z);
    return emitter;
}

// Matches a word anywhere in the image prefix. A null node or one without blend info counts as not
// wooden and so gets dust.
bool ZvBattleEffects::isWooden(const ZvBlendNode* node) {
    const ZvBlendShapeInfo* blend = node ? node->getBlendInfo() : nullptr;
    if (!blend) {
        return false;
    }
    for (const char* wood : {"fence", "barrel", "crate", "log", "stump", "pine"}) {
        if (blend->imgPrefix.find(wood) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The order of the tests matters: an inactive role gets only small dust whatever the part, then
// parts from 2 up give chips, 1 is the head, and the rest falls through to the body hit.
void ZvBattleEffects::arrowOnRole(ZvRoleObj* role, int part, bool active, const Vec2& at) {
    Node* effects = layer_->getEffects();
    const float s = effectScale(role->getScale());
    if (!active) {
        burst(kDust, effects, at, s * 0.5f);  // a glancing hit on a falling raider
        return;
    }
    if (part >= 2) {
        burst(kChips, effects, at, s);
        return;
    }
    if (part == 1) {
        burst(kSparks, effects, at, s * 1.3f);
        headShotCaption(at, s);
        if (motionWanted()) {
            layer_->holdFrame(HEAD_SHOT_HOLD_FRAMES);
            layer_->shake(7.0f, 0.22f);
        }
        return;
    }
    burst(kDust, effects, at, s * 0.8f);
    burst(kSparks, effects, at, s * 0.7f);
}

void ZvBattleEffects::headShotCaption(const Vec2& at, float scale) {
    LabelBMFont* caption =
        LabelBMFont::create(StringTable::getInstance()->getRC("rs_txt_headshot"), "fntHK28_01.fnt");
    caption->setAnchorPoint(Vec2(0.5f, 0.0f));
    caption->setColor(Color3B{247, 197, 72});
    caption->setCascadeOpacityEnabled(true);
    const float size = std::max(scale, 0.7f);
    // Above the damage number that rises from the head, and on the screen even for a raider
    // at its very edge.
    const float half = caption->getContentSize().width * size * 0.6f;
    // The factor 0.6 leaves a margin beyond half the width: a 200-point caption at size 1 keeps
    // its centre 120 points from either edge. The clamp needs the scaled caption to be narrower
    // than about five sixths of the window.
    const Vec2 start(std::clamp(at.x, half, win_.width - half), at.y + 70.0f + 40.0f * scale);
    caption->setPosition(start);
    caption->setScale(0.0f);
    layer_->getEffects()->addChild(caption, 10);
    // Pops past its size and settles, then rises for 0.6 seconds while the fade takes the second
    // half, and removes itself.
    caption->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.18f, size * 1.25f)), ScaleTo::create(0.08f, size),
        Spawn::create(MoveBy::create(0.6f, Vec2(0.0f, 30.0f)),
                      Sequence::create(DelayTime::create(0.3f), FadeOut::create(0.3f), nullptr),
                      nullptr),
        RemoveSelf::create(), nullptr));
}

void ZvBattleEffects::arrowOnShape(const ZvBlendNode* node, const Vec2& at) {
    // A shape's view scale is worked out from its depth, where the role effects read the role's
    // own scale.
    const float s = effectScale(ZvGameShared::getViewScale(node->depthZ));
    burst(isWooden(node) ? kChips : kDust, layer_->getEffects(), at, isWooden(node) ? s : s * 0.6f);
}

void ZvBattleEffects::hitBuffs(ZvRoleObj* role, bool poison, bool frost) {
    const float s = effectScale(role->getScale());
    const Vec2 middle = role->getPosition() + Vec2(0.0f, 50.0f * role->getScale());
    if (poison) {
        burst(kBubbles, layer_->getEffects(), middle, s);
    }
    if (frost) {
        burst(kMist, layer_->getEffects(), middle, s);
    }
}

void ZvBattleEffects::roleFalls(ZvRoleObj* role) {
    ZvSound::getInstance()->playGameSound("sounds/se_roledown");
    // The dust rises where the body lands, a moment after the blow.
    const Vec2 feet = role->getPosition();
    const float s = effectScale(role->getScale()) * 1.6f;
    Node* effects = layer_->getEffects();
    // The position and scale are captured by value, so the role need not exist when the dust
    // rises. Running on the effects node lets startStage cancel it.
    effects->runAction(Sequence::create(DelayTime::create(0.35f), CallFunc::create([this, feet, s] {
                                            burst(kDust, layer_->getEffects(), feet, s);
                                        }),
                                        nullptr));
}

void ZvBattleEffects::flyToHud(Sprite* piece, const Vec2& from, const Vec2& to, float delay,
                               std::function<void()> arrived) {
    // The field and the window share their origin: field points are window points.
    piece->setPosition(from);
    // At scale zero the piece stays unseen through its delay, then grows while it hops and speeds
    // up towards the HUD. It arrives 0.7 seconds after the delay ends.
    piece->setScale(0.0f);
    hud_->addChild(piece, 104);
    const Vec2 hop = from + Vec2(0.0f, 40.0f);
    piece->runAction(Sequence::create(
        DelayTime::create(delay),
        Spawn::create(ScaleTo::create(0.15f, 1.0f), MoveTo::create(0.15f, hop), nullptr),
        EaseIn::create(MoveTo::create(0.55f, to), 2.0f), CallFunc::create([arrived] {
            // Calling an empty std::function would throw, and coinsDropped passes one for all but
            // the last coin.
            if (arrived) {
                arrived();
            }
        }),
        RemoveSelf::create(), nullptr));
}

void ZvBattleEffects::coinsDropped(ZvRoleObj* role, int coins, const Vec2& counter) {
    const Vec2 from = role->getPosition() + Vec2(0.0f, 60.0f * role->getScale());
    burst(kCoins, layer_->getEffects(), from, effectScale(role->getScale()));
    // Even a count of zero sends one coin, so the arrival callback still has a carrier; 12 coins
    // send five.
    const int pieces = std::clamp(coins, 1, kMostFlyingCoins);
    for (int i = 0; i < pieces; ++i) {
        Sprite* coin = Sprite::createWithSpriteFrameName("ps_coin_icon30.png");
        // Coins 0 to 2 start side by side at -14, 0 and 14; coins 3 and 4 start 10 points higher,
        // at -14 and 0.
        const Vec2 spread(float((i % 3) - 1) * 14.0f, float(i / 3) * 10.0f);
        // Only the last coin moves the counter: it shows the new purse once.
        flyToHud(coin, from + spread, counter, 0.25f + 0.07f * float(i),
                 i == pieces - 1 ? onCoinsArrived : std::function<void()>());
    }
}

void ZvBattleEffects::itemDropped(ZvRoleObj* role, const std::string& icon, const Vec2& bagTab) {
    Sprite* item = Sprite::create("items_tex/" + icon);
    item->setCascadeOpacityEnabled(true);
    const Vec2 from = role->getPosition() + Vec2(0.0f, 70.0f * role->getScale());
    flyToHud(item, from, bagTab, 0.3f, onItemArrived);
}

void ZvBattleEffects::bombBlast(const Vec2& at, float viewScale) {
    burst(kSmoke, layer_->getEffects(), at, effectScale(viewScale) * 1.2f);
    if (motionWanted()) {
        layer_->shake(10.0f, 0.35f);
    }
}

void ZvBattleEffects::playerHurt(float strength) {
    // A strength of 10 is raised to 0.2, giving opacity 163 and shake 5.2; 100 or more gives 255
    // and 10. The upper limit also keeps the opacity within a byte.
    const float q = std::clamp(strength / 100.0f, 0.2f, 1.0f);
    // A second hit restarts the flash; otherwise the earlier sequence would go on fading and hide
    // the frame in the middle of the new one.
    hurtEdges_->stopAllActions();
    hurtEdges_->setVisible(true);
    hurtEdges_->setOpacity(0);
    hurtEdges_->runAction(Sequence::create(FadeTo::create(0.08f, uint8_t(140.0f + 115.0f * q)),
                                           DelayTime::create(0.1f), FadeOut::create(0.35f),
                                           Hide::create(), nullptr));
    if (motionWanted()) {
        layer_->shake(4.0f + 6.0f * q, 0.18f);
    }
}

void ZvBattleEffects::levelGained(const Vec2& at) {
    // Goes on the HUD instead of the field, at full size since no view depth applies, and above
    // the hurt frame.
    burst(kSparkles, hud_, at, 1.0f, 102);
}
