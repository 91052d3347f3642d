#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Color4F.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace lark {

namespace {

// The vertical list a node lies in, when that list is in view itself: a row scrolled above or
// below the window can take the focus, and the list then scrolls it into view. A page view's
// other pages stay out of reach.
ScrollView* listAround(const Node* node) {
    for (Node* n = node->getParent(); n; n = n->getParent()) {
        if (auto* list = dynamic_cast<ScrollView*>(n)) {
            const bool walked = !dynamic_cast<PageView*>(list) &&
                                list->getDirection() == ScrollView::Direction::VERTICAL &&
                                list->isShownWithParents() &&
                                list->hitTest(FocusNavigator::centreOf(list));
            return walked ? list : nullptr;
        }
    }
    return nullptr;
}

// Scrolled above or below the window of a list in view, straight over or under it.
bool scrolledOutOfList(const Node* node) {
    ScrollView* list = listAround(node);
    if (!list) {
        return false;
    }
    const Vec2 local = list->convertToNodeSpace(FocusNavigator::centreOf(node));
    return local.x >= 0 && local.x <= list->getContentSize().width;
}

// Where a node stands in reading order: a row scrolled out of its list counts as at the edge
// of the list's window it went past, so the rows keep their order between what lies above the
// list and what lies below it.
Vec2 readingPoint(const Node* node) {
    const Vec2 centre = FocusNavigator::centreOf(node);
    ScrollView* list = listAround(node);
    if (!list) {
        return centre;
    }
    const Rect window = list->getWorldBoundingBox();
    return Vec2(centre.x, std::clamp(centre.y, window.getMinY(), window.getMaxY()));
}

bool isFocusable(Node* node) {
    if (node->isKeyFocusable()) {
        return node->isShownWithParents();
    }
    if (auto* slider = dynamic_cast<Slider*>(node)) {
        // Framed, the arrows across move it; Enter never taps it (a tap in its middle would
        // set it to half).
        return slider->isTouchEnabled() && slider->isEnabled() && slider->isShownWithParents();
    }
    if (auto* button = dynamic_cast<Button*>(node)) {
        // Buttons only: a tap in the middle of a slider or a list would change or pick
        // something the player did not choose. Scrolled out of sight, a button cannot be
        // tapped either.
        return button->isTouchEnabled() && button->isEnabled() && button->isShownWithParents() &&
               (button->hitTest(FocusNavigator::centreOf(button)) || scrolledOutOfList(button));
    }
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        auto* menu = dynamic_cast<Menu*>(item->getParent());
        return item->isEnabled() && menu && menu->isEnabled() && item->isShownWithParents();
    }
    return false;
}

// Where the arrows point, y up as in the scene.
bool arrowDirection(int keyCode, Vec2& direction) {
    switch (keyCode) {
        case KEY_CODE_LEFT:
            direction = Vec2(-1, 0);
            return true;
        case KEY_CODE_RIGHT:
            direction = Vec2(1, 0);
            return true;
        case KEY_CODE_UP:
            direction = Vec2(0, 1);
            return true;
        case KEY_CODE_DOWN:
            direction = Vec2(0, -1);
            return true;
        default:
            return false;
    }
}

}  // namespace

Node* FocusNavigator::walkedRoot() {
    Director* director = Director::getInstance();
    Node* root = director->getEventDispatcher()->getKeyboardFocusTarget();
    return root ? root : director->getRunningScene();
}

FocusNavigator::FocusNavigator() : frame_(DrawNode::create()) {
    frame_->retain();
}

FocusNavigator::~FocusNavigator() {
    setFocused(nullptr);
    frame_->release();
}

Vec2 FocusNavigator::centreOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

std::vector<Node*> FocusNavigator::focusableNodes() const {
    Node* root = walkedRoot();
    std::vector<Node*> nodes;
    if (root) {
        root->walkInDrawOrder([&nodes](Node* node) {
            if (isFocusable(node)) {
                nodes.push_back(node);
            }
        });
    }
    return nodes;
}

Node* FocusNavigator::getFocused() const {
    // Asked every frame while a button is framed: its own checks and its parents, not a walk of
    // the whole screen.
    const bool stillFocusable =
        focused_ && isFocusable(focused_) && focused_->isInSubtreeOf(walkedRoot());
    return stillFocusable ? focused_ : nullptr;
}

