/*
 * Shows toasts in a fixed set of rows stacked upwards from the middle of the window. Both show
 * methods take a row and open a box in it, fill the box with labels or an icon, then start the
 * animation whose last step calls finish. The row table is the shared state: a toast number of 0
 * marks a free row, and the board and its boxes each clear an entry only after checking that it is
 * still theirs. The board owns the table and boxes hold it weakly, so a box can outlive the board.
 */
#include "data/ZvToastBoard.h"

#include <algorithm>

#include "data/ZvPropsItemInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/LabelBMFont.h"

namespace {

// With boxes 60 high, a step of 70 leaves a gap of 10 between neighbouring rows.
constexpr float ROW_STEP = 70.0f;
constexpr float PIECE_GAP = 3.0f;
constexpr float ICON_SCALE = 0.6f;
constexpr float MIN_TEXT_SCALE = 0.5f;

}  // namespace

// A toast's box, which frees its row when it is cleaned up or destroyed without the toast having
// ended (the action that ends the toast stops with the box when its parent goes away).
class ZvToastBoard::Box : public lark::Scale9Sprite {
  public:
    Box(std::weak_ptr<Rows> rows, int row, int toast)
        : rows_(std::move(rows)), row_(row), toast_(toast) {
        lark::SpriteFrame* frame = nullptr;
        if (lark::Texture2D* texture = lark::TextureCache::getInstance()->addImage(BOX_PICTURE)) {
            frame = lark::SpriteFrame::createWithTexture(
                texture, lark::Rect(lark::Vec2::ZERO, texture->getContentSize()));
        }
        setSpriteFrame(frame);
        setCapInsets(lark::Rect(100, 6, 5, 28));
    }
    // Runs release again after cleanup has done so; the second call finds another toast number in
    // the row, or 0, and changes nothing.
    ~Box() override { release(); }
    void cleanup() override {
        release();
        lark::Scale9Sprite::cleanup();
    }

  private:
    void release() {
        if (std::shared_ptr<Rows> rows = rows_.lock()) {
            Row& row = rows->at(static_cast<size_t>(row_));
            // The row may already belong to a newer toast, which must keep it; comparing numbers
            // rather than rows tells the two apart.
            if (row.toast == toast_) {
                row = Row{};
            }
        }
    }
    std::weak_ptr<Rows> rows_;
    int row_;
    int toast_;
};

int ZvToastBoard::takeRow() {
    Rows& rows = *rows_;
    for (int row = 0; row < ROWS; ++row) {
        if (rows[size_t(row)].toast == 0) {
            return row;
        }
    }
    // Reached only with every row busy, so no 0 can win here. Numbers grow with each toast, so the
    // smallest is the oldest: with 4 to 12 on show, toast 4 gives up its row.
    auto oldest = std::min_element(rows.begin(), rows.end(),
                                   [](const Row& a, const Row& b) { return a.toast < b.toast; });
    int row = int(oldest - rows.begin());
    finish(oldest->box);
    return row;
}

lark::Node* ZvToastBoard::openBox(lark::Node* parent) {
    const int row = takeRow();
    // Incremented before use, so the first toast is 1 and never looks like a free row.
    const int toast = ++lastToast_;
    lark::Size window = lark::Director::getInstance()->getWinSize();
    auto* box = new Box(rows_, row, toast);
    box->autorelease();
    box->setPreferredSize(lark::Size(BOX_WIDTH, BOX_HEIGHT));
    box->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    // Row 0 sits at the window's centre, row 8 is 560 above it.
    box->setPosition(lark::Vec2(window.width / 2, window.height / 2 + ROW_STEP * float(row)));
    // Lets the label and icon fade together with the box, as only the box runs the fade actions.
    box->setCascadeOpacityEnabled(true);
    // The row goes in as the child's tag, which finish reads back to find the table entry.
    parent->addChild(box, TOAST_Z, row);
    (*rows_)[size_t(row)] = Row{toast, box};
    return box;
}

