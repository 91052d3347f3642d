/*
 * Checks that input recorded as lines of text replays as the same events in the same frames. The
 * first tests turn single events into lines and back; one then records a session through the
 * director and replays it from the file. The others write record files by hand and load them into
 * a replaying backend, to check how touch points are mapped to another surface and which records
 * are refused. A refused record is not loaded, gives its reason through getError and leaves no
 * events pending.
 */
#include "engine/app/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

#include "engine/app/RecordingBackend.h"
#include "engine/app/ReplayBackend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/scene/Director.h"
#include "tests/support/TempFolder.h"

namespace {

using lark::InputEvent;
using lark::InputRecording;
using Kind = InputEvent::Kind;

TEST(InputRecording, UnreadableLinesAreSkipped) {
    for (const char* line :
         {"", "# comment", "abc", "5 unknown", "5 touch_began 0 1", "x touch_began 0 1 2",
          "-1 quit", "+3 quit", "4294967296 quit", "99999999999 quit", "3x quit", "5 key_released",
          "-", "5 stick 0.5", "5 stick 1.5 0", "5 stick 0 -2", "5 stick nan 0"}) {
        // A frame number is plain digits, without a sign, and has to fit in 32 unsigned bits, so
        // 4294967296 is one too many. Each event kind needs its full set of numbers, and a stick
        // axis has to lie within -1 to 1, which nan does not.
        EXPECT_FALSE(InputRecording::parseLine(line)) << line;
    }
    auto text = InputRecording::parseLine("7 text  two  spaces");
    ASSERT_TRUE(text);
    // Only the one space after the word "text" separates; further spaces belong to what was typed
    // and have to survive.
    EXPECT_EQ(text->event.text, " two  spaces");
    EXPECT_EQ(InputRecording::parseLine("4294967295 quit")->frame, 4294967295u);
    auto quit = InputRecording::parseLine("12 quit");
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->frame, 12u);
    EXPECT_EQ(quit->event.kind, Kind::Quit);
}

TEST(InputRecording, TheWindowLosingTheKeyboardReadsBack) {
    lark::RecordedEvent recorded;
    recorded.frame = 30;
    recorded.event.kind = Kind::FocusLost;
    const std::string line = InputRecording::formatLine(recorded);
    EXPECT_EQ(line, "30 focus_lost");
    auto back = InputRecording::parseLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->event.kind, Kind::FocusLost);
}

TEST(InputRecording, AWheelTurnReadsBackAtItsPointAndAWildOneIsRefused) {
    lark::RecordedEvent recorded;
    recorded.frame = 12;
    recorded.event.kind = Kind::Wheel;
    recorded.event.windowPoint = {270.5f, 480.25f};
    // A third has no exact decimal form, so the line must carry enough digits for the very same
    // float to be read back; the comparison below allows no tolerance.
    recorded.event.wheel = {0.0f, -1.0f / 3.0f};
    const std::string line = InputRecording::formatLine(recorded);
    auto back = InputRecording::parseLine(line);
    ASSERT_TRUE(back) << line;
    EXPECT_EQ(back->event.kind, Kind::Wheel);
    EXPECT_EQ(back->event.windowPoint, recorded.event.windowPoint);
    EXPECT_EQ(back->event.wheel, recorded.event.wheel);
    // In turn: the second wheel number left out, a turn that is not a number, a turn far too
    // large, and a point at infinity.
    for (const char* wild : {"12 wheel 10 10 0", "12 wheel 10 10 0 nan", "12 wheel 10 10 0 1000",
                             "12 wheel inf 10 0 1"}) {
        EXPECT_FALSE(InputRecording::parseLine(wild)) << wild;
    }
}

TEST(InputRecording, AStickLineReadsBackTheSamePush) {
    lark::RecordedEvent recorded;
    recorded.frame = 9;
    recorded.event.kind = Kind::StickMoved;
    recorded.event.stick = {-1.0f / 3.0f, 0.71f};
    const std::string line = InputRecording::formatLine(recorded);
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with "9 stick ".
    EXPECT_EQ(line.rfind("9 stick ", 0), 0u) << line;
    auto back = InputRecording::parseLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame, 9u);
    EXPECT_EQ(back->event.kind, Kind::StickMoved);
    EXPECT_EQ(back->event.stick, recorded.event.stick) << "exactly, as touch points";
}

