// The text form of recorded input: one device event per line with the frame it was read in.
// See docs/record-format.md.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "engine/platform/Backend.h"

namespace lark {

struct RecordedEvent {
    unsigned frame = 0;
    InputEvent event;
};

class InputRecording {
  public:
    static constexpr const char* HEADER = "# meadow-archer input record v1";

    static std::string formatLine(const RecordedEvent& recorded);
    /// "# frame_size W H": the surface the points were measured on (a comment to old readers).
    static std::string formatFrameSizeLine(const Size& frameSize);
    static std::optional<Size> parseFrameSizeLine(const std::string& line);
    /// A frame number: decimal digits up to the largest unsigned; false for anything else.
    static bool parseFrame(const std::string& text, unsigned& frame);
    /// Null for comments, blank lines and lines that are not an event.
    static std::optional<RecordedEvent> parseLine(const std::string& line);
};

}  // namespace lark
