// The game's user-visible texts in the player's language: the resource strings (Rc) read by key
// and the string table (St), each from a default and a Chinese property list.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/Value.h"

class StringTable {
  public:
    using LanguageSource = std::function<int()>;
    using TableReader = std::function<lark::ValueMap(const std::string& file)>;

    /// The table of the run, following the player's language setting.
    static StringTable* getInstance();
    /// A table over another language source and file reader (tests, tools).
    StringTable(LanguageSource language, TableReader reader);

    /// The resource string for `key`, or "".
    std::string getRC(const std::string& key);
    /// The resource string for `key` filled with integers ("rs_txt_confirm_sell", ...); the text
    /// unfilled when its conversions are not exactly these integers.
    std::string getFormattedRC(const std::string& key, std::initializer_list<int> values);
    /// The string-table entry for `key`, or "".
    std::string getString(const std::string& key);
    /// One string-table entry picked at random, or "" when the table is empty.
    std::string getRandomString();
    /// Reloads both tables for the current language.
    void reloadRsFiles();

    int getCurLanguage() const { return curLanguage_; }
    void setCurLanguage(int language) { curLanguage_ = language; }

    static std::string resourceFileFor(int language);
    static std::string stringFileFor(int language);

  private:
    /// A language change in the settings takes effect here, at the next read.
    void followPlayerLanguage();
    static std::string valueOf(const lark::ValueMap& table, const std::string& key);

    LanguageSource language_;
    TableReader reader_;
    int curLanguage_ = 0;
    lark::ValueMap resources_;
    lark::ValueMap strings_;
};
