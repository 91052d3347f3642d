// Writes an item's description into a node: one coloured line piece per effect of an equipment,
// or the item's wrapped text for anything else.
#pragma once

namespace lark {
class Node;
}

class ZvCatalog;
class StringTable;

class ZvItemDescription {
  public:
    static constexpr float LABEL_SCALE = 0.8f;
    static constexpr float LINE_STEP = 26.0f;
    static constexpr float PIECE_GAP = 8.0f;
    /// The smallest share of the normal size a description shrinks to in order to fit its box.
    static constexpr float MIN_FIT = 0.6f;

    /// Fills `node` from its top-left corner (0, 0) downwards within `width`, and, when
    /// `height` is above 0, within that height too: a text too long for the box is shrunk
    /// (down to MIN_FIT of its size) and only whole lines that fit are shown. Nothing for an
    /// unknown item.
    static void fill(const ZvCatalog& catalog, StringTable& texts, int itemId, lark::Node* node,
                     float width, int language, float height = 0.0f);
};
