/*
 * Keeps per-frame updates and interval timers in two lists and runs them from update(), updates
 * first. Callbacks may schedule or unschedule while those lists are being walked, so removal only
 * flags an entry, and purgeRemoved() erases it once the walk is over. New updates wait in
 * addedUpdates_ meanwhile, as a sorted insert would shift the indexes in use. Pausing is kept per
 * target, apart from the entries, and outlives them until forgetTarget() or unscheduleAll().
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

namespace lark {

namespace {
// Frame times are binary fractions that never sum to exactly 0.1 or 1.0; this slack makes a
// timer of n frames fire on the n-th frame, not the one after.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Skips flagged timers, so a key can be scheduled afresh before the old entry is purged.
Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    for (const auto& timer : timers_) {
        if (!timer->removed && timer->target == target && timer->key == key) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::schedule(const Callback& callback, void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    // `paused` counts only for a target not yet known; otherwise its current state stands.
    if (!paused_.contains(target)) {
        paused_[target] = paused;
    }
    // Elapsed time and the count of calls carry over, so a timer that has already fired does not
    // wait for the new delay.
    if (Timer* existing = findTimer(key, target)) {
        existing->callback = callback;
        existing->interval = interval;
        existing->repeat = repeat;
        existing->delay = delay;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timers_.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) {
        timer->removed = true;
        timer->callback = nullptr;
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, void* target, int priority, bool paused) {
    if (!paused_.contains(target)) {
        paused_[target] = paused;
    }
    unscheduleUpdate(target);
    auto entry = std::make_unique<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->callback = callback;
    if (updating_) {
        addedUpdates_.push_back(std::move(entry));
        return;
    }
    insertUpdate(std::move(entry));
}

void Scheduler::insertUpdate(std::unique_ptr<Update> entry) {
    int priority = entry->priority;
    // upper_bound places equal priorities in order of scheduling: a new 0 among 0, 0, 5 goes in
    // third.
    auto after =
        std::upper_bound(updates_.begin(), updates_.end(), priority,
                         [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(after, std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& entry : addedUpdates_) {
        if (entry->target == target) {
            entry->removed = true;
        }
    }
    for (auto& entry : updates_) {
        if (entry->target == target && !entry->removed) {
            entry->removed = true;
            entry->callback = nullptr;
        }
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) {
            timer->removed = true;
            timer->callback = nullptr;
        }
    }
    unscheduleUpdate(target);
}

void Scheduler::forgetTarget(void* target) {
    unscheduleAllForTarget(target);
    // Otherwise a later object at the same address would inherit this paused state.
    paused_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) {
        timer->removed = true;
        timer->callback = nullptr;
    }
    for (auto& entry : updates_) {
        entry->removed = true;
        entry->callback = nullptr;
    }
    addedUpdates_.clear();
    paused_.clear();
    // During an update the loops still hold references to entries, so update() purges them itself
    // at the end.
    if (!updating_) {
        purgeRemoved();
    }
}

void Scheduler::pauseTarget(void* target) {
    paused_[target] = true;
}
void Scheduler::resumeTarget(void* target) {
    // Stores false rather than erasing, so the target stays known and a later schedule() with
    // `paused` set does not pause it again.
    paused_[target] = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    return isPaused(target);
}

bool Scheduler::isPaused(const void* target) const {
    auto found = paused_.find(target);
    return found != paused_.end() && found->second;
}

// Fires once for each full wait that has elapsed. With interval 0.1 and dt 0.25 it fires twice,
// passing 0.25 and then 0, and keeps 0.05 for the next frame.
void Scheduler::runTimer(Timer& timer, double dt) {
    timer.elapsed += dt;
    timer.sinceLastFire += dt;
    // A timer shorter than a frame catches up, but a near-zero interval must not stall it.
    constexpr int kMostCallsPerFrame = 100;
    for (int calls = 0; !timer.removed && calls < kMostCallsPerFrame; ++calls) {
        double due = timer.timesFired == 0 && timer.delay > 0.0 ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeSlack < due) {
            return;
        }
        // An every-frame timer fires once per frame, whatever the frame's length.
        timer.elapsed = due > 0.0 ? timer.elapsed - due : 0.0;
        float passed = float(timer.sinceLastFire);
        timer.sinceLastFire = 0.0;
        ++timer.timesFired;
        // The first call is not counted as a repeat: 0 gives one call, 2 gives three.
        bool last = timer.repeat != REPEAT_FOREVER && timer.timesFired > timer.repeat;
        Callback callback = timer.callback;  // the callback may unschedule itself
        // Flagged before the call, so the callback can schedule the same key again as a new timer.
        if (last) {
            timer.removed = true;
            timer.callback = nullptr;
        }
        callback(passed);
        if (due <= 0.0) {
            return;
        }
    }
    // Drops the backlog left at the call limit: with interval 0.001 and dt 0.5, 100 calls use 0.1
    // and the remaining 0.4 is cut to 0.001.
    timer.elapsed = std::min(timer.elapsed, timer.interval);
}

void Scheduler::update(float dt) {
    double scaled = double(dt) * double(timeScale_);
    updating_ = true;
    // Entries added during this update wait for the next one.
    for (size_t i = 0, count = updates_.size(); i < count; ++i) {
        Update& entry = *updates_[i];
        if (!entry.removed && !isPaused(entry.target)) {
            // The copy keeps the function alive if it unschedules itself, which clears the stored
            // one.
            Callback callback = entry.callback;
            callback(float(scaled));
        }
    }
    // The count is taken up front, so timers added by callbacks start next frame. Growth of the
    // vector leaves `timer` valid, since each Timer has its own allocation.
    for (size_t i = 0, count = timers_.size(); i < count; ++i) {
        Timer& timer = *timers_[i];
        // Checked just before each run, so a pause made by an earlier callback holds in this same
        // frame. Paused timers gather no time.
        if (!timer.removed && !isPaused(timer.target)) {
            runTimer(timer, scaled);
        }
    }
    updating_ = false;
    purgeRemoved();
}

void Scheduler::purgeRemoved() {
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase_if(updates_, [](const std::unique_ptr<Update>& u) { return u->removed; });
    std::vector<std::unique_ptr<Update>> added;
    added.swap(addedUpdates_);
    for (auto& entry : added) {
        // An update scheduled and then unscheduled within the same frame is dropped here without
        // ever running.
        if (!entry->removed) {
            insertUpdate(std::move(entry));
        }
    }
}

}  // namespace lark
