// Something a blend frame fires when it comes on screen: a melee blow ("att") or a shot
// ("shoot"), at a point in the owner's space.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class ZvFrameEventInfo : public lark::Ref {
  public:
    static ZvFrameEventInfo* create();
    bool init() { return true; }

    int32_t frameIndex = 0;  ///< position of the frame element the event was written in
    lark::Vec2 pos;
    std::string eventCmd;

  private:
    ZvFrameEventInfo() = default;
};
