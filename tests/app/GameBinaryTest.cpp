// Runs the game binary headless, as a player's recorded session would, and reads its report.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class GameBinaryTest : public ::testing::Test {
  protected:
    int runGame(const std::string& arguments) { return runWith("", "--headless " + arguments); }
    /// Runs the game after `environment` (an `env` command line, or nothing).
    int runWith(const std::string& environment, const std::string& arguments) {
        std::string command = environment + " '" + MEADOW_GAME_BINARY + "' --fast --save-dir '" +
                              (dir / "save").string() + "' " + arguments + " 2>'" +
                              (dir / "log.txt").string() + "'";
        return std::system(command.c_str());
    }
    std::string log() { return read(dir / "log.txt"); }
    std::string read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path path(const std::string& name) { return dir / name; }
    /// A run's report without its frame times, which are wall-clock measurements: everything
    /// else replays the same.
    rapidjson::Document replayableReport(const std::string& name) {
        rapidjson::Document report;
        report.Parse(read(path(name)).c_str());
        if (report.IsObject()) {
            EXPECT_TRUE(report.RemoveMember("frame_times")) << name;
        }
        return report;
    }

    TempFolder temp;  // a fresh folder per test, gone afterwards
    fs::path dir = temp.path();
};

TEST_F(GameBinaryTest, SplashSwitchesToTheMainMenuAfterOneSecond) {
    ASSERT_EQ(runGame("--frames 120 --seed 1 --report '" + path("r.json").string() + "'"), 0);
    rapidjson::Document report;
    report.Parse(read(path("r.json")).c_str());
    ASSERT_TRUE(report.IsObject());
    EXPECT_EQ(report["frames"].GetInt(), 120);
    EXPECT_EQ(report["seed"].GetInt(), 1);
    const auto& scenes = report["scenes"].GetArray();
    ASSERT_EQ(scenes.Size(), 2u);
    EXPECT_EQ(scenes[0]["frame"].GetInt(), 0);
    EXPECT_STREQ(scenes[0]["scene"].GetString(), "SplashScene");
    EXPECT_EQ(scenes[1]["frame"].GetInt(), 60);
    EXPECT_STREQ(scenes[1]["scene"].GetString(), "ZvMainScene");
    EXPECT_TRUE(report["missing_assets"].IsArray());
    EXPECT_TRUE(fs::is_directory(path("save"))) << "the save folder is created";

    // One entry of frame times per scene shown, covering every frame of the run.
    const auto& times = report["frame_times"].GetArray();
    ASSERT_EQ(times.Size(), 2u);
    EXPECT_STREQ(times[0]["scene"].GetString(), "SplashScene");
    EXPECT_STREQ(times[1]["scene"].GetString(), "ZvMainScene");
    EXPECT_EQ(times[0]["frames"].GetInt() + times[1]["frames"].GetInt(), 120);
    for (const auto& shown : times) {
        EXPECT_GT(shown["first_ms"].GetDouble(), 0.0);
        EXPECT_LE(shown["p50_ms"].GetDouble(), shown["p99_ms"].GetDouble());
        EXPECT_LE(shown["p99_ms"].GetDouble(), shown["max_ms"].GetDouble());
        EXPECT_GE(shown["over_20ms"].GetInt(), 0);
    }
    EXPECT_LT(times[0]["start_ms"].GetDouble(), times[1]["start_ms"].GetDouble());
}