void ZvToastBoard::animate(lark::Node* box, float holdSeconds) {
    box->setScale(0.0f);
    box->setOpacity(0);
    // A hold of 1 second gives 1.7 in all: 0.2 to appear, 1 at rest, 0.5 to fade. The last step
    // uses this board through a plain pointer, so the board must still exist when it runs.
    box->runAction(lark::Sequence::create(
        lark::Spawn::create(lark::FadeIn::create(0.2f), lark::ScaleTo::create(0.2f, 1.0f)),
        lark::DelayTime::create(holdSeconds), lark::FadeOut::create(0.5f),
        lark::CallFunc::create([this, box] { finish(box); })));
}

lark::Node* ZvToastBoard::showText(const std::string& text, lark::Node* parent, float holdSeconds) {
    // Checked before openBox, so a call without a parent neither uses up a row nor ends an older
    // toast.
    if (!parent) {
        return nullptr;
    }
    lark::Node* box = openBox(parent);
    lark::LabelBMFont* label =
        lark::LabelBMFont::create(text, FONT, 0.0f, lark::TextHAlignment::Center);
    if (label->getContentSize().width > CONTENT_WIDTH) {
        label->shrinkToFit(CONTENT_WIDTH, CONTENT_HEIGHT, 1.0f, MIN_TEXT_SCALE);
    }
    label->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    label->setPosition(lark::Vec2(BOX_WIDTH / 2, BOX_HEIGHT / 2));
    box->addChild(label);
    animate(box, holdSeconds);
    return box;
}

lark::Node* ZvToastBoard::showItem(const ZvPropsItemInfo& item, int count, int language,
                                   const std::string& receivedText, lark::Node* parent,
                                   float holdSeconds) {
    if (!parent) {
        return nullptr;
    }
    lark::Node* box = openBox(parent);
    lark::LabelBMFont* received = lark::LabelBMFont::create(receivedText, FONT);
    lark::Sprite* icon = lark::Sprite::create("items_tex/" + item.icon);
    lark::LabelBMFont* amount =
        lark::LabelBMFont::create(item.getItemName(language) + " x " + std::to_string(count), FONT);
    float iconWidth = icon->getContentSize().width * ICON_SCALE;
    float total = received->getContentSize().width + iconWidth + amount->getContentSize().width +
                  2 * PIECE_GAP;
    // The row of pieces is centred in the box, shrunk as a whole when wider than the box; each
    // piece hangs from its left middle.
    const float fit = total > CONTENT_WIDTH ? CONTENT_WIDTH / total : 1.0f;
    received->setScale(fit);
    icon->setScale(ICON_SCALE * fit);
    amount->setScale(fit);
    // A total of 700 gives a fit of 0.8 and a start at (600 - 560) / 2 = 20; a total of 400 stays
    // unscaled and starts at 100.
    float x = (BOX_WIDTH - total * fit) / 2;
    for (lark::Node* piece : {static_cast<lark::Node*>(received), static_cast<lark::Node*>(icon),
                              static_cast<lark::Node*>(amount)}) {
        piece->setAnchorPoint(lark::Vec2(0.0f, 0.5f));
        piece->setPosition(lark::Vec2(x, BOX_HEIGHT / 2));
        box->addChild(piece);
        x += piece->getContentSize().width * piece->getScaleX() + PIECE_GAP * fit;
    }
    animate(box, holdSeconds);
    return box;
}

void ZvToastBoard::finish(lark::Node* box) {
    if (!box) {
        return;
    }
    int row = box->getTag();
    // The entry is cleared only if it still points to this box, so a late call cannot free a row
    // that a newer toast has taken.
    if (row >= 0 && row < ROWS && (*rows_)[size_t(row)].box == box) {
        (*rows_)[size_t(row)] = Row{};
    }
    // When takeRow ends a toast early, its pending final step must not call finish a second time.
    box->stopAllActions();
    box->removeFromParent();
}
