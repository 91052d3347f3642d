// Listener of a frame animation sprite: every new frame number and the end of play.
#pragma once

#include <cstdint>

class ZvAnimatSprite;

class ZvAnimatSpriteDelegate {
  public:
    virtual ~ZvAnimatSpriteDelegate() = default;
    /// A new frame number is on screen.
    virtual void onFrameChanged(ZvAnimatSprite* /*sender*/, uint16_t /*frameNumber*/) {}
    /// The loop limit was reached; always preceded by onFrameChanged for the loop frame.
    virtual void onAnimatFinished(ZvAnimatSprite* /*sender*/) {}
};
