// Whole runs of the game binary: autoplayed battles on the real content, headless and fast.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works through files alone: play() starts the real binary as a separate process, which
// leaves a JSON report and a log in a folder of the test's own, and the test then judges the run
// by its exit status, that report and that log. Nothing of the game runs inside the test process,
// so no game state leaks from one test to the next.
class BattleEndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        // A random number in the folder's name keeps test processes running at the same time out
        // of each other's saves and reports.
        dir_ = fs::temp_directory_path() / ("meadow-e2e-" + std::to_string(seed()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload makes a failed removal harmless: without it remove_all would
        // throw out of TearDown and fail a test whose checks had passed.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    /// Runs the game with a fresh save of its own; returns its exit status.
    int play(const std::string& name, const std::string& arguments) {
        // The save folder is named after the run, so two play() calls with different names in one
        // test both start from an empty save. A replay depends on this: it has to begin in the
        // same state as the run it repeats.
        const fs::path save = dir_ / (name + "-save");
        fs::create_directories(save);
        // The seed is fixed, so that a run can be repeated and compared. Standard error joins
        // standard output in the log, where a test can search for messages of either kind.
        const std::string command = std::string(MEADOW_GAME_BINARY) +
                                    " --headless --fast --seed 7 --save-dir " + save.string() +
                                    "/ --report " + report(name) + " " + arguments + " > " +
                                    (dir_ / (name + ".log")).string() + " 2>&1";
        // On POSIX systems std::system returns a wait status rather than the plain exit code, so
        // compare the result with 0 and not with a particular code.
        return std::system(command.c_str());
    }
    std::string report(const std::string& name) const { return (dir_ / (name + ".json")).string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Does not fail by itself: a missing file gives empty text, which does not parse and leaves a
    // null document. Callers therefore check IsObject(), directly or through firstBattle(), before
    // they look inside.
    static rapidjson::Document readJson(const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        return doc;
    }
    // Returns a reference into `doc`, which must outlive it; do not pass a temporary. When no
    // battle was reported the result is a shared null value, so a caller's IsObject() check fails
    // cleanly instead of an index going wrong.
    static const rapidjson::Value& firstBattle(const rapidjson::Document& doc) {
        static const rapidjson::Value none;
        if (!doc.IsObject() || !doc.HasMember("battles") || !doc["battles"].IsArray() ||
            doc["battles"].Empty()) {
            return none;
        }
        return doc["battles"][0];
    }

    /// The pictures the run asked for and could not find, comma-separated ("" when none).
    static std::string missingAssets(const rapidjson::Document& doc) {
        if (!doc.IsObject() || !doc.HasMember("missing_assets") ||
            !doc["missing_assets"].IsArray()) {
            // A report without the list gives a text that is not empty, so a comparison with ""
            // fails instead of taking a broken report for a run that missed nothing.
            return "(no missing_assets list)";
        }
        std::string names;
        for (const rapidjson::Value& name : doc["missing_assets"].GetArray()) {
            names += (names.empty() ? "" : ", ") + std::string(name.GetString());
        }
        return names;
    }

    fs::path dir_;
};

TEST_F(BattleEndToEndTest, AutoplayClearsTheFirstStageWithAFreshSave) {
    // 54000 frames are 15 simulated minutes at 60 frames a second, an upper bound for the battle
    // to end in.
    ASSERT_EQ(play("stage0", "--start stage:0 --autoplay --frames 54000"), 0);
    const rapidjson::Document doc = readJson(report("stage0"));
    const rapidjson::Value& battle = firstBattle(doc);
    // This has to stop the test: RapidJSON's operator[] may not be used on a null value, which is
    // what firstBattle() gives when no battle ended.
    ASSERT_TRUE(battle.IsObject()) << "no battle ended";
    EXPECT_STREQ(battle["mode"].GetString(), "stage");
    EXPECT_EQ(battle["stage_id"].GetInt(), 0);
    EXPECT_STREQ(battle["result"].GetString(), "cleared");
    EXPECT_GT(battle["kills"].GetInt(), 0);
    EXPECT_GE(battle["shots"].GetInt(), battle["hits"].GetInt());
    EXPECT_GT(battle["score"].GetInt(), 0);
    // Straight from the command line: the result page still finds its captions.
    EXPECT_EQ(missingAssets(doc), "");
}

TEST_F(BattleEndToEndTest, ShakesAndTheHitStopLeaveAnAutoplayedBattleAsItWas) {
    // Stage 3 with seed 7 has head shots, and so holds frames and shakes the picture.
    ASSERT_EQ(play("motion", "--start stage:3 --autoplay --frames 7000"), 0);
    // The second run differs from the first in --no-motion alone, so any difference in the reports
    // comes from the motion.
    ASSERT_EQ(play("still", "--start stage:3 --autoplay --frames 7000 --no-motion"), 0);
    const rapidjson::Document motion = readJson(report("motion"));
    const rapidjson::Document still = readJson(report("still"));
    const rapidjson::Value& a = firstBattle(motion);
    const rapidjson::Value& b = firstBattle(still);
    ASSERT_TRUE(a.IsObject() && b.IsObject()) << "both battles should end";
    ASSERT_GT(a["head_shots"].GetInt(), 0) << "without a head shot nothing is held";
    // The values are compared as JSON, which lets one loop cover texts and numbers alike; the key
    // is printed to show which of them drifted.
    for (const char* key :
         {"result", "score", "frames", "shots", "hits", "head_shots", "kills", "hp_left"}) {
        EXPECT_TRUE(a[key] == b[key]) << key;
    }
    // This count belongs to the whole run, outside the battle's own entry, so it also covers what
    // came before and after the battle.
    EXPECT_EQ(motion["frames"].GetInt(), still["frames"].GetInt());
}

TEST_F(BattleEndToEndTest, FreeModeEndsWhenTheHitPointsRunOut) {
    // 30 simulated minutes: free mode must get hard enough by then.
    ASSERT_EQ(play("free", "--start free --autoplay --frames 108000"), 0);
    const rapidjson::Document doc = readJson(report("free"));
    const rapidjson::Value& battle = firstBattle(doc);
    ASSERT_TRUE(battle.IsObject()) << "the free run did not end";
    EXPECT_STREQ(battle["mode"].GetString(), "free");
    // An unfinished battle would already have stopped the test above, so "failed" together with no
    // hit points left shows how the run ended, not merely that its frames ran out.
    EXPECT_STREQ(battle["result"].GetString(), "failed");
    EXPECT_EQ(battle["hp_left"].GetInt(), 0);
    EXPECT_GT(battle["score"].GetInt(), 0);
    EXPECT_EQ(missingAssets(doc), "") << "the result page with its submit button";
}

TEST_F(BattleEndToEndTest, AStageTheCatalogLacksIsRefusedOnTheCommandLine) {
    // The battle itself would leave for the menu with a toast (the scene's tests); asked for
    // by the player at start, the game says there is no such stage and stops instead.
    ASSERT_NE(play("absent", "--start stage:999 --frames 120"), 0);
    // The message is looked for in the log because play() sends both output streams there.
    std::ifstream log(path("absent.log"));
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("there is no stage:999"), std::string::npos) << text.str();
    const rapidjson::Document doc = readJson(report("absent"));
    // A refused start still has to write its report; the list of scenes must be present and empty,
    // not absent.
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("scenes") && doc["scenes"].IsArray());
    EXPECT_EQ(doc["scenes"].GetArray().Size(), 0u) << "nothing is shown";
}

