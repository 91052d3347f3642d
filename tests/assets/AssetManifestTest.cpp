// The committed assets against the list of names the game asks for (tools/asset_manifest.txt),
// and the formats the engine reads them in: atlases, string tables, the bitmap font, the digit
// atlases and the sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/PlistReader.h"
#include "engine/text/BMFontConfiguration.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using lark::PlistReader;
using lark::Value;
using lark::ValueMap;

// Checks asset files on disk with small parsers of its own, alongside the engine's PlistReader and
// BMFontConfiguration. The helpers read a file whole and turn it into plain values (manifest
// entries, frame names, sizes, code points, samples), and the tests compare those with the
// manifest, with literal tables or with each other. Most helpers answer bad input with an empty
// result or zeros instead of an error, so the tests pair them with size or presence checks that
// turn an empty result into a failure. The tests share only the constant asset folder and can run
// in any order.
const fs::path kAssets = MEADOW_ASSETS_DIR;

// A file that can't be opened gives an empty string, the same as an empty file, so callers notice
// a missing file only by what they fail to find in the text. Binary mode keeps the bytes
// unchanged, which the PNG and WAV readers need for their fixed offsets.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// One manifest line: a frame of a sheet ("tpCommon.plist:cm_dlgbg01.png") or a file.
struct ManifestEntry {
    std::string sheet;  // empty for a file
    std::string name;
};

// Splits the text into lines and each line at ".plist:"; a line without that mark is taken whole
// as a file path. Order and duplicates are kept, and findMissing reports in that same order.
std::vector<ManifestEntry> parseManifest(const std::string& text) {
    std::vector<ManifestEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Trailing carriage returns and spaces go first, so a manifest with Windows line ends
        // gives the same names and a line of blanks counts as empty.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const auto split = line.find(".plist:");
        if (split == std::string::npos) {
            entries.push_back({"", line});
        } else {
            // ".plist" is six characters and the colon is the seventh. In "t.plist:a.png" the mark
            // is found at 1, so the sheet is characters 0 to 6, "t.plist", and the name starts at
            // 8, "a.png".
            entries.push_back({line.substr(0, split + 6), line.substr(split + 7)});
        }
    }
    return entries;
}

// Gives the keys of the sheet's "frames" dictionary. A sheet that is absent, is no dictionary or
// has no "frames" dictionary gives an empty set, so findMissing then reports each frame asked of
// it.
std::set<std::string> frameNames(const fs::path& plist) {
    std::set<std::string> names;
    if (!fs::exists(plist))
        return names;
    const Value root = PlistReader::parse(readFile(plist));
    if (root.getType() != Value::Type::MAP)
        return names;
    const auto& top = root.asValueMap();
    const auto frames = top.find("frames");
    if (frames == top.end() || frames->second.getType() != Value::Type::MAP)
        return names;
    for (const auto& [name, frame] : frames->second.asValueMap())
        names.insert(name);
    return names;
}

/// The manifest lines that the assets under `root` do not satisfy, in manifest order.
std::vector<std::string> findMissing(const std::vector<ManifestEntry>& entries,
                                     const fs::path& root) {
    // Frame names by sheet, filled on first use, so a sheet named on hundreds of lines is parsed
    // once. An empty set is kept too, which spares a second try at an absent sheet.
    std::map<std::string, std::set<std::string>> sheets;
    std::vector<std::string> missing;
    for (const auto& e : entries) {
        if (e.sheet.empty()) {
            // A folder of the same name does not satisfy the line; it must be a regular file.
            if (!fs::is_regular_file(root / e.name))
                missing.push_back(e.name);
            continue;
        }
        auto found = sheets.find(e.sheet);
        if (found == sheets.end())
            found = sheets.emplace(e.sheet, frameNames(root / e.sheet)).first;
        if (!found->second.count(e.name))
            missing.push_back(e.sheet + ":" + e.name);
    }
    return missing;
}

std::vector<ManifestEntry> theManifest() {
    // The manifest lies beside the asset folder, under tools, and not inside it; moving either
    // folder breaks this path.
    return parseManifest(readFile(kAssets.parent_path() / "tools" / "asset_manifest.txt"));
}

/// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string bytes = readFile(path);
    // The signature holds "PNG" at bytes 1 to 3, and the header's width and height fill bytes 16
    // to 23, so 24 bytes are the least that can be read.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        // PNG stores numbers with the high byte first. The cast to uint8_t matters because char
        // may be signed, and a byte of 0x80 or more would otherwise spread its sign over the
        // higher bits.
        return int(uint8_t(bytes[at]) << 24 | uint8_t(bytes[at + 1]) << 16 |
                   uint8_t(bytes[at + 2]) << 8 | uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

/// The numbers of a "{a,b}" or "{{a,b},{c,d}}" atlas string.
std::vector<int> numbersOf(const std::string& text) {
    std::vector<int> out;
    std::string digits;
    // The added comma ends the last number even when the text stops on a digit. "{{2,4},{30,50}}"
    // gives 2, 4, 30, 50. A decimal point also ends a number, so fractional fields go through
    // decimalsOf instead.
    for (char c : text + ",") {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return out;
}

// Decodes UTF-8 without validating it: the lead byte alone decides the length, and a sequence cut
// off at the end of the text yields what was gathered so far.
std::vector<uint32_t> codePoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = uint8_t(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: five, four or three for one, two or
        // three following bytes. For E4 B8 AD, E4 leaves 4, B8 makes it 0x138 and AD makes it
        // 0x4E2D.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = cp << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

/// printf conversions of a format: the count of integer ones, and whether any other kind is there.
struct Conversions {
    int integers = 0;
    int others = 0;
};

// Walks the format once. After each percent sign it skips flags, width, precision and the letter
// l, then sorts the conversion by the letter it stops on.
Conversions conversionsOf(const std::string& format) {
    Conversions c;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < format.size() &&
               std::string("-+ #0123456789.l").find(format[j]) != std::string::npos)
            ++j;
        // A percent sign with nothing but modifiers up to the end of the text is counted as an
        // other conversion, so the string tests reject it.
        if (j >= format.size()) {
            ++c.others;
            break;
        }
        if (format[j] == '%') {
        } else if (format[j] == 'd' || format[j] == 'i') {
            ++c.integers;
        } else {
            ++c.others;
        }
        // Continuing after the conversion letter keeps the second sign of "%%" from being read as
        // the start of a new conversion.
        i = j;
    }
    return c;
}

// A table that is missing or is no dictionary comes back empty, and the callers' key and size
// checks then fail.
ValueMap stringTable(const std::string& file) {
    const Value root = PlistReader::parse(readFile(kAssets / file));
    return root.getType() == Value::Type::MAP ? root.asValueMap() : ValueMap{};
}

TEST(AssetManifestTest, CommittedAssetsHoldEveryNameOfTheManifest) {
    const auto entries = theManifest();
    // An unreadable manifest would parse to no entries and leave nothing to miss, so the test
    // would pass without checking anything; the lower bound prevents that.
    ASSERT_GT(entries.size(), 300u) << "the manifest was not found or is cut short";
    std::string list;
    for (const auto& m : findMissing(entries, kAssets))
        list += "\n  " + m;
    EXPECT_TRUE(list.empty()) << "missing assets:" << list;
}

// Runs the parser and the checker on a folder built here, with one satisfied and one unsatisfied
// line for both a frame and a file, plus a sheet that does not exist.
TEST(AssetManifestTest, CheckerReportsMissingFramesSheetsAndFiles) {
    const TempFolder folder;
    const fs::path dir = folder.path();
    fs::create_directories(dir / "helps");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // findMissing reads the file.
    std::ofstream(dir / "t.plist") << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                                      "<key>frames</key><dict><key>a.png</key><dict/></dict>"
                                      "<key>metadata</key><dict/></dict></plist>";
    std::ofstream(dir / "helps" / "x.png") << "x";
    const auto entries = parseManifest(
        "# a comment\n"
        "t.plist:a.png\n"
        "t.plist:b.png\n"
        "\n"
        "helps/x.png\n"
        "helps/y.png\r\n"
        "u.plist:a.png\n");
    // Seven lines leave five entries, since the comment and the blank line are dropped. The
    // carriage return after "helps/y.png" must be gone too, or the expected name below would not
    // match.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].sheet, "t.plist");
    EXPECT_EQ(entries[0].name, "a.png");
    EXPECT_TRUE(entries[2].sheet.empty());
    const std::vector<std::string> expected{"t.plist:b.png", "helps/y.png", "u.plist:a.png"};
    EXPECT_EQ(findMissing(entries, dir), expected);
}

/// The numbers of "{{x,y},{w,h}}" or "{x,y}", fractions kept.
std::vector<double> decimalsOf(const std::string& text) {
    std::vector<double> out;
    // Tries to read a number at each position; where strtod consumes nothing, one character is
    // skipped. "{-0.5,3}" gives -0.5 and 3.
    for (const char* at = text.c_str(); *at;) {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        if (end == at) {
            ++at;
        } else {
            out.push_back(value);
            at = end;
        }
    }
    return out;
}

TEST(AssetManifestTest, EverySheetIsAnAtlasOfItsOwnTexture) {
    int sheets = 0;
    for (const auto& item : fs::recursive_directory_iterator(kAssets)) {
        if (item.path().extension() != ".plist") {
            continue;
        }
        const Value root = PlistReader::parse(readFile(item.path()));
        // Being an atlas is decided by the "frames" key, because other property lists share the
        // extension and the folder tree.
        if (root.getType() != Value::Type::MAP || !root.asValueMap().count("frames")) {
            continue;  // a text table or a particle definition
        }
        ++sheets;
        const std::string file = item.path().lexically_relative(kAssets).string();
        SCOPED_TRACE(file);
        const auto& top = root.asValueMap();
        ASSERT_TRUE(top.count("metadata"));
        const auto& meta = top.at("metadata").asValueMap();
        EXPECT_EQ(meta.at("format").asInt(), 2);
        const std::string texture = meta.at("textureFileName").asString();
        // The texture name is resolved beside the sheet itself. If the picture is missing or is no
        // PNG, its size is 0 by 0 and the comparisons with the stated size fail.
        const auto [w, h] = pngSize(item.path().parent_path() / texture);
        const auto size = numbersOf(meta.at("size").asString());
        ASSERT_EQ(size.size(), 2u);
        EXPECT_EQ(size[0], w) << texture;
        EXPECT_EQ(size[1], h) << texture;
        EXPECT_LE(w, 2048);
        EXPECT_LE(h, 2048);
        for (const auto& [name, entry] : top.at("frames").asValueMap()) {
            const auto& frame = entry.asValueMap();
            const auto r = numbersOf(frame.at("frame").asString());
            ASSERT_EQ(r.size(), 4u) << name;
            // Position and size are in texture pixels: the corner may be 0, the size must be
            // positive, and the right and bottom edges may touch the texture's border but not pass
            // it.
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= w &&
                        r[1] + r[3] <= h)
                << name << " lies outside " << texture;
            // With no rotated frames, the stored width and height can be compared directly with
            // those of the colour rectangle below, without swapping them.
            EXPECT_FALSE(frame.at("rotated").asBool()) << name;
            // A trimmed frame stores a part of its picture: the part lies inside the original,
            // and the offset the engine draws by puts it where the colour rectangle says.
            const auto source = numbersOf(frame.at("sourceSize").asString());
            const auto part = numbersOf(frame.at("sourceColorRect").asString());
            const auto offset = decimalsOf(frame.at("offset").asString());
            ASSERT_EQ(source.size(), 2u) << name;
            ASSERT_EQ(part.size(), 4u) << name;
            ASSERT_EQ(offset.size(), 2u) << name;
            EXPECT_EQ(std::vector<int>({part[2], part[3]}), std::vector<int>({r[2], r[3]})) << name;
            EXPECT_TRUE(part[0] >= 0 && part[1] >= 0 && part[0] + part[2] <= source[0] &&
                        part[1] + part[3] <= source[1])
                << name << " keeps a part outside its original size";
            // The offset runs from the centre of the original picture to the centre of the stored
            // part. With an original of 100x80 and a part at (10,20) sized 40x30, x is 10 + 20 -
            // 50 = -20.
            EXPECT_DOUBLE_EQ(offset[0], part[0] + part[2] / 2.0 - source[0] / 2.0) << name;
            // The rectangle counts y downwards but the offset counts it upwards, hence the
            // reversed subtraction: in the same example 40 - (20 + 15) = 5. Odd sizes give halves,
            // which is why the offset is read with fractions.
            EXPECT_DOUBLE_EQ(offset[1], source[1] / 2.0 - (part[1] + part[3] / 2.0)) << name;
        }
    }
    // ten menu and battle sheets, six raiders, the scenery
    EXPECT_EQ(sheets, 17);
}

