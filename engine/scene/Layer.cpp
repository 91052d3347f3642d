/*
 * Builds an autoreleased node of the design size, whose position names its lower left corner while
 * it turns and scales about its centre.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace lark {

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->init();
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace lark
