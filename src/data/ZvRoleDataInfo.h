// One enemy role as fought in battle (rd.dat); its look comes from its role model.
#pragma once

#include <cstdint>
#include <string>

#include "data/ZvRecord.h"
#include "engine/base/Types.h"

class ZvRoleDataInfo : public ZvRecord<ZvRoleDataInfo> {
  public:
    int32_t role_id = 0;
    int32_t role_model = 0;
    lark::Color3B color{0, 0, 0};
    int16_t role_type = 0;
    int32_t max_hp = 0;
    int32_t speed_val = 0;
    int16_t role_policy = 0;
    int32_t att_val = 0;
    float att_speed = 0.0f;
    int32_t re_exp = 0;
    std::string re_item;
};
