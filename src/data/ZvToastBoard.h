// The short messages that rise over a scene and fade away, stacked in nine rows: a text, or an
// item the player has just received.
#pragma once

#include <array>
#include <memory>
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
    static constexpr float BOX_WIDTH = 600.0f;
    static constexpr float BOX_HEIGHT = 60.0f;
    /// The room the content has inside the box's rounded ends.
    static constexpr float CONTENT_WIDTH = 560.0f;
    static constexpr float CONTENT_HEIGHT = 54.0f;

    /// A text toast on `parent`; returns its box. A text too wide for the box wraps and shrinks
    /// to fit it.
    lark::Node* showText(const std::string& text, lark::Node* parent, float holdSeconds);
    /// An item-received toast: the received text, the item's picture and "name x count", the
    /// row shrunk to the box when it is wider.
    lark::Node* showItem(const ZvPropsItemInfo& item, int count, int language,
                         const std::string& receivedText, lark::Node* parent, float holdSeconds);
    /// The end of a toast: frees its row and removes its box.
    void finish(lark::Node* box);

    bool isRowBusy(int row) const { return rows_->at(static_cast<size_t>(row)).toast != 0; }

  private:
    struct Row {
        int toast = 0;  ///< the toast shown in the row; 0 when free
        lark::Node* box = nullptr;
    };
    using Rows = std::array<Row, ROWS>;
    class Box;

    /// The lowest free row; when all are busy, the row of the oldest toast, which ends at once
    /// (so toasts never pile up at one spot).
    int takeRow();
    lark::Node* openBox(lark::Node* parent);
    void animate(lark::Node* box, float holdSeconds);

    // Shared with the boxes, which free their row when they go away before their end (their
    // parent removed): a row must not stay busy for a toast nobody sees.
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
    int lastToast_ = 0;
};
