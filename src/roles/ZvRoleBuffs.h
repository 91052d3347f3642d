// The buffs on one enemy: poison, slow-down, freeze and trap. Keeps the list, stacks a buff of
// a kind already there, starts and stops each buff's marker or tint, and counts buffs down
// once a second (a poison strikes as it ticks). The role reads the slowing total to set its
// speed and is told when a trap lets go.
#pragma once

#include <cstdint>

#include "data/ZvRefList.h"
#include "roles/ZvBuffInfo.h"

class ZvRoleObj;

class ZvRoleBuffs {
  public:
    explicit ZvRoleBuffs(ZvRoleObj& role) : role_(role) {}
    ZvRoleBuffs(const ZvRoleBuffs&) = delete;
    ZvRoleBuffs& operator=(const ZvRoleBuffs&) = delete;

    /// The buff of `type` on the role, or null.
    ZvBuffInfo* find(GameBuffTypes type) const;
    /// Puts `buff` on, or renews and stacks the one of its kind; `halved` halves its duration.
    void add(ZvBuffInfo* buff, bool halved);
    /// Takes `buff` off with its picture; a trap's end frees the role.
    void remove(ZvBuffInfo* buff);
    void removeAll();
    /// Once a second: counts every buff down, a poison hurting as it goes.
    void tick();
    /// The sum of the slow-down and freeze values, in percent.
    int32_t slowTotal() const;
    const ZvRefList<ZvBuffInfo>& list() const { return buffs_; }

  private:
    ZvRoleObj& role_;
    ZvRefList<ZvBuffInfo> buffs_;
};
