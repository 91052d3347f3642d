// A thin vertical bar beside a scrolling list whose thumb shows which part of the list is in
// view: 100 percent is the top of the list, 0 the bottom.
#pragma once

#include "engine/scene/Node.h"

namespace lark {
class Scale9Sprite;
}

class ZvCtlScrollCursor : public lark::Node {
  public:
    static constexpr float MIN_LENGTH = 16.0f;

    static ZvCtlScrollCursor* create(float barHeight, float pageSize, float contentSize);
    bool initCtl(float barHeight, float pageSize, float contentSize);

    void setBarHeight(float barHeight);
    void setPageSize(float pageSize, float contentSize);
    void setCurPercent(float percent);
    void updateBarView();

    float getBarHeight() const { return barHeight; }
    float getListContentSize() const { return contentSize; }
    float getCurPercent() const { return curPercent; }
    lark::Size getThumbSize() const { return thumbSize; }
    lark::Scale9Sprite* getThumb() const { return thumb; }

  private:
    ZvCtlScrollCursor() = default;

    float barWidth = 10.0f;
    float barHeight = MIN_LENGTH;
    float pageSize = 0.0f;
    float contentSize = 0.0f;
    float curPercent = 0.0f;
    lark::Size thumbSize;
    lark::Scale9Sprite* track = nullptr;
    lark::Scale9Sprite* thumb = nullptr;
};
