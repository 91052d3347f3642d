/*
 * Serves texts from two maps that both belong to curLanguage_. Every read first compares the
 * language source with curLanguage_ and reloads both maps when they differ, so the two never mix
 * languages. The source and the file reader are passed in as functions; getInstance binds them to
 * ZvGameDatas and the engine's files.
 */
#include "data/StringTable.h"

#include <iterator>

#include "app/ZvGameUtils.h"
#include "data/ZvLanguage.h"
#include "data/ZvSafeFormat.h"
#include "engine/platform/FileUtils.h"
#include "save/ZvGameDatas.h"

StringTable* StringTable::getInstance() {
    static StringTable table([] { return ZvGameDatas::getInstance()->getCurLanguage(); },
                             [](const std::string& file) {
                                 lark::FileUtils* files = lark::FileUtils::getInstance();
                                 std::string path = files->fullPathForFilename(file);
                                 // A name that cannot be resolved gives an empty map, so later
                                 // lookups answer "" and no read is tried with an empty path.
                                 return path.empty() ? lark::ValueMap()
                                                     : files->getValueMapFromFile(path);
                             });
    return &table;
}

StringTable::StringTable(LanguageSource language, TableReader reader)
    : language_(std::move(language)), reader_(std::move(reader)) {
    // Must come before reloadRsFiles, which picks both file names from curLanguage_.
    curLanguage_ = language_();
    reloadRsFiles();
}

std::string StringTable::resourceFileFor(int language) {
    // Every language except LANGUAGE_CHINESE shares the default file, so a switch between two such
    // languages reloads the same texts.
    return language == LANGUAGE_CHINESE ? "Rc_cn.plist" : "Rc.plist";
}

std::string StringTable::stringFileFor(int language) {
    return language == LANGUAGE_CHINESE ? "St_cn.plist" : "St.plist";
}

void StringTable::reloadRsFiles() {
    resources_ = reader_(resourceFileFor(curLanguage_));
    strings_ = reader_(stringFileFor(curLanguage_));
}

void StringTable::followPlayerLanguage() {
    int language = language_();
    if (language != curLanguage_) {
        curLanguage_ = language;
        reloadRsFiles();
    }
}

std::string StringTable::valueOf(const lark::ValueMap& table, const std::string& key) {
    auto found = table.find(key);
    return found == table.end() ? "" : found->second.asString();
}

std::string StringTable::getRC(const std::string& key) {
    followPlayerLanguage();
    return valueOf(resources_, key);
}

std::string StringTable::getFormattedRC(const std::string& key, std::initializer_list<int> values) {
    return ZvSafeFormat::formatInts(getRC(key), values);
}

std::string StringTable::getString(const std::string& key) {
    followPlayerLanguage();
    return valueOf(strings_, key);
}

std::string StringTable::getRandomString() {
    followPlayerLanguage();
    int count = static_cast<int>(strings_.size());
    if (count == 0) {
        return "";
    }
    // The draw can give `count` itself; that reads the first entry.
    int pick = ZvGameUtils::getRandomInt(0, count);
    if (pick >= count) {
        pick = 0;
    }
    // Steps through the map entry by entry, so pick has to be below count: count steps would land
    // on end(), which must not be read.
    return std::next(strings_.begin(), pick)->second.asString();
}