bool FocusNavigator::keyPressed(int keyCode) {
    Vec2 direction;
    auto* slider = dynamic_cast<Slider*>(getFocused());
    if (slider && (keyCode == KEY_CODE_LEFT || keyCode == KEY_CODE_RIGHT)) {
        slider->changePercentBy(keyCode == KEY_CODE_LEFT ? -Slider::KEY_STEP : Slider::KEY_STEP);
        return true;
    }
    if (slider && (keyCode == KEY_CODE_ENTER || keyCode == KEY_CODE_SPACE)) {
        return true;  // kept where it is
    }
    if (arrowDirection(keyCode, direction)) {
        moveFocus(direction);
        return getFocused() != nullptr;
    }
    if (keyCode == KEY_CODE_TAB || keyCode == KEY_CODE_BACK_TAB) {
        stepFocus(keyCode == KEY_CODE_TAB ? 1 : -1);
        return getFocused() != nullptr;
    }
    // Space presses a framed button too, as on the desktop's own dialogs.
    if (keyCode == KEY_CODE_ENTER || keyCode == KEY_CODE_SPACE) {
        if (Node* node = getFocused()) {
            Director::getInstance()->tapAt(centreOf(node));
            return true;
        }
    }
    return false;
}

void FocusNavigator::moveFocus(const Vec2& direction) {
    const std::vector<Node*> nodes = focusableNodes();
    if (nodes.empty()) {
        setFocused(nullptr);
        return;
    }
    Node* from = getFocused();
    if (!from) {
        // The first step of a walk lands on the screen's first button.
        setFocused(nodes.front());
        return;
    }
    // The nearest button ahead, where being off to the side counts double.
    const Vec2 origin = centreOf(from);
    Node* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (Node* node : nodes) {
        const Vec2 d = centreOf(node) - origin;
        const float ahead = d.x * direction.x + d.y * direction.y;
        const float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        if (node == from || ahead <= 1.0f) {
            continue;
        }
        const float cost = ahead + 2.0f * aside;
        if (cost < bestCost) {
            bestCost = cost;
            best = node;
        }
    }
    if (best) {
        setFocused(best);
    }
}

std::vector<Node*> FocusNavigator::inReadingOrder(std::vector<Node*> nodes) {
    // Rows from the top, each from the left: a button whose centre lies within a few points of
    // the height where a row began joins that row.
    constexpr float kRowHeight = 24.0f;
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node* a, const Node* b) {
        return readingPoint(a).y > readingPoint(b).y;
    });
    for (auto row = nodes.begin(); row != nodes.end();) {
        const float top = readingPoint(*row).y;
        auto end = std::find_if(row, nodes.end(), [top](const Node* node) {
            return top - readingPoint(node).y > kRowHeight;
        });
        std::stable_sort(row, end, [](const Node* a, const Node* b) {
            return readingPoint(a).x < readingPoint(b).x;
        });
        row = end;
    }
    return nodes;
}

void FocusNavigator::stepFocus(int step) {
    const std::vector<Node*> nodes = inReadingOrder(focusableNodes());
    if (nodes.empty()) {
        setFocused(nullptr);
        return;
    }
    const auto at = std::find(nodes.begin(), nodes.end(), getFocused());
    if (at == nodes.end()) {
        // Tab starts on the first button, Shift+Tab on the last.
        setFocused(step > 0 ? nodes.front() : nodes.back());
        return;
    }
    const long count = long(nodes.size());
    const long next = ((at - nodes.begin()) + step + count) % count;  // round and round
    setFocused(nodes[size_t(next)]);
}

void FocusNavigator::setFocused(Node* node) {
    if (node) {
        if (ScrollView* list = listAround(node)) {
            // The row walked onto comes into the window whole (its button at least, when the
            // row is taller than the window).
            const Node* row = node;
            while (row->getParent() && row->getParent() != list->getInnerContainer()) {
                row = row->getParent();
            }
            const bool fits = row->getParent() && row->getWorldBoundingBox().size.height <=
                                                      list->getWorldBoundingBox().size.height;
            list->scrollToShow(fits ? row : node);
            list->scrollToShow(node);
        }
    }
    if (node == focused_) {
        return;
    }
    if (node) {
        node->retain();
    }
    if (focused_) {
        focused_->release();
    }
    focused_ = node;
}

void FocusNavigator::clearFocus() {
    setFocused(nullptr);
}

void FocusNavigator::draw(Renderer& renderer) {
    Node* node = getFocused();
    if (!node) {
        return;
    }
    const Rect box = node->getWorldBoundingBox();
    const float margin = 6.0f;
    const Vec2 a(box.origin.x - margin, box.origin.y - margin);
    const Vec2 b(box.origin.x + box.size.width + margin, box.origin.y + box.size.height + margin);
    frame_->clear();
    // A gold frame with a dark edge reads on light and dark buttons alike.
    const Color4F dark{0.16f, 0.10f, 0.04f, 0.9f};
    const Color4F gold{1.0f, 0.93f, 0.55f, 1.0f};
    const Vec2 corners[] = {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
    for (int i = 0; i < 4; ++i) {
        frame_->drawSegment(corners[i], corners[(i + 1) % 4], 10.0f, dark);
    }
    for (int i = 0; i < 4; ++i) {
        frame_->drawSegment(corners[i], corners[(i + 1) % 4], 5.0f, gold);
    }
    frame_->visit(renderer, AffineTransform::IDENTITY);
}

}  // namespace lark
