// Reads the role models of "el.dat" and the blend elements that models and scene files share.
#pragma once

#include <string>

#include <map>
#include "roles/ZvRoleModelInfo.h"

namespace tinyxml2 {
class XMLElement;
}

/// The role model table of the shared services: one reference held on each model.
using ZvRoleModelMap = std::map<int, ZvRoleModelInfo*>;

class ZvRoleModelReader {
  public:
    /// Makes the catalog load read "el.dat" into the shared role model table; start-up calls
    /// this before ZvGameShared::loadGameDatas.
    static void installCatalogLoader();
    /// Loads "el.dat" from the assets into the shared role model table.
    static bool getRoleModelInfoDatas();
    /// Loads "el.dat" from the assets into `table`; false (table untouched) when unreadable.
    static bool getRoleModelInfoDatas(ZvRoleModelMap& table);
    /// Replaces the content of `table` with the models of an el.dat document; false and the
    /// table untouched when the text has no root element.
    static bool loadRoleModels(const std::string& xml, ZvRoleModelMap& table);
    /// Fills `model` from one `npc_info` element.
    static void parseRoleModelInfoData(const tinyxml2::XMLElement* element, ZvRoleModelInfo* model);
    /// Releases every model and empties the table.
    static void releaseRoleModels(ZvRoleModelMap& table);
};
