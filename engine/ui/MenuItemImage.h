// A picture menu item made from names: each name is a sprite frame of a loaded sheet, or else
// a picture file.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace lark {

class Sprite;

class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    /// An empty `disabled` name uses the normal picture while disabled.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);

    void setNormalSpriteFrame(const std::string& name);
    void setSelectedSpriteFrame(const std::string& name);
    void setDisabledSpriteFrame(const std::string& name);

    /// A sprite of the frame called `name`, or of the picture file `name`.
    static Sprite* spriteNamed(const std::string& name);

  protected:
    MenuItemImage() = default;
};

}  // namespace lark