/// Frame sizes of a sheet by name: as stored ("frame"), or the original ("sourceSize").
std::map<std::string, std::pair<int, int>> frameSizes(const std::string& sheet,
                                                      const char* field = "frame") {
    std::map<std::string, std::pair<int, int>> sizes;
    const Value root = PlistReader::parse(readFile(kAssets / sheet));
    if (root.getType() != Value::Type::MAP || !root.asValueMap().count("frames"))
        return sizes;
    for (const auto& [name, entry] : root.asValueMap().at("frames").asValueMap()) {
        const auto r = numbersOf(entry.asValueMap().at(field).asString());
        // Taking the last two numbers serves both forms: the width and height of "{{x,y},{w,h}}"
        // and the whole of "{w,h}". An entry with fewer than two numbers is left out of the map.
        if (r.size() >= 2)
            sizes[name] = {r[r.size() - 2], r[r.size() - 1]};
    }
    return sizes;
}

TEST(AssetManifestTest, NineSliceCapInsetsLieInsideTheirPictures) {
    // The cap-inset rectangles the screens stretch these frames by (x, y, width, height): the
    // centre rectangle must leave a right and a bottom cap of at least one point.
    struct Slice {
        const char* sheet;
        const char* frame;
        int x, y, w, h;
    };
    for (const Slice& c : std::vector<Slice>{
             {"tpCommon.plist", "cm_dlgbg01.png", 120, 120, 60, 60},
             {"tpCommon.plist", "cm_dlgbg01.png", 80, 80, 140, 140},
             {"tpCommon.plist", "cm_toast_box_bg01.png", 100, 6, 5, 28},
             {"tpCommon.plist", "cm_ctl_box_bg01.png", 40, 40, 20, 20},
             {"tpCommon.plist", "cm_input_boxbg01.png", 15, 15, 10, 10},
             {"tpCommon.plist", "cm_combobox_bg1.png", 16, 16, 68, 6},
             {"tpCommon.plist", "cm_combobox_boxbg1.png", 12, 12, 26, 26},
             {"tpCommon.plist", "cm_combobox_libg1.png", 8, 8, 24, 24},
             {"tpCommon.plist", "cm_combobox_li1_on.png", 8, 8, 24, 24},
             {"tpCommon.plist", "cm_vscroll_bg.png", 5, 8, 1, 42},
             {"tpCommon.plist", "cm_vscroll_fg.png", 5, 8, 1, 42},
             {"tpPlayScene.plist", "ps_tooltip_box.png", 50, 26, 24, 8},
             {"tpPlayScene.plist", "cm_dlgbg01.png", 120, 120, 60, 60},
             {"tpPlayScene.plist", "cm_ctl_box_bg01.png", 40, 40, 20, 20},
             {"tpLeaderboard.plist", "cm_combobox_bg1.png", 16, 16, 68, 6},
             {"tpStoreScene.plist", "cm_vscroll_bg.png", 5, 8, 1, 42},
         }) {
        const auto sizes = frameSizes(c.sheet);
        const auto found = sizes.find(c.frame);
        ASSERT_NE(found, sizes.end()) << c.sheet << ":" << c.frame;
        // The comparison is strict so that a cap remains: an inset at 120 with width 60 ends at
        // 180, and the picture must be at least 181 wide.
        EXPECT_GT(found->second.first, c.x + c.w) << c.frame;
        EXPECT_GT(found->second.second, c.y + c.h) << c.frame;
        // A nine-slice panel is cut by its stored picture, so it must be stored whole.
        EXPECT_EQ(found->second, frameSizes(c.sheet, "sourceSize").at(c.frame))
            << c.sheet << ":" << c.frame << " is trimmed";
    }
}

