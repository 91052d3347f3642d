// The one application object: the engine calls it to launch, pause and resume the game.
#pragma once

#include "engine/app/Application.h"
#include "engine/base/Types.h"

class AppDelegate : private lark::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    using lark::Application::run;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    /// The design height for a surface 640 design points wide: tall phones 1136, squat
    /// tablets 960, proportional in between.
    static float designHeightForFrame(const lark::Size& frameSize);
    /// The launch failed on something the command line asked for (a `--start` battle the
    /// catalog does not have): a usage error, not a broken game.
    bool refusedCommandLine() const { return refusedCommandLine_; }

  private:
    /// The catalog, the save file and, on the first launch, the default progress.
    static void loadCatalogAndProgress();

    bool refusedCommandLine_ = false;
};
