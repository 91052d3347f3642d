/*
 * Gives overlay pages their common frame, opening, closing and scrolling lists. buildPageFrame
 * must come first, since the other steps work on the pageNode and input it sets up. Closing has
 * two halves: beginClose blocks input and starts the shrinking, and finishClose gives input back,
 * tells the listener and removes the page.
 */
#include "scenes/ZvOverlayPage.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvInputHold.h"

// Centres the page between 80 units at the bottom and 120 at the top, then lowers it by 20. For a
// height of 1280 that is 540 + 80 - 20 = 600.
lark::Vec2 ZvOverlayPage::standardPageCentre() {
    lark::Size win = lark::Director::getInstance()->getWinSize();
    return lark::Vec2(win.width * 0.5f, (win.height - 120 - 80) * 0.5f + 80 - 20);
}

void ZvOverlayPage::buildPageFrame(const lark::Size& size, const lark::Vec2& centre,
                                   const char* titleFrame,
                                   std::function<void(lark::Ref*)> onClose) {
    ZvDialogFrame::addDimLayer(this, DIM_ALPHA, 0);
    pageSize = size;
    pageNode = lark::Node::create();
    pageNode->setContentSize(size);
    pageNode->setPosition(centre);
    addChild(pageNode, 1);
    ZvDialogFrame::addPanel(pageNode, size, 0);
    ZvDialogFrame::addRibbon(pageNode, size.height, titleFrame, 1);
    closeItem = ZvDialogFrame::addCloseButton(pageNode, size, std::move(onClose), 2);
    input.attach(this, [this] { backKeyPressed(); });
}

void ZvOverlayPage::openPage(lark::EventListenerKeyboard* opener) {
    input.open(opener);
    setVisible(true);
    ZvDialogFrame::popIn(pageNode);
}

// Returns false when a close is already running, and then done is dropped without being called.
// openPage does not clear the flag.
bool ZvOverlayPage::beginClose(std::function<void()> done) {
    if (closing) {
        return false;
    }
    closing = true;
    // What is on the page is out of reach while it shrinks: a purchase, a sale or a question
    // would land on a page that is going (and after the save it made).
    ZvInputHold::holdOn(this, nullptr);
    ZvDialogFrame::shrinkAway(pageNode, std::move(done));
    return true;
}

void ZvOverlayPage::finishClose(const std::function<void()>& tell) {
    retain();  // whoever is told may drop the last other reference
    // Input is released and the page hidden before tell runs, so the listener does not act with
    // this page still holding the keys.
    releaseInput();
    setVisible(false);
    if (tell) {
        tell();
    }
    removeFromParentAndCleanup(true);
    release();
}

// The stencil has the same size as the window, so children show only inside that rectangle. origin
// is its lower left corner within the page.
lark::ClippingNode* ZvOverlayPage::addListWindow(const lark::Size& size, const lark::Vec2& origin) {
    lark::DrawNode* stencil = lark::DrawNode::create();
    stencil->drawSolidRect(lark::Vec2::ZERO, lark::Vec2(size.width, size.height),
                           lark::Color4F{1, 1, 1, 1});
    lark::ClippingNode* window = lark::ClippingNode::create(stencil);
    window->setContentSize(size);
    window->setAnchorPoint(lark::Vec2::ZERO);
    window->setPosition(origin);
    pageNode->addChild(window, 2);
    return window;
}

// The list does not clip its own rows, so parent should be a window from addListWindow if they
// must be cut off. onScroll must hold a function, because calling an empty one throws.
lark::ListView* ZvOverlayPage::addListView(lark::Node* parent, const lark::Size& size,
                                           const lark::Vec2& position,
                                           std::function<void(lark::Ref*, int)> onScroll) {
    lark::Layout* layout = lark::Layout::create();
    layout->setContentSize(size);
    layout->setPosition(position);
    parent->addChild(layout);
    lark::ListView* list = lark::ListView::create();
    list->setContentSize(size);
    list->setClippingEnabled(false);
    list->setDirection(lark::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(false);
    list->addEventListener(
        [onScroll = std::move(onScroll)](lark::Ref* sender, lark::ScrollView::EventType event) {
            onScroll(sender, int(event));
        });
    layout->addChild(list);
    return list;
}
