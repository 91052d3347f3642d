// The content checker against the shipped assets and against copies of them with one fault
// planted in each.
#include "app/ZvAssetValidator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Puts every problem on its own line, so one search covers them all and a failed check can print
// the full list. No problems give an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

// One edit to a copy of the assets and the complaint it must cause. The original text has to occur
// in the file, and where it occurs more than once the first place alone is changed, so it must be
// long enough to hit the intended one.
struct PlantedFault {
    const char* file;      ///< under the assets root
    const char* original;  ///< text replaced (first occurrence)
    // Put in place of the original; an empty text simply deletes it, as the case that removes the
    // closing layout tag does.
    const char* faulty;
    const char* expected;  ///< part of the problem line the checker must print
};

// How a case shows in test lists: its file, never the addresses of its texts, which change from
// run to run.
void PrintTo(const PlantedFault& fault, std::ostream* out) {
    *out << fault.file;
}

// Each entry is run as a test of its own on a fresh copy, so faults do not add up. The complaint
// may name another file than the edited one: renaming a frame key in en_raider.plist shows up as a
// frame missing from the loaded sheets. A new entry put in the middle shifts the index, and with
// it the test name, of those after it.
const PlantedFault kFaults[] = {
    {"md.dat", "<eg>16,", "<eg>99,", "md.dat stage 0 list 1: role 99 is not in rd.dat"},
    {"md.dat", "<stage_id>1</stage_id>", "<stage_id>5</stage_id>",
     "stages must be numbered 0, 1, 2"},
    {"md.dat", "<map_file>sc_meadow.xml</map_file>", "<map_file>sc_nowhere.xml</map_file>",
     "sc_nowhere.xml: scene file missing"},
    {"md.dat", "|1,1.0|</eg>", "|1,1.0|4 2|8,1|</eg>", "enemy list stops at entry"},
    {"fm.dat", "<eg level=\"9\">", "<eg level=\"12\">", "level 12 is never played"},
    {"rd.dat", "<role_model>1</role_model>", "<role_model>42</role_model>",
     "rd.dat role 1: role_model 42 is not in el.dat"},
    {"rd.dat", "<re_item>0,2,5,75|101,1,1,4</re_item>", "<re_item>0,2,5,75|777,1,1,4</re_item>",
     "drops item 777, which pl.dat lacks"},
    {"el.dat", "<shape t=\"1\"><tag>1</tag>", "<shape t=\"1\"><tag>0</tag>",
     "no head ball (tag 1)"},
    {"el.dat", "<pts>", "<pts>900,900|", "reaches off the frame picture"},
    {"el.dat", "<event_cmd>att</event_cmd>", "<event_cmd>hit</event_cmd>",
     "without an \"att\" frame event"},
    {"el.dat", "<action_name>sl</action_name>", "<action_name>sx</action_name>",
     "its model has no \"sl\" action"},
    {"en_raider.plist", "<key>en_raider_rd_3.png</key>", "<key>en_raider_rd_x.png</key>",
     "frame \"en_raider_rd_3.png\" is in none of the loaded sheets"},
    {"el.dat", "<bullet_tex>en_arrow_missile.png</bullet_tex>",
     "<bullet_tex>en_pebble.png</bullet_tex>", "bullet_tex \"en_pebble.png\""},
    {"pl.dat", "<icon>it_bomb.png</icon>", "<icon>it_nothing.png</icon>",
     "picture \"items_tex/it_nothing.png\" not found"},
    {"pl.dat", "<effect>att,5</effect>", "<effect>att,5|fly,2</effect>",
     "equipment effect \"fly\" does nothing"},
    {"sl.dat", "<google_pid>meadow.coins.small</google_pid>", "<google_pid></google_pid>",
     "coin pack without a google_pid"},
    {"sl.dat", "<item_id>201</item_id>", "<item_id>299</item_id>",
     "sells item 299, which pl.dat lacks"},
    {"scenes/sc_meadow.xml", "<preloads>mp_scenery</preloads>", "<preloads>mp_nothing</preloads>",
     "sprite sheet \"mp_nothing.plist\" not found"},
    {"scenes/sc_meadow.xml", "<scene_obj t=\"2\">", "<scene_obj t=\"7\">",
     "unknown object type t=7"},
    {"scenes/sc_meadow.xml", "<img_prefix>mp_fence_</img_prefix>",
     "<img_prefix>mp_gate_</img_prefix>", "frame \"mp_gate_0.png\" is in none"},
    {"tpStoreScene.plist",
     "<key>cm_dlgbg01.png</key>\n        <dict>\n            <key>frame</key>\n            "
     "<string>{{1,1},{300,300}}</string>\n            <key>offset</key>\n            "
     "<string>{0,0}</string>\n            <key>rotated</key>\n            <false/>\n            "
     "<key>sourceColorRect</key>\n            <string>{{0,0},{300,300}}</string>\n            "
     "<key>sourceSize</key>\n            <string>{300,300}</string>",
     "<key>cm_dlgbg01.png</key>\n        <dict>\n            <key>frame</key>\n            "
     "<string>{{1,1},{300,300}}</string>\n            <key>offset</key>\n            "
     "<string>{0,0}</string>\n            <key>rotated</key>\n            <false/>\n            "
     "<key>sourceColorRect</key>\n            <string>{{0,0},{300,300}}</string>\n            "
     "<key>sourceSize</key>\n            <string>{300,280}</string>",
     "tpStoreScene.plist: frame \"cm_dlgbg01.png\" differs from the one of \"tpCommon.plist\""},
    {"tpStoreScene.plist", "<key>st_item_box_bg.png</key>", "<key>st_btn_buy.png</key>",
     "tpStoreScene.plist: defines frame \"st_btn_buy.png\" twice"},
    {"scenes/sc_meadow.xml", "<gnd_line>640</gnd_line>", "<gnd_line>1400</gnd_line>",
     "gnd_line missing or off the screen"},
    {"rd.dat", "<max_hp>40</max_hp>", "<max_hp>2147483647</max_hp>",
     "rd.dat: 1 number(s) beyond +-1000000"},
    {"pl.dat", "<effect>att,5</effect>", "<effect>att,99999999</effect>",
     "pl.dat: 1 number(s) beyond +-1000000"},
    {"scenes/sc_meadow.xml", "<gnd_line>640</gnd_line>", "<gnd_line>nan</gnd_line>",
     "sc_meadow.xml: 1 number(s) beyond +-1000000 or not numbers"},
    {"particles/dust_puff.plist", "<key>life</key>", "<key>lifetime</key>",
     "particles/dust_puff.plist: lifetime: unknown key"},
    {"particles/hit_sparks.plist", "particles/pt_spark.png", "particles/pt_nothing.png",
     "particles/hit_sparks.plist: picture \"particles/pt_nothing.png\" not found"},
    {"ZvEditScene.csb", "normal=\"cm_btn_blank1.png\"", "normal=\"cm_btn_nothing.png\"",
     "ZvEditScene.csb line 10: normal \"cm_btn_nothing.png\" is in no sprite sheet"},
    {"ZvEditScene.csb", "</layout>", "", "ZvEditScene.csb: not XML"},
};

