/*
 * Looks for layout faults in a finished node tree by comparing boxes in world space. One walk
 * sorts the visible nodes into labels, pictures and buttons; then each label is held against the
 * area it can show in, the screen, the picture it stands on and the buttons around it. The result
 * is one readable line per fault, and an empty list when none was found. The tree is only read, so
 * it must already be laid out, and anything still moving is judged where it stands at that moment.
 */
#include "tests/support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Rect.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItem.h"

namespace meadow::testing {

namespace {

// Rounding in layouts and pictures' soft edges: a point of slack.
constexpr float SLACK = 2.0f;

// Borrows the node and keeps the box as it was during the walk, so neither may outlive a change to
// the tree.
struct Placed {
    const lark::Node* node;
    lark::Rect box;  // in world space
};

// Transforms all four corners and takes their extremes, because a rotated node's own corners need
// not be the outermost ones in the same order. A 100x20 label turned by 90 degrees gives a box of
// 20x100.
lark::Rect worldBox(const lark::Node* node) {
    const lark::Size& size = node->getContentSize();
    const lark::Vec2 corners[] = {
        {0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const lark::Vec2& corner : corners) {
        lark::Vec2 p = node->convertToWorldSpace(corner);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return lark::Rect(minX, minY, maxX - minX, maxY - minY);
}

// The slack works in favour of the inner box: with an outer range of 0 to 100, an inner one from
// -2 to 102 still counts as inside.
bool inside(const lark::Rect& inner, const lark::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - SLACK &&
           inner.getMaxX() <= outer.getMaxX() + SLACK &&
           inner.getMinY() >= outer.getMinY() - SLACK && inner.getMaxY() <= outer.getMaxY() + SLACK;
}

// Here the slack makes the test stricter: boxes must share more than 2 points in both directions.
// Ranges 0 to 100 and 97 to 200 overlap, but 0 to 100 and 98 to 200 merely touch.
bool overlaps(const lark::Rect& a, const lark::Rect& b) {
    return a.getMinX() < b.getMaxX() - SLACK && b.getMinX() < a.getMaxX() - SLACK &&
           a.getMinY() < b.getMaxY() - SLACK && b.getMinY() < a.getMaxY() - SLACK;
}

// The walk starts at the node itself, so a node counts as its own ancestor.
bool isAncestor(const lark::Node* ancestor, const lark::Node* node) {
    for (const lark::Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

std::string textOf(const lark::Node* label) {
    if (auto* bm = dynamic_cast<const lark::LabelBMFont*>(label)) {
        return bm->getString();
    }
    if (auto* atlas = dynamic_cast<const lark::LabelAtlas*>(label)) {
        return atlas->getString();
    }
    if (auto* ttf = dynamic_cast<const lark::LabelTTF*>(label)) {
        return ttf->getString();
    }
    return "";
}

bool isLabel(const lark::Node* node) {
    return dynamic_cast<const lark::LabelBMFont*>(node) ||
           dynamic_cast<const lark::LabelAtlas*>(node) || dynamic_cast<const lark::LabelTTF*>(node);
}

// Labels are ruled out first, so that a label class built on a sprite is not taken for a
// background.
bool isPanel(const lark::Node* node) {
    return !isLabel(node) && (dynamic_cast<const lark::Sprite*>(node) ||
                              dynamic_cast<const lark::Scale9Sprite*>(node));
}

bool isButton(const lark::Node* node) {
    return dynamic_cast<const lark::MenuItem*>(node) || dynamic_cast<const lark::Button*>(node);
}

// The part of the world a node can show in: the screen, narrowed by the clipping nodes above.
lark::Rect visibleArea(const lark::Node* node) {
    const lark::Size window = lark::Director::getInstance()->getWinSize();
    lark::Rect area(0, 0, window.width, window.height);
    // Starts at the parent: a clipping node narrows what lies below it, not itself. Nested ones
    // narrow the area step by step.
    for (const lark::Node* n = node->getParent(); n; n = n->getParent()) {
        if (dynamic_cast<const lark::ClippingNode*>(n)) {
            const lark::Rect clip = worldBox(n);
            const float minX = std::max(area.getMinX(), clip.getMinX());
            const float minY = std::max(area.getMinY(), clip.getMinY());
            const float maxX = std::min(area.getMaxX(), clip.getMaxX());
            const float maxY = std::min(area.getMaxY(), clip.getMaxY());
            // When the areas do not meet, the size would turn negative; it is held at zero. An
            // area ending at 480 and a clip starting at 500 give a width of 0.
            area = lark::Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
        }
    }
    return area;
}

void collect(const lark::Node* node, std::vector<Placed>& labels, std::vector<Placed>& panels,
             std::vector<Placed>& buttons) {
    // A hidden or flattened node hides its whole subtree, so the walk does not go below it.
    if (!node->isVisible() || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) {
        return;
    }
    const lark::Size& size = node->getContentSize();
    // Plain grouping nodes often have no size; they are not collected themselves, but their
    // children still are. The first kind that fits wins, so a node lands in one list at most.
    if (size.width > 0 && size.height > 0) {
        if (isLabel(node) && !textOf(node).empty()) {
            labels.push_back({node, worldBox(node)});
        } else if (isPanel(node)) {
            panels.push_back({node, worldBox(node)});
        } else if (isButton(node)) {
            buttons.push_back({node, worldBox(node)});
        }
    }
    for (const lark::Node* child : node->getChildren()) {
        collect(child, labels, panels, buttons);
    }
}

std::string describe(const char* what, const std::string& text, const lark::Rect& box) {
    char where[96];
    // Rounds to whole points, as in label "Buy" [10,20 30x12]. With both texts empty only the
    // quotes and the box remain, which is how the panel or button is added to a label's line.
    std::snprintf(where, sizeof where, " [%.0f,%.0f %.0fx%.0f]", box.getMinX(), box.getMinY(),
                  box.size.width, box.size.height);
    return std::string(what) + " \"" + text + "\"" + where;
}

}  // namespace

std::vector<std::string> LayoutCheck::problems(const lark::Node* root) {
    std::vector<Placed> labels, panels, buttons;
    collect(root, labels, panels, buttons);
    const lark::Size window = lark::Director::getInstance()->getWinSize();
    const lark::Rect screen(0, 0, window.width, window.height);
    std::vector<std::string> found;
    for (const Placed& label : labels) {
        const lark::Rect area = visibleArea(label.node);
        // Clipped means that some clipping node took away more than the slack: on a 480x320
        // screen, a 300x200 list does.
        const bool clipped = area.size.width < screen.size.width - SLACK ||
                             area.size.height < screen.size.height - SLACK;
        if (!overlaps(label.box, area) || (clipped && !inside(label.box, area))) {
            continue;  // scrolled out of its list, or half under the list's edge, which clips it
        }
        // Labels that got past a clipping area lie within the screen already, so this catches
        // unclipped ones that straddle its edge. Such a label gets this one line and skips the
        // remaining checks.
        if (!inside(label.box, screen)) {
            found.push_back(describe("label", textOf(label.node), label.box) +
                            " leaves the screen");
            continue;
        }
        // The panel it stands on: the smallest picture under its anchor point among those behind
        // it (its ancestors and their direct children, the backgrounds laid beside it).
        const lark::Vec2 anchor = label.node->convertToWorldSpace(
            lark::Vec2(label.node->getContentSize().width * label.node->getAnchorPoint().x,
                       label.node->getContentSize().height * label.node->getAnchorPoint().y));
        // Stays null when no picture qualifies; the label then stands on no panel and that check
        // is skipped.
        const Placed* panel = nullptr;
        for (const Placed& p : panels) {
            const bool behind =
                isAncestor(p.node, label.node) ||
                (p.node->getParent() && isAncestor(p.node->getParent(), label.node));
            // A caption or icon smaller than the text is not what the text is written on.
            const bool bigEnough = p.box.size.width * p.box.size.height >=
                                   label.box.size.width * label.box.size.height;
            if (!behind || !bigEnough || isAncestor(label.node, p.node) ||
                !p.box.containsPoint(anchor)) {
                continue;
            }
            // Of a 480x320 background and a 200x100 card under the anchor, the card wins. With
            // equal areas the one met first in the walk stays.
            if (!panel || p.box.size.width * p.box.size.height <
                              panel->box.size.width * panel->box.size.height) {
                panel = &p;
            }
        }
        if (panel && !inside(label.box, panel->box)) {
            found.push_back(describe("label", textOf(label.node), label.box) +
                            " sticks out of its panel" + describe("", "", panel->box));
        }
        for (const Placed& button : buttons) {
            // A button's own caption lies below it in the tree and is left out. Drawing order
            // plays no part, and each button that is overlapped adds a line of its own.
            if (!isAncestor(button.node, label.node) && overlaps(label.box, button.box)) {
                found.push_back(describe("label", textOf(label.node), label.box) +
                                " lies under a button" + describe("", "", button.box));
            }
        }
    }
    return found;
}

}  // namespace meadow::testing
