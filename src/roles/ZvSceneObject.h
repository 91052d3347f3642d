// Base of the scenery objects a scene file places on the battle map: an id, a position and a
// depth class, put on the map layer at start and taken off at stop.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "roles/ZvSceneObjectDelegate.h"

namespace lark {
class Node;
class Sprite;
}  // namespace lark
namespace tinyxml2 {
class XMLElement;
}

enum soTypes : int16_t {
    SO_TYPE_IMAGE = 0,
    SO_TYPE_ANIMAT = 1,
    SO_TYPE_BLEND_SHAPE = 2,
    SO_TYPE_BASE = 5,
};

class ZvSceneObject : public lark::Ref {
  public:
    /// A new object holds one reference, which its creator (the scene reader) owns.
    ZvSceneObject() = default;
    /// A started object is stopped first.
    ~ZvSceneObject() override;

    virtual soTypes getSoType() const { return soType_; }
    virtual void setSoType(soTypes type) { soType_ = type; }
    virtual ZvSceneObjectDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(ZvSceneObjectDelegate* delegate) { delegate_ = delegate; }
    /// Puts the object on `layer`; a second start while started does nothing.
    virtual void startMapObject(lark::Node* layer);
    /// Takes the object off; nothing when not started.
    virtual void stopMapObject();
    /// Called by the battle every frame, whatever its state.
    virtual void update(float dt);

    /// Reads one of the keys of this kind of object (not id, x, y, z); others are ignored.
    virtual void parseObjectKey(const tinyxml2::XMLElement* key);

    bool isStarted() const { return started; }

    int32_t id = 0;
    lark::Vec2 pos;
    int32_t z = 0;
    lark::Node* parentLayer = nullptr;  ///< borrowed
    bool started = false;
    bool autoPlay = true;

  protected:
    /// The start every kind shares; false when already started.
    bool beginStart(lark::Node* layer);
    /// The stop every kind shares; false when not started.
    bool beginStop();
    /// A picture of the background layers at `pos`: from its own file when `imgSrc` is 1, else
    /// a frame of a loaded sheet; a missing one gives an empty sprite.
    lark::Sprite* placePicture(const std::string& name, int16_t imgSrc, float rotate, float scale,
                               lark::Node* layer) const;
    /// Reads `rotate`, `scale` or `imgsrc`; false for any other key.
    static bool readPictureKey(const tinyxml2::XMLElement* key, float& rotate, float& scale,
                               int16_t& imgSrc);

  private:
    soTypes soType_ = SO_TYPE_BASE;
    ZvSceneObjectDelegate* delegate_ = nullptr;
};