TEST(AssetManifestTest, PicturesAreTheSizeTheirNamesPromise) {
    EXPECT_EQ(pngSize(kAssets / "tx_blank_100.png"), std::make_pair(100, 100));
    for (const std::string sheet :
         {"tpCommon.plist", "tpStoreScene.plist", "tpInventoryScene.plist"}) {
        const auto sizes = frameSizes(sheet);
        // The small coin is checked only in the sheets that carry it, while the large one below
        // must be in all three.
        if (sizes.count("cm_coinicon36x37.png")) {
            EXPECT_EQ(sizes.at("cm_coinicon36x37.png"), std::make_pair(36, 37)) << sheet;
        }
        ASSERT_TRUE(sizes.count("cm_coinicon62x68.png")) << sheet;
        EXPECT_EQ(sizes.at("cm_coinicon62x68.png"), std::make_pair(62, 68)) << sheet;
    }
}

TEST(AssetManifestTest, ResourceStringsHoldEveryKeyWithItsConversions) {
    // Each key is paired with the number of integer conversions its text must hold. Both language
    // tables are held to the same numbers, so a translation can't add or lose one.
    const std::vector<std::pair<std::string, int>> keys{
        {"rs_stat_str", 1},         {"rs_stat_arrow", 1},         {"rs_stat_accr", 1},
        {"rs_stat_ctrl", 1},        {"rs_stat_psn", 0},           {"rs_stat_frz", 0},
        {"rs_txt_gotitem", 0},      {"rs_statval_max", 0},        {"rs_txt_confirm_resetsp", 0},
        {"rs_txt_confirm_sell", 1}, {"rs_txt_inventory_full", 0}, {"rs_txt_no_money", 0},
        {"rs_txt_input_alert", 0},  {"rs_txt_quit_confirm", 0},   {"rs_txt_lb_exp", 0},
        {"rs_txt_lb_freemode", 0},  {"rs_txt_lb_pageinfo", 4},    {"rs_txt_neterror", 0},
        {"rs_txt_waitting", 0},     {"rs_txt_lb_empty", 0},
    };
    for (const std::string file : {"Rc.plist", "Rc_cn.plist"}) {
        const ValueMap table = stringTable(file);
        for (const auto& [key, integers] : keys) {
            SCOPED_TRACE(file + " " + key);
            const auto found = table.find(key);
            // This stops the test at the first absent key, since the iterator is dereferenced
            // next; wrong conversion counts are only noted, and the loop goes on.
            ASSERT_NE(found, table.end());
            const std::string text = found->second.asString();
            EXPECT_FALSE(text.empty());
            const Conversions c = conversionsOf(text);
            EXPECT_EQ(c.integers, integers) << text;
            EXPECT_EQ(c.others, 0) << text;
        }
    }
}

