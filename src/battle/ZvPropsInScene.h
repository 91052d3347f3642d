// A prop on the battle ground: a snare trap that holds the first role stepping on it, or a
// slowing area that slows every role inside it for as long as it lasts.
#pragma once

#include <cstdint>

#include "engine/scene/Sprite.h"

class ZvRoleObj;

class ZvPropsInScene : public lark::Sprite {
  public:
    static constexpr int TYPE_TRAP = 0;
    static constexpr int TYPE_SLOWDOWN = 1;

    /// A trap (0) or a slowing area (1); null when its picture cannot be used.
    static ZvPropsInScene* createProp(int type);

    /// Whether `role` stands inside the prop's reach.
    bool checkTriger(ZvRoleObj* role) const;
    /// Applies the prop to `role`; true when the prop is spent.
    bool onTrigger(ZvRoleObj* role);
    /// Fades out and leaves the scene.
    void onRemove();

    int16_t enabled = 0;
    int propType = TYPE_TRAP;
    int value = 0;
    float lifetime = 0.0f;
    float elapsed = 0.0f;
    float radius = 0.0f;

  protected:
    ZvPropsInScene() = default;

  private:
    void playTrapSpark();
};
