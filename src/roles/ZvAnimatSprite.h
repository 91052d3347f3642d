// A sprite that plays numbered frame pictures on its own clock, so that its owner knows the
// exact frame on screen (hit shapes, frame events) and can slow it under buffs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "roles/ZvAnimatSpriteDelegate.h"

namespace lark {
class SpriteFrame;
}

class ZvAnimatSprite : public lark::Sprite {
  public:
    static constexpr float kMaxSpeedRatio = 5.0f;

    /// Idle until configured: empty frame table, finished, speed ratio 1.
    static ZvAnimatSprite* createAnimat();
    ~ZvAnimatSprite() override;

    virtual ZvAnimatSpriteDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvAnimatSpriteDelegate* delegate) { delegate_ = delegate; }
    virtual void onFrameIndexChanged(uint16_t frameNumber);
    /// Shows the picture of that number without telling the listener.
    virtual void setCurFrame(uint16_t frameNumber);

    /// Replaces the animation: pictures prefix + k + ".png" for k = firstFrame ... firstFrame +
    /// framesCount - 1, from separate files when imgSrc is 1, else from loaded sheets. Play
    /// starts (and each loop ends) at startFrame; loops 0 plays for ever.
    void setAnimat(const std::string& imgPrefix, uint16_t firstFrame, uint16_t framesCount,
                   uint16_t startFrame, float dpf, int16_t imgSrc, uint16_t loops);
    lark::SpriteFrame* getCurFrameSprite() const;
    void updateFrame() { setCurFrame(curFrame_); }
    void setSpecialDelay(uint16_t frameNumber, float seconds);
    void clearSpecialDalays() { specialDelays_.clear(); }
    /// Multiplies display times from the next frame change on; at most 5.
    void setFrameSpeedRatio(float ratio);
    float getFrameSpeedRatio() const { return speedRatio_; }
    void releaseFrames();

    /// The frame step; the owner calls it, the sprite is not scheduled by itself.
    void update(float dt) override;

    uint16_t getCurFrame() const { return curFrame_; }
    uint16_t getLoopsDone() const { return loopsDone_; }
    float getCurDelay() const { return curDelay_; }
    bool isFinished() const { return finished_; }

  private:
    ZvAnimatSprite() = default;
    lark::SpriteFrame* loadFrame(const std::string& name, int16_t imgSrc) const;

    ZvAnimatSpriteDelegate* delegate_ = nullptr;
    std::vector<lark::SpriteFrame*> frames_;  // index = frame number - first frame; may hold null
    uint16_t firstFrame_ = 0;
    uint16_t lastFrame_ = 0;
    uint16_t loopFrame_ = 0;
    uint16_t curFrame_ = 0;
    uint16_t lastReported_ = 0;
    float defaultDelay_ = 0.0f;
    std::map<uint16_t, float> specialDelays_;
    float speedRatio_ = 1.0f;
    float curDelay_ = 0.0f;
    float elapsed_ = 0.0f;
    uint16_t loopLimit_ = 0;
    uint16_t loopsDone_ = 0;
    bool finished_ = true;
};
