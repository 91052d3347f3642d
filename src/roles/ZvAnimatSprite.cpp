/*
 * Plays a run of numbered pictures by a clock that the owner drives through update. setAnimat
 * loads and retains the frames and resets the play state; update then picks the next number, shows
 * it through setCurFrame, works out how long it stays and tells the delegate. Special delays and
 * the speed ratio outlive setAnimat, so an owner that changes animations must clear or set them
 * itself.
 */
#include "roles/ZvAnimatSprite.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

ZvAnimatSprite* ZvAnimatSprite::createAnimat() {
    auto* sprite = new ZvAnimatSprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

ZvAnimatSprite::~ZvAnimatSprite() {
    releaseFrames();
}

void ZvAnimatSprite::releaseFrames() {
    for (lark::SpriteFrame* frame : frames_) {
        if (frame) {
            frame->release();
        }
    }
    frames_.clear();
}

// Gives a frame this sprite does not yet own, or possibly null; setAnimat retains it and
// releaseFrames gives that reference back. With imgSrc 1 the whole texture becomes the frame.
lark::SpriteFrame* ZvAnimatSprite::loadFrame(const std::string& name, int16_t imgSrc) const {
    if (imgSrc == 1) {
        lark::Texture2D* texture = lark::TextureCache::getInstance()->addImage(name);
        if (!texture) {
            return nullptr;
        }
        lark::Size size = texture->getContentSize();
        return lark::SpriteFrame::createWithTexture(texture,
                                                    lark::Rect(0, 0, size.width, size.height));
    }
    return lark::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

void ZvAnimatSprite::setAnimat(const std::string& imgPrefix, uint16_t firstFrame,
                               uint16_t framesCount, uint16_t startFrame, float dpf, int16_t imgSrc,
                               uint16_t loops) {
    releaseFrames();
    firstFrame_ = firstFrame;
    lastFrame_ = static_cast<uint16_t>(firstFrame + framesCount - 1);
    defaultDelay_ = dpf;
    // The loop frame is forced into the run: for frames 3 to 6, a start of 0 becomes 3 and a start
    // of 9 becomes 6.
    loopFrame_ = std::min(std::max(startFrame, firstFrame_), lastFrame_);
    // The counter is wider than 16 bits, so a run ending at 65535 still ends the loop.
    for (unsigned k = firstFrame; k < unsigned(firstFrame) + framesCount; ++k) {
        char name[256];
        std::snprintf(name, sizeof(name), "%s%u.png", imgPrefix.c_str(), k);
        lark::SpriteFrame* frame = loadFrame(name, imgSrc);
        if (frame) {
            frame->retain();
        }
        // A missing picture is stored as null, because skipping it would shift the index of each
        // later frame.
        frames_.push_back(frame);
    }
    elapsed_ = 0.0f;
    loopLimit_ = loops;
    loopsDone_ = 0;
    // An animation without frames has nothing to play: it stays finished and silent.
    finished_ = framesCount == 0;
    lastReported_ = 0;
    // The first picture stays for plain dpf; special delays and the speed ratio take effect from
    // the first change in update.
    curDelay_ = dpf;
    curFrame_ = loopFrame_;
    setCurFrame(loopFrame_);
}

void ZvAnimatSprite::setCurFrame(uint16_t frameNumber) {
    if (frames_.empty()) {
        return;
    }
    curFrame_ = frameNumber;
    // A number below firstFrame_ gives a negative difference, which becomes a huge size_t and
    // fails the range check.
    size_t index = static_cast<size_t>(frameNumber - firstFrame_);
    // A missing picture keeps the last one shown, so the role never blinks out of sight.
    if (index < frames_.size() && frames_[index]) {
        setSpriteFrame(frames_[index]);
    }
}

lark::SpriteFrame* ZvAnimatSprite::getCurFrameSprite() const {
    size_t index = static_cast<size_t>(curFrame_ - firstFrame_);
    return index < frames_.size() ? frames_[index] : nullptr;
}

void ZvAnimatSprite::setSpecialDelay(uint16_t frameNumber, float seconds) {
    specialDelays_[frameNumber] = seconds;
}

void ZvAnimatSprite::setFrameSpeedRatio(float ratio) {
    speedRatio_ = std::min(ratio, kMaxSpeedRatio);
}

void ZvAnimatSprite::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ < curDelay_) {
        return;
    }
    // Play wraps from the last frame to the first, and a loop ends on coming back to the loop
    // frame. Frames 0 to 3 starting at 2 run 2, 3, 0, 1; the next 2 completes one loop. With a
    // limit of 1, play rests on 1 and the listener is told 2, then the end.
    uint16_t next = curFrame_ >= lastFrame_ ? firstFrame_ : static_cast<uint16_t>(curFrame_ + 1);
    if (next == loopFrame_ && loopLimit_ != 0) {
        ++loopsDone_;
        if (loopsDone_ >= loopLimit_) {
            // Play rests on the last frame shown; the picture on screen stays as it is. The frame
            // is set back before the listener hears of the end, because the listener may start
            // the next animation right away.
            finished_ = true;
            curFrame_ = lastReported_;
            onFrameIndexChanged(loopFrame_);
            return;
        }
    }
    // Time beyond the delay is dropped, so one call moves on by one frame at most, however large
    // dt is.
    elapsed_ = 0.0f;
    setCurFrame(next);
    auto special = specialDelays_.find(next);
    // The ratio stretches special delays too: at ratio 2, a default of 0.1 becomes 0.2 and a
    // special 0.5 becomes 1.0.
    curDelay_ = (special != specialDelays_.end() ? special->second : defaultDelay_) * speedRatio_;
    // An animation of one picture comes back to the same number each time and does not report it
    // again.
    if (next != lastReported_) {
        lastReported_ = next;
        onFrameIndexChanged(next);
    }
}

void ZvAnimatSprite::onFrameIndexChanged(uint16_t frameNumber) {
    if (delegate_) {
        delegate_->onFrameChanged(this, frameNumber);
    }
    // Both fields are read again after onFrameChanged. If the listener started a new animation
    // there, finished_ is false and no end is reported for it.
    if (finished_ && delegate_) {
        delegate_->onAnimatFinished(this);
    }
}
