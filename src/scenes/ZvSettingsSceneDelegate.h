// Told when the settings dialog has finished closing.
#pragma once

class ZvSettingsSceneDelegate {
  public:
    virtual ~ZvSettingsSceneDelegate() = default;
    virtual void settingsSceneDismissed() {}
};
