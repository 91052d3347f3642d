// A texture that nodes are drawn into (begin, visit the nodes, end) and a sprite that shows
// it. Without a GPU (headless) drawing into it does nothing and it stays transparent.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
  public:
    /// Null when a side is not positive.
    static RenderTexture* create(int width, int height);

    /// From here until end(), visit nodes with getRenderer() to draw them into the texture
    /// (design space is the texture's pixels, origin at its lower left).
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void clear(float r, float g, float b, float a);
    void end();
    /// The renderer that draws into the texture between begin() and end().
    Renderer& getRenderer() const;

    Texture2D* getTexture() const { return texture_; }
    /// Shows the texture the right way up (its rows are stored bottom first).
    Sprite* getSprite() const { return sprite_; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

    ~RenderTexture() override;

  protected:
    RenderTexture() = default;

  private:
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
    bool drawing_ = false;
};

}  // namespace lark