TEST(AssetManifestTest, ConversionCounterSeesOnlyRealConversions) {
    struct Case {
        const char* format;
        int integers, others;
    };
    // The cases cover several conversions in one text, an escaped percent sign, a width before the
    // letter, a mix of kinds, and a sign at the very end.
    for (const Case& c : std::vector<Case>{{"Page %d/%d (%d-%d)", 4, 0},
                                           {"100%% sure", 0, 0},
                                           {"%5d coins", 1, 0},
                                           {"%s x %d", 1, 1},
                                           {"ends with %", 0, 1}}) {
        const Conversions got = conversionsOf(c.format);
        EXPECT_EQ(got.integers, c.integers) << c.format;
        EXPECT_EQ(got.others, c.others) << c.format;
    }
}

TEST(AssetManifestTest, HintTablesHoldTheSameHandfulOfHintsInBothLanguages) {
    const ValueMap en = stringTable("St.plist"), cn = stringTable("St_cn.plist");
    EXPECT_GE(en.size(), 5u);
    // Equal sizes together with the lookup of each English key in the Chinese table prove that
    // both hold the same keys, so no second loop is needed.
    ASSERT_EQ(en.size(), cn.size());
    for (const auto& [key, text] : en) {
        ASSERT_TRUE(cn.count(key)) << key;
        EXPECT_FALSE(text.asString().empty()) << key;
        EXPECT_FALSE(cn.at(key).asString().empty()) << key;
        // The sum must be 0, so integer and other conversions are both refused; "%%" is not
        // counted and would pass.
        EXPECT_EQ(conversionsOf(text.asString()).integers + conversionsOf(text.asString()).others,
                  0)
            << "hints are shown as they are: " << key;
    }
}

TEST(AssetManifestTest, TextFontHasAGlyphForEveryCharacterOfTheTextsAndData) {
    const auto font = lark::BMFontConfiguration::parse(readFile(kAssets / "fntHK28_01.fnt"),
                                                       kAssets.string() + "/");
    // Printable ASCII alone is 95 characters, 32 to 126, so a font with more than 95 glyphs must
    // hold something beyond it.
    ASSERT_GT(font.getGlyphCount(), 95u);
    EXPECT_GT(font.getLineHeight(), 24.0f);
    for (const auto& page : font.getPageFiles())
        EXPECT_TRUE(fs::exists(page)) << page;
    // A set, so a character used in many texts is looked up once and the list of absent ones comes
    // out in code point order.
    std::set<uint32_t> wanted;
    for (uint32_t c = 32; c < 127; ++c)
        wanted.insert(c);
    for (const std::string file : {"Rc.plist", "Rc_cn.plist", "St.plist", "St_cn.plist"}) {
        for (const auto& [key, text] : stringTable(file)) {
            for (uint32_t cp : codePoints(text.asString()))
                wanted.insert(cp);
        }
    }
    EXPECT_GT(wanted.size(), 150u) << "the Chinese tables bring their own characters";
    // Item, store and stage names come from the data files.
    for (const auto& item : fs::directory_iterator(kAssets)) {
        if (item.path().extension() != ".dat")
            continue;
        for (uint32_t cp : codePoints(readFile(item.path()))) {
            // Data files are decoded whole, separators and line breaks included. Keeping only code
            // points from 0x80 up leaves out control characters, and printable ASCII is already
            // wanted.
            if (cp >= 0x80)
                wanted.insert(cp);
        }
    }
    std::string absent;
    for (uint32_t cp : wanted) {
        if (!font.findGlyph(cp))
            absent += " U+" + std::to_string(cp);
    }
    EXPECT_TRUE(absent.empty())
        << "no glyph for" << absent
        << " (tools/make_assets.sh --no-sounds rebuilds the font from the texts)";
}

