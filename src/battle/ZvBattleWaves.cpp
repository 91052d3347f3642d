/*
 * Turns lists of raiders into roles on the field, at most one per spawn attempt. tick runs
 * spawnTimer_ up to spawnDelay_ and then calls addEnemyToScene, which takes the front of
 * pendingSpawns_ or, with the queue empty, draws the next free wave or checks whether the stage is
 * cleared. An entry's delay is the wait after it, not before it. holdWaveSheets reads the same
 * queue and timer to load and unload sheets ahead of need.
 */
#include "battle/ZvBattleWaves.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/ZvGameUtils.h"
#include "battle/ZvBattleField.h"
#include "battle/ZvBattleMap.h"
#include "battle/ZvBattleRules.h"
#include "battle/ZvBattleTally.h"
#include "data/ZvEnemyDirectGroup.h"
#include "data/ZvGameShared.h"
#include "data/ZvRoleDataInfo.h"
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
    // The first attempt of a free run finds the queue empty and raises this to 1 before it draws.
    // holdWaveSheets comes last because it reads both the level and the queue.
    freeLevel_ = 0;
    holdWaveSheets();
}

void ZvBattleWaves::tick(float dt) {
    spawnTimer_ += dt;
    if (spawnTimer_ >= spawnDelay_) {
        addEnemyToScene();
    }
    // Runs after the spawn, so a raider that has just left the queue is found on the field and its
    // sheet is kept.
    holdWaveSheets();
}

void ZvBattleWaves::holdWaveSheets() {
    std::set<int> soon;
    std::set<int> mayCome;
    // A full field only puts a spawn off, so a raider comes no sooner than this.
    float due = std::max(spawnDelay_ - spawnTimer_, 0.0f);
    // The waits add up in queue order. With a delay of 3 and the timer at 1, the first raider is
    // due in 2 seconds; if its own delay is 5, the second is due in 7, past the lead, so its sheet
    // is kept but not asked for yet.
    for (ZvEnemyDirectInfo* entry : pendingSpawns_) {
        if (due <= kSheetLeadSeconds) {
            soon.insert(entry->roleId);
        }
        mayCome.insert(entry->roleId);
        due += entry->delay;
    }
    if (freeMode_) {
        // The next level's wave is drawn when this one runs out, at random: the raiders any of
        // its lists brings are asked for ahead, and kept while a later level may bring them.
        const int next = std::min(freeLevel_ + 1, kLastFreeLevel);
        // After the loop, due is the time until the queue has run out and the next wave is drawn.
        if (due <= kSheetLeadSeconds) {
            addFreeLevelRoles(next, next, soon);
        }
        addFreeLevelRoles(next, kLastFreeLevel, mayCome);
    }
    for (ZvRoleObj* role : field_.roles) {
        if (role->getRoleData()) {
            mayCome.insert(role->getRoleData()->role_id);
        }
    }
    // Each id in soon is in mayCome too, so nothing unloaded here is asked for again just below.
    ZvRoleObj::unloadSheetsNotWornBy(mayCome);
    for (int roleId : soon) {
        ZvRoleObj::loadRoleSheets(roleId);
    }
}

void ZvBattleWaves::addFreeLevelRoles(int firstLevel, int lastLevel, std::set<int>& roleIds) {
    for (ZvEnemyDirectGroup* group : ZvGameShared::getInstance()->getFreeModeGroupList()) {
        if (group->level < firstLevel || group->level > lastLevel) {
            continue;
        }
        ZvRefList<ZvEnemyDirectInfo> entries;
        ZvGameShared::getEnemyInfoListByStr(entries, group->enemyList);
        for (ZvEnemyDirectInfo* entry : entries) {
            roleIds.insert(entry->roleId);
        }
    }
}

int ZvBattleWaves::enemiesLeft() const {
    return static_cast<int>(pendingSpawns_.size() + field_.roles.size());
}

void ZvBattleWaves::addEnemyToScene() {
    // Stands unless an entry brings its own delay: the first raider of a freshly drawn free wave
    // comes 3 seconds after the draw, and a story stage with its queue empty but raiders still
    // standing is looked at again after 3 seconds.
    spawnDelay_ = 3.0f;
    if (static_cast<int>(field_.roles.size()) >= maxRolesOnField_) {
        return;  // the timer keeps running: the next tick tries again
    }
    if (!pendingSpawns_.empty()) {
        ZvEnemyDirectInfo* entry = pendingSpawns_.front();
        spawnEntry(entry);
        // Read before eraseAt takes the entry out of the queue.
        spawnDelay_ = entry->delay;
        pendingSpawns_.eraseAt(0);
    } else if (freeMode_) {
        if (freeLevel_ < kLastFreeLevel) {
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
    // The queue then stays empty, and the first attempt that finds the field empty reports the
    // stage as cleared.
    if (!stage || stage->enemyGroups.empty()) {
        return;
    }
    const int count = static_cast<int>(stage->enemyGroups.size());
    const int pick = ZvGameUtils::getRandomInt(0, count - 1);
    fillPendingSpawns(stage->enemyGroups[static_cast<size_t>(pick)]);
}

// The queue is empty on both ways here: startStage clears it, and addEnemyToScene draws a free
// wave only once it has run out.
void ZvBattleWaves::fillPendingSpawns(const std::string& enemyList) {
    ZvGameShared::getEnemyInfoListByStr(pendingSpawns_, enemyList);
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
    // The check above keeps this from dividing by 0. lrand48 is never negative, so a draw of 7
    // with 3 groups picks index 1.
    const size_t pick = static_cast<size_t>(lrand48()) % groups.size();
    fillPendingSpawns(groups[pick]->enemyList);
    return true;
}

void ZvBattleWaves::spawnEntry(ZvEnemyDirectInfo* entry) {
    Vec2 position = entry->pos;
    if (!entry->hasPos) {
        // The two members are the left and right ends of the spawn line, not a point.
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
    // Added at the spawn, so the sum covers only raiders that came onto the field; the null
    // returns above leave it as it was.
    tally_.maxScoreSum += role->getMaxScore();
    return role;
}
