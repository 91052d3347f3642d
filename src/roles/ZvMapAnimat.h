// A looping frame animation of the battle map (a flag, smoke, water), drawn among the
// background layers.
#pragma once

#include <string>

#include "roles/ZvSceneObject.h"

namespace lark {
class Animation;
class Sprite;
}  // namespace lark

class ZvMapAnimat : public ZvSceneObject {
  public:
    static constexpr int kAnimateTag = 86;

    ZvMapAnimat() { setSoType(SO_TYPE_ANIMAT); }
    ~ZvMapAnimat() override;
    void startMapObject(lark::Node* layer) override;
    void stopMapObject() override;
    void parseObjectKey(const tinyxml2::XMLElement* key) override;

    /// (Re)starts the animation: `loops` times, or for ever when `loops` is 0 or less.
    void playAnimate();
    void stopAnimate();

    lark::Sprite* sprite = nullptr;        ///< on the map layer while started
    lark::Animation* animation = nullptr;  ///< one reference while started
    float rotate = 0.0f;
    float scale = 1.0f;
    int16_t imgSrc = 0;
    std::string aniPrefix;
    int16_t startFrm = 0;
    int16_t frmCount = 1;
    float frmDpf = 0.1f;
    int32_t loops = 0;

  private:
    std::string frameName(int number) const;
};
