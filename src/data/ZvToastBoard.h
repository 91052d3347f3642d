// The short messages that rise over a scene and fade away, stacked in nine rows: a text, or an
// item the player has just received.
#pragma once

#include <array>
#include <string>

namespace lark {
class Node;
}

class ZvPropsItemInfo;

class ZvToastBoard {
  public:
    static constexpr int ROWS = 9;
    static constexpr int TOAST_Z = 9999;
    static constexpr const char* BOX_PICTURE = "cm_toast_box_bg01.png";
    static constexpr const char* FONT = "fntHK28_01.fnt";

    /// A text toast on `parent`; returns its box.
    lark::Node* showText(const std::string& text, lark::Node* parent, float holdSeconds);
    /// An item-received toast: the received text, the item's picture and "name x count".
    lark::Node* showItem(const ZvPropsItemInfo& item, int count, int language,
                         const std::string& receivedText, lark::Node* parent, float holdSeconds);
    /// The end of a toast: frees its row and removes its box.
    void finish(lark::Node* box);

    bool isRowBusy(int row) const { return rows_.at(static_cast<size_t>(row)) != 0; }

  private:
    /// The lowest free row, or ROWS (drawn above the last row, holding none) when all are busy.
    int takeRow();
    lark::Node* openBox(lark::Node* parent, int row);
    void animate(lark::Node* box, float holdSeconds);

    std::array<int, ROWS> rows_{};
};
