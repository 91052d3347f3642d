// Pages side by side that the finger swipes through one at a time; a swipe longer than the
// threshold turns the page, a shorter one springs back.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace lark {

class PageView : public ScrollView {
  public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;
    static constexpr float TURN_SECONDS = 0.3f;

    static PageView* create();
    bool init() override;

    /// Each page takes the view's size.
    void addPage(Widget* page);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return pages_; }
    size_t getCurrentPageIndex() const { return current_; }
    /// Slides to the page (the last one when beyond).
    void scrollToPage(size_t index);
    /// Shows the page at once.
    void setCurrentPageIndex(size_t index);
    /// Finger travel, in points, that turns a page.
    void setCustomScrollThreshold(float threshold) { threshold_ = threshold; }
    void addPageEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  protected:
    PageView() = default;
    void handleRelease(const Vec2& location) override;
    void turnWheel(const Vec2& notches) override;

  private:
    void layoutPages();
    size_t clampIndex(size_t index) const;
    Vec2 pagePosition(size_t index) const;

    std::vector<Widget*> pages_;
    size_t current_ = 0;
    float threshold_ = 0;
    PageCallback pageCallback_;
};

}  // namespace lark
