// Told when the inventory page has finished closing.
#pragma once

class ZvInventorySceneDelegate {
  public:
    virtual ~ZvInventorySceneDelegate() = default;
    virtual void inventorySceneDismissed() {}
};
