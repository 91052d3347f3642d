/*
 * Applies the attributes common to all nodes after a node is made. Most fallbacks are the node's
 * current values, so a missing or unreadable attribute keeps what creation set, such as its size.
 */
#include "engine/layout/NodeReader.h"

#include "engine/scene/Node.h"

namespace lark {

void NodeReader::setPropsWithLayout(Node* node, const LayoutNode& layout) {
    if (layout.has("name")) {
        node->setName(layout.text("name"));
    }
    node->setTag(layout.integer("tag", node->getTag()));
    const Vec2 position = node->getPosition();
    node->setPosition(Vec2(layout.number("x", position.x), layout.number("y", position.y)));
    const Vec2 anchor = node->getAnchorPoint();
    node->setAnchorPoint(
        Vec2(layout.number("anchorX", anchor.x), layout.number("anchorY", anchor.y)));
    if (layout.has("width") || layout.has("height")) {
        const Size size = node->getContentSize();
        node->setContentSize(
            Size(layout.number("width", size.width), layout.number("height", size.height)));
    }
    // scale is the fallback for both axes: scale 2 with scaleY 3 gives 2 by 3. With none given the
    // node gets 1, not its current scale.
    const float scale = layout.number("scale", 1.0f);
    node->setScaleX(layout.number("scaleX", scale));
    node->setScaleY(layout.number("scaleY", scale));
    node->setRotation(layout.number("rotation", node->getRotation()));
    node->setVisible(layout.flag("visible", node->isVisible()));
    unsigned char rgb[3];
    if (layout.colour("color", rgb)) {
        node->setColor(Color3B{rgb[0], rgb[1], rgb[2]});
    }
    // −1 marks a missing or unreadable value; it and numbers above 255 leave the opacity alone.
    const int opacity = layout.integer("opacity", -1);
    if (opacity >= 0 && opacity <= 255) {
        node->setOpacity(static_cast<uint8_t>(opacity));
    }
}

}  // namespace lark
