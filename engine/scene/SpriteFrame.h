// A named region of a texture: where a picture sits in its sheet, whether it is stored turned
// a quarter clockwise, and how its trimmed transparent margins restore its original size.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace lark {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    /// The whole texture, or a rectangle (texture pixels, origin top left) of it.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    /// `rect` is the frame as drawn (unrotated width and height); a rotated frame occupies
    /// rect.size.height x rect.size.width pixels in the texture.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    /// A frame from a picture file through the texture cache; null when it is missing.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    /// May be null when the sheet's picture is missing: the frame then has its size only.
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    /// Centre of the trimmed picture relative to the centre of the original (y up).
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

    ~SpriteFrame() override;

  private:
    SpriteFrame() = default;

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace lark
