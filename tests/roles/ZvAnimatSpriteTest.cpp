/*
 * Checks how a sprite animation steps through its frames: the order of reports, loop counting,
 * display times and the choice of picture. Each test sets up a sprite with setAnimat and moves
 * time by hand through play(), which passes a fixed dt to update and collects the delegate's
 * reports together with the frame number after each step. The sprite keeps its position between
 * two play() calls, while the log starts empty each time. Only the picture test needs a world and
 * a loaded sheet; frame counting works without either.
 */
#include "roles/ZvAnimatSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoleTestWorld.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

/// Writes down frame reports ("f<n>") and the end of play ("end") in order.
class FrameLog : public ZvAnimatSpriteDelegate {
  public:
    void onFrameChanged(ZvAnimatSprite*, uint16_t frameNumber) override {
        log.push_back("f" + std::to_string(frameNumber));
    }
    void onAnimatFinished(ZvAnimatSprite*) override { log.push_back("end"); }
    std::vector<std::string> log;
};

struct Played {
    std::vector<std::string> log;
    std::vector<uint16_t> onScreen;  // frame number after each step
};

// The result holds a copy of the log, so a test can call this several times on one sprite and look
// at each stretch of play by itself.
Played play(ZvAnimatSprite* sprite, int steps, float dt) {
    FrameLog listener;
    sprite->setDelegate(&listener);
    Played out;
    for (int i = 0; i < steps; ++i) {
        sprite->update(dt);
        out.onScreen.push_back(sprite->getCurFrame());
    }
    // The listener lives on this function's stack, so the sprite has to forget it before the
    // return; a later update would otherwise report to a dead object.
    sprite->setDelegate(nullptr);
    out.log = listener.log;
    return out;
}

using Log = std::vector<std::string>;

TEST(ZvAnimatSpriteTest, OneLoopReportsEachFrameThenTheLoopFrameAndTheEnd) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 0, 4, 0, 0.1f, 0, 1);
    Played p = play(sprite, 5, 0.1f);
    // Frame 0 is up from the start and is not reported. Steps 1 to 3 bring up frames 1 to 3, step
    // 4 completes the loop and reports loop frame 0 followed by the end, and step 5 adds nothing.
    EXPECT_EQ(p.log, (Log{"f1", "f2", "f3", "f0", "end"}));
    EXPECT_EQ(p.onScreen, (std::vector<uint16_t>{1, 2, 3, 3, 3}));  // rests on frame 3
    EXPECT_TRUE(sprite->isFinished());
}

TEST(ZvAnimatSpriteTest, EndlessPlayCyclesAndNeverFinishes) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 0, 4, 0, 0.1f, 0, 0);
    Played p = play(sprite, 9, 0.1f);
    // A loop count of 0 means endless play. With four frames, steps 4 and 8 come back to frame 0
    // and no end is logged.
    EXPECT_EQ(p.log, (Log{"f1", "f2", "f3", "f0", "f1", "f2", "f3", "f0", "f1"}));
    EXPECT_FALSE(sprite->isFinished());
}

TEST(ZvAnimatSpriteTest, TheStartingLoopFrameIsNotReportedUntilPlayComesBack) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 5, 3, 6, 0.1f, 0, 0);  // frames 5..7, starting at 6
    EXPECT_EQ(sprite->getCurFrame(), 6);
    Played p = play(sprite, 3, 0.1f);
    // After the last frame, 7, play wraps to the first frame, 5, and not to the loop frame; 6 is
    // reported only when play reaches it again.
    EXPECT_EQ(p.log, (Log{"f7", "f5", "f6"}));
}

TEST(ZvAnimatSpriteTest, LoopFrameIsClampedIntoTheFrames) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    // The valid frames are 5 to 5 + 3 - 1 = 7, so a loop frame of 1 is raised to 5 and the 40
    // below is lowered to 7.
    sprite->setAnimat("fx_none_", 5, 3, 1, 0.1f, 0, 0);
    EXPECT_EQ(sprite->getCurFrame(), 5);
    sprite->setAnimat("fx_none_", 5, 3, 40, 0.1f, 0, 0);
    EXPECT_EQ(sprite->getCurFrame(), 7);
}

