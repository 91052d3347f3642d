// A blend: a frame animation with the hit shapes of every frame and the events frames fire.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/ZvRefList.h"
#include "roles/ZvBlendShapeFrame.h"
#include "roles/ZvFrameEventInfo.h"

namespace tinyxml2 {
class XMLElement;
}

class ZvBlendShapeInfo : public lark::Ref {
  public:
    static ZvBlendShapeInfo* create();
    /// A new blend (autoreleased, retained by no one yet) from a `blend` element of a role
    /// model or a scene file.
    static ZvBlendShapeInfo* getBlendShapeInfoData(const tinyxml2::XMLElement* element);
    bool init() { return true; }

    /// Tag of the first shape of frame `frameNumber` containing `point`, or -1.
    int16_t checkCollide(int frameNumber, const lark::Vec2& point, bool mirrored) const;
    /// The (frame number, seconds) pairs of `spDelay`; pieces shorter than 3 characters are
    /// skipped.
    std::vector<std::pair<uint16_t, float>> getSpecialDelays() const;

    lark::Vec2 offset;   ///< sprite position relative to the owner's feet point
    int16_t imgSrc = 0;  ///< 1: every frame is its own image file; else sheet frames
    std::string imgPrefix;
    uint16_t startFrame = 0;
    uint16_t framesCount = 0;
    float dpf = 0.0f;     ///< default seconds per frame
    std::string spDelay;  ///< "frame,seconds;..." per-frame display times
    ZvRefList<ZvBlendShapeFrame> frames;
    ZvRefList<ZvFrameEventInfo> events;

  private:
    ZvBlendShapeInfo() = default;
};
