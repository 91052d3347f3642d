// A horizontal slider from 0 to 100 percent: a bar, the filled part up to the handle, and a
// handle the finger drags (or a tap on the bar moves).
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace lark {

class Sprite;

class Slider : public Widget {
  public:
    enum class EventType { ON_PERCENTAGE_CHANGED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create(const std::string& barFrame, const std::string& progressFrame,
                          const std::string& handleFrame, const std::string& handlePressedFrame);
    bool init() override;

    /// Clamped to 0..100; tells no listener.
    void setPercent(int percent);
    /// Moves by `delta` percent as a player's hand does: the listener hears of a change.
    void changePercentBy(int delta) { changePercentTo(percent_ + delta); }
    /// How far one press of an arrow key moves a framed slider.
    static constexpr int KEY_STEP = 10;
    int getPercent() const { return percent_; }
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

  protected:
    Slider() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onPressStateChanged() override;

  private:
    void load(const std::string& bar, const std::string& progress, const std::string& handle,
              const std::string& handlePressed);
    void moveToTouch(Touch* touch);
    void changePercentTo(int percent);
    void updateLook();

    Sprite* bar_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* handle_ = nullptr;
    std::string handleFrame_;
    std::string handlePressedFrame_;
    int percent_ = 0;
    EventCallback eventCallback_;
};

}  // namespace lark
