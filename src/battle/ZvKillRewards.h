// What a kill brings: the kill and its hit score in the tally, the role's experience, and its
// drops rolled into coins and items for the player's inventory. The scene tells it each role
// that was hit down; it tells the HUD and the bag, through its hooks, what to show anew.
#pragma once

#include <functional>

#include "data/ZvPropsItemGroup.h"

namespace lark {
class Node;
}

class ZvRoleObj;
struct ZvBattleTally;

class ZvKillRewards {
  public:
    explicit ZvKillRewards(ZvBattleTally& tally) : tally_(tally) {}

    /// Toasts of drops are shown on `host` (the scene).
    void attach(lark::Node* host) { host_ = host; }
    /// Coins dropped by a role: float them up from it.
    std::function<void(ZvRoleObj* role, int coins)> onCoins;
    /// An item went into the inventory: the bag shows it.
    std::function<void()> onItem;
    /// The item `itemId` that `role` dropped went into the inventory (for the eye).
    std::function<void(ZvRoleObj* role, int itemId)> onItemFrom;
    /// After each kill: the experience and level may have changed.
    std::function<void()> onExperience;

    void roleHittedDown(ZvRoleObj* role);

  private:
    void handleDrop(ZvRoleObj* role, const ZvPropsItemGroup& drop);

    ZvBattleTally& tally_;
    lark::Node* host_ = nullptr;
};
