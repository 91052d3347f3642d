// A node that shows one blend through its frame animation sprite and answers which hit shape of
// the frame on screen contains a point. Enemy roles derive from it; obstacles show one.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"
#include "roles/ZvAnimatSprite.h"
#include "roles/ZvBlendShapeInfo.h"

enum ZvNodeKind : int16_t {
    NODE_KIND_OBJECT = 0,
    NODE_KIND_ROLE = 1,
};

class ZvBlendNode : public lark::Node {
  public:
    static ZvBlendNode* createBlendShape();
    /// Creates the animation sprite at (0, 0) as a child.
    bool initBlendNode();

    /// Shows `blend` (borrowed), playing it `loops` times (0 = for ever).
    void setBlendInfo(ZvBlendShapeInfo* blend, uint16_t loops);
    ZvBlendShapeInfo* getBlendInfo() const { return blendInfo_; }
    /// Places the sprite at `offset`, x negated while mirrored.
    void setOffsetPos(const lark::Vec2& offset);
    lark::Vec2 getOffsetPos() const;
    /// Mirrors the sprite; the mirrored offset follows with the next setBlendInfo.
    void setFlipedX(bool mirrored);
    bool getFlipedX() const;
    bool isAnimatFinished() const;
    uint16_t getCurFrameIndex() const;
    /// Tag of the hit shape at `point` (node space) in the frame on screen, or -1.
    int16_t checkCollide(const lark::Vec2& point) const;
    ZvAnimatSprite* getAnimatSprite() const { return sprite_; }

    /// Advances the animation; called by the owner, never scheduled.
    void update(float dt) override;

    int16_t nodeKind = NODE_KIND_OBJECT;
    int32_t depthZ = 0;

  protected:
    ZvBlendNode() = default;

  private:
    ZvBlendShapeInfo* blendInfo_ = nullptr;
    ZvAnimatSprite* sprite_ = nullptr;  // a child of this node
};