TEST(ZvAnimatSpriteTest, OneFrameTwoLoopsReportsOnlyAtTheEnd) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 0, 1, 0, 0.1f, 0, 2);
    // With a single frame, each step of 0.1 s completes one loop. The first of the two loops
    // passes without a report.
    Played first = play(sprite, 1, 0.1f);
    EXPECT_TRUE(first.log.empty());
    Played second = play(sprite, 1, 0.1f);
    EXPECT_EQ(second.log, (Log{"f0", "end"}));
}

TEST(ZvAnimatSpriteTest, DisplayTimesFollowSpecialDelaysAndTheSpeedRatio) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 0, 4, 0, 0.1f, 0, 0);
    sprite->setSpecialDelay(2, 0.5f);
    // The ratio multiplies the display time, so 2 slows play down. It applies from the next frame
    // change on, because the delay of the frame already showing was fixed earlier.
    sprite->setFrameSpeedRatio(2.0f);
    EXPECT_FLOAT_EQ(sprite->getCurDelay(), 0.1f);  // the first frame keeps the plain delay
    play(sprite, 1, 0.1f);                         // frame 1: 0.1 x 2
    EXPECT_FLOAT_EQ(sprite->getCurDelay(), 0.2f);
    play(sprite, 1, 0.2f);  // frame 2: 0.5 x 2
    EXPECT_EQ(sprite->getCurFrame(), 2);
    EXPECT_FLOAT_EQ(sprite->getCurDelay(), 1.0f);
    // Nine steps of 0.1 s stay below the 1.0 s this frame is due; the tenth completes it.
    Played held = play(sprite, 9, 0.1f);
    EXPECT_TRUE(held.log.empty());
    Played moved = play(sprite, 1, 0.1f);
    EXPECT_EQ(moved.log, (Log{"f3"}));
    // The ratio has an upper limit of 5, so 8 reads back as 5.
    sprite->setFrameSpeedRatio(8.0f);
    EXPECT_FLOAT_EQ(sprite->getFrameSpeedRatio(), 5.0f);
}

TEST(ZvAnimatSpriteTest, ALongStepAdvancesOneFrameOnly) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->setAnimat("fx_none_", 0, 4, 0, 0.1f, 0, 0);
    // A step of 1.0 s covers ten delays of 0.1 s, yet only frame 1 comes up.
    Played p = play(sprite, 1, 1.0f);
    EXPECT_EQ(p.log, (Log{"f1"}));
    // The time left over is dropped: the next frame needs its own full delay.
    Played q = play(sprite, 1, 0.05f);
    EXPECT_TRUE(q.log.empty());
}

TEST(ZvAnimatSpriteTest, IdleSpriteAndEmptyAnimationPlayNothing) {
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    // A sprite that was never given an animation already counts as finished.
    EXPECT_TRUE(sprite->isFinished());
    EXPECT_TRUE(play(sprite, 3, 0.5f).log.empty());
    sprite->setAnimat("fx_none_", 0, 0, 0, 0.1f, 0, 0);
    EXPECT_TRUE(play(sprite, 3, 0.5f).log.empty());
}

TEST(ZvAnimatSpriteTest, PicturesComeFromTheSheetOrFromFilesAndMissingOnesKeepTheLast) {
    roletest::RoleTestWorld world;
    lark::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("fx_role.plist");
    ZvAnimatSprite* sprite = ZvAnimatSprite::createAnimat();
    sprite->retain();
    sprite->setAnimat("fx_melee_sd_", 0, 3, 0, 0.1f, 0, 0);  // frame 2 is not in the sheet
    lark::SpriteFrame* first = sprite->getCurFrameSprite();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), first);
    play(sprite, 1, 0.1f);
    lark::SpriteFrame* second = sprite->getCurFrameSprite();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    play(sprite, 1, 0.1f);
    // The two getters differ here: one looks up the picture of the current frame and finds none,
    // the other answers what the sprite displays.
    EXPECT_EQ(sprite->getCurFrameSprite(), nullptr);
    EXPECT_EQ(sprite->getSpriteFrame(), second);  // still the last picture there was

    sprite->setAnimat("fx_single_", 0, 2, 0, 0.1f, 1, 0);  // separate picture files
    ASSERT_NE(sprite->getCurFrameSprite(), nullptr);
    EXPECT_FLOAT_EQ(sprite->getCurFrameSprite()->getRect().size.height, 10);
    sprite->release();
}

}  // namespace
