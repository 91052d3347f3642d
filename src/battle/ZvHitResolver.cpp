/*
 * Works out what arrows do to raiders and raiders to the player, and writes the outcome into the
 * shared tally. checkCollid tests a flying arrow against the field's collidables and hands the
 * nearest touch to arrowOnRole or arrowOnShape. In the other direction roleAttack strikes at once,
 * while roleShootAtt sends a missile whose blow comes at the end of its flight; both end in
 * takeBlowFrom and playerUnderAttack. The callbacks are optional and are tested before each use.
 */
#include "battle/ZvHitResolver.h"

#include <vector>

#include "app/ZvGameUtils.h"
#include "battle/MyMath.h"
#include "battle/ZvArrow.h"
#include "battle/ZvBattleEffects.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvBattleTally.h"
#include "battle/ZvTouchCandidate.h"
#include "battle/ZvTouchPick.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "roles/ZvBuffInfo.h"
#include "roles/ZvRoleModelInfo.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// The poison or frost of the player's equipment, on a role an arrow struck; none for time 0.
void addHitBuff(ZvRoleObj* role, GameBuffTypes type, int time, int value) {
    if (time <= 0) {
        return;
    }
    ZvBuffInfo* buff = ZvBuffInfo::create(type, time);
    buff->stackCount = 1;
    buff->stackLimit = 1;
    buff->value = value;
    role->addBuff(buff);
}

}  // namespace

void ZvHitResolver::checkCollid(ZvArrow* arrow) {
    if (arrow->getCurState() != ARROW_STATE_FLYING) {
        return;
    }
    const Vec2 p = field_.mapLayer->convertToWorldSpace(arrow->getPosition());
    std::vector<ZvTouchCandidate> candidates;
    candidates.reserve(field_.collidables.size());
    for (ZvBlendNode* node : field_.collidables) {
        // The tag -1 stands for no touch, and a node outside the arrow's depth keeps it without a
        // shape test. Such nodes are still added to the list, because pick.index is used below as
        // an index into collidables and the two must line up.
        ZvTouchCandidate c{node->depthZ, -1};
        if (arrow->isZinArea(node->depthZ)) {
            c.tag = node->checkCollide(node->convertToNodeSpace(p));
        }
        candidates.push_back(c);
    }
    const ZvTouchPick pick = ZvBattleRules::pickNearestTouch(candidates);
    if (pick.index < 0) {
        return;
    }
    ZvBlendNode* node = field_.collidables.at(static_cast<size_t>(pick.index));
    // The kind is all the cast below relies on, so only a ZvRoleObj may carry 1.
    if (node->nodeKind == 1) {
        arrowOnRole(arrow, static_cast<ZvRoleObj*>(node), pick.tag);
    } else {
        arrowOnShape(arrow, node);
    }
}

void ZvHitResolver::arrowOnShape(ZvArrow* arrow, ZvBlendNode* node) {
    // Taken before voidShoot, so the callback gets the point where the arrow touched, whatever the
    // call does to the arrow.
    const Vec2 at = arrow->getPosition();
    arrow->voidShoot(node->depthZ);
    // Wood answers like a shield does; stone, hay and bushes just take the arrow.
    ZvSound::getInstance()->playGameSound(ZvBattleEffects::isWooden(node) ? "sounds/se_hitshield"
                                                                          : "sounds/se_voidshoot");
    if (onShapeStruck) {
        onShapeStruck(node, at);
    }
}

void ZvHitResolver::arrowOnRole(ZvArrow* arrow, ZvRoleObj* role, int part) {
    // Two spaces are in use: local is in the role's own and goes to voidShootOnTag and
    // underAttack, while the point given to onRoleStruck is in the map layer's.
    const Vec2 local =
        role->convertToNodeSpace(field_.mapLayer->convertToWorldSpace(arrow->getPosition()));
    const Vec2 at = arrow->getPosition();
    const bool active = role->getCurState() == ROLE_STATE_ACTIVE;
    // Told before any damage is dealt, so the state passed on is the one the arrow met, even if
    // this very hit changes it.
    if (onRoleStruck) {
        onRoleStruck(role, part, active, at);
    }
    // A role that is not active still counts as a hit, but takes no damage, no buff and no head
    // shot.
    if (!active) {
        arrow->voidShootOnTag(role, local);
        tally_.hitCount.setNum(tally_.hitCount.getNum() + 1);
        ZvSound::getInstance()->playGameSound("sounds/se_voidshoot");
        return;
    }
    // Part 1 is the head; parts from 2 up stop the arrow like a shield, with no damage, and the
    // shot is not added to hitCount.
    if (part >= 2) {
        arrow->voidShootOnTag(role, local);
        ZvSound::getInstance()->playGameSound("sounds/se_hitshield");
        return;
    }
    const bool head = part == 1;
    const int damage = ZvBattleRules::arrowHitDamage(arrow->getDamageVal(),
                                                     ZvGameUtils::getRandomInt(0, 20), head);
    if (head) {
        tally_.headShotCount.setNum(tally_.headShotCount.getNum() + 1);
        ZvSound::getInstance()->playGameSound("sounds/se_hitbody2");
        ZvPlatforms::getInstance()->deviceVibrate(200);
    } else {
        ZvSound::getInstance()->playGameSound("sounds/se_hitbody1");
    }
    ZvDamageInfo info{};
    info.damage = static_cast<int16_t>(damage);
    info.kind = 0;
    info.attacker = nullptr;
    // The blow goes in before the buffs, so underAttack runs without the poison or frost of this
    // same arrow.
    roleGetDamage(role, info, local, part);
    arrow->shootOnTag();

    // A time of 0 means the player's equipment lacks that effect. The callback tests the same two
    // times as addHitBuff, so it names just the buffs that were put on.
    const ZvPlayerStatusInfo* status = ZvGameDatas::getInstance()->getPlayerStatus();
    addHitBuff(role, BUFF_TYPE_POISON, status->psnTime, status->psnDamage);
    addHitBuff(role, BUFF_TYPE_FREEZE, status->frzTime, status->frzValue);
    if (onHitBuffs && (status->psnTime > 0 || status->frzTime > 0)) {
        onHitBuffs(role, status->psnTime > 0, status->frzTime > 0);
    }
    tally_.hitCount.setNum(tally_.hitCount.getNum() + 1);
}

