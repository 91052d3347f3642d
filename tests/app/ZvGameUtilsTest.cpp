/*
 * Checks the game's helpers for random draws, stat ratios, player names, frame animations and
 * button layout. The random tests set the state of the C library's 48-bit generator, so that a
 * chosen draw comes next and rounding at the edges of a range can be tested exactly. The picture
 * tests load a small fixture atlas into the shared frame cache and empty it at their end.
 */
#include "app/ZvGameUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/action/Animation.h"
#include "engine/base/MissingAssets.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Sets the generator so that its next lrand48() returns `draw`: the state before it is the
// inverse step of the 48-bit congruence X' = a X + c.
void makeNextDraw(long draw) {
    constexpr uint64_t a = 0x5DEECE66DULL, c = 0xB, mask = (1ULL << 48) - 1;
    uint64_t inverse = 1;  // Newton's iteration for a^-1 modulo 2^48
    for (int i = 0; i < 6; ++i) {
        // Each round doubles the number of correct low bits. An odd multiplier makes the start
        // value 1 right in its lowest bit, so six rounds give 64 bits, more than the 48 needed.
        inverse = (inverse * (2 - a * inverse)) & mask;
    }
    // lrand48() returns the top 31 of the 48 state bits, so the draw goes above 17 low bits, which
    // may be anything and are left zero.
    uint64_t next = uint64_t(draw) << 17;
    // For draw 0 the subtraction wraps below zero, which is harmless because the mask reduces the
    // result modulo 2^48.
    uint64_t state = ((next - c) * inverse) & mask;
    // seed48() takes the lowest 16 bits first.
    unsigned short words[3] = {uint16_t(state), uint16_t(state >> 16), uint16_t(state >> 32)};
    seed48(words);
}

TEST(ZvGameUtils, RandomIntEdgesIncludingTheLargestDraw) {
    const long largest = 0x7fffffffL;
    makeNextDraw(largest);
    ASSERT_EQ(lrand48(), largest) << "the helper must reach the largest draw";

    struct Case {
        long draw;
        int a, b, expected;
    };
    // A draw is scaled by 2^31 onto the b - a + 1 values: 2^30 is one half, and half of the ten
    // values 0..9 gives 5. In single precision the largest draw rounds up to 2^31, a full 1.0 that
    // would land one past b, yet b is expected. 2^30 - 128 is exact in single precision and stays
    // just under one half, hence 0.
    const Case cases[] = {
        {0, 5, 5, 5},
        {largest, 5, 5, 5},
        {largest, 0, 10001, 10001},
        {0, -3, 3, -3},
        {largest, -3, 3, 3},
        {1L << 30, 0, 9, 5},
        {(1L << 30) - 1, 0, 1, 1},  // in single precision 2^30 - 1 rounds to 2^30
        {(1L << 30) - 128, 0, 1, 0},
    };
    for (const Case& c : cases) {
        makeNextDraw(c.draw);
        EXPECT_EQ(ZvGameUtils::getRandomInt(c.a, c.b), c.expected)
            << "draw " << c.draw << " in " << c.a << ".." << c.b;
    }
    ZvGameUtils::setRandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        int v = ZvGameUtils::getRandomInt(-2, 2);
        ASSERT_TRUE(v >= -2 && v <= 2) << v;
    }
}

TEST(ZvGameUtils, RandomBoolEdges) {
    ZvGameUtils::setRandomSeed(3);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_FALSE(ZvGameUtils::getRandomBool(0.0f));
    }
    // k = 10000 or 10001 fail even at 100 percent; k = 4999 passes 50, 5000 does not.
    auto drawFor = [](int k) { return long((double(k) / 10002.0) * 2147483648.0) + 1; };
    // One value of k spans about 214705 draws (2^31 / 10002). drawFor() takes the start of that
    // span, and its + 1 makes up for the fraction cut off by the conversion to long.
    struct Case {
        int k;
        float percent;
        bool expected;
    };
    const Case cases[] = {{0, 100, true},      {9999, 100, true}, {10000, 100, false},
                          {10001, 100, false}, {4999, 50, true},  {5000, 50, false}};
    for (const Case& c : cases) {
        makeNextDraw(drawFor(c.k));
        EXPECT_EQ(ZvGameUtils::getRandomInt(0, 10001), c.k) << "the draw must give k";
        // The check above has used up the draw, so the generator is set again for the same k.
        makeNextDraw(drawFor(c.k));
        EXPECT_EQ(ZvGameUtils::getRandomBool(c.percent), c.expected)
            << "k " << c.k << " at " << c.percent;
    }
}

