// A label of fixed-width character cells cut from one picture, read row by row starting at a
// given character (the digit pictures: "0123456789:;<=>?@" and so on).
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace lark {

class Texture2D;

class LabelAtlas : public Node {
  public:
    /// Never null: a missing picture leaves the label empty (its size still follows the text).
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int itemWidth, int itemHeight, int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

    ~LabelAtlas() override;

  protected:
    LabelAtlas() = default;

  private:
    std::string text_;
    Texture2D* texture_ = nullptr;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    int startChar_ = '0';
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace lark