void ZvHitResolver::roleGetDamage(ZvRoleObj* role, const ZvDamageInfo& info, const Vec2& localPos,
                                  int part) {
    role->underAttack(part, info, localPos);
}

void ZvHitResolver::roleAttack(ZvRoleObj* role) {
    if (!role) {
        return;
    }
    takeBlowFrom(role);
}

// The common end of a direct attack and a missile. The role must not be null: roleAttack tests it,
// and roleShootAtt did so before the launch.
void ZvHitResolver::takeBlowFrom(ZvRoleObj* role) {
    if (!role->getRoleData()) {
        return;
    }
    // The kind stays 0 from the braces. The draw of 0 to 20 makes blows of the same raider differ.
    ZvDamageInfo info{};
    info.damage = static_cast<int16_t>(
        ZvBattleRules::enemyDamage(role->getRoleData()->att_val, ZvGameUtils::getRandomInt(0, 20)));
    info.attacker = role;
    playerUnderAttack(info);
    // Heard alike whether a club or a missile struck: an arrow that hurts in silence is missed.
    ZvSound::getInstance()->playGameSound("sounds/se_hitbody1");
}

void ZvHitResolver::roleShootAtt(ZvRoleObj* role, const Vec2& offset) {
    if (!role || !role->getBodyModel() || role->getBodyModel()->bulletTex.empty()) {
        return;
    }
    Sprite* missile = Sprite::createWithSpriteFrameName(role->getBodyModel()->bulletTex);
    if (!missile) {
        return;
    }
    // The offset is meant for an unflipped role at scale 1: (20, 50) on a flipped role at scale
    // 0.5 becomes (-10, 25).
    Vec2 muzzle = offset * role->getScale();
    if (role->getFlipedX()) {
        muzzle.x = -muzzle.x;
    }
    const Vec2 start = role->getPosition() + muzzle;
    missile->setPosition(start);
    // The missile starts at the host's scale, and the ScaleTo below brings it to 1 just as it
    // lands.
    missile->setScale(host_->getScale());
    field_.mapLayer->addChild(missile, ZvGameShared::getSceneFgZ(0));

    // The height of the start against the role's reference distance sets how wide the shot may
    // stray. At a ratio of 0.5 the two draws run up to 160 and 150; at 1 they run up to 320 and
    // 300.
    const float g = start.y / role->aimRefDist;
    const int side = ZvGameUtils::getRandomBool(50) ? -1 : 1;
    const int a = ZvGameUtils::getRandomInt(0, static_cast<int>(g * 320.0f));
    const int b = ZvGameUtils::getRandomInt(0, static_cast<int>(g * 300.0f));
    const Vec2 landing = ZvBattleRules::missileLanding(g, side, a, b, winWidth_);
    // The distance is measured on the ground plane, with the landing point at depth 0. At 2500
    // points a second, a distance of 1250 takes half a second.
    const float flight = static_cast<float>(
        MyMath::GetPtToPtLen(ZvGameShared::getXZbyXY(start), Vec2(landing.x, 0.0f)) / 2500.0);

    // Settled at the launch from the landing point, so nothing that happens during the flight
    // changes whether it hits.
    const bool reaches = ZvBattleRules::missileHitsPlayer(landing, winWidth_);
    // The blow lands after the flight; the missile keeps the role alive until then.
    missile->setUserObject(role);
    auto* flightAction =
        EaseIn::create(Spawn::create(ScaleTo::create(flight, 1.0f),
                                     JumpTo::create(flight, landing, 50.0f, 1), nullptr),
                       1.0f);
    // RemoveSelf has to come last, since the missile is what holds the role that the callback
    // uses. The blow does not ask for the role's state, so a raider that falls during the flight
    // still hurts the player. The resolver is captured by pointer and must outlive the flight.
    missile->runAction(Sequence::create(flightAction, CallFunc::create([this, role, reaches] {
                                            if (reaches) {
                                                roleBulletHitted(role);
                                            }
                                        }),
                                        RemoveSelf::create(), nullptr));
    ZvSound::getInstance()->playGameSound("sounds/se_shootout");
}

void ZvHitResolver::roleBulletHitted(ZvRoleObj* role) {
    takeBlowFrom(role);
}

void ZvHitResolver::playerUnderAttack(const ZvDamageInfo& info) {
    // With 20 points left, a blow of 25 gives -5, which is stored as 0.
    int hp = tally_.playerHp.getNum() - info.damage;
    if (hp < 0) {
        // Run as an action of the host and not called here, so that the rest of this method, with
        // the tally set to 0 and onPlayerHurt told, is done before the battle is ended.
        host_->runAction(Sequence::create(CallFunc::create([this] {
                                              if (onPlayerBeaten) {
                                                  onPlayerBeaten();
                                              }
                                          }),
                                          nullptr));
        hp = 0;
    }
    tally_.playerHp.setNum(hp);
    if (onPlayerHurt) {
        // A blow of 30 is passed on as 100 and one of 15 as 50. The whole damage counts, even
        // where fewer hit points were left.
        onPlayerHurt(static_cast<float>(info.damage) / 30.0f * 100.0f);
    }
}
