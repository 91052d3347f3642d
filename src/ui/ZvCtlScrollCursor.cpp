/*
 * Draws a track with a thumb whose length is the visible share of the list and whose place follows
 * the percentage. The setters only store their values and leave it to updateBarView to correct
 * them and lay out both parts.
 */
#include "ui/ZvCtlScrollCursor.h"

#include <algorithm>

#include "engine/render/Scale9Sprite.h"

namespace {
const lark::Rect BAR_INSETS(5, 8, 1, 42);
}

ZvCtlScrollCursor* ZvCtlScrollCursor::create(float barHeight, float pageSize, float contentSize) {
    auto* cursor = new ZvCtlScrollCursor();
    if (!cursor->initCtl(barHeight, pageSize, contentSize)) {
        delete cursor;
        return nullptr;
    }
    cursor->autorelease();
    return cursor;
}

bool ZvCtlScrollCursor::initCtl(float height, float page, float content) {
    init();
    barWidth = 10.0f;
    barHeight = height;
    pageSize = page;
    contentSize = content;
    // The thumb starts at the bottom until setCurPercent is called.
    curPercent = 0.0f;
    track = lark::Scale9Sprite::createWithSpriteFrameName("cm_vscroll_bg.png", BAR_INSETS);
    track->setContentSize(lark::Size(barWidth, barHeight));
    track->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    addChild(track, 0);
    thumb = lark::Scale9Sprite::createWithSpriteFrameName("cm_vscroll_fg.png", BAR_INSETS);
    thumb->setContentSize(lark::Size(barWidth, barHeight));
    thumb->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    addChild(thumb, 1);
    updateBarView();
    return true;
}

void ZvCtlScrollCursor::setBarHeight(float height) {
    barHeight = height;
    updateBarView();
}

void ZvCtlScrollCursor::setPageSize(float page, float content) {
    pageSize = page;
    contentSize = content;
    updateBarView();
}

void ZvCtlScrollCursor::setCurPercent(float percent) {
    curPercent = percent;
    updateBarView();
}

void ZvCtlScrollCursor::updateBarView() {
    curPercent = std::clamp(curPercent, 0.0f, 100.0f);
    // Limited before the thumb is measured: the bar is then never shorter than the thumb's own
    // minimum, and the free length below cannot be negative.
    barHeight = std::max(barHeight, MIN_LENGTH);
    track->setContentSize(lark::Size(barWidth, barHeight));
    // A list shorter than its page counts as one full page, so the thumb fills the bar at most.
    contentSize = std::max(contentSize, pageSize);
    float thumbHeight = contentSize > 0 ? pageSize / contentSize * barHeight : barHeight;
    thumbSize = lark::Size(barWidth, std::max(thumbHeight, MIN_LENGTH));
    thumb->setContentSize(thumbSize);
    float free = barHeight - thumbSize.height;
    // With a bar of 200, a page of 100 and content of 400, the thumb is 50 and 150 is free: 100
    // percent puts its centre at 75, 50 at 0 and 0 at -75.
    thumb->setPosition(lark::Vec2(0, free * 0.5f - free * (1.0f - curPercent / 100.0f)));
}