TEST(ZvGameUtils, SameSeedSameSequence) {
    ZvGameUtils::setRandomSeed(99);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(ZvGameUtils::getRandomInt(0, 1000));
    }
    ZvGameUtils::setRandomSeed(99);
    for (int v : first) {
        EXPECT_EQ(ZvGameUtils::getRandomInt(0, 1000), v);
    }
    // Drawing numbers does not change the seed that is reported.
    EXPECT_EQ(ZvGameUtils::getRandomSeed(), 99);
}

TEST(ZvGameUtils, StatRatioClamps) {
    EXPECT_FLOAT_EQ(ZvGameUtils::getStatRatio(-20), 0.0f);
    EXPECT_FLOAT_EQ(ZvGameUtils::getStatRatio(150), 1.0f);
    EXPECT_FLOAT_EQ(ZvGameUtils::getStatRatio(37), 0.37f);
}

TEST(ZvGameUtils, CheckPlayerNameKeepsEightAsciiLettersAndDigitsOfTheFirstSixteenBytes) {
    struct Case {
        std::string in, out;
    };
    // Dropping the underscore from Bob_Smith#1 leaves eight characters before the 1 is reached.
    // The zero byte ends the name, and its string needs an explicit length because a plain literal
    // would stop there too. Player stands in when nothing is left.
    const Case cases[] = {
        {"Bob_Smith#1", "BobSmith"},
        {"abcdefghijKL", "abcdefgh"},
        {"!@#$%^&*()-_=+[]{};:", "Player"},
        {"", "Player"},
        {"...............Z", "Z"},
        {"................Z", "Player"},  // byte 17 is never looked at
        {std::string("ab\0cd", 5), "ab"},
        {"\xc3\xa9t\xc3\xa9 42", "t42"},  // bytes of non-ASCII letters are dropped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZvGameUtils::checkPlayerName(c.in), c.out) << c.in;
    }
}

