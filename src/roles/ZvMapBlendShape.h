// A scenery obstacle: a blend with hit shapes that stops arrows, gives enemies cover and
// blocks their line of fire.
#pragma once

#include "roles/ZvBlendNode.h"
#include "roles/ZvSceneObject.h"

class ZvMapBlendShape : public ZvSceneObject {
  public:
    ZvMapBlendShape() { setSoType(SO_TYPE_BLEND_SHAPE); }
    ~ZvMapBlendShape() override;
    void startMapObject(lark::Node* layer) override;
    void stopMapObject() override;
    void update(float dt) override;
    void parseObjectKey(const tinyxml2::XMLElement* key) override;

    /// Holds one reference on the blend.
    void setBlend(ZvBlendShapeInfo* blendIn) { lark::safeAssign(blend, blendIn); }
    ZvBlendNode* getBlendNode() const { return blendNode; }
    /// A spot beside the obstacle where an enemy of footprint `roleRadius` stands clear of it:
    /// left of it when `rightSide` (the obstacle stands right of the middle), else right.
    lark::Vec2 getOutPosByRole(float roleRadius, bool rightSide) const;

    ZvBlendNode* blendNode = nullptr;  ///< on the map layer once started; one reference
    ZvBlendShapeInfo* blend = nullptr;
    float radius = 0.0f;
    float scale = 1.0f;
};
