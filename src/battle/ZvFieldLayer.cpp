#include "battle/ZvFieldLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

using namespace lark;

namespace {

// Pixels of the drawing surface per design point (the show-all fit), so that the still picture
// of a held frame is made at the screen's own sharpness: one made in design points was
// stretched, and on a screen larger than the design the held frames blurred. Kept to a size
// any device takes as one texture.
float surfaceScale() {
    Director* director = Director::getInstance();
    const Size frame = director->getFrameSize();
    const Size win = director->getWinSize();
    if (win.width <= 0.0f || win.height <= 0.0f || frame.width <= 0.0f || frame.height <= 0.0f) {
        return 1.0f;
    }
    constexpr float kLargestSide = 4096.0f;
    const float fit = std::min(frame.width / win.width, frame.height / win.height);
    return std::clamp(fit, 0.25f, kLargestSide / std::max(win.width, win.height));
}

AffineTransform scaled(float factor) {
    return AffineTransform{factor, 0.0f, 0.0f, factor, 0.0f, 0.0f};
}

}  // namespace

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
    const float scale = surfaceScale();
    if (still_ && scale != stillScale_) {
        still_->release();  // the window changed size: a still of the new sharpness
        still_ = nullptr;
    }
    if (!still_) {
        const Size win = Director::getInstance()->getWinSize();
        still_ = RenderTexture::create(int(std::ceil(win.width * scale)),
                                       int(std::ceil(win.height * scale)));
        if (!still_) {
            return;
        }
        still_->retain();
        stillScale_ = scale;
    }
    still_->beginWithClear(0, 0, 0, 0);
    field_->visit(still_->getRenderer(), scaled(stillScale_).concat(transform));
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
        still_->getSprite()->visit(renderer, shaken.concat(scaled(1.0f / stillScale_)));
    } else {
        field_->visit(renderer, shaken);
    }
    effects_->visit(renderer, shaken);
}