class ZvAssetValidatorTest : public ::testing::TestWithParam<PlantedFault> {
  protected:
    // Copies the whole tree, not just the file to be edited, because the checker follows
    // references from one file to another. A folder left by an earlier run under the same name
    // goes first, since fs::copy without an overwrite option fails on files that already exist.
    static fs::path copyAssets(const std::string& name) {
        // one folder per process: every worktree on the machine runs these tests
        fs::path dir = fs::temp_directory_path() /
                       ("meadow_assets_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::copy(MEADOW_ASSETS_DIR, dir, fs::copy_options::recursive);
        return dir;
    }

    // Returns void because ASSERT_NE needs that.
    static void plant(const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        size_t at = content.find(from);
        // Catches an entry whose original text no longer matches the shipped file. The assertion
        // ends this helper alone: the caller still runs the checker on the unchanged copy and
        // deletes the folder.
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        content.replace(at, from.size(), to);
        // The content is already in memory, so the file can be truncated here. The temporary
        // stream closes at the end of the statement, which puts the full text on disk before the
        // checker reads it.
        std::ofstream(file) << content;
    }
};

}  // namespace

// Runs on the real asset folder without a copy, so a mistake in the shipped content fails here
// with the checker's own lines as the message.
TEST(ZvAssetValidator, ShippedContentHasNoProblems) {
    ZvAssetValidator validator;
    std::vector<std::string> found = validator.run(MEADOW_ASSETS_DIR);
    EXPECT_TRUE(found.empty()) << joined(found);
}

TEST(ZvAssetValidator, MissingFolderReportsEveryDataFile) {
    ZvAssetValidator validator;
    std::string all = joined(validator.run("/nonexistent/meadow"));
    // The colon is part of the search so that the name has to head a problem line and a mere
    // mention in another message does not count.
    for (const char* file : {"md.dat:", "fm.dat:", "sl.dat:", "pl.dat:", "rd.dat:", "el.dat:"}) {
        EXPECT_NE(all.find(file), std::string::npos) << file << " not reported in\n" << all;
    }
}

TEST_P(ZvAssetValidatorTest, ReportsThePlantedFault) {
    const PlantedFault& fault = GetParam();
    // The expected text holds quotes, slashes and spaces, so its hash serves as the folder name
    // instead.
    fs::path dir = copyAssets(std::to_string(std::hash<std::string>{}(fault.expected)));
    plant(dir / fault.file, fault.original, fault.faulty);
    ZvAssetValidator validator;
    std::string all = joined(validator.run(dir.string()));
    // Looks for the expected line among all the others, because one fault may break several
    // references and raise more than one problem.
    EXPECT_NE(all.find(fault.expected), std::string::npos)
        << "expected \"" << fault.expected << "\" in\n"
        << all;
    // Reached even when the check above fails, since EXPECT does not end the test.
    fs::remove_all(dir);
}

// Names from the fault's place in the list and its file, the same on every run, so ctest finds
// each listed case again.
std::string faultName(const ::testing::TestParamInfo<PlantedFault>& info) {
    // Many entries share a file, so the index is what makes a name unique: the first entry becomes
    // 0_md_dat.
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.file; *c; ++c) {
        // GoogleTest takes letters, digits and underscores in a parameter name, so dots and
        // slashes are replaced. The cast is needed because isalnum is undefined for negative char
        // values.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Faults, ZvAssetValidatorTest, ::testing::ValuesIn(kFaults), faultName);
