#include "battle/ZvFieldLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace lark;

ZvFieldLayer* ZvFieldLayer::create() {
    auto* layer = new ZvFieldLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool ZvFieldLayer::init() {
    field_ = Node::create();
    field_->retain();
    effects_ = Node::create();
    effects_->retain();
    addChild(field_, 0);
    addChild(effects_, 1);
    scheduleUpdate();
    return true;
}

ZvFieldLayer::~ZvFieldLayer() {
    for (Ref* owned :
         {static_cast<Ref*>(field_), static_cast<Ref*>(effects_), static_cast<Ref*>(still_)}) {
        if (owned) {
            owned->release();
        }
    }
}

void ZvFieldLayer::shake(float points, float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    const float now = shakeLeft_ > 0.0f ? shakeStrength_ * shakeLeft_ / shakeTime_ : 0.0f;
    if (points < now) {
        return;  // a weaker shake during a stronger one adds nothing
    }
    shakeStrength_ = points;
    shakeTime_ = seconds;
    shakeLeft_ = seconds;
}

void ZvFieldLayer::holdFrame(int frames) {
    if (frames > holdLeft_) {
        holdLeft_ = frames;
        captured_ = false;
    }
}

void ZvFieldLayer::stopMotion() {
    holdLeft_ = 0;
    shakeLeft_ = 0.0f;
    offset_ = Vec2::ZERO;
}

void ZvFieldLayer::update(float dt) {
    if (holdLeft_ > 0 && captured_) {
        --holdLeft_;  // one drawn frame has shown the still picture
    }
    if (shakeLeft_ <= 0.0f) {
        offset_ = Vec2::ZERO;
        return;
    }
    shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
    const float reach = shakeStrength_ * shakeLeft_ / shakeTime_;
    offset_ = Vec2(random_.signedUnit(), random_.signedUnit()) * reach;
}

void ZvFieldLayer::captureField(const AffineTransform& transform) {
    if (!still_) {
        const Size win = Director::getInstance()->getWinSize();
        still_ = RenderTexture::create(int(win.width), int(win.height));
        if (!still_) {
            return;
        }
        still_->retain();
    }
    still_->beginWithClear(0, 0, 0, 0);
    field_->visit(still_->getRenderer(), transform);
    still_->end();
    captured_ = true;
}

void ZvFieldLayer::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    const AffineTransform here = parentTransform.concat(getNodeToParentTransform());
    // A shaken picture grows a little about the window's middle, so that its edges never show
    // what lies beyond the field.
    const Size win = Director::getInstance()->getWinSize();
    const float reach = std::max(std::abs(offset_.x), std::abs(offset_.y));
    const float grow = 1.0f + 2.0f * reach / std::max(std::min(win.width, win.height), 1.0f);
    const Vec2 middle(win.width * 0.5f, win.height * 0.5f);
    const AffineTransform shaken = AffineTransform{grow,
                                                   0,
                                                   0,
                                                   grow,
                                                   middle.x * (1.0f - grow) + offset_.x,
                                                   middle.y * (1.0f - grow) + offset_.y}
                                       .concat(here);
    if (!still_) {
        // The still picture is made, and the field drawn into it once, while the battle opens:
        // a software driver takes several milliseconds to make its room and framebuffer, which
        // the frame of the first freeze cannot spare.
        captureField(here);
        captured_ = false;
    }
    if (holdLeft_ > 0 && !captured_) {
        captureField(here);
    }
    if (holdLeft_ > 0 && captured_ && still_) {
        still_->getSprite()->visit(renderer, shaken);
    } else {
        field_->visit(renderer, shaken);
    }
    effects_->visit(renderer, shaken);
}
