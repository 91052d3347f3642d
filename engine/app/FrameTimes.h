// How long the frames of each scene took, for the run report's "frame_times": one entry per
// scene shown, in the order they were shown.
//
// A frame is timed from the end of the frame before it to its own end (one swap to the next),
// or, in runs that do not wait, as the work of the frame alone. The time of the frame in which
// a new scene is built goes to that scene: it is added to the scene's first frame, which also
// uploads its pictures (the frame itself still counts among the old scene's frames). The statistics
// cover the frames after the first, which is reported alone, so that a hitch during play stands out
// from the cost of opening a scene.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace lark {

class FrameTimes {
  public:
    /// A frame longer than this is a hitch ("over_20ms").
    static constexpr double kHitchMs = 20.0;

    /// A new scene starts running.
    void beginScene(const std::string& name);
    /// One frame of the running scene (milliseconds). `buildsNextScene` marks a frame that
    /// built the scene about to start: its time is carried into that scene's first frame.
    void addFrame(double milliseconds, bool buildsNextScene);

    /// {"scene", "frames", "first_ms", "start_ms", "p50_ms", "p99_ms", "max_ms", "over_20ms"}
    /// per scene shown.
    ValueVector toValue() const;
    void clear();

    /// The nearest-rank percentile (0-100) of `values`; 0 for none.
    static double percentile(std::vector<double> values, double percent);

  private:
    struct Shown {
        std::string scene;
        double startMs = 0;  ///< process clock at the end of its first frame
        unsigned drawn = 0;  ///< frames it ran, the one that built its successor included
        std::vector<double> frames;
    };
    std::vector<Shown> shown_;
    double carriedMs_ = 0;
};

}  // namespace lark
