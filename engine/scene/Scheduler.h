// The clock of the game: per-frame updates and interval timers, each bound to a target (a node
// or any other object), pausable per target.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lark {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = 0xffffffffu;

    /// Calls `callback` every `interval` seconds (0 = every frame) with the time since its
    /// last call. It first fires after `delay` (or after `interval` when delay is 0), then
    /// `repeat` more times. Scheduling an existing key again changes its timing.
    void schedule(const Callback& callback, void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const Callback& callback, void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    /// Per-frame update of a target; lower priorities run first.
    void scheduleUpdate(const Callback& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);

    /// Removes the target's timers and update (its paused state stays).
    void unscheduleAllForTarget(void* target);
    /// Removes everything known of a target that is going away.
    void forgetTarget(void* target);
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    /// Time passed to every callback is multiplied by this (1 = real time).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    /// Advances the clock: per-frame updates first, then the timers, in the order scheduled.
    void update(float dt);

  private:
    struct Timer {
        void* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0.0;
        double delay = 0.0;
        unsigned repeat = REPEAT_FOREVER;
        unsigned timesFired = 0;
        double elapsed = 0.0;
        double sinceLastFire = 0.0;
        bool removed = false;
    };
    struct Update {
        void* target = nullptr;
        int priority = 0;
        Callback callback;
        bool removed = false;
    };

    Timer* findTimer(const std::string& key, const void* target) const;
    void runTimer(Timer& timer, double dt);
    bool isPaused(const void* target) const;
    void purgeRemoved();
    void insertUpdate(std::unique_ptr<Update> entry);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<std::unique_ptr<Update>> addedUpdates_;  // scheduled while updating
    std::unordered_map<const void*, bool> paused_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace lark
