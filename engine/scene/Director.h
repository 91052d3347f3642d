// Runs the game: owns the running scene, the scheduler, the action manager, the event
// dispatcher and the device backend, and steps them one frame at a time.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Types.h"

namespace lark {

class ActionManager;
class Backend;
class EventDispatcher;
class FocusNavigator;
class Scene;
class Scheduler;
struct InputEvent;

enum class ResolutionPolicy {
    /// The whole design area is visible, scaled uniformly; the rest of the screen stays empty.
    SHOW_ALL,
};

/// Where the last frame's time went, in milliseconds (for looking into slow frames).
struct FrameWork {
    double scene = 0;    ///< the scene switch and input
    double update = 0;   ///< updates, timers, actions, calls from other threads
    double upload = 0;   ///< decoded pictures handed to the device
    double draw = 0;     ///< visiting the scene and flushing its batches
    double submit = 0;   ///< handing the frame to the device (a software driver draws it here)
    double pool = 0;     ///< the autorelease pool
    double wait = 0;     ///< the wait until the frame is due (not work)
    double present = 0;  ///< the device showing the frame (swap)
    double total() const { return scene + update + upload + draw + submit + pool + present; }
};

class Director {
  public:
    static Director* getInstance();

    /// The device; a headless one is used until another is set.
    void setBackend(std::unique_ptr<Backend> backend);
    Backend* getBackend() const { return backend_.get(); }
    /// Size of the drawing surface in pixels.
    Size getFrameSize() const;

    void setDesignResolutionSize(float width, float height,
                                 ResolutionPolicy policy = ResolutionPolicy::SHOW_ALL);
    /// The design size (what the game lays out in).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    /// Design points from window pixels (y down) through the show-all viewport.
    Vec2 convertToGL(const Vec2& windowPoint) const;

    /// Seconds per frame; every frame advances the clock by exactly this much.
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    /// Both take effect at the start of the next frame; the replaced scene gets onExit, its
    /// clean-up, and is released.
    void runWithScene(Scene* scene) { replaceScene(scene); }
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    /// True between a replaceScene() and the frame that starts the new scene.
    bool hasPendingScene() const { return nextScene_ != nullptr; }

    /// A stopped director still reads input but runs no clock and draws nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Ends the game after the current frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    /// Frames run so far; during a frame, the 0-based number of that frame.
    unsigned getTotalFrames() const { return totalFrames_; }
    /// Queues `call` for the main thread (it runs in the next frame); safe from any thread.
    void performInMainThread(std::function<void()> call);

    /// One frame: the scene switch asked for, input, the clock (updates, timers, actions),
    /// the calls from other threads, drawing, the autorelease pool.
    void stepFrame();
    /// Where the last frame's time went.
    const FrameWork& getLastFrameWork() const { return lastFrameWork_; }
    /// Called once a frame's work is done and the frame is handed to the device, just before
    /// it is shown: where the frame loop waits for the frame to be due. None by default.
    void setPresentWait(std::function<void()> wait) { presentWait_ = std::move(wait); }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    /// Walks the buttons with the keys no listener keeps (engine/ui/FocusNavigator.h).
    FocusNavigator* getFocusNavigator() const { return focus_.get(); }
    /// A tap at a design point, as a finger's, with a touch of its own.
    void tapAt(const Vec2& point);

    /// Told each time a new scene starts running, with the frame it starts on.
    void setSceneSwitchObserver(std::function<void(Scene*, unsigned frame)> observer) {
        sceneSwitchObserver_ = std::move(observer);
    }
    /// What to do when the device goes to the background or comes back.
    void setLifecycleCallbacks(std::function<void()> onBackground,
                               std::function<void()> onForeground);

    /// Drops the scenes, timers, actions, listeners and queued calls, and starts over at frame
    /// 0 with a headless device (end of a run, and between tests).
    void reset();

  private:
    Director();
    ~Director();
    void applyPendingScene();
    void handleInput();
    void handleEvent(const InputEvent& event);
    void runQueuedCalls();
    void drawScene(FrameWork& work, std::chrono::steady_clock::time_point& mark);
    void presentFrame(FrameWork& work, std::chrono::steady_clock::time_point& mark);
    void updateViewport();

    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<FocusNavigator> focus_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Size designSize_{640, 1136};
    Rect viewport_{0, 0, 640, 1136};
    float viewportScale_ = 1.0f;
    float animationInterval_ = 1.0f / 60.0f;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    unsigned totalFrames_ = 0;
    FrameWork lastFrameWork_;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queuedCalls_;
    std::function<void(Scene*, unsigned)> sceneSwitchObserver_;
    std::function<void()> onBackground_;
    std::function<void()> onForeground_;
    std::function<void()> presentWait_;
};

}  // namespace lark
