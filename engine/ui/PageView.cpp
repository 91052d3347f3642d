/*
 * Lays pages side by side in the inner container of a ScrollView and moves it so that one page
 * fills the view. setCurrentPageIndex jumps and scrollToPage slides, both to a clamped index. A
 * drag moves the content through the base class until handleRelease picks the page to settle on.
 * current_ is the page shown or being slid to.
 */
#include "engine/ui/PageView.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"

namespace lark {

namespace {
constexpr int TURN_ACTION_TAG = 0x9a9e;
}

PageView* PageView::create() {
    auto* view = new PageView();
    view->init();
    view->autorelease();
    return view;
}

bool PageView::init() {
    ScrollView::init();
    setDirection(Direction::HORIZONTAL);
    return true;
}

void PageView::addPage(Widget* page) {
    if (!page) {
        return;
    }
    pages_.push_back(page);
    getInnerContainer()->addChild(page);
    layoutPages();
}

void PageView::removeAllPages() {
    for (Widget* page : pages_) {
        page->removeFromParent();
    }
    pages_.clear();
    current_ = 0;
    layoutPages();
}

void PageView::layoutPages() {
    const Size& view = getContentSize();
    setInnerContainerSize(Size(view.width * float(pages_.size()), view.height));
    for (size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setContentSize(view);
        Vec2 anchor = pages_[i]->getAnchorPoint();
        // Adding the anchor makes a page cover its slot whatever its anchor is: in a view 300
        // wide, page 1 with anchor 0.5 goes to x = 450 and spans 300 to 600.
        pages_[i]->setPosition(view.width * (float(i) + anchor.x), view.height * anchor.y);
    }
    setCurrentPageIndex(current_);
}

size_t PageView::clampIndex(size_t index) const {
    return pages_.empty() ? 0 : std::min(index, pages_.size() - 1);
}

Vec2 PageView::pagePosition(size_t index) const {
    return Vec2(-getContentSize().width * float(index), 0);
}

void PageView::setCurrentPageIndex(size_t index) {
    current_ = clampIndex(index);
    // A slide still running would go on moving the container away from this position.
    getInnerContainer()->stopActionByTag(TURN_ACTION_TAG);
    setInnerPosition(pagePosition(current_));
}

void PageView::scrollToPage(size_t index) {
    size_t target = clampIndex(index);
    bool turned = target != current_;
    current_ = target;
    Node* inner = getInnerContainer();
    inner->stopActionByTag(TURN_ACTION_TAG);
    Action* slide = EaseOut::create(MoveTo::create(TURN_SECONDS, pagePosition(current_)), 2.0f);
    slide->setTag(TURN_ACTION_TAG);
    inner->runAction(slide);
    // The listener hears of the turn as the slide starts, with current_ already on the new page;
    // sliding back to the same page tells it nothing.
    if (turned && pageCallback_) {
        pageCallback_(this, EventType::TURNING);
    }
}

void PageView::turnWheel(const Vec2& notches) {
    // A notch turns one page: away from the player (or to the left) the one before.
    const float turn = notches.x != 0.0f ? notches.x : -notches.y;
    // The sign alone counts, so three notches in one call still turn one page.
    if (turn > 0.0f && current_ + 1 < pages_.size()) {
        scrollToPage(current_ + 1);
    } else if (turn < 0.0f && current_ > 0) {
        scrollToPage(current_ - 1);
    }
}

void PageView::handleRelease(const Vec2& location) {
    // Read first, as the base call clears the drag flag.
    bool wasDragging = isDragging();
    ScrollView::handleRelease(location);
    if (!wasDragging) {
        return;
    }
    float moved = location.x - getPressStart();
    size_t target = current_;
    // A finger moving left gives a negative distance: with a threshold of 50, -60 picks the next
    // page and -40 stays on this one.
    if (moved < -threshold_ && current_ + 1 < pages_.size()) {
        target = current_ + 1;
    } else if (moved > threshold_ && current_ > 0) {
        target = current_ - 1;
    }
    scrollToPage(target);
}

}  // namespace lark
