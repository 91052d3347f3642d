// A sized container widget with an optional background picture, the row and page type of the
// scrolling lists.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace lark {

class Sprite;

class Layout : public Widget {
  public:
    static Layout* create();
    bool init() override;

    /// A sprite frame drawn at its own size, centred in the layout.
    void setBackGroundImage(const std::string& frameName);
    Sprite* getBackGroundImage() const { return background_; }
    void setContentSize(const Size& size) override;

  protected:
    Layout() = default;

  private:
    Sprite* background_ = nullptr;
};

}  // namespace lark
