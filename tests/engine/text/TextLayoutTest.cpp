/*
 * Tests the path from the text of a bitmap font description to placed glyphs. Parsing gives a
 * configuration of pages, glyphs and kerning pairs; the layout reads it to break text into lines
 * and give each glyph an origin. Most expected positions follow from the small font below, whose
 * round numbers can be added up by hand. Other tests cover font lookup through the search paths,
 * numbers out of range and broken UTF-8.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/text/BMFontConfiguration.h"

namespace lark {
namespace {

// Every glyph is 8 wide and advances 10; "AB" kerns 2 closer; a space advances 5.
const char* const kFont = R"(info face="Tiny" size=8
common lineHeight=10 base=8 scaleW=16 scaleH=8 pages=2
page id=0 file="tiny_0.png"
page id=1 file="tiny_1.png"
char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=10 page=0
char id=66 x=0 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=1
char id=67 x=8 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0
char id=20013 x=8 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0
char id=12290 x=8 y=0 width=8 height=8 xoffset=0 yoffset=2 xadvance=10 page=0
kerning first=65 second=66 amount=-2
)";

const BMFontConfiguration& font() {
    // Parsed on the first call and shared by the tests after it, so the returned reference stays
    // valid. The second argument is put in front of the page file names, giving
    // "fonts/tiny_1.png".
    static const BMFontConfiguration parsed = BMFontConfiguration::parse(kFont, "fonts/");
    return parsed;
}

TEST(BMFontConfigurationTest, ReadsPagesGlyphsAndKerning) {
    EXPECT_EQ(font().getLineHeight(), 10.0f);
    ASSERT_EQ(font().getPageFiles().size(), 2u);
    EXPECT_EQ(font().getPageFiles()[1], "fonts/tiny_1.png");
    const BMFontGlyph* b = font().findGlyph('B');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->page, 1);
    EXPECT_EQ(b->cell, Rect(0, 0, 8, 8));
    // Kerning depends on order: the pair A, B is listed, while B, A is not and gives 0.
    EXPECT_EQ(font().getKerning('A', 'B'), -2.0f);
    EXPECT_EQ(font().getKerning('B', 'A'), 0.0f);
    EXPECT_EQ(font().findGlyph('Z'), nullptr);
}

// A label made before the game sets its asset folders must not hide the font from every label
// (a font file no other test reads, so nothing has found it before)
// made afterwards.
TEST(BMFontConfigurationTest, AFontMissingUnderOneSearchPathIsFoundUnderTheNext) {
    FileUtils* files = FileUtils::getInstance();
    const std::string oldRoot = files->getAssetsRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    // Neither the root nor a search path leads to the file now, so the first lookup must fail with
    // null, and that failure must not be cached.
    files->setAssetsRoot("/nonexistent");
    files->setSearchPaths({});
    EXPECT_EQ(BMFontConfiguration::get("fonts/found_later.fnt"), nullptr);
    files->setAssetsRoot(MEADOW_TEST_FIXTURES);
    const BMFontConfiguration* found = BMFontConfiguration::get("fonts/found_later.fnt");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getLineHeight(), 10.0f);
    // The same pointer comes back, so a font that was found is kept, unlike one that was missing.
    EXPECT_EQ(BMFontConfiguration::get("fonts/found_later.fnt"), found) << "parsed once";
    files->setAssetsRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

// Identifiers and measures are treated differently. A page or character whose number is out of
// range is dropped, while a measure is clamped to 65536 either way and NaN becomes 0. Converting
// such values straight to integers would be undefined behaviour in C++.
TEST(BMFontConfigurationTest, NumbersOutOfRangeAreSkippedOrClampedNotConverted) {
    const BMFontConfiguration font = BMFontConfiguration::parse(
        "common lineHeight=1e39 base=nan\n"
        "page id=1e10 file=\"a.png\"\npage id=-3 file=\"b.png\"\n"
        "char id=1e20 x=0 page=0\nchar id=-1 page=0\nchar id=65 page=-5\n"
        "char id=66 x=1e39 width=nan xadvance=-inf page=0\n"
        "kerning first=-1 second=66 amount=1\nkerning first=66 second=66 amount=nan\n",
        "");
    EXPECT_EQ(font.getLineHeight(), 65536.0f);
    EXPECT_EQ(font.getBase(), 0.0f);
    EXPECT_TRUE(font.getPageFiles().empty());
    // Characters 1e20 and -1 have impossible codes and 65 names page -5, so only 66 is left.
    EXPECT_EQ(font.getGlyphCount(), 1u);
    const BMFontGlyph* glyph = font.findGlyph(66);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->cell.origin.x, 65536.0f);
    EXPECT_EQ(glyph->cell.size.width, 0.0f);
    EXPECT_EQ(glyph->xAdvance, -65536.0f);
    EXPECT_EQ(font.getKerning(66, 66), 0.0f);
}

TEST(TextLayoutTest, PlacesGlyphsWithOffsetsAndKerningFromTheTopLine) {
    // The y axis points up and the text's bottom edge is 0, so the first line has the highest
    // origins. Width 0 means no wrapping; only the line break splits this text.
    const auto result = TextLayout::layout(font(), "AB\nC", 0, TextHAlignment::Left);
    EXPECT_EQ(result.lineCount, 2u);
    EXPECT_EQ(result.size, Size(18, 20));  // "AB" = 10 - 2 + 10
    ASSERT_EQ(result.glyphs.size(), 3u);
    EXPECT_EQ(result.glyphs[0].origin, Vec2(1, 10)) << "top line: 20 - yoffset 2 - height 8";
    EXPECT_EQ(result.glyphs[1].origin, Vec2(8, 10)) << "kerned 2 closer";
    EXPECT_EQ(result.glyphs[1].page, 1);
    // Second line: its top is at 10, less yoffset 2 and height 8, gives 0.
    EXPECT_EQ(result.glyphs[2].origin, Vec2(0, 0));
}

TEST(TextLayoutTest, WrapsAtWordsAndAlignsEachLine) {
    struct Case {
        const char* text;
        float width;
        TextHAlignment alignment;
        size_t lines;
        // The x of the first glyph shows how line one is aligned; that of the last glyph shows
        // where the last line ends.
        float firstGlyphX;
        float lastGlyphX;
    };
    // "C" advances 10 and the space 5. At width 30 each "CC" line is 20 wide, leaving 10 spare:
    // Right shifts it by 10, Center by 5. At width 0 the text stays on one line and the last C
    // stands at 10 + 10 + 5 + 10 = 35. Three Chinese characters need 30, so at 25 only two fit on
    // a line.
    const Case cases[] = {
        // "CC CC" is 45 wide: at 30 it breaks at the space, which does not start line two.
        {"CC CC", 30, TextHAlignment::Left, 2, 0, 10},
        {"CC CC", 30, TextHAlignment::Right, 2, 10, 20},
        {"CC CC", 30, TextHAlignment::Center, 2, 5, 15},
        {"CC CC", 0, TextHAlignment::Left, 1, 0, 35},
        // A word longer than the line stays whole on a line of its own.
        {"CCCCC C", 30, TextHAlignment::Left, 2, 0, 0},
        // Chinese characters break anywhere.
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 25, TextHAlignment::Left, 2, 0, 0},
        // ... but a full stop goes down with the character before it, never alone.
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE3\x80\x82", 25, TextHAlignment::Left, 2, 0, 10},
        {"\xE4\xB8\xAD\xE3\x80\x82\xE4\xB8\xAD", 25, TextHAlignment::Left, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const auto result = TextLayout::layout(font(), c.text, c.width, c.alignment);
        EXPECT_EQ(result.lineCount, c.lines) << c.text << " @" << c.width;
        ASSERT_FALSE(result.glyphs.empty());
        EXPECT_EQ(result.glyphs.front().origin.x, c.firstGlyphX) << c.text << " @" << c.width;
        EXPECT_EQ(result.glyphs.back().origin.x, c.lastGlyphX) << c.text << " @" << c.width;
    }
}

TEST(TextLayoutTest, DecodesUtf8AndSkipsBrokenBytes) {
    // The three bytes carry 4, 56 and 45: 4 * 4096 + 56 * 64 + 45 = 20013.
    EXPECT_EQ(TextLayout::decodeUtf8("A\xE4\xB8\xAD"), (std::vector<uint32_t>{'A', 20013}));
    // 0xFF can never begin a UTF-8 character and the final sequence lacks its third byte, so both
    // are dropped and decoding goes on between them. The literal is split because "\xFFB" would
    // read B as another hex digit.
    EXPECT_EQ(TextLayout::decodeUtf8("\xFF"
                                     "B\xE4\xB8"),
              (std::vector<uint32_t>{'B'}));
}

}  // namespace
}  // namespace lark
