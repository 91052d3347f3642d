// The common frame of the full-page overlays (store, inventory, leaderboard): a dimmed screen,
// a page with panel, ribbon title and close button, that pops up when shown, swallows every
// touch meanwhile, and shrinks away once when closed.
#pragma once

#include <functional>

#include "app/BaseScene.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvOverlayInput.h"

namespace lark {
class ClippingNode;
class EventListenerKeyboard;
class ListView;
class MenuItemSprite;
}  // namespace lark

class ZvOverlayPage : public BaseScene {
  public:
    static constexpr int DIM_ALPHA = ZvDialogFrame::PAGE_DIM_ALPHA;

    /// Where the store and inventory pages sit: between the banner and the money box.
    static lark::Vec2 standardPageCentre();

    virtual void backKeyPressed() = 0;
    bool isClosing() const { return closing; }
    lark::Node* getPageNode() const { return pageNode; }
    lark::EventListenerKeyboard* getOwnKeyListener() const { return input.keyListener(); }
    lark::EventListenerKeyboard* getOpenerListener() const { return input.openerListener(); }

  protected:
    ZvOverlayPage() = default;
    /// Builds the dim layer and the page frame; the close button calls `onClose`.
    void buildPageFrame(const lark::Size& size, const lark::Vec2& centre, const char* titleFrame,
                        std::function<void(lark::Ref*)> onClose);
    void openPage(lark::EventListenerKeyboard* opener);
    /// Starts the shrinking once; false when a close is already under way.
    bool beginClose(std::function<void()> done);
    /// A clipping window of `size` on the page, its lower left corner at `origin`.
    lark::ClippingNode* addListWindow(const lark::Size& size, const lark::Vec2& origin);
    /// A vertical list of `size` in a layout on `parent`; the window around it clips.
    lark::ListView* addListView(lark::Node* parent, const lark::Size& size,
                                const lark::Vec2& position,
                                std::function<void(lark::Ref*, int)> onScroll);
    /// The end of the closing: the opener gets the back key again, `tell` informs whoever
    /// listens, and the page leaves its parent.
    void finishClose(const std::function<void()>& tell);
    /// Gives the back key to the opener again.
    void releaseInput() { input.close(); }

    lark::Node* pageNode = nullptr;
    lark::Size pageSize;
    lark::MenuItemSprite* closeItem = nullptr;
    bool closing = false;
    ZvOverlayInput input;
};
