/*
 * Reads the frame names of the sprite sheets from their XML and compares them within each sheet
 * and between sheets. The reader keeps repeated names and reduces each frame to a short text of
 * its geometry, so two copies agree when their texts are equal. run() judges the copies, while
 * frameNames() gathers the names through the same reader. The first sheet to define a name sets
 * the geometry that later sheets are measured against, so the order of the file list decides which
 * sheet a difference is reported under.
 */
#include "app/ZvSheetNameCheck.h"

#include <tinyxml2.h>

#include <filesystem>
#include <map>
#include <set>

#include "app/ZvAssetFiles.h"
#include "data/ZvLanguage.h"
#include "scenes/ZvMainScene.h"

namespace {
// The frame names of one sheet in file order (duplicates kept) with the geometry that decides
// how the frame draws; empty for a file that is not a sheet.
struct SheetFrame {
    std::string name;
    std::string geometry;
};

std::vector<SheetFrame> readSheetFrames(const std::string& path) {
    tinyxml2::XMLDocument doc;
    std::vector<SheetFrame> frames;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("plist")) {
        return frames;
    }
    const tinyxml2::XMLElement* top = doc.FirstChildElement("plist")->FirstChildElement("dict");
    for (const tinyxml2::XMLElement* key = top ? top->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        // A plist dict alternates keys and values as siblings, so the value of a key is the
        // element after it.
        const tinyxml2::XMLElement* dict = key->NextSiblingElement();
        if (!key->GetText() || std::string(key->GetText()) != "frames" || !dict) {
            continue;
        }
        for (const tinyxml2::XMLElement* name = dict->FirstChildElement("key"); name;
             name = name->NextSiblingElement("key")) {
            std::string geometry;
            const tinyxml2::XMLElement* entry = name->NextSiblingElement();
            for (const tinyxml2::XMLElement* field = entry ? entry->FirstChildElement("key")
                                                           : nullptr;
                 field; field = field->NextSiblingElement("key")) {
                const std::string what = field->GetText() ? field->GetText() : "";
                const tinyxml2::XMLElement* value = field->NextSiblingElement();
                // Other fields, such as the frame's place in its picture, are left out, so copies
                // packed at different places still compare equal.
                if (value && (what == "sourceSize" || what == "offset" || what == "rotated")) {
                    // A boolean is an empty element like <true/>, so its element name stands in
                    // for the missing text. Each field ends in a space, which the message in run()
                    // relies on.
                    geometry +=
                        what + "=" + (value->GetText() ? value->GetText() : value->Name()) + " ";
                }
            }
            frames.push_back({name->GetText() ? name->GetText() : "", geometry});
        }
    }
    return frames;
}

std::string sheetPath(const std::string& assetsRoot, const std::string& sheet) {
    return (std::filesystem::path(assetsRoot) / sheet).string();
}
}  // namespace

std::vector<std::string> ZvSheetNameCheck::run(const std::string& assetsRoot) {
    std::vector<std::string> problems;
    auto problem = [&problems](const std::string& where, const std::string& what) {
        problems.push_back(where + ": " + what);
    };
    // The language sheets replace one another, so their names are meant to be the same.
    const std::set<std::string> alternatives = {ZvMainScene::languageSheet(LANGUAGE_ENGLISH),
                                                ZvMainScene::languageSheet(LANGUAGE_CHINESE)};
    std::map<std::string, std::pair<std::string, std::string>> firstDefinition;
    for (const std::string& sheet : ZvAssetFiles::withExtension(assetsRoot, ".plist")) {
        std::set<std::string> seen;
        for (const SheetFrame& frame : readSheetFrames(sheetPath(assetsRoot, sheet))) {
            // A repeat inside one sheet is reported here and not compared with other sheets; a
            // name found three times gives two lines.
            if (!seen.insert(frame.name).second) {
                problem(sheet, "defines frame \"" + frame.name + "\" twice");
                continue;
            }
            // try_emplace leaves an existing entry alone, so the first definition stays the
            // reference for the sheets after it.
            auto [first, added] = firstDefinition.try_emplace(frame.name, sheet, frame.geometry);
            // Both sheets must be language sheets to be excused; one of them against a common
            // sheet is still compared.
            if (!added && first->second.second != frame.geometry &&
                !(alternatives.contains(sheet) && alternatives.contains(first->second.first))) {
                problem(sheet, "frame \"" + frame.name + "\" differs from the one of \"" +
                                   first->second.first + "\": " + frame.geometry + "against " +
                                   first->second.second);
            }
        }
    }
    return problems;
}

std::set<std::string> ZvSheetNameCheck::frameNames(const std::string& assetsRoot) {
    std::set<std::string> names;
    for (const std::string& sheet : ZvAssetFiles::withExtension(assetsRoot, ".plist")) {
        for (const SheetFrame& frame : readSheetFrames(sheetPath(assetsRoot, sheet))) {
            names.insert(frame.name);
        }
    }
    return names;
}
