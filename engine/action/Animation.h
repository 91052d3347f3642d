// A list of sprite frames with a delay per frame and a loop count, played by Animate.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace lark {

class SpriteFrame;

class Animation : public Ref {
  public:
    static Animation* create();
    /// `delayPerUnit` seconds per frame, played `loops` times.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    /// Adds a frame showing a whole picture file; a missing one is reported and skipped.
    void addSpriteFrameWithFile(const std::string& filename);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }

    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    /// Put the sprite's original frame back when the animation ends.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    /// Seconds of one loop.
    float getDuration() const { return delayPerUnit_ * float(frames_.size()); }

    ~Animation() override;

  private:
    Animation() = default;

    std::vector<SpriteFrame*> frames_;
    float delayPerUnit_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace lark
