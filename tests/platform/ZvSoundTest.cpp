/*
 * Checks the choice of music track, the music and effect switches, and pausing and resuming.
 * ZvSound reads the switches from ZvGameDatas, and both are singletons, so the fixture turns the
 * switches on before each test and again after it.
 */
#include "platform/ZvSound.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "save/ZvGameDatas.h"
#include "tests/support/TempFolder.h"

namespace {

class SoundTest : public testing::Test {
  protected:
    void SetUp() override {
        lark::FileUtils::getInstance()->setWritablePath(folder.path());
        datas = ZvGameDatas::getInstance();
        datas->setIsMusic(true);
        datas->setIsSound(true);
    }
    void TearDown() override {
        // Stops the track so that no music carries over into the next test.
        sound->stopSoundBackground();
        datas->setIsMusic(true);
        datas->setIsSound(true);
    }
    TempFolder folder;
    ZvGameDatas* datas = nullptr;
    ZvSound* sound = ZvSound::getInstance();
};

TEST_F(SoundTest, TracksByType) {
    EXPECT_STREQ(ZvSound::trackForType(BGM_HOME), "sounds/bgm_home");
    EXPECT_STREQ(ZvSound::trackForType(BGM_STAGE), "sounds/bgm_game1");
    EXPECT_STREQ(ZvSound::trackForType(BGM_FREEMODE), "sounds/bgm_game2");
    // A type without a track of its own falls back to the home music.
    EXPECT_STREQ(ZvSound::trackForType(7), "sounds/bgm_home");
}

TEST_F(SoundTest, MusicOffRemembersTheTypeWithoutPlaying) {
    datas->setIsMusic(false);
    // The type is stored even though nothing plays, so turning music on later can start the right
    // track.
    sound->playSoundBackground(BGM_STAGE);
    EXPECT_FALSE(sound->isPlaySound());
    EXPECT_EQ(sound->getMusicType(), BGM_STAGE);
    datas->setIsMusic(true);
    sound->playSoundBackground(sound->getMusicType());
    EXPECT_TRUE(sound->isPlaySound());
    sound->pauseSoundBackground();
    EXPECT_FALSE(sound->isPlaySound());
    sound->resumeSoundBackground();
    EXPECT_TRUE(sound->isPlaySound());
}

TEST_F(SoundTest, EffectsOffGiveNoId) {
    datas->setIsSound(false);
    // An id of 0 means that no sound was started.
    EXPECT_EQ(sound->playGameSoundLoop("sounds/se_click", true), 0u);
}

}  // namespace
