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
    /// The longest line read (the longest event written is well under 200 bytes; typed text
    /// comes a few characters a frame). A longer line ends the read: it is no record.
    static constexpr size_t MAX_LINE_BYTES = 4096;
    /// A whole record: over four hours of a finger moving every frame at 60 frames a second.
    static constexpr size_t MAX_EVENTS = 1'000'000;
    static constexpr size_t MAX_RECORD_BYTES = 64u << 20;

    enum class LineRead { Line, End, TooLong };
    /// One line without its line break, at most MAX_LINE_BYTES; a pipe is read as it comes.
    static LineRead readLine(std::istream& in, std::string& line);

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