TEST_F(GameBinaryTest, ARecordedRunReplaysToTheSameReport) {
    // A player taps the menu, presses back at frame 90, which asks whether to quit, and
    // answers yes at frame 110 (the OK button of the question, in window pixels).
    std::ofstream(path("session.txt")) << "# meadow-archer input record v1\n"
                                          "70 touch_began 0 320 500\n"
                                          "71 touch_moved 0 330.5 520.25\n"
                                          "72 touch_ended 0 330.5 520.25\n"
                                          "72 text hello meadow\n"
                                          "90 key_pressed 6\n"
                                          "90 key_released 6\n"
                                          "110 touch_began 0 400 688\n"
                                          "111 touch_ended 0 400 688\n";
    ASSERT_EQ(
        runGame("--frames 300 --seed 5 --replay '" + path("session.txt").string() + "' --record '" +
                path("again.txt").string() + "' --report '" + path("first.json").string() + "'"),
        0);
    ASSERT_EQ(runGame("--frames 300 --seed 5 --replay '" + path("again.txt").string() +
                      "' --report '" + path("second.json").string() + "'"),
              0);
    rapidjson::Document report = replayableReport("first.json");
    ASSERT_TRUE(report.IsObject());
    EXPECT_TRUE(report == replayableReport("second.json"));
    EXPECT_GT(report["frames"].GetInt(), 111) << "the back key alone does not quit";
    EXPECT_LT(report["frames"].GetInt(), 300) << "answering yes ends the run";

    std::string recorded = read(path("again.txt"));
    EXPECT_NE(recorded.find("71 touch_moved 0 330.5 520.25"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("72 text hello meadow"), std::string::npos) << recorded;
}

// Each fixed-seed autoplayed battle ends exactly as the committed figures say: the guard that
// a rework of the battle's code leaves its play unchanged. When a change means to alter play,
// run the command in the message and update tests/fixtures/app/autoplay_battles.json.
TEST_F(GameBinaryTest, FixedSeedAutoplayBattlesEndAsRecorded) {
    rapidjson::Document expected;
    expected.Parse(read(fs::path(MEADOW_TEST_FIXTURES) / "app/autoplay_battles.json").c_str());
    ASSERT_TRUE(expected.IsObject());
    for (const auto& run : expected["runs"].GetArray()) {
        const std::string start = run["start"].GetString();
        const std::string arguments = "--seed 7 --autoplay --start " + start + " --frames " +
                                      std::to_string(run["frames"].GetInt()) + " --report '" +
                                      path("autoplay.json").string() + "'";
        SCOPED_TRACE("meadow-archer --headless --fast " + arguments);
        fs::remove_all(path("save"));  // every run starts as a new player
        ASSERT_EQ(runGame(arguments), 0);
        rapidjson::Document report;
        report.Parse(read(path("autoplay.json")).c_str());
        ASSERT_TRUE(report.IsObject());
        ASSERT_TRUE(report.HasMember("battles")) << "the battle did not end in time";
        const auto& battles = report["battles"].GetArray();
        ASSERT_EQ(battles.Size(), 1u);
        for (const auto& field : run["battle"].GetObject()) {
            const char* name = field.name.GetString();
            ASSERT_TRUE(battles[0].HasMember(name)) << name;
            EXPECT_TRUE(battles[0][name] == field.value) << name;
        }
    }
}

// Recorded on the headless phone's surface, in a landscape window and in a narrow one, each
// replayed on the phone's: the play area is shaped after the recorded surface and every touch
// lands where it was made on it (a landscape record played on another field, its touches
// scaled off their buttons, and the battle never ended).
TEST_F(GameBinaryTest, ARecordedAutoplayBattleReplaysToTheSameEnd) {
    for (const char* surface : {"", " --window 900x600", " --window 400x1000"}) {
        SCOPED_TRACE(std::string("recorded with") + surface);
        fs::remove_all(path("save"));
        ASSERT_EQ(runGame(std::string("--seed 1 --autoplay --start stage:2 --frames 3400") +
                          surface + " --record '" + path("battle.txt").string() + "' --report '" +
                          path("played.json").string() + "'"),
                  0);
        fs::remove_all(path("save"));
        ASSERT_EQ(runGame("--seed 1 --start stage:2 --frames 3400 --replay '" +
                          path("battle.txt").string() + "' --report '" +
                          path("replayed.json").string() + "'"),
                  0);
        rapidjson::Document played = replayableReport("played.json");
        ASSERT_TRUE(played.IsObject());
        ASSERT_TRUE(played.HasMember("battles")) << "the battle did not end in time";
        EXPECT_GT(played["battles"][0]["shots"].GetInt(), 0);
        EXPECT_TRUE(played == replayableReport("replayed.json"));
    }
}

TEST_F(GameBinaryTest, TheEditorOptionOpensTheEditorAndItsBackKeyTheMainMenu) {
    std::ofstream(path("back.txt")) << "# meadow-archer input record v1\n"
                                       "30 key_pressed 6\n"
                                       "30 key_released 6\n";
    ASSERT_EQ(runGame("--editor --frames 60 --replay '" + path("back.txt").string() +
                      "' --report '" + path("r.json").string() + "'"),
              0)
        << log();
    rapidjson::Document report;
    report.Parse(read(path("r.json")).c_str());
    ASSERT_TRUE(report.IsObject());
    const auto& scenes = report["scenes"].GetArray();
    ASSERT_EQ(scenes.Size(), 2u);
    EXPECT_STREQ(scenes[0]["scene"].GetString(), "ZvEditScene");
    EXPECT_STREQ(scenes[1]["scene"].GetString(), "ZvMainScene");
    EXPECT_NE(runGame("--editor --start stage:0 --frames 10"), 0) << "one or the other";
}

TEST_F(GameBinaryTest, BadArgumentsAreRefusedAsUsageErrorsWithAReason) {
    struct Case {
        std::string arguments;
        const char* said;
    };
    const Case cases[] = {
        {"--window 12by7", "expected WxH"},
        {"--window 100x100", "each from 160 to 16384 pixels, got \"100x100\""},
        {"--window 100000x960", "got \"100000x960\""},
        // Digits only: a sign or a space is not part of a size.
        {"--window ' 800x600'", "got \" 800x600\""},
        {"--window 800x+600", "got \"800x+600\""},
        {"--window x600", "expected WxH"},
        {"--window 800x", "expected WxH"},
        // Nothing named (a script's unset variable) is not the option left out.
        {"--window ''", "--window: expected a value, got nothing"},
        {"--report ''", "--report: expected a value, got nothing"},
        {"--record ''", "--record: expected a value, got nothing"},
        {"--screenshot nope", "expected FRAME:PATH"},
        {"--replay '" + path("missing.txt").string() + "'", "File does not exist"},
        {"--start stage:x", "expected free or stage:N, got stage:x"},
        {"--frames 0", "expected a number of frames from 1 to 4294967295, got 0"},
        {"--frames -3", "got -3"},
        {"--frames 4294967296", "got 4294967296"},
        {"--seed many", "--seed"},
        // Past the range the library would clamp it: another run than the one asked for.
        {"--seed 99999999999999999999", "expected a whole number"},
        // Well formed, but the catalog has no such stage: said so, and no battle plays.
        {"--start stage:99", "--start: there is no stage:99"},
        {"--store real", "--store"},
        {"--leaderboard ftp://x/", "expected an http:// URL"},
        {"--no-such-option", "--no-such-option"},
        {"--editor --start stage:0", "excludes"},
        {"--assets '" + dir.string() + "'", "holds no game assets"},
    };
    for (const Case& c : cases) {
        // The library's own codes (105, 109, ...) would tell a script nothing it can rely on.
        const bool framed = c.arguments.find("--frames") != std::string::npos;
        const int status = runGame((framed ? "" : "--frames 10 ") + c.arguments);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.arguments << ": " << status;
        EXPECT_NE(log().find(c.said), std::string::npos) << c.arguments << "\n" << log();
    }
    EXPECT_EQ(runGame("--help >/dev/null"), 0);
    EXPECT_EQ(runGame("--version >'" + path("version.txt").string() + "'"), 0);
    EXPECT_EQ(read(path("version.txt")), std::string("Meadow Archer ") + MEADOW_VERSION + "\n");
    EXPECT_EQ(runGame("--frames 10 --start stage:1"), 0) << log();
}

TEST_F(GameBinaryTest, UnwritablePlacesAndImpossibleInputStopTheRunWithAReason) {
    struct Case {
        std::string environment;
        std::string arguments;
        const char* said;
    };
    std::ofstream(path("apart.rec")) << "10 background\n20 foreground\n";
    std::ofstream(path("quit.rec")) << "5 quit\n";  // the window closed in frame 5
    const std::string offscreen = "env SDL_VIDEODRIVER=offscreen";
    const Case cases[] = {
        {"", "--headless --frames 100 --replay '" + path("apart.rec").string() + "'",
         "comes back from the background without"},
        {offscreen, "--frames 10 --screenshot 4294967296:" + path("a.png").string(),
         "expected FRAME:PATH"},
        {offscreen, "--frames 10 --screenshot -1:" + path("a.png").string(), "expected FRAME:PATH"},
        {offscreen, "--frames 10 --screenshot 2:/proc/shot.png", "cannot write /proc/shot.png"},
        {offscreen, "--frames 10 --screenshot 2:" + path("none/shot.png").string(), "cannot write"},
        // A picture that cannot come is not a quiet success: past --frames, or past a quit.
        {"", "--headless --frames 10 --screenshot 2:" + path("unseen.png").string(),
         "--screenshot needs a window, and --headless has none"},
        {offscreen, "--frames 10 --screenshot 10:" + path("late.png").string(),
         "frame 10 is past the run's last (--frames 10)"},
        {offscreen,
         "--frames 100 --replay '" + path("quit.rec").string() +
             "' --screenshot 50:" + path("after.png").string(),
         "the run ended after 5 frames, before the screenshot of frame 50"},
        // Refused before the run, not found out when a long run is over.
        {"", "--headless --frames 3000 --report /proc/r.json",
         "--report: cannot write /proc/r.json"},
        {"", "--headless --frames 3000 --record " + path("none/r.txt").string(),
         "--record: cannot write"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(runWith(c.environment, c.arguments), 0) << c.arguments;
        EXPECT_NE(log().find(c.said), std::string::npos) << c.arguments << "\n" << log();
    }
    // A folder that exists but takes no files (as root, only such a file system refuses).
    const std::string readOnly = std::string("'") + MEADOW_GAME_BINARY +
                                 "' --headless --frames 10 --save-dir /proc/ 2>'" +
                                 path("log.txt").string() + "'";
    const int refused = std::system(readOnly.c_str());
    EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << refused;
    EXPECT_NE(log().find("--save-dir: cannot write in the save folder /proc/"), std::string::npos)
        << log();
    // Within reach, a picture is written and the run succeeds.
    EXPECT_EQ(runWith(offscreen, "--frames 10 --screenshot 2:" + path("b.png").string()), 0)
        << log();
    EXPECT_TRUE(fs::exists(path("b.png")));
}

TEST_F(GameBinaryTest, AssetsNamedRelativeToTheWorkingFolderAreAllFound) {
    ASSERT_EQ(runWith("cd '" MEADOW_SOURCE_DIR "' &&",
                      "--headless --frames 120 --assets assets --report '" +
                          path("r.json").string() + "'"),
              0)
        << log();
    rapidjson::Document report;
    report.Parse(read(path("r.json")).c_str());
    ASSERT_TRUE(report.IsObject());
    EXPECT_EQ(report["missing_assets"].Size(), 0u) << log();
    EXPECT_STREQ(report["scenes"][1]["scene"].GetString(), "ZvMainScene");
}

TEST_F(GameBinaryTest, WithoutADisplayOrAChosenDriverTheGameSaysSoAndStops) {
    EXPECT_NE(runWith("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--frames 10"), 0);
    EXPECT_NE(log().find("no display"), std::string::npos) << log();
    // A driver chosen on purpose draws unseen, as the screenshots do.
    EXPECT_EQ(runWith("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "--frames 10"),
              0)
        << log();
}

TEST_F(GameBinaryTest, ANormalStartIsQuietAndVerboseBringsTheDetailBack) {
    // The second start reads the save archive the first one wrote; the main menu asks the
    // host for its banner.
    const std::string menu = "--frames 200 --seed 3";
    ASSERT_EQ(runGame(menu), 0) << log();
    ASSERT_EQ(runGame(menu), 0) << log();
    EXPECT_EQ(log().find("desktop host:"), std::string::npos) << log();
    EXPECT_EQ(log().find("entries in the zip file"), std::string::npos) << log();
    ASSERT_EQ(runGame(menu + " --verbose"), 0) << log();
    EXPECT_NE(log().find("desktop host: banner"), std::string::npos) << log();
    EXPECT_NE(log().find("entries in the zip file"), std::string::npos) << log();
}

}  // namespace
