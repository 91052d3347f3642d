// A touchable picture with normal, pressed and disabled looks taken from sprite frames; what
// callers add to it (numbers, stars) sits in its content, origin at the lower left corner.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace lark {

class Sprite;

class Button : public Widget {
  public:
    /// Frame names; an empty pressed or disabled name reuses the normal one.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    void loadTextureNormal(const std::string& frameName);
    void loadTexturePressed(const std::string& frameName);
    void loadTextureDisabled(const std::string& frameName);
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    const std::string& getNormalFrameName() const { return normal_; }
    const std::string& getShownFrameName() const { return shown_; }

  protected:
    Button() = default;
    void onPressStateChanged() override { updateLook(); }
    void onEnabledChanged() override { updateLook(); }

  private:
    void updateLook();

    Sprite* picture_ = nullptr;
    std::string normal_;
    std::string pressed_;
    std::string disabled_;
    std::string shown_;
};

}  // namespace lark
