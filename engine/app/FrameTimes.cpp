/*
 * Gathers frame durations into one record per scene and reduces them to report values on request.
 * Frames go to the record begun last, so a scene has to be begun before its frames are added. Time
 * held back from a frame that built a scene waits in carriedMs_ until the next ordinary frame
 * takes it. The statistics are worked out in toValue, which leaves the records as they are.
 */
#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/ProcessClock.h"

namespace lark {

namespace {
// Microseconds are plenty for a frame and keep the report readable.
Value millis(double ms) {
    return Value(std::round(ms * 1000.0) / 1000.0);
}
}  // namespace

void FrameTimes::beginScene(const std::string& name) {
    shown_.push_back(Shown{name, 0, 0, {}});
}

void FrameTimes::addFrame(double milliseconds, bool buildsNextScene) {
    if (shown_.empty()) {
        beginScene("");
    }
    Shown& current = shown_.back();
    ++current.drawn;
    if (buildsNextScene) {
        // Building frames add up: 30 ms and then 5 ms, followed by an ordinary 10 ms frame, store
        // one frame of 45 ms.
        carriedMs_ += milliseconds;
        return;
    }
    if (current.frames.empty()) {
        current.startMs = ProcessClock::millisecondsSinceStart();
    }
    current.frames.push_back(milliseconds + carriedMs_);
    carriedMs_ = 0;
}

double FrameTimes::percentile(std::vector<double> values, double percent) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // With 10 values, 50 percent gives rank 5 and 99 percent gives ceil(9.9) = 10, the largest.
    // The clamp lifts rank 0, which 0 percent gives, to the first value.
    size_t rank = size_t(std::ceil(percent / 100.0 * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

ValueVector FrameTimes::toValue() const {
    ValueVector scenes;
    for (const Shown& shown : shown_) {
        if (shown.frames.empty()) {
            continue;
        }
        // The check above guarantees a first frame, so begin() + 1 is valid. A scene with a single
        // frame leaves this empty and reports 0 for its statistics.
        std::vector<double> played(shown.frames.begin() + 1, shown.frames.end());
        double longest = played.empty() ? 0 : *std::max_element(played.begin(), played.end());
        long over = std::count_if(played.begin(), played.end(),
                                  [](double ms) { return ms > FrameTimes::kHitchMs; });
        scenes.emplace_back(ValueMap{{"scene", Value(shown.scene)},
                                     {"frames", Value(shown.drawn)},
                                     {"first_ms", millis(shown.frames.front())},
                                     {"start_ms", millis(shown.startMs)},
                                     {"p50_ms", millis(percentile(played, 50))},
                                     {"p99_ms", millis(percentile(played, 99))},
                                     {"max_ms", millis(longest)},
                                     {"over_20ms", Value(over)}});
    }
    return scenes;
}

void FrameTimes::clear() {
    shown_.clear();
    carriedMs_ = 0;
}

}  // namespace lark
