// Wraps the device and feeds recorded input in its place ("--replay FILE"): each event comes
// back in the frame it was recorded in. The device's own input is dropped, except a window
// being closed. Points recorded on a surface of another size or shape land on the same point
// of the design area.
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/ForwardingBackend.h"
#include "engine/app/InputRecording.h"

namespace lark {

class ReplayBackend : public ForwardingBackend {
  public:
    ReplayBackend(std::unique_ptr<Backend> device, const std::string& path);
    /// False when the record could not be read or makes no sense as a run; getError says why.
    bool isLoaded() const { return loaded_; }
    const std::string& getError() const { return error_; }
    size_t getPendingCount() const { return pending_.size(); }
    /// The event lines that could not be read and were skipped (comments and blank lines are
    /// not counted), and the number of the first of them: a hand-written record's typo would
    /// otherwise drop its event without a word.
    size_t getSkippedLineCount() const { return skippedLines_; }
    size_t getFirstSkippedLine() const { return firstSkippedLine_; }
    /// The surface the record was made on, when it says.
    const std::optional<Size>& getRecordedFrameSize() const { return recordedFrameSize_; }

    bool pollEvent(InputEvent& event) override;
    /// Forwarded; the design size also tells how a recorded point lies on the design area.
    void setViewport(const Rect& pixels, const Size& designSize) override;

    /// A point on a `recorded` surface moved to the same point of the design area, centred
    /// and scaled to fit as the director shows it, on a `device` surface.
    static Vec2 mapPoint(Vec2 point, Size recorded, Size device, Size design);

  private:
    Vec2 toDevicePoint(const Vec2& recorded) const;
    /// Reads the events into pending_ within the record's limits; why not, or "".
    std::string readEvents(std::istream& in);
    /// Why the events cannot be replayed, or "" when they can.
    static std::string findDisorder(const std::deque<RecordedEvent>& events);

    std::deque<RecordedEvent> pending_;
    std::optional<Size> recordedFrameSize_;
    Size designSize_;
    bool loaded_ = false;
    std::string error_;
    size_t skippedLines_ = 0;
    size_t firstSkippedLine_ = 0;
};

}  // namespace lark
