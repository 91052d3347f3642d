#include "battle/ZvBattleWaves.h"

#include <cstdlib>
#include <vector>

#include "app/ZvGameUtils.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleMap.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvBattleTally.h"
#include "data/ZvEnemyDirectGroup.h"
#include "data/ZvGameShared.h"
#include "roles/ZvRoleObj.h"

using namespace lark;

void ZvBattleWaves::startStage(bool freeMode, int stageId) {
    freeMode_ = freeMode;
    stageId_ = stageId;
    pendingSpawns_.clear();
    if (!freeMode) {
        chooseStageWave();
    }
    maxRolesOnField_ = ZvBattleRules::maxRolesOnField(freeMode, stageId);
    freeLevel_ = 0;
    if (freeMode) {
        // The waves are drawn later, level by level; every raider they may bring has its sheet
        // loaded with the battle. The first level already brings five of the six sheets and the
        // third the last, half a minute in: making its room then took a frame of its own.
        loadFreeModeSheets();
    }
}

void ZvBattleWaves::tick(float dt) {
    spawnTimer_ += dt;
    if (spawnTimer_ >= spawnDelay_) {
        addEnemyToScene();
    }
}

int ZvBattleWaves::enemiesLeft() const {
    return static_cast<int>(pendingSpawns_.size() + field_.roles.size());
}

void ZvBattleWaves::addEnemyToScene() {
    spawnDelay_ = 3.0f;
    if (static_cast<int>(field_.roles.size()) >= maxRolesOnField_) {
        return;  // the timer keeps running: the next tick tries again
    }
    if (!pendingSpawns_.empty()) {
        ZvEnemyDirectInfo* entry = pendingSpawns_.front();
        spawnEntry(entry);
        spawnDelay_ = entry->delay;
        pendingSpawns_.eraseAt(0);
    } else if (freeMode_) {
        if (freeLevel_ <= 8) {
            ++freeLevel_;
        }
        if (!fillFreeLevelWave()) {
            stageCleared();
        }
    } else if (field_.roles.empty()) {
        stageCleared();
    }
    spawnTimer_ = 0.0f;
    if (onEnemiesChanged) {
        onEnemiesChanged();
    }
}

void ZvBattleWaves::stageCleared() {
    if (onStageCleared) {
        onStageCleared();
    }
}

void ZvBattleWaves::chooseStageWave() {
    ZvStageInfo* stage = ZvGameShared::getInstance()->getStageInfoByID(stageId_);
    if (!stage || stage->enemyGroups.empty()) {
        return;
    }
    const int count = static_cast<int>(stage->enemyGroups.size());
    const int pick = ZvGameUtils::getRandomInt(0, count - 1);
    fillPendingSpawns(stage->enemyGroups[static_cast<size_t>(pick)]);
}

void ZvBattleWaves::fillPendingSpawns(const std::string& enemyList) {
    ZvGameShared::getEnemyInfoListByStr(pendingSpawns_, enemyList);
    // Chosen a second or more before its first raider walks on: their sheets decode on the
    // texture cache's workers meanwhile instead of on the frame that brings the raider.
    for (ZvEnemyDirectInfo* entry : pendingSpawns_) {
        ZvRoleObj::loadRoleSheets(entry->roleId);
    }
}

void ZvBattleWaves::loadFreeModeSheets() {
    // Read from the lists, not drawn: the random sequence stays the same.
    for (ZvEnemyDirectGroup* group : ZvGameShared::getInstance()->getFreeModeGroupList()) {
        ZvRefList<ZvEnemyDirectInfo> entries;
        ZvGameShared::getEnemyInfoListByStr(entries, group->enemyList);
        for (ZvEnemyDirectInfo* entry : entries) {
            ZvRoleObj::loadRoleSheets(entry->roleId);
        }
    }
}

bool ZvBattleWaves::fillFreeLevelWave() {
    std::vector<ZvEnemyDirectGroup*> groups;
    for (ZvEnemyDirectGroup* group : ZvGameShared::getInstance()->getFreeModeGroupList()) {
        if (group->level == freeLevel_) {
            groups.push_back(group);
        }
    }
    if (groups.empty()) {
        return false;
    }
    const size_t pick = static_cast<size_t>(lrand48()) % groups.size();
    fillPendingSpawns(groups[pick]->enemyList);
    return true;
}

void ZvBattleWaves::spawnEntry(ZvEnemyDirectInfo* entry) {
    Vec2 position = entry->pos;
    if (!entry->hasPos) {
        const Vec2& range = map_.getSpawnRange();
        position.x = static_cast<float>(
            ZvGameUtils::getRandomInt(static_cast<int>(range.x), static_cast<int>(range.y)));
        position.y = map_.getHorizon() + 30.0f;
    }
    putRoleOnField(entry->roleId, position);
}

ZvRoleObj* ZvBattleWaves::putRoleOnField(int roleId, const Vec2& position) {
    if (!ZvGameShared::getInstance()->getRoleDataInfo(roleId)) {
        return nullptr;  // an entry without role data produces no role; its delay still applies
    }
    ZvRoleObj* role = ZvRoleObj::createRoleObj(roleId, 0);
    if (!role) {
        return nullptr;
    }
    role->setDelegate(roleDelegate_);
    role->setCurPos(position);
    field_.mapLayer->addChild(role, role->getLocalZOrder());
    field_.addRole(role);
    role->updateNpcPolicy(map_.getSceneObjects());
    tally_.maxScoreSum += role->getMaxScore();
    return role;
}
