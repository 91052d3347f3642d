// Each folder of the game includes only the folders its rule names (docs/architecture.md has
// the same table): the engine nothing of the game, the game no SDL or GL, ui/ no scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each folder of src/ may include besides itself and engine/: a folder, or one header of
// a folder ("battle/MyMath.h").
const std::map<std::string, std::set<std::string>>& folderRules() {
    // One function-local static is built on the first call and returned by reference, so the
    // iterator from find() and the end() it is compared with in mayInclude belong to the same map.
    static const std::map<std::string, std::set<std::string>> rules = {
        {"app", {"data", "save", "platform", "net", "roles", "battle", "ui", "scenes"}},
        {"data", {"app", "save", "net", "platform"}},
        {"save", {"data", "net", "app/ZvGameUtils.h"}},
        {"platform", {"data", "save"}},
        {"roles", {"app", "data", "battle/MyMath.h", "battle/ZvDamageInfo.h"}},
        {"battle", {"app", "data", "save", "platform", "roles", "ui", "scenes"}},
        {"ui", {"app", "data", "save", "platform"}},
        {"scenes", {"app", "data", "save", "platform", "net", "battle", "ui"}},
        {"net", {"app", "data", "save", "platform", "ui", "protocol", "scenes/ZvOverlayPage.h"}},
    };
    return rules;
}

// Whether a file of `folder` (of src/) may include `header` ("data/ZvCatalog.h").
bool mayInclude(const std::string& folder, const std::string& header) {
    // "data/ZvCatalog.h" gives "data". With no slash, find() returns npos and substr() keeps the
    // whole name, which the last test below lets through because it names no folder to judge.
    const std::string target = header.substr(0, header.find('/'));
    if (target == folder || target == "engine" || header.find('/') == std::string::npos) {
        return true;
    }
    const auto rule = folderRules().find(folder);
    // The set is asked twice, for the whole folder and for the exact header: from "roles",
    // "battle/MyMath.h" passes by its full name although "battle" is not listed, while
    // "battle/ZvPlayScene.h" matches neither. A folder without a rule is refused here.
    return rule != folderRules().end() &&
           (rule->second.count(target) > 0 || rule->second.count(header) > 0);
}

// One include line as written: `file` is relative to the folder scanned, `header` is the text
// between the delimiters, and `angled` tells <...> from "...".
struct Include {
    std::string file;
    std::string header;
    bool angled;
};

// Works on the text line by line without preprocessing, so an include inside an inactive #if
// counts too, while one behind // does not match. A root that does not exist throws from the
// directory iterator.
std::vector<Include> includesUnder(const fs::path& root) {
    // Group 1 is the opening delimiter, which decides `angled`; group 2 is the header's path.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::smatch match;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, match, include)) {
                // `match` points into `line`, so its parts are copied out with str() before the
                // next getline overwrites them.
                found.push_back({fs::relative(entry.path(), root).string(), match[2].str(),
                                 match[1].str() == "<"});
            }
        }
    }
    return found;
}

const fs::path kSource = MEADOW_SOURCE_DIR;

TEST(FolderRules, TheRuleCheckKnowsAllowedFromForbidden) {
    const struct {
        const char* folder;
        const char* header;
        bool allowed;
    } cases[] = {
        {"ui", "ui/ZvAlertDlg.h", true},          {"ui", "engine/scene/Node.h", true},
        {"ui", "scenes/ZvStoreScene.h", false},   {"roles", "battle/MyMath.h", true},
        {"roles", "battle/ZvPlayScene.h", false}, {"data", "roles/ZvRoleObj.h", false},
        {"net", "scenes/ZvOverlayPage.h", true},  {"net", "scenes/ZvMainScene.h", false},
        {"app", "scenes/ZvMainScene.h", true},    {"platform", "battle/ZvArrow.h", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mayInclude(c.folder, c.header), c.allowed) << c.folder << " " << c.header;
    }
}

TEST(FolderRules, TheEngineIncludesNothingOfTheGame) {
    const std::vector<Include> includes = includesUnder(kSource / "engine");
    // Without this an empty scan would pass, since the loop below would have nothing to check.
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_TRUE(i.angled || i.header.rfind("engine/", 0) == 0)
            << "engine/" << i.file << " includes " << i.header;
    }
}

TEST(FolderRules, TheWireFormatSharedWithTheServerIncludesOnlyItself) {
    const std::vector<Include> includes = includesUnder(kSource / "protocol");
    ASSERT_FALSE(includes.empty());
    for (const Include& i : includes) {
        EXPECT_TRUE(i.angled || i.header.rfind("protocol/", 0) == 0)
            << "protocol/" << i.file << " includes " << i.header;
    }
}

TEST(FolderRules, EachGameFolderIncludesOnlyWhatItsRuleAllows) {
    const std::vector<Include> includes = includesUnder(kSource / "src");
    ASSERT_FALSE(includes.empty());
    std::set<std::string> folders;
    for (const Include& i : includes) {
        // "battle/ZvArrow.h" gives "battle"; a file directly in src/ has no slash, so the result
        // equals the whole name and the file is skipped.
        const std::string folder = i.file.substr(0, i.file.find('/'));
        if (folder == i.file) {
            continue;  // main.cpp starts everything
        }
        // Noted before the angled includes branch off, so a folder that has only those still needs
        // a rule.
        folders.insert(folder);
        if (i.angled) {
            for (const char* device : {"SDL", "GL/", "GLES", "EGL"}) {
                EXPECT_NE(i.header.rfind(device, 0), 0u)
                    << "src/" << i.file << " includes <" << i.header << ">: only the engine talks "
                    << "to the device";
            }
            continue;
        }
        EXPECT_TRUE(mayInclude(folder, i.header)) << "src/" << i.file << " includes " << i.header;
    }
    // mayInclude refuses a folder without a rule only when it reaches into another folder; one
    // that includes just itself and engine/ would pass the loop above, so the rule's presence is
    // checked separately.
    for (const std::string& folder : folders) {
        EXPECT_TRUE(folderRules().count(folder)) << "src/" << folder << "/ has no rule yet";
    }
}

}  // namespace