// Enter while typing arrives as a line break, which ends the name the player typed; recorded
// as a space it would leave the field open in the replay and swallow the keys after it.
TEST(InputRecording, ALineBreakTypedComesBackAsALineBreak) {
    lark::RecordedEvent recorded;
    recorded.frame = 40;
    recorded.event.kind = Kind::TextInput;
    recorded.event.text = "\n";
    const std::string line = InputRecording::formatLine(recorded);
    EXPECT_EQ(line, "40 text_break");
    auto back = InputRecording::parseLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame, 40u);
    EXPECT_EQ(back->event.kind, Kind::TextInput);
    EXPECT_EQ(back->event.text, "\n");
    // Text around a line break still reads as text with a space.
    recorded.event.text = "Robin\nHood";
    EXPECT_EQ(InputRecording::parseLine(InputRecording::formatLine(recorded))->event.text,
              "Robin Hood");
}

TEST(InputRecording, WhatIsRecordedComesBackInTheSameFrames) {
    namespace fs = std::filesystem;
    TempFolder temp;
    fs::path file = temp.file("record.txt");
    lark::Director* director = lark::Director::getInstance();
    director->reset();

    auto device = std::make_unique<lark::HeadlessBackend>();
    // The recording backend takes ownership of the device, so a plain pointer is kept to push
    // events into it from below while the director polls through the recorder.
    lark::HeadlessBackend* headless = device.get();
    director->setBackend(std::make_unique<lark::RecordingBackend>(std::move(device), file));
    auto event = [](Kind kind, float x, float y, int key = 0, std::string text = "") {
        InputEvent e;
        e.kind = kind;
        e.touchId = 1;
        e.windowPoint = {x, y};
        e.keyCode = key;
        e.text = std::move(text);
        return e;
    };
    // The coordinates 0.1, 1135.9 and a third are not exact in binary, so a line written with too
    // few digits would show up as a different point after the replay.
    const InputEvent frame1[] = {event(Kind::TouchBegan, 0.1f, 1135.9f),
                                 event(Kind::TextInput, 0, 0, 0, "line\nbreak")};
    const InputEvent frame3[] = {event(Kind::TouchEnded, 1.0f / 3.0f, 2.0f),
                                 event(Kind::KeyReleased, 0, 0, 6)};
    // Frame 0 passes without input, so the events pushed next are polled in frame 1.
    director->stepFrame();
    for (const InputEvent& e : frame1) {
        headless->pushEvent(e);
    }
    // The first of these two steps takes in the events of frame 1 and the second is an empty frame
    // 2, which puts the next events in frame 3. The gap shows that frame numbers are recorded, not
    // just the order of events.
    director->stepFrame();
    director->stepFrame();
    for (const InputEvent& e : frame3) {
        headless->pushEvent(e);
    }
    director->stepFrame();
    // Starts the director over before the replay, whose frames have to count from 0 again for the
    // events to fall due in frames 1 and 3.
    director->reset();

    auto replayer =
        std::make_unique<lark::ReplayBackend>(std::make_unique<lark::HeadlessBackend>(), file);
    ASSERT_TRUE(replayer->isLoaded());
    ASSERT_EQ(replayer->getPendingCount(), 4u);
    // The director is about to own the replayer; this pointer lets the test poll it directly.
    lark::ReplayBackend* replay = replayer.get();
    director->setBackend(std::move(replayer));
    std::vector<std::pair<unsigned, InputEvent>> seen;
    // Frames 0 to 4 run, one more than the record has, so an event coming a frame late would be
    // seen and noted with the wrong number.
    for (unsigned frame = 0; frame < 5; ++frame) {
        InputEvent e;
        // Polled here before the step, while the director still shows the current frame number.
        // The other way round, the step would take the events first and the test would see none of
        // them.
        while (replay->pollEvent(e)) {
            seen.emplace_back(director->getTotalFrames(), e);
        }
        director->stepFrame();
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, 1u);
    EXPECT_EQ(seen[0].second.windowPoint, frame1[0].windowPoint) << "points read back exactly";
    EXPECT_EQ(seen[1].second.text, "line break");
    EXPECT_EQ(seen[2].first, 3u);
    EXPECT_EQ(seen[2].second.windowPoint, frame3[0].windowPoint);
    EXPECT_EQ(seen[3].second.kind, Kind::KeyReleased);
    EXPECT_EQ(seen[3].second.keyCode, 6);
    director->reset();
}

