// One named action of a role model ("sd", "rl", "at", ...) and the blend that shows it.
#pragma once

#include <string>

#include "roles/ZvBlendShapeInfo.h"

class ZvRoleActionInfo : public lark::Ref {
  public:
    static ZvRoleActionInfo* create();
    bool init() { return true; }
    ~ZvRoleActionInfo() override;

    /// Holds one reference on the blend.
    void setBlend(ZvBlendShapeInfo* blendIn) { lark::safeAssign(blend, blendIn); }

    std::string actionName;
    ZvBlendShapeInfo* blend = nullptr;

  private:
    ZvRoleActionInfo() = default;
};
