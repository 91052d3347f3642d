#include "data/ZvToastBoard.h"

#include "data/ZvPropsItemInfo.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"

namespace {

constexpr float BOX_WIDTH = 600.0f;
constexpr float BOX_HEIGHT = 60.0f;
constexpr float ROW_STEP = 70.0f;
constexpr float PIECE_GAP = 3.0f;
constexpr float ICON_SCALE = 0.6f;

}  // namespace

int ZvToastBoard::takeRow() {
    for (int row = 0; row < ROWS; ++row) {
        if (!rows_[row]) {
            rows_[row] = 1;
            return row;
        }
    }
    return ROWS;
}

lark::Node* ZvToastBoard::openBox(lark::Node* parent, int row) {
    lark::Size window = lark::Director::getInstance()->getWinSize();
    lark::Scale9Sprite* box = lark::Scale9Sprite::create(BOX_PICTURE, lark::Rect(100, 6, 5, 28));
    box->setPreferredSize(lark::Size(BOX_WIDTH, BOX_HEIGHT));
    box->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    box->setPosition(lark::Vec2(window.width / 2, window.height / 2 + ROW_STEP * row));
    box->setCascadeOpacityEnabled(true);
    parent->addChild(box, TOAST_Z, row);
    return box;
}

void ZvToastBoard::animate(lark::Node* box, float holdSeconds) {
    box->setScale(0.0f);
    box->setOpacity(0);
    box->runAction(lark::Sequence::create(
        lark::Spawn::create(lark::FadeIn::create(0.2f), lark::ScaleTo::create(0.2f, 1.0f)),
        lark::DelayTime::create(holdSeconds), lark::FadeOut::create(0.5f),
        lark::CallFunc::create([this, box] { finish(box); })));
}

lark::Node* ZvToastBoard::showText(const std::string& text, lark::Node* parent, float holdSeconds) {
    if (!parent) {
        return nullptr;
    }
    lark::Node* box = openBox(parent, takeRow());
    lark::LabelBMFont* label = lark::LabelBMFont::create(text, FONT);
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
    lark::Node* box = openBox(parent, takeRow());
    lark::LabelBMFont* received = lark::LabelBMFont::create(receivedText, FONT);
    lark::Sprite* icon = lark::Sprite::create("items_tex/" + item.icon);
    icon->setScale(ICON_SCALE);
    lark::LabelBMFont* amount =
        lark::LabelBMFont::create(item.getItemName(language) + " x " + std::to_string(count), FONT);
    float iconWidth = icon->getContentSize().width * ICON_SCALE;
    float total = received->getContentSize().width + iconWidth + amount->getContentSize().width +
                  2 * PIECE_GAP;
    // The row of pieces is centred in the box; each piece hangs from its left middle.
    float x = (BOX_WIDTH - total) / 2;
    for (lark::Node* piece : {static_cast<lark::Node*>(received), static_cast<lark::Node*>(icon),
                              static_cast<lark::Node*>(amount)}) {
        piece->setAnchorPoint(lark::Vec2(0.0f, 0.5f));
        piece->setPosition(lark::Vec2(x, BOX_HEIGHT / 2));
        box->addChild(piece);
        x += piece->getContentSize().width * piece->getScaleX() + PIECE_GAP;
    }
    animate(box, holdSeconds);
    return box;
}

void ZvToastBoard::finish(lark::Node* box) {
    int row = box->getTag();
    if (row >= 0 && row < ROWS) {
        rows_[row] = 0;
    }
    box->removeFromParent();
}
