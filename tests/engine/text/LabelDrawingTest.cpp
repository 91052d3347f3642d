// Labels as players see them, read back from the offscreen surface.
#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "tests/engine/render/OffscreenSurface.h"

namespace lark {
namespace {

using testing::near;

class LabelDrawingTest : public testing::OffscreenSurface {
  protected:
    void SetUp() override {
        OffscreenSurface::SetUp();
        FileUtils::getInstance()->addSearchPath(MEADOW_TEST_FIXTURES);
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(searchPathsBefore);
        OffscreenSurface::TearDown();
    }

  private:
    std::vector<std::string> searchPathsBefore = FileUtils::getInstance()->getSearchPaths();
};

TEST_F(LabelDrawingTest, BitmapFontLabelDrawsEachGlyphFromItsPage) {
    // "A" is a white cell on page 0, "B" a red one on page 1, "C" a green one on page 0.
    LabelBMFont* label = LabelBMFont::create("ABC", "fonts/tiny.fnt");
    ASSERT_EQ(label->getContentSize(), Size(28, 10));
    label->setAnchorPoint(Vec2::ZERO);
    label->setScale(3.0f);
    label->visit(renderer(), AffineTransform::IDENTITY);
    // Glyphs stand 8 high on a 10-high line, 2 below its top: rows 0-24 of the surface.
    EXPECT_TRUE(near(pixelAt(12, 12), {255, 255, 255, 255}));
    EXPECT_TRUE(near(pixelAt(36, 12), {255, 0, 0, 255})) << "B starts at 8 (kerned), ends at 16";
    EXPECT_TRUE(near(pixelAt(70, 12), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(52, 12), {0, 0, 0, 255})) << "the gap between B and C";
    EXPECT_TRUE(near(pixelAt(12, 27), {0, 0, 0, 255})) << "above the glyphs";
}

TEST_F(LabelDrawingTest, LabelColourTintsTheGlyphs) {
    LabelBMFont* label = LabelBMFont::create("A", "fonts/tiny.fnt");
    label->setAnchorPoint(Vec2::ZERO);
    label->setScale(5.0f);
    label->setColor(Color3B{66, 161, 95});
    label->visit(renderer(), AffineTransform::IDENTITY);
    EXPECT_TRUE(near(pixelAt(20, 20), {66, 161, 95, 255}));
}

TEST_F(LabelDrawingTest, ConfinedLabelKeepsOnlyTheLinesThatFitItsBox) {
    // Three wrapped lines of 10 points in a box 25 high: the third is left out.
    LabelBMFont* label = LabelBMFont::create("AA AA AA", "fonts/tiny.fnt");
    label->setDimensions(25, 25);
    EXPECT_EQ(label->getContentSize(), Size(25, 25));
    EXPECT_EQ(label->getLineCount(), 3u);
    label->setAnchorPoint(Vec2::ZERO);
    label->setScale(4.0f);
    label->visit(renderer(), AffineTransform::IDENTITY);
    EXPECT_TRUE(near(pixelAt(10, 85), {255, 255, 255, 255})) << "line one at the top";
    EXPECT_TRUE(near(pixelAt(10, 45), {255, 255, 255, 255})) << "line two";
    EXPECT_TRUE(near(pixelAt(10, 5), {0, 0, 0, 255})) << "line three does not fit";
}

TEST_F(LabelDrawingTest, AGlyphReachingBelowTheBoxStaysWithItsLine) {
    // "q" hangs 2 points below its 10-point line. In a box of exactly two lines, the second
    // line keeps its q's ("for your purse." must not lose its y and p).
    LabelBMFont* label = LabelBMFont::create("AA qq AA", "fonts/tiny.fnt");
    label->setDimensions(25, 20);
    EXPECT_EQ(label->getLineCount(), 3u);
    EXPECT_EQ(label->getShownLineCount(), 2u);
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(Vec2(0, 4));
    label->setScale(4.0f);
    label->visit(renderer(), AffineTransform::IDENTITY);
    EXPECT_TRUE(near(pixelAt(10, 70), {255, 255, 255, 255})) << "line one";
    EXPECT_TRUE(near(pixelAt(10, 20), {255, 255, 255, 255})) << "the q's of line two";
    EXPECT_TRUE(near(pixelAt(50, 20), {255, 255, 255, 255}));
}

TEST_F(LabelDrawingTest, ShrinkToFitWrapsAndScalesUntilEveryLineFits) {
    struct Case {
        const char* text;
        float width, height;
        float scale;
        size_t lines;
    } cases[] = {
        {"AA", 40, 20, 1.0f, 1},          // fits as it is
        {"AAAA AAAA", 50, 10, 0.55f, 1},  // two lines are too high: one line of 85 at 0.55
        {"AA AA AA", 25, 20, 0.65f, 3},   // three lines of 10 fit 20 high at 0.65
        {"AAAAAAAA", 40, 40, 0.5f, 1},    // a long word: only shrinking makes it fit
        {"AAAAAAAA", 20, 40, 0.5f, 1},    // not even at the floor: the line stays, too wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* label = LabelBMFont::create(c.text, "fonts/tiny.fnt");
        float scale = label->shrinkToFit(c.width, c.height);
        EXPECT_NEAR(scale, c.scale, 0.001f);
        EXPECT_FLOAT_EQ(label->getScale(), scale);
        EXPECT_EQ(label->getShownLineCount(), c.lines);
        if (c.width >= 40) {
            EXPECT_LE(label->getTextWidth() * scale, c.width + 0.01f);
        }
        EXPECT_LE(label->getContentSize().height * scale, c.height + 0.01f);
    }
}

TEST_F(LabelDrawingTest, MissingFontLeavesAnEmptyLabel) {
    LabelBMFont* label = LabelBMFont::create("ABC", "fonts/none.fnt");
    EXPECT_EQ(label->getContentSize(), Size());
    label->visit(renderer(), AffineTransform::IDENTITY);
    EXPECT_EQ(renderer().getDrawCallCount(), 0u);
}

TEST_F(LabelDrawingTest, CharacterMapLabelCutsFixedCellsFromTheStartCharacter) {
    // Cells 10 x 10: '0' red, '1' green, '2' blue; '7' has no cell and stays blank.
    LabelAtlas* label = LabelAtlas::create("2170", "fonts/digits10.png", 10, 10, '0');
    EXPECT_EQ(label->getContentSize(), Size(40, 10));
    label->setScale(2.0f);
    label->visit(renderer(), AffineTransform::IDENTITY);
    EXPECT_TRUE(near(pixelAt(10, 10), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixelAt(30, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(pixelAt(50, 10), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixelAt(70, 10), {255, 0, 0, 255}));
}

}  // namespace
}  // namespace lark
