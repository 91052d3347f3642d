/*
 * Joins a blend's data to the sprite that plays it. setBlendInfo copies pictures, timing and
 * offset into the sprite, while hit tests go back to the blend with the sprite's current frame
 * number and mirroring. The blend is kept as a plain pointer, so it must outlive its use here.
 */
#include "roles/ZvBlendNode.h"

ZvBlendNode* ZvBlendNode::createBlendShape() {
    auto* node = new ZvBlendNode();
    node->initBlendNode();
    node->autorelease();
    return node;
}

bool ZvBlendNode::initBlendNode() {
    sprite_ = ZvAnimatSprite::createAnimat();
    sprite_->setPosition(lark::Vec2::ZERO);
    addChild(sprite_);
    return init();
}

void ZvBlendNode::setBlendInfo(ZvBlendShapeInfo* blend, uint16_t loops) {
    blendInfo_ = blend;
    // A null blend turns hit tests off, but the sprite keeps its former animation.
    if (!blend || !sprite_) {
        return;
    }
    setOffsetPos(blend->offset);
    sprite_->setAnimat(blend->imgPrefix, blend->startFrame, blend->framesCount, blend->startFrame,
                       blend->dpf, blend->imgSrc, loops);
    // setAnimat leaves special delays in place, so the former blend's must go before this one's
    // are added.
    sprite_->clearSpecialDalays();
    for (const auto& [frame, seconds] : blend->getSpecialDelays()) {
        sprite_->setSpecialDelay(frame, seconds);
    }
}

void ZvBlendNode::setOffsetPos(const lark::Vec2& offset) {
    if (sprite_) {
        // Mirrored, an offset of (10, 5) places the sprite at (-10, 5), and getOffsetPos returns
        // that negated x.
        sprite_->setPosition(getFlipedX() ? lark::Vec2(-offset.x, offset.y) : offset);
    }
}

lark::Vec2 ZvBlendNode::getOffsetPos() const {
    return sprite_ ? sprite_->getPosition() : lark::Vec2::ZERO;
}

void ZvBlendNode::setFlipedX(bool mirrored) {
    if (sprite_) {
        sprite_->setFlippedX(mirrored);
    }
}

bool ZvBlendNode::getFlipedX() const {
    return sprite_ && sprite_->isFlippedX();
}

bool ZvBlendNode::isAnimatFinished() const {
    return !sprite_ || sprite_->isFinished();
}

uint16_t ZvBlendNode::getCurFrameIndex() const {
    return sprite_ ? sprite_->getCurFrame() : 0;
}

int16_t ZvBlendNode::checkCollide(const lark::Vec2& point) const {
    if (!blendInfo_) {
        return -1;
    }
    return blendInfo_->checkCollide(getCurFrameIndex(), point, getFlipedX());
}

void ZvBlendNode::update(float dt) {
    if (sprite_) {
        sprite_->update(dt);
    }
}
