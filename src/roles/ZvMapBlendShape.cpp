/*
 * Places a blend node on the map layer, advances it while the object is started, and works out a
 * standing place beside it. The blend has to be parsed before the start, since the node receives
 * it only there. After a stop this object still holds its node, until it is destroyed or started
 * again.
 */
#include "roles/ZvMapBlendShape.h"

#include "app/ZvGameUtils.h"
#include "data/ZvGameShared.h"
#include "roles/ZvXmlFields.h"

ZvMapBlendShape::~ZvMapBlendShape() {
    stopMapObject();
    lark::safeAssign(blendNode, static_cast<ZvBlendNode*>(nullptr));
    setBlend(nullptr);
}

void ZvMapBlendShape::startMapObject(lark::Node* layer) {
    if (!beginStart(layer)) {
        return;
    }
    lark::safeAssign(blendNode, ZvBlendNode::createBlendShape());
    if (blend) {
        blendNode->setBlendInfo(blend, 0);
    }
    blendNode->setPosition(pos);
    blendNode->depthZ = z;
    if (layer) {
        layer->addChild(blendNode, ZvGameShared::getSceneFgZ(z));
    }
    blendNode->setScale(scale);
}

void ZvMapBlendShape::stopMapObject() {
    // The node stays on the layer, which goes with the battle scene.
    beginStop();
}

void ZvMapBlendShape::update(float dt) {
    if (started && blendNode) {
        blendNode->update(dt);
    }
}

lark::Vec2 ZvMapBlendShape::getOutPosByRole(float roleRadius, bool rightSide) const {
    float jitter = static_cast<float>(ZvGameUtils::getRandomInt(0, 100)) / 10.0f;
    float clear = scale * radius + roleRadius;
    // With scale 1, radius 40 and roleRadius 20 the clearance is 60, so a jitter of 5 gives -65 on
    // the left and 65 on the right.
    float dx = rightSide ? -clear - jitter : clear + jitter;
    return pos + lark::Vec2(dx, scale * 5.0f);
}

void ZvMapBlendShape::parseObjectKey(const tinyxml2::XMLElement* key) {
    using F = ZvXmlFields;
    if (F::named(key, "radius")) {
        F::readFloat(key, radius);
    } else if (F::named(key, "scale")) {
        F::readFloat(key, scale);
    } else if (F::named(key, "blend")) {
        setBlend(ZvBlendShapeInfo::getBlendShapeInfoData(key));
    }
}
