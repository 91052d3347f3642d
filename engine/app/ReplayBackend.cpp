#include "engine/app/ReplayBackend.h"

#include <fstream>

#include "engine/scene/Director.h"

namespace lark {

ReplayBackend::ReplayBackend(std::unique_ptr<Backend> device, const std::string& path)
    : ForwardingBackend(std::move(device)) {
    std::ifstream in(path);
    loaded_ = in.is_open();
    std::string line;
    while (std::getline(in, line)) {
        if (auto recorded = InputRecording::parseLine(line)) {
            pending_.push_back(*recorded);
        } else if (auto size = InputRecording::parseFrameSizeLine(line)) {
            recordedFrameSize_ = *size;
        }
    }
}

Vec2 ReplayBackend::toDevicePoint(const Vec2& recorded) const {
    if (!recordedFrameSize_) {
        return recorded;
    }
    // A record made in a window replays on any surface: points keep their place on screen.
    Size device = getFrameSize();
    return Vec2(recorded.x * device.width / recordedFrameSize_->width,
                recorded.y * device.height / recordedFrameSize_->height);
}

bool ReplayBackend::pollEvent(InputEvent& event) {
    InputEvent live;
    while (getDevice().pollEvent(live)) {
        if (live.kind == InputEvent::Kind::Quit) {
            event = live;
            return true;
        }
    }
    unsigned frame = Director::getInstance()->getTotalFrames();
    if (pending_.empty() || pending_.front().frame > frame) {
        return false;
    }
    event = pending_.front().event;
    event.windowPoint = toDevicePoint(event.windowPoint);
    pending_.pop_front();
    return true;
}

}  // namespace lark
