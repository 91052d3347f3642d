// The enemy waves: the story stage's wave chosen at random, the free-shoot levels one after
// another, the cap on roles on the field and the pacing of spawns. The scene ticks it once a
// second; it brings roles onto the field (with the role delegate it is given) and tells the
// scene when the wave is over and the field empty, and when the count of enemies changes.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "data/ZvEnemyDirectInfo.h"
#include "data/ZvRefList.h"
#include "engine/base/Types.h"

class ZvBattleField;
class ZvBattleMap;
class ZvRoleObj;
class ZvRoleObjDelegate;
struct ZvBattleTally;

class ZvBattleWaves {
  public:
    /// How long before a raider is due its sheet is asked for: the picture decodes on the
    /// texture cache's workers in well under a second and goes to the device in a few frames.
    static constexpr float kSheetLeadSeconds = 6.0f;
    /// Free shoot climbs up to this level and then draws its waves from it again and again.
    static constexpr int kLastFreeLevel = 9;

    /// Spawns stand on the `map`'s spawn line and learn its obstacles.
    ZvBattleWaves(ZvBattleField& field, ZvBattleTally& tally, const ZvBattleMap& map)
        : field_(field), tally_(tally), map_(map) {}

    void setRoleDelegate(ZvRoleObjDelegate* delegate) { roleDelegate_ = delegate; }
    /// The wave is over and the field empty, or free shoot has run out of levels.
    std::function<void()> onStageCleared;
    /// After a spawn attempt: the enemies still to come and on the field may have changed.
    std::function<void()> onEnemiesChanged;

    /// A new stage: its wave (a story stage) or no wave yet (free shoot), and the cap.
    void startStage(bool freeMode, int stageId);
    /// A second passes: a spawn attempt when the delay is over.
    void tick(float dt);
    void addEnemyToScene();
    /// Brings one role of the given role data onto the field at a ground point; null when
    /// the catalog has no such role.
    ZvRoleObj* putRoleOnField(int roleId, const lark::Vec2& position);
    /// Enemies still to come plus those on the field.
    int enemiesLeft() const;

    size_t getPendingSpawnCount() const { return pendingSpawns_.size(); }
    int getMaxRolesOnField() const { return maxRolesOnField_; }
    int getFreeLevel() const { return freeLevel_; }
    float getSpawnTimer() const { return spawnTimer_; }
    float getSpawnDelay() const { return spawnDelay_; }

  private:
    void fillPendingSpawns(const std::string& enemyList);
    void chooseStageWave();
    bool fillFreeLevelWave();
    /// Asks for the sheets of the raiders due within kSheetLeadSeconds and unloads those no
    /// raider on the field wears and none still to come may.
    void holdWaveSheets();
    /// Free shoot: adds the role ids the waves of the levels from `firstLevel` on may bring,
    /// read from the lists (nothing is drawn from the random stream).
    static void addFreeLevelRoles(int firstLevel, int lastLevel, std::set<int>& roleIds);
    void spawnEntry(ZvEnemyDirectInfo* entry);
    void stageCleared();

    ZvBattleField& field_;
    ZvBattleTally& tally_;
    const ZvBattleMap& map_;
    ZvRoleObjDelegate* roleDelegate_ = nullptr;
    bool freeMode_ = false;
    int stageId_ = 0;
    float spawnTimer_ = 0.0f;
    float spawnDelay_ = 0.0f;
    int maxRolesOnField_ = 5;
    int freeLevel_ = 0;
    ZvRefList<ZvEnemyDirectInfo> pendingSpawns_;
};
