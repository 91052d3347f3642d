/*
 * Redirects drawing into a texture and shows that texture through a sprite. drawing_ records
 * whether the target is open: a repeated begin() or end() then does nothing, and clear() works
 * both inside and outside such a pair.
 */
#include "engine/render/RenderTexture.h"

#include "engine/platform/Backend.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace lark {

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    auto* node = new RenderTexture();
    node->autorelease();
    safeAssign(node->texture_, Texture2D::createRenderTarget(width, height));
    safeAssign(node->sprite_, Sprite::createWithTexture(node->texture_));
    node->sprite_->setFlippedY(true);
    node->sprite_->setAnchorPoint(Vec2::ZERO);
    node->setContentSize(Size(float(width), float(height)));
    return node;
}

RenderTexture::~RenderTexture() {
    // An open target is closed first, while this node still holds the texture.
    if (drawing_) {
        end();
    }
    if (sprite_) {
        sprite_->release();
    }
    if (texture_) {
        texture_->release();
    }
}

Renderer& RenderTexture::getRenderer() const {
    return Director::getInstance()->getBackend()->getRenderer();
}

void RenderTexture::begin() {
    if (drawing_) {
        return;
    }
    drawing_ = true;
    getRenderer().beginRenderTarget(texture_);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // Read before begin(), which sets drawing_: only a target opened by this call is closed again
    // below, so a caller's own begin() stays in force.
    const bool wasDrawing = drawing_;
    begin();
    getRenderer().clear(Color4F{r, g, b, a});
    if (!wasDrawing) {
        end();
    }
}

void RenderTexture::end() {
    if (!drawing_) {
        return;
    }
    // Queued batches must go out while the texture is still the target; sent later, they would
    // land in whatever is drawn to next.
    getRenderer().flush();
    getRenderer().endRenderTarget();
    drawing_ = false;
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    Node::visit(renderer, parentTransform);
    // Comes after Node::visit, so the texture appears over what that draws. The sprite is not
    // added as a child, so this node's own transform has to be joined to the parent's here.
    sprite_->visit(renderer, parentTransform.concat(getNodeToParentTransform()));
}

}  // namespace lark
