// A device without a window: reports a fixed surface size, draws into a NullRenderer and
// takes its input from a queue that tests (or the replay) fill.
#pragma once

#include <deque>

#include "engine/platform/Backend.h"
#include "engine/render/NullRenderer.h"

namespace lark {

class HeadlessBackend : public Backend {
  public:
    /// The default surface is the tall phone the game is designed on.
    explicit HeadlessBackend(Size frameSize = Size(640, 1136)) : frameSize_(frameSize) {}

    Size getFrameSize() const override { return frameSize_; }
    bool pollEvent(InputEvent& event) override;
    Renderer& getRenderer() override { return renderer_; }
    void beginFrame() override {}
    void endFrame() override { ++presentedFrames_; }
    bool saveScreenshot(const std::string&) override { return false; }
    void setViewport(const Rect& pixels, const Size& designSize) override;

    /// Queues a device event for the next frame.
    void pushEvent(const InputEvent& event) { pending_.push_back(event); }
    void setFrameSize(Size size) { frameSize_ = size; }
    const Rect& getViewport() const { return viewport_; }
    unsigned getPresentedFrames() const { return presentedFrames_; }
    NullRenderer& getNullRenderer() { return renderer_; }

  private:
    Size frameSize_;
    Rect viewport_;
    std::deque<InputEvent> pending_;
    NullRenderer renderer_;
    unsigned presentedFrames_ = 0;
};

}  // namespace lark
