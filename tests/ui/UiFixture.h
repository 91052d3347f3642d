// A running scene on the headless device for widget and dialog tests: frames of given sizes,
// taps and drags in design points, the back key, and the clock stepped frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

namespace meadow::testing {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        director()->reset();
        scene = lark::Scene::create();
        director()->runWithScene(scene);
        step();
    }
    ~UiFixture() override {
        director()->reset();
        for (const std::string& name : frames_) {
            lark::SpriteFrameCache::getInstance()->removeSpriteFrameByName(name);
        }
    }

    static lark::Director* director() { return lark::Director::getInstance(); }
    static lark::EventDispatcher* events() { return director()->getEventDispatcher(); }

    /// A frame with a size and no picture, as a sheet whose image is missing gives.
    void addFrame(const std::string& name, float width, float height) {
        lark::Rect rect(0, 0, width, height);
        lark::SpriteFrameCache::getInstance()->addSpriteFrame(
            lark::SpriteFrame::createWithTexture(nullptr, rect), name);
        frames_.push_back(name);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            director()->stepFrame();
        }
    }
    void runSeconds(float seconds) {
        step(int(std::ceil(seconds / director()->getAnimationInterval())) + 1);
    }
    void touchDown(lark::Vec2 at) { touch(lark::EventDispatcher::TouchPhase::BEGAN, at); }
    void touchMove(lark::Vec2 at) { touch(lark::EventDispatcher::TouchPhase::MOVED, at); }
    void touchUp(lark::Vec2 at) { touch(lark::EventDispatcher::TouchPhase::ENDED, at); }
    /// The system takes the touch away (a call, the window losing focus).
    void touchCancel(lark::Vec2 at) { touch(lark::EventDispatcher::TouchPhase::CANCELLED, at); }
    void tap(lark::Vec2 at) {
        touchDown(at);
        touchUp(at);
    }
    void pressBack() {
        events()->dispatchKey(true, lark::KEY_CODE_BACK);
        events()->dispatchKey(false, lark::KEY_CODE_BACK);
    }

    lark::Scene* scene = nullptr;

  private:
    void touch(lark::EventDispatcher::TouchPhase phase, lark::Vec2 at) {
        events()->dispatchTouch(phase, 1, at, at);
    }
    std::vector<std::string> frames_;
};

}  // namespace meadow::testing
