// Told when the pause overlay has closed.
#pragma once

/// Hears the pause overlay close; its `choice` tells what the player chose.
class ZvPauseSceneDelegate {
  public:
    virtual ~ZvPauseSceneDelegate() = default;
    virtual void pauseSceneDismissed() {}
};
