// A backend that passes everything to the device it wraps; the recorder and the replayer
// override only what they change.
#pragma once

#include <memory>
#include <utility>

#include "engine/platform/Backend.h"

namespace lark {

// Calls a subclass leaves alone reach the device unchanged; an override can still get to it
// through getDevice().
class ForwardingBackend : public Backend {
  public:
    // Takes over the device, which must not be null, since the calls here dereference it.
    explicit ForwardingBackend(std::unique_ptr<Backend> device) : device_(std::move(device)) {}

    Size getFrameSize() const override { return device_->getFrameSize(); }
    bool pollEvent(InputEvent& event) override { return device_->pollEvent(event); }
    // This is the device's own renderer, so draw calls made on it don't pass through this class.
    Renderer& getRenderer() override { return device_->getRenderer(); }
    void beginFrame() override { device_->beginFrame(); }
    void submitFrame() override { device_->submitFrame(); }
    void endFrame() override { device_->endFrame(); }
    bool saveScreenshot(const std::string& path) override { return device_->saveScreenshot(path); }
    void setViewport(const Rect& pixels, const Size& designSize) override {
        device_->setViewport(pixels, designSize);
    }
    bool getWindowPlacement(WindowPlacement& placement) const override {
        return device_->getWindowPlacement(placement);
    }
    // Borrowed: the reference is good only while this object lives, as it owns the device.
    Backend& getDevice() { return *device_; }

  private:
    std::unique_ptr<Backend> device_;
};

}  // namespace lark
