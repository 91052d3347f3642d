// The pieces every dialog page shares: the stretched panel, the ribbon with the page title,
// the close button in the upper right corner, menu items from sprite frames, and the pop-up
// and shrink-away animations.
#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace lark {
class LayerColor;
class MenuItemSprite;
class Node;
class Ref;
class Scale9Sprite;
class Sprite;
}  // namespace lark

class ZvDialogFrame {
  public:
    using ItemCallback = std::function<void(lark::Ref*)>;

    static constexpr float POP_SECONDS = 0.15f;
    static constexpr float SETTLE_SECONDS = 0.05f;
    static constexpr float SHRINK_SECONDS = 0.2f;

    // How dark each kind of page dims what lies under it.
    static constexpr unsigned char TEXT_INPUT_DIM_ALPHA = 99;
    static constexpr unsigned char ALERT_DIM_ALPHA = 127;
    static constexpr unsigned char SETTINGS_DIM_ALPHA = 133;
    static constexpr unsigned char BATTLE_DIM_ALPHA = 133;
    static constexpr unsigned char PAGE_DIM_ALPHA = 199;

    /// A black layer of `alpha` over the whole window, its lower left corner at the origin.
    static lark::LayerColor* addDimLayer(lark::Node* parent, unsigned char alpha, int z = 0);
    /// "cm_dlgbg01.png" stretched to `size`, centred at the parent's origin.
    static lark::Scale9Sprite* addPanel(lark::Node* parent, const lark::Size& size, int z = 0);
    /// The ribbon across the top edge of a panel of `panelHeight`, carrying the title frame.
    static lark::Sprite* addRibbon(lark::Node* parent, float panelHeight, const char* titleFrame,
                                   int z = 1);
    /// The close button in the upper right corner of a panel of `size`, in its own menu.
    static lark::MenuItemSprite* addCloseButton(lark::Node* parent, const lark::Size& size,
                                                ItemCallback callback, int z = 0);
    /// A menu item of sprite frames; an empty disabled frame shows the normal one.
    static lark::MenuItemSprite* createItem(const char* normal, const char* selected,
                                            const char* disabled, ItemCallback callback);
    /// Grows from nothing past full size and settles.
    static void popIn(lark::Node* node);
    /// Shrinks to nothing, then calls `done`.
    static void shrinkAway(lark::Node* node, std::function<void()> done);
};
