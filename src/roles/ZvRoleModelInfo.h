// One role model of "el.dat": its sprite sheets, footprint, head height, missile picture and
// actions.
#pragma once

#include <cstdint>
#include <string>

#include "data/ZvRefList.h"
#include "roles/ZvRoleActionInfo.h"

class ZvRoleModelInfo : public lark::Ref {
  public:
    static ZvRoleModelInfo* create();
    bool init() { return true; }

    /// The first action named exactly `name`, or null.
    ZvRoleActionInfo* getRoleAction(const std::string& name) const;

    int32_t npcId = 0;
    std::string resName;  ///< comma-separated base names of the model's sprite sheets
    float radius = 0.0f;  ///< footprint radius, points
    float height = 0.0f;  ///< head height above the feet point, points
    std::string bulletTex;
    ZvRefList<ZvRoleActionInfo> actions;

  private:
    ZvRoleModelInfo() = default;
};
