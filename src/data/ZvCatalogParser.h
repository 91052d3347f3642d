// The small text languages of the catalog (enemy lists, drop tables, effect commands, points)
// and the helpers every XML reader of the game shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/ZvEnemyDirectInfo.h"
#include "data/ZvPropsCmdItem.h"
#include "data/ZvPropsItemGroup.h"
#include "data/ZvRefList.h"
#include "engine/base/Types.h"

namespace tinyxml2 {
class XMLElement;
}

class ZvCatalogParser {
  public:
    /// The value of the element's first child node (its text), or "" when it has none.
    static std::string getNodeText(const tinyxml2::XMLElement* element);
    /// "x,y" as a point; a missing part is 0.
    static lark::Vec2 getPointByStr(const std::string& text);
    /// Points separated by `separator`; pieces shorter than 3 characters are skipped.
    static std::vector<lark::Vec2> getPointArrayByStr(const std::string& text, char separator);

    /// "roleId,delay[,x,y]|..." appended as new entries.
    static void getEnemyInfoListByStr(ZvRefList<ZvEnemyDirectInfo>& out, const std::string& text);
    /// "itemId,min,max,chance|...": rolls every entry and appends the groups that dropped.
    static void getItemDropByStr(std::vector<ZvPropsItemGroup>& out, const std::string& text);
    /// "word,v1,v2,v3|..." appended as commands; missing numbers are 0.
    static void getItemCmdList(const std::string& text, ZvRefList<ZvPropsCmdItem>& out);

    /// Every number of a data file (catalog, role models, scene files) lies within
    /// +-MAX_NUMBER: the content's largest are in the thousands, so no sum or product the game
    /// forms of them can overflow. A number beyond it is clamped and counted, and
    /// --validate-assets reports the count.
    static constexpr int32_t MAX_NUMBER = 1000000;

    /// The C atoi rule, clamped to +-MAX_NUMBER.
    static int32_t toInt(const char* text);
    static int32_t toInt(const std::string& text) { return toInt(text.c_str()); }
    /// The C strtod rule, clamped to +-MAX_NUMBER; no number (or not a number) gives 0.
    static double toDouble(const char* text);
    static double toDouble(const std::string& text) { return toDouble(text.c_str()); }
    /// How many numbers toInt and toDouble have clamped so far.
    static size_t clampedNumbers();

    /// The entries of a "|" list up to the first one without a ",", each split at ",".
    static std::vector<std::vector<std::string>> splitEntries(const std::string& text,
                                                              char entrySeparator = '|');
    /// Splits at every `separator` (an empty text gives one empty piece).
    static std::vector<std::string> split(const std::string& text, char separator);
};