TEST(InputRecording, LinesThatCannotBeReadAreCountedFromTheFirst) {
    TempFolder temp;
    std::filesystem::path file = temp.file("record-typos.txt");
    std::ofstream(file) << InputRecording::HEADER << "\n"
                        << InputRecording::formatFrameSizeLine(lark::Size(540, 960)) << "\n"
                        << "\n"
                        << "# a comment is no typo\n"
                        << "5 touch_began 0 270 480\n"
                        << "6 touch_began 270 480\n"  // the finger's id left out
                        << "7 touch_ended 0 270 480\n"
                        << "8 tuoch_began 0 1 2\n";
    lark::Director::getInstance()->reset();
    lark::ReplayBackend replay(std::make_unique<lark::HeadlessBackend>(), file);
    ASSERT_TRUE(replay.isLoaded()) << replay.getError();
    EXPECT_EQ(replay.getPendingCount(), 2u);
    EXPECT_EQ(replay.getSkippedLineCount(), 2u);
    EXPECT_EQ(replay.getFirstSkippedLine(), 6u);
}

TEST(InputRecording, PointsRecordedOnAnotherSurfaceKeepTheirPlaceOnScreen) {
    namespace fs = std::filesystem;
    TempFolder temp;
    fs::path file = temp.file("record-scaled.txt");
    std::ofstream(file) << InputRecording::HEADER << "\n"
                        << InputRecording::formatFrameSizeLine(lark::Size(540, 960)) << "\n"
                        << "0 touch_began 0 270 480\n";
    lark::Director::getInstance()->reset();
    // The device has another size than the 540 x 960 of the record, and no viewport has been set,
    // so the surfaces' sizes are all there is to go by. The recorded point is the centre of its
    // surface and has to come out as the centre of this one, (320, 568).
    lark::ReplayBackend replay(std::make_unique<lark::HeadlessBackend>(lark::Size(640, 1136)),
                               file);
    InputEvent e;
    ASSERT_TRUE(replay.pollEvent(e));
    EXPECT_FLOAT_EQ(e.windowPoint.x, 320);
    EXPECT_FLOAT_EQ(e.windowPoint.y, 568);
}

