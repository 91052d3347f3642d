/*
 * Fills a rectangle with one colour, keeping colour and alpha in the node's own colour and opacity
 * so that parents' tints and fades reach it.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace lark {

LayerColor* LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    layer->initWithColor(color, width, height);
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Sets the anchor rules and the window's size; the size is then replaced by the one asked for.
    Layer::init();
    setContentSize(Size(width, height));
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B& c = getDisplayedColor();
    Color4B color{c.r, c.g, c.b, getDisplayedOpacity()};
    Size size = getContentSize();
    Vertex vertices[4] = {{transform.apply({0, 0}), color, {}},
                          {transform.apply({size.width, 0}), color, {}},
                          {transform.apply({0, size.height}), color, {}},
                          {transform.apply({size.width, size.height}), color, {}}};
    // The corners run lower left, lower right, upper left, upper right, so triangles 0-1-2 and
    // 2-1-3 share the diagonal 1-2 and cover the rectangle.
    static const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, blend_, nullptr, vertices, 4, indices, 6);
}

}  // namespace lark
