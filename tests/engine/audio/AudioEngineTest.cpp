/*
 * Plays a short sound fixture through the audio engine and checks what it says is playing, what is
 * heard, and how it copes without a file or a device. Effects are handled by the id playEffect
 * returns, while the music is a single track with its own pause and resume. Suspending lies over
 * both: sounds keep their state but are not heard until it is lifted.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"

namespace lark {
namespace {

// Gives each test a new engine that can find the fixture sounds, and puts the shared search paths
// back afterwards.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance()->addSearchPath(MEADOW_TEST_FIXTURES);
        // The engine is a singleton, so one left by an earlier test would bring its sounds,
        // volumes and pauses along.
        AudioEngine::destroyInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override {
        AudioEngine::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(searchPathsBefore);
    }

    // Initialised when the fixture is constructed, which comes before SetUp, so it holds the paths
    // without the fixtures folder.
    const std::vector<std::string> searchPathsBefore = FileUtils::getInstance()->getSearchPaths();
    AudioEngine* audio = nullptr;
};

// These run on SDL's dummy audio driver: sounds play (silently) in real time.
TEST_F(AudioEngineTest, EffectsPlayUnderTheirOwnIdsAndStopOneByOne) {
    const unsigned first = audio->playEffect("sounds/beep.wav");
    // Looping, so it cannot run out by itself before the checks below, however slowly the test
    // runs.
    const unsigned second = audio->playEffect("sounds/beep.wav", true);
    ASSERT_TRUE(audio->hasDevice());
    // The id 0 means that nothing was started.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio->isEffectPlaying(first));

    audio->stopEffect(first);
    EXPECT_FALSE(audio->isEffectPlaying(first));
    EXPECT_TRUE(audio->isEffectPlaying(second));
    audio->stopEffect(first);  // an ended id stops nothing else
    EXPECT_TRUE(audio->isEffectPlaying(second));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(second));
}

TEST_F(AudioEngineTest, MusicPausesResumesAndStops) {
    audio->playBackgroundMusic("sounds/beep.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "stopped music does not resume";
}

// Minimised, the application holds every sound; back, only what the game had not paused
// itself sounds again.
TEST_F(AudioEngineTest, SuspendedEverythingHoldsAndTheGamesOwnPauseOutlastsIt) {
    audio->playBackgroundMusic("sounds/beep.wav", true);
    const unsigned loop = audio->playEffect("sounds/beep.wav", true);
    ASSERT_TRUE(audio->isHeard());
    audio->setSuspended(true);
    EXPECT_FALSE(audio->isHeard());
    EXPECT_TRUE(audio->isEffectPlaying(loop)) << "held, not stopped";
    audio->playEffect("sounds/beep.wav", true);
    audio->playBackgroundMusic("sounds/beep.wav", true);
    EXPECT_FALSE(audio->isHeard()) << "what starts while away waits too";
    audio->setSuspended(false);
    EXPECT_TRUE(audio->isHeard());

    // With the effects gone, isHeard depends on the music alone.
    audio->stopAllEffects();
    audio->pauseBackgroundMusic();
    audio->setSuspended(true);
    audio->setSuspended(false);
    EXPECT_FALSE(audio->isHeard()) << "the game paused the music; coming back keeps it paused";
    audio->setSuspended(true);
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isHeard()) << "resumed while away, it sounds only once back";
    audio->setSuspended(false);
    EXPECT_TRUE(audio->isHeard());
}

TEST_F(AudioEngineTest, MissingSoundsAndASilentDevicePlayNothingAndNeverFail) {
    EXPECT_EQ(audio->playEffect("sounds/none.wav"), 0u);
    audio->playBackgroundMusic("sounds/none.wav");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    AudioEngine::destroyInstance();
    audio = AudioEngine::getInstance();
    // Set on a new engine before the first sound is asked for; the calls below then have to do
    // nothing, and hasDevice stays false.
    audio->setDeviceAllowed(false);
    EXPECT_EQ(audio->playEffect("sounds/beep.wav"), 0u);
    audio->playBackgroundMusic("sounds/beep.wav");
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopEffect(1);
    audio->stopAllEffects();
    audio->setEffectsVolume(2.0f);
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f) << "volumes are clamped to 0-1";
}

}  // namespace
}  // namespace lark