// The director shows the whole design area centred in any window: a record made in a window of
// another shape (a landscape one has margins at its sides) replays its touches on the same
// buttons. Scaling each axis apart moved them off the buttons, and the battle played otherwise.
TEST(InputRecording, PointsRecordedOnASurfaceOfAnotherShapeLandOnTheSameDesignPoint) {
    // The scale is the smaller of the two axis ratios, and what is left over is split into equal
    // margins. For 1280 x 568 that is min(2, 0.5) = 0.5 with side margins of (1280 - 320) / 2 =
    // 480, so (500, 500) is design point ((500 - 480) / 0.5, 500 / 0.5) = (40, 1000). On 320 x
    // 2000 the same design point lies at (40 * 0.5, 1000 * 0.5 + 716) = (20, 1216).
    const lark::Size design(640, 1136);
    const struct {
        lark::Size recorded;
        lark::Vec2 point;
        lark::Size device;
        lark::Vec2 expected;
    } cases[] = {
        // Design (40, 1000) from the top left on each surface.
        {{1280, 568}, {500, 500}, {640, 1136}, {40, 1000}},   // margins of 480 at the sides
        {{320, 2000}, {20, 1216}, {640, 1136}, {40, 1000}},   // margins of 716 above and below
        {{640, 1136}, {40, 1000}, {1280, 568}, {500, 500}},   // and the other way round
        {{1280, 568}, {500, 500}, {320, 2000}, {20, 1216}},   // landscape to tall
        {{1280, 2272}, {80, 2000}, {640, 1136}, {40, 1000}},  // the same shape, twice the size
    };
    for (const auto& c : cases) {
        const lark::Vec2 mapped =
            lark::ReplayBackend::mapPoint(c.point, c.recorded, c.device, design);
        EXPECT_NEAR(mapped.x, c.expected.x, 0.01f) << c.recorded.width << "x" << c.recorded.height;
        EXPECT_NEAR(mapped.y, c.expected.y, 0.01f) << c.recorded.width << "x" << c.recorded.height;
    }

    // Through the replaying device, once the director has told it the design area.
    TempFolder temp;
    const std::string file = temp.file("landscape.txt");
    std::ofstream(file) << InputRecording::HEADER << "\n"
                        << InputRecording::formatFrameSizeLine(lark::Size(1280, 568)) << "\n"
                        << "0 touch_began 0 500 500\n";
    lark::Director::getInstance()->reset();
    lark::ReplayBackend replay(std::make_unique<lark::HeadlessBackend>(design), file);
    // Has to come before the poll: the design area is needed to work out the margins of the
    // recorded landscape surface, and pollEvent hands out points already mapped.
    replay.setViewport(lark::Rect(0, 0, 640, 1136), design);
    InputEvent e;
    ASSERT_TRUE(replay.pollEvent(e));
    EXPECT_NEAR(e.windowPoint.x, 40, 0.01f);
    EXPECT_NEAR(e.windowPoint.y, 1000, 0.01f);
}

// A frame size that no surface has is no frame size: the record replays as it stands, as
// without that line, instead of scaling every point to NaN or infinity.
TEST(InputRecording, FrameSizesNoSurfaceHasAreUnreadable) {
    for (const char* line :
         {"# frame_size nan 960", "# frame_size 540 nan", "# frame_size inf 960",
          "# frame_size 540 -inf", "# frame_size 1e-30 960", "# frame_size 0 960",
          "# frame_size 540 -960", "# frame_size 540 1e39"}) {
        // Besides nan, infinity, zero and negative sizes, this covers 1e39, which is beyond the
        // range of a float, and 1e-30, which is positive but would blow up any scale divided by
        // it. The smallest size accepted below is 1 x 1.
        EXPECT_FALSE(InputRecording::parseFrameSizeLine(line)) << line;
    }
    auto size = InputRecording::parseFrameSizeLine("# frame_size 540 960");
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, lark::Size(540, 960));
    EXPECT_TRUE(InputRecording::parseFrameSizeLine("# frame_size 1 1"));
}

// A record out of order, or one that leaves the game in the background (where no frame ever
// passes), is refused whole rather than replayed, which would hang or skip input.
TEST(InputRecording, RecordsThatCannotHaveHappenedAreRefusedWithTheReason) {
    struct Case {
        const char* lines;
        const char* reason;  // "" when the record replays
    };
    // Frame numbers may repeat but not go down. A background event has to be followed by a
    // foreground event of the same frame, since no frame passes while the game is away, and no
    // other event may stand between them. Events in the reasons are counted from 1, so "event 2
    // (frame 3)" is the second line after the header.
    const Case cases[] = {
        {"5 touch_began 0 1 1\n5 touch_ended 0 1 1\n9 quit\n", ""},
        {"10 background\n10 foreground\n12 key_pressed 6\n", ""},
        {"10 background\n10 quit\n", "ends with the game in the background"},
        {"5 touch_began 0 1 1\n3 touch_ended 0 1 1\n", "event 2 (frame 3) comes after frame 5"},
        {"10 background\n20 foreground\n", "comes back from the background without"},
        {"10 foreground\n", "comes back from the background without"},
        {"10 background\n10 background\n", "goes to the background twice"},
        {"10 background\n10 touch_began 0 1 1\n10 foreground\n", "while the game is in the"},
        {"10 background\n", "ends with the game in the background"},
    };
    TempFolder temp;
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the text is in the
        // file before the backend opens it. Opening it also empties the file of the case before.
        std::ofstream(temp.file("r.txt")) << InputRecording::HEADER << "\n" << c.lines;
        lark::ReplayBackend replay(std::make_unique<lark::HeadlessBackend>(), temp.file("r.txt"));
        EXPECT_EQ(replay.isLoaded(), std::string(c.reason).empty()) << c.lines;
        // Searching for an empty string succeeds in any text, so for a record that replays this
        // line demands nothing and the isLoaded check decides.
        EXPECT_NE(replay.getError().find(c.reason), std::string::npos)
            << c.lines << " gave: " << replay.getError();
        if (!replay.isLoaded()) {
            EXPECT_EQ(replay.getPendingCount(), 0u) << c.lines;
        }
    }
    lark::ReplayBackend missing(std::make_unique<lark::HeadlessBackend>(), temp.file("none.txt"));
    EXPECT_FALSE(missing.isLoaded());
    EXPECT_EQ(missing.getError(), "it cannot be opened");
}