TEST(ZvGameUtils, CreateAnimatNamesFramesWithIndexAndEnd) {
    lark::FileUtils::getInstance()->setAssetsRoot(MEADOW_TEST_FIXTURES);
    auto* cache = lark::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("atlas/mini.plist");
    // One picture is registered under four names, so the patterns below find frames without
    // needing more fixture files.
    lark::SpriteFrame* block = cache->getSpriteFrameByName("mini_block.png");
    for (const char* name : {"ex_1.png", "ex_2.png", "ex_3.png", "ex_3_of_4.png"}) {
        cache->addSpriteFrame(block, name);
    }
    lark::Animation* plain = ZvGameUtils::createAnimat("ex_%d.png", 1, 3, 0.1f, 2);
    EXPECT_EQ(plain->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(plain->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(plain->getLoops(), 2u);

    lark::MissingAssets::getInstance().clear();
    // The numbers are the first index and the count, and the second %d receives their sum: 2 + 2
    // asks for ex_2_of_4.png and ex_3_of_4.png. The second alone was registered, so one frame is
    // made and the other is noted as missing.
    lark::Animation* withEnd = ZvGameUtils::createAnimat("ex_%d_of_%d.png", 2, 2, 0.1f, 1);
    EXPECT_EQ(withEnd->getFrames().size(), 1u);
    EXPECT_TRUE(lark::MissingAssets::getInstance().contains("ex_2_of_4.png"));

    // A pattern that asks printf for anything but integers makes no frames.
    EXPECT_TRUE(ZvGameUtils::createAnimat("ex_%s.png", 1, 3, 0.1f, 1)->getFrames().empty());
    cache->removeSpriteFrames();
}

TEST(ZvGameUtils, ButtonDecorationCentresTheRow) {
    auto* cache = lark::SpriteFrameCache::getInstance();
    lark::FileUtils::getInstance()->setAssetsRoot(MEADOW_TEST_FIXTURES);
    cache->addSpriteFramesWithFile("atlas/mini.plist");  // block 24 x 34, turned 18 x 12
    lark::Node* button = lark::Node::create();
    button->setContentSize(lark::Size(200, 80));

    lark::Sprite* text = ZvGameUtils::createBtnText(button, "mini_turned.png");
    EXPECT_EQ(text->getPosition(), lark::Vec2(100, 40));

    lark::Node* iconRow = lark::Node::create();
    iconRow->setContentSize(lark::Size(200, 80));
    ZvGameUtils::createBtnIconAndText(iconRow, "mini_block.png", "mini_turned.png", 10);
    ASSERT_EQ(iconRow->getChildrenCount(), 2u);
    // The row is 24 + 10 + 18 = 52 wide, so it starts at (200 - 52) / 2 = 74. The positions are
    // left edges, which puts the text at 74 + 24 + 10 = 108.
    EXPECT_EQ(iconRow->getChildren()[0]->getPosition(), lark::Vec2((200 - 52) / 2.0f, 40));
    EXPECT_EQ(iconRow->getChildren()[1]->getPosition(), lark::Vec2(74 + 24 + 10, 40));

    lark::Node* content = lark::Node::create();
    content->setContentSize(lark::Size(40, 20));
    lark::Sprite* picture = ZvGameUtils::createBtnView(button, "mini_block.png", content, 6);
    // Picture, gap and content take 24 + 6 + 40 = 70, so the row starts at 65. The content's
    // centre is at 65 + 24 + 6 + 20 = 115, and the picture, anchored at its right edge, sits at
    // 89.
    EXPECT_EQ(content->getPosition(), lark::Vec2((200 + 24 + 6) / 2.0f, 40));
    EXPECT_EQ(picture->getPosition(), lark::Vec2(115 - 20 - 6, 40));
    EXPECT_EQ(picture->getAnchorPoint(), lark::Vec2(1, 0.5f));
    cache->removeSpriteFrames();
}

// Names reach the screen from the save and from the leaderboard: a line break would spill a
// name over the rows beside it, so control characters go before the name is cut.
TEST(ZvGameUtilsText, ShownNamesLoseControlCharactersBeforeTheyAreCut) {
    struct Case {
        std::string in, out;
    };
    // Unlike checkPlayerName(), a zero byte is dropped without ending the name, and a name with
    // nothing left stays empty. C1 controls are two bytes in UTF-8 and both must go, while
    // printable characters with the same lead byte stay.
    const Case cases[] = {
        {"Robin", "Robin"},
        {"A\nB\nC\nD", "ABCD"},
        {"x\ty\rz\x7f", "xyz"},
        {std::string("P\0Q", 3), "PQ"},
        {"\xc2\x85next\xc2\x9f", "next"},                          // C1 controls
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},                  // printable Latin-1
        {"\xe5\xbc\x93\xe6\x89\x8b", "\xe5\xbc\x93\xe6\x89\x8b"},  // Chinese
        {"\n\n\n\n\n\n\n\nabcdefghij", "abcdefgh"},                // cut after dropping
        {"\n\r\t", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZvGameUtils::shownName(c.in), c.out) << c.in;
    }
}

TEST(ZvGameUtilsText, FirstCharactersCutsWholeCharacters) {
    EXPECT_EQ(ZvGameUtils::firstCharacters("abcdefghij", 8), "abcdefgh");
    EXPECT_EQ(ZvGameUtils::firstCharacters("abc", 8), "abc");
    // Each of these characters takes three bytes, so two of them are six bytes; a cut counted in
    // bytes would split the first.
    EXPECT_EQ(ZvGameUtils::firstCharacters("\xe5\xbc\x93\xe6\x89\x8b\xe5\xbc\x93", 2),
              "\xe5\xbc\x93\xe6\x89\x8b");
}

}  // namespace