TEST_F(BattleEndToEndTest, ABattlePlayedByKeysAloneIsClearedAndReplaysFromItsRecord) {
    const std::string record = path("keys.rec");
    ASSERT_EQ(play("keys", "--start stage:0 --autoplay-keys --frames 6000 --record " + record), 0);
    // The replay is started without --autoplay-keys, so the key presses come from the record and
    // not from a second run of the autoplayer.
    ASSERT_EQ(play("keys-again", "--start stage:0 --frames 6000 --replay " + record), 0);
    const rapidjson::Document played = readJson(report("keys"));
    const rapidjson::Document replayed = readJson(report("keys-again"));
    const rapidjson::Value& battle = firstBattle(played);
    ASSERT_TRUE(battle.IsObject()) << "the battle did not end";
    EXPECT_STREQ(battle["result"].GetString(), "cleared");
    ASSERT_TRUE(replayed.IsObject());
    EXPECT_TRUE(played["battles"] == replayed["battles"]);
    // The result page is left by walking its buttons with the arrows and pressing Enter.
    const auto scenes = replayed["scenes"].GetArray();
    // Two scenes are the battle and the one reached from its result page. The size is asserted
    // first because scenes[1] is read next.
    ASSERT_EQ(scenes.Size(), 2u);
    EXPECT_STREQ(scenes[1]["scene"].GetString(), "ZvMainScene");

    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    // The record is plain text that names its events, so the absence of "touch_" shows that no
    // touch took part in clearing the stage.
    EXPECT_EQ(text.str().find("touch_"), std::string::npos) << "keys alone";
    EXPECT_NE(text.str().find(" key_pressed 32"), std::string::npos) << "Space draws";
}

TEST_F(BattleEndToEndTest, ARecordedBattleReplaysToTheSameReport) {
    const std::string record = path("battle.rec");
    ASSERT_EQ(play("recorded", "--start stage:0 --autoplay --frames 20000 --record " + record), 0);
    ASSERT_EQ(play("replayed", "--start stage:0 --frames 20000 --replay " + record), 0);
    const rapidjson::Document recorded = readJson(report("recorded"));
    const rapidjson::Document replayed = readJson(report("replayed"));
    ASSERT_TRUE(firstBattle(recorded).IsObject()) << "the recorded battle did not end";
    ASSERT_TRUE(replayed.IsObject());
    // The whole lists of battles are compared, each entry with all its members, so a value added
    // to the report later is covered without touching this test.
    EXPECT_TRUE(recorded["battles"] == replayed["battles"]);
    EXPECT_EQ(recorded["frames"].GetInt(), replayed["frames"].GetInt());
}

}  // namespace
