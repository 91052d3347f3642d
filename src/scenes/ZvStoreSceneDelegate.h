// Told when the store page has finished closing.
#pragma once

class ZvStoreSceneDelegate {
  public:
    virtual ~ZvStoreSceneDelegate() = default;
    virtual void StoreSceneDismissed() {}
};
