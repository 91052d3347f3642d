// The game's start hook and main loop: the game derives its application delegate from this,
// and main() calls run() once the device is set up.
#pragma once

#include "engine/platform/WindowBackend.h"

namespace lark {

struct RunOptions {
    /// Fixed steps with no waiting (tests, recordings); otherwise frames are paced to the
    /// director's animation interval.
    bool fast = false;
    /// Stop after this many frames; 0 runs until the director ends.
    unsigned maxFrames = 0;
};

class Application {
  public:
    /// The one application (the last one constructed).
    static Application* getInstance();

    /// Asks for the drawing surface; called before the window opens.
    virtual void initGLContextAttrs() {}
    /// Sets up the game and runs the first scene; false aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs_ = attrs; }
    static const GLContextAttrs& getGLContextAttrs() { return contextAttrs_; }

    /// Launches and runs frames until the director ends or the frame limit is met; records
    /// the scene switches and frame count in the run report. Returns the exit status.
    int run(const RunOptions& options);

    virtual ~Application();

  protected:
    Application();

  private:
    static GLContextAttrs contextAttrs_;
};

}  // namespace lark
