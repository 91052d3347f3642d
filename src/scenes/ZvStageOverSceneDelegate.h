// Told when the result overlay has closed.
#pragma once

/// Hears the result overlay close; its `choice` tells what the player chose.
class ZvStageOverSceneDelegate {
  public:
    virtual ~ZvStageOverSceneDelegate() = default;
    virtual void stageOverSceneDismissed() {}
};
