/*
 * Shows a percentage as a bar with a stretched fill and a handle, and turns touches into
 * percentages. setPercent clamps percent_ and has updateLook place the sprites, so load must have
 * made them first. Touches go through moveToTouch to changePercentTo, which adds the listener call
 * that setPercent leaves out.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/event/Touch.h"
#include "engine/scene/Sprite.h"

namespace lark {

Slider* Slider::create(const std::string& barFrame, const std::string& progressFrame,
                       const std::string& handleFrame, const std::string& handlePressedFrame) {
    auto* slider = new Slider();
    slider->init();
    slider->load(barFrame, progressFrame, handleFrame, handlePressedFrame);
    slider->autorelease();
    return slider;
}

bool Slider::init() {
    Widget::init();
    setTouchEnabled(true);
    return true;
}

void Slider::load(const std::string& bar, const std::string& progress, const std::string& handle,
                  const std::string& handlePressed) {
    bar_ = Sprite::createWithSpriteFrameName(bar);
    bar_->setAnchorPoint(Vec2::ZERO);
    addChild(bar_, 0);
    progress_ = Sprite::createWithSpriteFrameName(progress);
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(progress_, 1);
    handleFrame_ = handle;
    handlePressedFrame_ = handlePressed.empty() ? handle : handlePressed;
    handle_ = Sprite::createWithSpriteFrameName(handle);
    addChild(handle_, 2);
    setContentSize(bar_->getContentSize());
    updateLook();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    updateLook();
}

void Slider::updateLook() {
    const Size& size = getContentSize();
    float fraction = float(percent_) / 100.0f;
    float barWidth = progress_->getContentSize().width;
    progress_->setPosition(0, size.height * 0.5f);
    // The fill grows rightwards from its left anchor: a sprite 100 wide in a slider 200 wide at 50
    // percent gets the scale 0.5 * 200 / 100 = 1.
    progress_->setScaleX(barWidth > 0 ? fraction * size.width / barWidth : 0);
    handle_->setPosition(fraction * size.width, size.height * 0.5f);
}

void Slider::onPressStateChanged() {
    handle_->setSpriteFrame(isHighlighted() ? handlePressedFrame_ : handleFrame_);
}

void Slider::moveToTouch(Touch* touch) {
    float width = getContentSize().width;
    if (width <= 0) {
        return;
    }
    float x = convertToNodeSpace(touch->getLocation()).x;
    // With a width of 200, x = 150 gives 75; x = 230 gives 115, which changePercentTo brings down
    // to 100.
    changePercentTo(int(std::lround(x / width * 100.0f)));
}

void Slider::changePercentTo(int percent) {
    // Clamped before the comparison, so a finger moving on past an end does not call the listener
    // again.
    percent = std::clamp(percent, 0, 100);
    if (percent != percent_) {
        setPercent(percent);
        if (eventCallback_) {
            eventCallback_(this, EventType::ON_PERCENTAGE_CHANGED);
        }
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) {
        return false;
    }
    moveToTouch(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event*) {
    // Widget::onTouchMoved is not called, so the handle keeps following a finger that leaves the
    // bar, and a list around the slider gets no moves to scroll by.
    moveToTouch(touch);
}

}  // namespace lark