// A record is read within its limits: one endless line (/dev/zero) or more events than any
// session makes ends the read with the reason instead of taking memory without end.
TEST(InputRecording, RecordsPastTheirLimitsAreRefusedAndAPipeStillReplays) {
    TempFolder temp;
    const std::string longest(InputRecording::MAX_LINE_BYTES, 'x');
    struct Case {
        std::string text;
        const char* reason;  // "" when the record replays
    };
    // The first comment line is exactly 4096 bytes long and passes; the second has one byte more
    // and is refused, though a comment holds no event. The last has no line break at its end, so
    // the limit has to hold for an unfinished line too.
    const Case cases[] = {
        {"#" + longest.substr(1) + "\n5 quit\n", ""},
        {"#" + longest + "\n5 quit\n", "line 2 is longer than 4096 bytes"},
        {"5 text " + longest, "line 2 is longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        std::ofstream(temp.file("r.txt")) << InputRecording::HEADER << "\n" << c.text;
        lark::ReplayBackend replay(std::make_unique<lark::HeadlessBackend>(), temp.file("r.txt"));
        EXPECT_EQ(replay.isLoaded(), std::string(c.reason).empty()) << c.reason;
        EXPECT_NE(replay.getError().find(c.reason), std::string::npos) << replay.getError();
    }

    // This device gives zero bytes without a line break or an end, so the test returns only if the
    // reader gives up by itself once the limit is passed.
    lark::ReplayBackend zeros(std::make_unique<lark::HeadlessBackend>(), "/dev/zero");
    EXPECT_FALSE(zeros.isLoaded());
    EXPECT_EQ(zeros.getError(), "line 1 is longer than 4096 bytes");

    {
        std::ofstream many(temp.file("many.txt"));
        // The "<=" writes one event more than the limit, 1000001 in all. They share a frame, so
        // the order of frames is no reason to refuse them.
        for (size_t i = 0; i <= InputRecording::MAX_EVENTS; ++i) {
            many << "7 quit\n";
        }
    }
    lark::ReplayBackend many(std::make_unique<lark::HeadlessBackend>(), temp.file("many.txt"));
    EXPECT_FALSE(many.isLoaded());
    EXPECT_EQ(many.getError(), "it holds more than 1000000 events");
    EXPECT_EQ(many.getPendingCount(), 0u);

    // `--replay <(...)` hands the game a pipe, which is read as it comes.
    const std::string fifo = temp.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing waits until somebody opens it for reading, and the other way
    // round. The writer therefore needs its own thread; on one thread the test would hang here.
    // What is read from a pipe is gone, so the record has to be loaded in a single pass.
    std::thread writer([&] { std::ofstream(fifo) << "3 key_pressed 6\n4 key_released 6\n"; });
    lark::ReplayBackend piped(std::make_unique<lark::HeadlessBackend>(), fifo);
    writer.join();
    EXPECT_TRUE(piped.isLoaded()) << piped.getError();
    EXPECT_EQ(piped.getPendingCount(), 2u);
}

}  // namespace
