#include "engine/app/InputRecording.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace lark {

namespace {
using Kind = InputEvent::Kind;

constexpr std::array<std::pair<Kind, const char*>, 13> kKindNames{{
    {Kind::TouchBegan, "touch_began"},
    {Kind::TouchMoved, "touch_moved"},
    {Kind::TouchEnded, "touch_ended"},
    {Kind::TouchCancelled, "touch_cancelled"},
    {Kind::KeyPressed, "key_pressed"},
    {Kind::KeyReleased, "key_released"},
    {Kind::TextInput, "text"},
    {Kind::StickMoved, "stick"},
    {Kind::Quit, "quit"},
    {Kind::FocusLost, "focus_lost"},
    {Kind::Wheel, "wheel"},
    {Kind::EnterBackground, "background"},
    {Kind::EnterForeground, "foreground"},
}};

constexpr float kMaxWheelNotches = 100.0f;

// Typed text that is one line break, as the keyboard sends Enter while a field takes text.
const char* const LINE_BREAK = "\n";
const char* const LINE_BREAK_KIND = "text_break";

const char* nameOf(Kind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) {
            return name;
        }
    }
    return "quit";
}

std::optional<Kind> kindNamed(const std::string& name) {
    for (const auto& [k, n] : kKindNames) {
        if (name == n) {
            return k;
        }
    }
    return std::nullopt;
}

bool isTouch(Kind kind) {
    return kind == Kind::TouchBegan || kind == Kind::TouchMoved || kind == Kind::TouchEnded ||
           kind == Kind::TouchCancelled;
}

// Points are written with enough digits that reading them back gives the same float.
std::string formatFloat(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", double(value));
    return buffer;
}
}  // namespace

bool InputRecording::parseFrame(const std::string& text, unsigned& frame) {
    // Digits only: a sign or a number past the largest frame would wrap into another frame.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    unsigned long long value = std::stoull(text);
    if (value > std::numeric_limits<unsigned>::max()) {
        return false;
    }
    frame = unsigned(value);
    return true;
}

InputRecording::LineRead InputRecording::readLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') {
            return LineRead::Line;
        }
        if (line.size() == MAX_LINE_BYTES) {
            return LineRead::TooLong;
        }
        line += char(c);
    }
}

std::string InputRecording::formatLine(const RecordedEvent& recorded) {
    const InputEvent& e = recorded.event;
    std::string line = std::to_string(recorded.frame) + " " + nameOf(e.kind);
    if (isTouch(e.kind)) {
        line += " " + std::to_string(e.touchId) + " " + formatFloat(e.windowPoint.x) + " " +
                formatFloat(e.windowPoint.y);
    } else if (e.kind == Kind::KeyPressed || e.kind == Kind::KeyReleased) {
        line += " " + std::to_string(e.keyCode);
    } else if (e.kind == Kind::StickMoved) {
        line += " " + formatFloat(e.stick.x) + " " + formatFloat(e.stick.y);
    } else if (e.kind == Kind::Wheel) {
        line += " " + formatFloat(e.windowPoint.x) + " " + formatFloat(e.windowPoint.y) + " " +
                formatFloat(e.wheel.x) + " " + formatFloat(e.wheel.y);
    } else if (e.kind == Kind::TextInput && e.text == LINE_BREAK) {
        // Enter while typing ends the line of a text field: a kind of its own, since a line
        // break cannot stand in a line.
        line = std::to_string(recorded.frame) + " " + LINE_BREAK_KIND;
    } else if (e.kind == Kind::TextInput) {
        // The text is the rest of the line; a line break in it would end the record early.
        std::string text = e.text;
        for (char& c : text) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        line += " " + text;
    }
    return line;
}

std::string InputRecording::formatFrameSizeLine(const Size& frameSize) {
    return "# frame_size " + formatFloat(frameSize.width) + " " + formatFloat(frameSize.height);
}

std::optional<Size> InputRecording::parseFrameSizeLine(const std::string& line) {
    float w = 0, h = 0;
    // No surface is smaller than a pixel; "nan" and "inf" read as numbers here, and touch
    // points scaled by them would leave every number behind.
    auto isSide = [](float side) { return std::isfinite(side) && side >= 1.0f; };
    if (std::sscanf(line.c_str(), "# frame_size %f %f", &w, &h) != 2 || !isSide(w) || !isSide(h)) {
        return std::nullopt;
    }
    return Size(w, h);
}

std::optional<RecordedEvent> InputRecording::parseLine(const std::string& line) {
    if (line.empty() || line[0] == '#') {
        return std::nullopt;
    }
    std::istringstream in(line);
    RecordedEvent recorded;
    std::string frameText, kindName;
    if (!(in >> frameText >> kindName) || !parseFrame(frameText, recorded.frame)) {
        return std::nullopt;
    }
    InputEvent& e = recorded.event;
    if (kindName == LINE_BREAK_KIND) {
        e.kind = Kind::TextInput;
        e.text = LINE_BREAK;
        return recorded;
    }
    std::optional<Kind> kind = kindNamed(kindName);
    if (!kind) {
        return std::nullopt;
    }
    e.kind = *kind;
    if (isTouch(e.kind)) {
        if (!(in >> e.touchId >> e.windowPoint.x >> e.windowPoint.y)) {
            return std::nullopt;
        }
    } else if (e.kind == Kind::KeyPressed || e.kind == Kind::KeyReleased) {
        if (!(in >> e.keyCode)) {
            return std::nullopt;
        }
    } else if (e.kind == Kind::StickMoved) {
        // A stick never leaves its square; anything else (or not a number) is no stick.
        if (!(in >> e.stick.x >> e.stick.y) || !(std::fabs(e.stick.x) <= 1.0f) ||
            !(std::fabs(e.stick.y) <= 1.0f)) {
            return std::nullopt;
        }
    } else if (e.kind == Kind::Wheel) {
        // A turn of more notches than a wheel gives in a frame is no wheel either.
        auto isTurn = [](float notches) { return std::fabs(notches) <= kMaxWheelNotches; };
        if (!(in >> e.windowPoint.x >> e.windowPoint.y >> e.wheel.x >> e.wheel.y) ||
            !std::isfinite(e.windowPoint.x) || !std::isfinite(e.windowPoint.y) ||
            !isTurn(e.wheel.x) || !isTurn(e.wheel.y)) {
            return std::nullopt;
        }
    } else if (e.kind == Kind::TextInput) {
        std::string rest;
        std::getline(in, rest);
        e.text = rest.empty() ? rest : rest.substr(1);
    }
    return recorded;
}

}  // namespace lark
