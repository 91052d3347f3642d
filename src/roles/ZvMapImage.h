// A still picture of the battle map, drawn among the background layers.
#pragma once

#include <string>

#include "roles/ZvSceneObject.h"

namespace lark {
class Sprite;
}

class ZvMapImage : public ZvSceneObject {
  public:
    ZvMapImage() { setSoType(SO_TYPE_IMAGE); }
    void startMapObject(lark::Node* layer) override;
    void stopMapObject() override;
    void parseObjectKey(const tinyxml2::XMLElement* key) override;

    lark::Sprite* sprite = nullptr;  ///< on the map layer, none until started
    float rotate = 0.0f;
    float scale = 1.0f;
    int16_t imgSrc = 0;  ///< 1: a picture file; else a frame of a loaded sheet
    std::string imgName;
};
