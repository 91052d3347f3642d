/*
 * Loads a whole input record up front, checks it, and then hands out its events in place of the
 * device's. The constructor does the reading and checking; a failure leaves its reason in error_
 * and empties the queue, so no part of a rejected record is played. After that, pollEvent takes
 * events off the front of the queue as the director's frame count reaches them. It moves their
 * points using the design size that setViewport last stored.
 */
#include "engine/app/ReplayBackend.h"

#include <algorithm>
#include <fstream>

#include "engine/scene/Director.h"

namespace lark {

ReplayBackend::ReplayBackend(std::unique_ptr<Backend> device, const std::string& path)
    : ForwardingBackend(std::move(device)) {
    std::ifstream in(path);
    if (!in.is_open()) {
        error_ = "it cannot be opened";
        return;
    }
    error_ = readEvents(in);
    if (error_.empty()) {
        // Order is checked only once the reading has succeeded, so a reading error keeps its own
        // message.
        error_ = findDisorder(pending_);
    }
    loaded_ = error_.empty();
    if (!loaded_) {
        pending_.clear();
    }
}

std::string ReplayBackend::readEvents(std::istream& in) {
    // Bounded as it is read: /dev/zero or an endless pipe is one line, or lines, without end.
    using Read = InputRecording::LineRead;
    std::string line;
    size_t bytes = 0;
    for (size_t number = 1;; ++number) {
        Read read = InputRecording::readLine(in, line);
        if (read == Read::End) {
            return "";
        }
        if (read == Read::TooLong) {
            return "line " + std::to_string(number) + " is longer than " +
                   std::to_string(InputRecording::MAX_LINE_BYTES) + " bytes";
        }
        // The extra 1 stands for the line break that readLine took off, so an endless run of blank
        // lines reaches the limit too.
        bytes += line.size() + 1;
        if (bytes > InputRecording::MAX_RECORD_BYTES) {
            return "it is longer than " + std::to_string(InputRecording::MAX_RECORD_BYTES >> 20) +
                   " MiB";
        }
        if (auto recorded = InputRecording::parseLine(line)) {
            // Tested before the push: exactly MAX_EVENTS events are accepted and one more fails.
            if (pending_.size() == InputRecording::MAX_EVENTS) {
                return "it holds more than " + std::to_string(InputRecording::MAX_EVENTS) +
                       " events";
            }
            pending_.push_back(*recorded);
        } else if (auto size = InputRecording::parseFrameSizeLine(line)) {
            // A later size line replaces an earlier one. The last one applies to all points, since
            // they are mapped when polled and not when read.
            recordedFrameSize_ = *size;
        } else if (!line.empty() && line[0] != '#') {
            if (skippedLines_++ == 0) {
                firstSkippedLine_ = number;
            }
        }
    }
}

// Walks the events once, keeping the last frame seen and whether the game is away. Equal frames
// pass and a smaller one fails: 3, 3, 5 is accepted, 3, 5, 4 is refused at event 3. pollEvent
// relies on this order, because it looks only at the front of the queue.
std::string ReplayBackend::findDisorder(const std::deque<RecordedEvent>& events) {
    using Kind = InputEvent::Kind;
    unsigned frame = 0;
    bool background = false;
    unsigned leftAt = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const RecordedEvent& e = events[i];
        const std::string at =
            "event " + std::to_string(i + 1) + " (frame " + std::to_string(e.frame) + ")";
        if (e.frame < frame) {
            return at + " comes after frame " + std::to_string(frame);
        }
        frame = e.frame;
        // No frame passes in the background: the game comes back in the frame it left.
        if (e.event.kind == Kind::EnterBackground) {
            if (background) {
                return at + " goes to the background twice";
            }
            background = true;
            leftAt = e.frame;
        } else if (e.event.kind == Kind::EnterForeground) {
            // Leaving and coming back both in frame 7 passes; coming back in frame 8, or without
            // having left, does not.
            if (!background || leftAt != e.frame) {
                return at + " comes back from the background without having left in that frame";
            }
            background = false;
        } else if (background && e.event.kind != Kind::Quit) {
            return at + " arrives while the game is in the background";
        }
    }
    return background ? "the record ends with the game in the background" : "";
}

Vec2 ReplayBackend::mapPoint(Vec2 point, Size recorded, Size device, Size design) {
    if (recorded.width == device.width && recorded.height == device.height) {
        return point;  // exactly as recorded, to the last bit
    }
    if (design.width <= 0 || design.height <= 0) {
        // No design area told yet: the point keeps its place on the surface.
        return Vec2(point.x * device.width / recorded.width,
                    point.y * device.height / recorded.height);
    }
    // Both surfaces show the whole design area centred, each at its own scale: a landscape
    // window's margins are at its sides, a tall one's above and below.
    auto fitScale = [&design](Size surface) {
        return std::min(surface.width / design.width, surface.height / design.height);
    };
    // Example: a design of 800x600 recorded at 800x600 and replayed at 1600x900 has fits of 1 and
    // min(2, 1.5) = 1.5. The point (0, 0) lies (-400, -300) from the centre and lands on (800 -
    // 600, 450 - 450) = (200, 0), past the left margin.
    const float scale = fitScale(device) / fitScale(recorded);
    return Vec2(device.width * 0.5f + (point.x - recorded.width * 0.5f) * scale,
                device.height * 0.5f + (point.y - recorded.height * 0.5f) * scale);
}

Vec2 ReplayBackend::toDevicePoint(const Vec2& recorded) const {
    if (!recordedFrameSize_) {
        return recorded;
    }
    // A record made in a window replays on any surface.
    return mapPoint(recorded, *recordedFrameSize_, getFrameSize(), designSize_);
}

void ReplayBackend::setViewport(const Rect& pixels, const Size& designSize) {
    designSize_ = designSize;
    ForwardingBackend::setViewport(pixels, designSize);
}

bool ReplayBackend::pollEvent(InputEvent& event) {
    InputEvent live;
    // Empties the device's queue on the way, dropping what it holds. A live quit is returned ahead
    // of recorded events, which stay queued.
    while (getDevice().pollEvent(live)) {
        if (live.kind == InputEvent::Kind::Quit) {
            event = live;
            return true;
        }
    }
    unsigned frame = Director::getInstance()->getTotalFrames();
    // One event is given per call, so the caller polls until false to get all those of a frame.
    // Events of frames already passed are still given out.
    if (pending_.empty() || pending_.front().frame > frame) {
        return false;
    }
    event = pending_.front().event;
    event.windowPoint = toDevicePoint(event.windowPoint);
    pending_.pop_front();
    return true;
}

}  // namespace lark