// The characters '0' to '@' are codes 48 to 64, seventeen in a row, so a cell's index is the code
// minus 48. The picture is one row of them: with cells 30 wide it must be 510 pixels wide.
TEST(AssetManifestTest, DigitAtlasesHoldSeventeenCellsFromZero) {
    // '0'-'9', then ':' plus, ';' minus, '<' slash, '=' point, '>' prefix, '?' and '@' suffixes.
    struct Atlas {
        const char* file;
        int cellW, cellH;
    };
    for (const Atlas& a : std::vector<Atlas>{{"numFnt18x24.png", 20, 24},
                                             {"numFnt30x36.png", 30, 36},
                                             {"numFnt30x38.png", 30, 38},
                                             {"numFnt40x48.png", 40, 48}}) {
        const auto [w, h] = pngSize(kAssets / a.file);
        EXPECT_EQ(w, 17 * a.cellW) << a.file;
        EXPECT_EQ(h, a.cellH) << a.file;
    }
}

/// 16-bit PCM samples of a mono WAV file; empty when the file is not one.
std::vector<int16_t> wavSamples(const fs::path& path) {
    const std::string b = readFile(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return {};
    auto le16 = [&](size_t at) { return int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    auto le32 = [&](size_t at) { return uint32_t(le16(at)) | uint32_t(le16(at + 2)) << 16; };
    std::vector<int16_t> samples;
    bool pcm16 = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = le32(at + 4);
        // The chunk's body starts 8 bytes in, after id and size. The format tag is its first
        // field, where 1 means PCM, and the bits per sample lie 14 bytes further, at 22.
        if (id == "fmt ")
            pcm16 = le16(at + 8) == 1 && le16(at + 22) == 16;
        if (id == "data" && pcm16) {
            // Both the chunk's stated size and the real end of the file bound the loop, so a
            // truncated file gives the samples it has.
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2) {
                samples.push_back(int16_t(le16(i)));
            }
        }
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // 5 bytes moves the position by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return samples;
}

TEST(AssetManifestTest, SoundsArePcmWavesAndTheMusicLoopsJoinWithoutAClick) {
    uintmax_t total = 0;
    // The sum covers whatever lies in the folder, listed in the manifest or not, while the loop
    // below checks only the listed sounds.
    for (const auto& item : fs::directory_iterator(kAssets / "sounds"))
        total += fs::file_size(item.path());
    EXPECT_LT(total, 15u * 1024 * 1024);
    for (const auto& e : theManifest()) {
        if (e.name.rfind("sounds/", 0) != 0)
            continue;
        SCOPED_TRACE(e.name);
        const auto s = wavSamples(kAssets / e.name);
        ASSERT_GT(s.size(), 1000u) << "not a 16-bit PCM wave";
        if (e.name.find("bgm_") == std::string::npos)
            continue;
        // Across the seam the wave moves no more than it does between neighbouring samples.
        int biggestStep = 0;
        // Samples are promoted to int before the subtraction, so even a jump from -32768 to 32767
        // is measured correctly.
        for (size_t i = 1; i < s.size(); ++i)
            biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
        // When the music loops, the last sample is followed by the first. If the largest step
        // inside is 500, ends of 300 and -100 pass with a difference of 400.
        EXPECT_LE(std::abs(s.front() - s.back()), biggestStep);
        // At 44100 samples a second, eight seconds are 352800 samples.
        EXPECT_GT(s.size(), 44100u * 8) << "a loop of at least eight seconds";
    }
}

}  // namespace
