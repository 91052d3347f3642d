/*
 * Builds and updates the figures of the inventory page: level, experience, hit points, arrows,
 * spendable points and three attribute rows. The three build methods create nodes under parents
 * given by the caller and keep plain pointers to them; refresh then fills those same nodes from
 * ZvGameDatas, so all three must have run before it. A press on a row's button goes to
 * spendStatusPoint, which changes the stored values and calls refresh again. The attribute number
 * doubles as the index into the rows, the icon table and the arrays of bonuses and totals.
 */
#include "scenes/ZvInventoryStatusPanel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/ZvGameUtils.h"
#include "data/StringTable.h"
#include "data/ZvGameShared.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "platform/ZvSound.h"
#include "save/ZvGameDatas.h"
#include "ui/ZvDialogFrame.h"
#include "ui/ZvGameFonts.h"

namespace {
// Marks the fill action of a bar, so that runBarTo can stop the previous fill without touching
// other actions on the same node.
constexpr int BAR_ACTION_TAG = 601;
// The "+" sits at the right end of its status bar ("it_statubar_bg.png"), this far from it.
constexpr float ADD_BUTTON_INSET = 26.0f;
constexpr float BONUS_SCALE = 0.7f;
constexpr float TEXT_GAP = 4.0f;

ZvGameDatas* datas() {
    return ZvGameDatas::getInstance();
}

// Makes a bar that grows along x only, from its left end, and starts empty. The lower left anchor
// lets the caller place it by its corner inside a background.
lark::ProgressTimer* makeBar(const char* frame) {
    lark::ProgressTimer* bar =
        lark::ProgressTimer::create(lark::Sprite::createWithSpriteFrameName(frame));
    bar->setType(lark::ProgressTimer::Type::BAR);
    bar->setMidpoint(lark::Vec2(0, 0));
    bar->setBarChangeRate(lark::Vec2(1, 0));
    bar->setAnchorPoint(lark::Vec2::ZERO);
    bar->setPercentage(0);
    return bar;
}

// Stops a fill still under way before starting the next. Two points spent within 0.3 seconds would
// otherwise leave two actions setting the percentage of one bar.
void runBarTo(lark::ProgressTimer* bar, float percent) {
    bar->stopActionByTag(BAR_ACTION_TAG);
    lark::Action* fill = lark::ProgressTo::create(0.3f, percent);
    fill->setTag(BAR_ACTION_TAG);
    bar->runAction(fill);
}

// Reads the stored base value, without bonuses. Numbers other than STRENGTH and ACCURACY fall to
// control, here and in setBaseOf; the two must keep the same mapping, because spendStatusPoint
// reads through one and writes through the other.
int baseOf(int attribute) {
    switch (attribute) {
        case ZvInventoryStatusPanel::STRENGTH:
            return datas()->getBaseStr().getNum();
        case ZvInventoryStatusPanel::ACCURACY:
            return datas()->getBaseAccr().getNum();
        default:
            return datas()->getBaseCtrl().getNum();
    }
}

void setBaseOf(int attribute, int value) {
    switch (attribute) {
        case ZvInventoryStatusPanel::STRENGTH:
            datas()->setBaseStr(MyInt(value));
            break;
        case ZvInventoryStatusPanel::ACCURACY:
            datas()->setBaseAccr(MyInt(value));
            break;
        default:
            datas()->setBaseCtrl(MyInt(value));
            break;
    }
}
}  // namespace

void ZvInventoryStatusPanel::buildLevelRow(lark::Node* page) {
    levelCaption = lark::Sprite::createWithSpriteFrameName("txt_it_level.png");
    levelCaption->setAnchorPoint(lark::Vec2::ZERO);
    levelCaption->setPosition(lark::Vec2(-275, 270));
    page->addChild(levelCaption, 1);
    float captionWidth = levelCaption->getContentSize().width;
    levelLabel = ZvGameFonts::createNumberLabel("1");
    levelLabel->setAnchorPoint(lark::Vec2::ZERO);
    levelLabel->setPosition(lark::Vec2(captionWidth + 8, 0));
    levelCaption->addChild(levelLabel);

    // No position is set here: it depends on the width of the level number, so refresh places the
    // bar after writing that number.
    expBarBackground = lark::Sprite::createWithSpriteFrameName("it_expbar_bg.png");
    expBarBackground->setAnchorPoint(lark::Vec2::ZERO);
    page->addChild(expBarBackground, 1);
    expBar = makeBar("it_expbar_fg.png");
    expBarBackground->addChild(expBar);
    expText = ZvGameFonts::createNumberLabel("9999<99999");
    expText->setScale(0.5f);
    expText->setAnchorPoint(lark::Vec2(0.5f, 0.5f));
    const lark::Size& barSize = expBarBackground->getContentSize();
    expText->setPosition(lark::Vec2(barSize.width * 0.5f, barSize.height * 0.5f));
    expBarBackground->addChild(expText, 2);

    statusPtsCaption = lark::Sprite::createWithSpriteFrameName("txt_it_statupts.png");
    statusPtsCaption->setAnchorPoint(lark::Vec2(1, 0));
    statusPtsCaption->setPosition(lark::Vec2(225, 270));
    page->addChild(statusPtsCaption, 1);
    // The count hangs on the caption, so hiding the caption in refresh hides the count too. The
    // caption's right edge is at 225, which puts the count's left edge at 230.
    statusPtsLabel = ZvGameFonts::createNumberLabel("1");
    statusPtsLabel->setAnchorPoint(lark::Vec2::ZERO);
    statusPtsLabel->setPosition(lark::Vec2(statusPtsCaption->getContentSize().width + 5, 0));
    statusPtsCaption->addChild(statusPtsLabel);
}

void ZvInventoryStatusPanel::buildFigures(lark::Node* equipBox) {
    auto figure = [equipBox](const char* iconFrame, float y) {
        lark::Sprite* icon = lark::Sprite::createWithSpriteFrameName(iconFrame);
        icon->setPosition(lark::Vec2(140, y));
        equipBox->addChild(icon);
        lark::LabelAtlas* label = ZvGameFonts::createNumberLabel("0");
        label->setAnchorPoint(lark::Vec2::ZERO);
        label->setPosition(lark::Vec2(icon->getContentSize().width + 6, 0));
        icon->addChild(label);
        return label;
    };
    hpLabel = figure("it_icon_hpval.png", 168);
    arrowLabel = figure("it_icon_arrow.png", 130);
}

void ZvInventoryStatusPanel::buildAttributeRows(lark::Node* page, lark::Node* toastHost) {
    this->toastHost = toastHost;
    struct Look {
        const char* icon;
        const char* bar;
        const char* caption;
    };
    const Look looks[3] = {
        {"it_statuicon_str.png", "it_statubar_fg3.png", "txt_it_str_opt.png"},
        {"it_statuicon_accr.png", "it_statubar_fg2.png", "txt_it_accr_opt.png"},
        {"it_statuicon_ctrl.png", "it_statubar_fg1.png", "txt_it_ctrl_opt.png"},
    };
    // The buttons share one menu on the page instead of sitting in their rows, so each position
    // adds the row's own. With a background 300 wide, the first button lands at x = 10 + 300 - 26
    // = 284 and y = 255 - 35 = 220.
    lark::Menu* addMenu = lark::Menu::create();
    addMenu->setPosition(lark::Vec2::ZERO);
    page->addChild(addMenu, 2);
    for (int i = 0; i < 3; ++i) {
        AttributeRow& row = attributeRows[i];
        lark::Sprite* background = lark::Sprite::createWithSpriteFrameName("it_statubar_bg.png");
        background->setAnchorPoint(lark::Vec2(0, 1));
        // The anchor is the top left corner, so the rows' tops lie at 255, 179 and 103.
        background->setPosition(lark::Vec2(10, 255 - 76 * float(i)));
        page->addChild(background, 1);
        lark::Sprite* icon = lark::Sprite::createWithSpriteFrameName(looks[i].icon);
        icon->setPosition(lark::Vec2(33, 32));
        background->addChild(icon);
        row.bar = makeBar(looks[i].bar);
        row.bar->setPosition(lark::Vec2(67, 6));
        background->addChild(row.bar);
        lark::Sprite* caption = lark::Sprite::createWithSpriteFrameName(looks[i].caption);
        caption->setAnchorPoint(lark::Vec2::ZERO);
        caption->setPosition(lark::Vec2(70, 34));
        background->addChild(caption, 1);
        row.caption = caption;
        float captionWidth = caption->getContentSize().width;
        row.base = ZvGameFonts::createNumberLabel("1");
        row.base->setAnchorPoint(lark::Vec2::ZERO);
        row.base->setPosition(caption->getPosition() + lark::Vec2(captionWidth + 5, 0));
        background->addChild(row.base, 1);
        row.bonus = ZvGameFonts::createNumberLabel("1");
        row.bonus->setAnchorPoint(lark::Vec2::ZERO);
        row.bonus->setScale(BONUS_SCALE);
        // Only a first place: layOutAttributeText moves and scales the three texts at each
        // refresh, once the real numbers are known.
        row.bonus->setPosition(caption->getPosition() +
                               lark::Vec2(captionWidth + 10 + row.base->getContentSize().width, 0));
        background->addChild(row.bonus, 1);
        // The handler keeps this panel's address and the row number, so the panel must live as
        // long as its buttons can be pressed.
        row.add = ZvDialogFrame::createItem("it_btn_addsp.png", "it_btn_addsp_on.png", "",
                                            [this, i](lark::Ref*) { spendStatusPoint(i); });
        // At the bar's right end, clear of the caption and the figures (laid out to end before
        // it while it shows).
        row.add->setPosition(
            background->getPosition() +
            lark::Vec2(background->getContentSize().width - ADD_BUTTON_INSET, -35));
        addMenu->addChild(row.add);
    }
}

// The background is not stored but reached as the bar's parent. Moving the bar under another node
// would break this and the width taken in refresh. The rows must have been built, and attribute
// must be 0 to 2.
lark::Node* ZvInventoryStatusPanel::getAttributeRow(int attribute) const {
    return attributeRows[attribute].bar->getParent();
}

void ZvInventoryStatusPanel::refresh() {
    ZvGameDatas* d = datas();
    d->updateCurPlayerStatus();
    ZvPlayerStatusInfo* status = d->getPlayerStatus();
    int level = d->getCurLevel().getNum();
    levelLabel->setString(std::to_string(level));
    // Measured after the level is written, so going from 9 to 10 pushes the bar along. The number
    // starts 8 units past the caption, which leaves 12 between number and bar.
    expBarBackground->setPosition(
        levelCaption->getPosition() +
        lark::Vec2(levelCaption->getContentSize().width + 20 + levelLabel->getContentSize().width,
                   0));
    int exp = d->getExp().getNum();
    int needed = ZvGameShared::getLevelUpExp(level);
    // Two 32-bit numbers take at most 11 characters each, so with the separator and the terminator
    // 24 bytes are enough.
    char text[48];
    std::snprintf(text, sizeof text, "%d<%d", exp, needed);
    expText->setString(text);
    hpLabel->setString(std::to_string(status->hpVal.getNum()));
    arrowLabel->setString(std::to_string(status->arrowNum.getNum()));

    // Both arrays follow the order of Attribute, since the loop below uses one index for them,
    // baseOf and the rows.
    const int bonuses[3] = {status->attAdd.getNum(), status->accAdd.getNum(),
                            status->tecAdd.getNum()};
    const int totals[3] = {status->strVal.getNum(), status->accrVal.getNum(),
                           status->ctrlVal.getNum()};
    for (int i = 0; i < 3; ++i) {
        AttributeRow& row = attributeRows[i];
        row.base->setString(std::to_string(baseOf(i)));
        std::snprintf(text, sizeof text, ":%d", bonuses[i]);
        row.bonus->setString(text);
        row.bonus->setVisible(bonuses[i] >= 1);
        // The bar shows the total while the figure beside it shows the base, so equipment can
        // lengthen a bar without changing its first number.
        runBarTo(row.bar, 100 * ZvGameUtils::getStatRatio(float(totals[i])));
    }
    // With 150 of 600 the bar goes to 25. Surplus experience stops at 100, and a needed value of
    // zero or less gives a full bar instead of a division by zero.
    runBarTo(expBar, needed > 0 ? std::min(float(exp) / float(needed), 1.0f) * 100 : 100);

    int points = d->getStatusPts().getNum();
    statusPtsLabel->setString(std::to_string(points));
    bool canSpend = points >= 1;
    statusPtsCaption->setVisible(canSpend);
    for (AttributeRow& row : attributeRows) {
        row.add->setVisible(canSpend);
        const float barWidth = row.bar->getParent()->getContentSize().width;
        // The button is placed by its middle, so half its width is taken off. With a bar 300 wide
        // and a button 40 wide, its left edge is 300 - 26 - 20 = 254 and the text must end at 250;
        // without the button it may reach 296.
        const float addLeft = barWidth - ADD_BUTTON_INSET - row.add->getContentSize().width / 2;
        layOutAttributeText(row, canSpend ? addLeft - TEXT_GAP : barWidth - TEXT_GAP);
    }
}

// Needs the texts and the bonus's visibility to be set first, since it measures them. With a
// caption of 120, a base of 40 and a visible bonus of 50, the natural width is 120 + 5 + 40 + 2 +
// 35 = 202. Starting at 70 with right at 220 leaves 150, so everything is scaled by about 0.74.
// Texts that fit keep their size, as the factor never exceeds 1.
void ZvInventoryStatusPanel::layOutAttributeText(AttributeRow& row, float right) {
    const lark::Vec2 start = row.caption->getPosition();
    const float captionWidth = row.caption->getContentSize().width;
    const float baseWidth = row.base->getContentSize().width;
    const float bonusWidth =
        row.bonus->isVisible() ? 2 + row.bonus->getContentSize().width * BONUS_SCALE : 0.0f;
    const float natural = captionWidth + 5 + baseWidth + bonusWidth;
    const float fit = std::min(1.0f, (right - start.x) / natural);
    row.caption->setScale(fit);
    row.base->setScale(fit);
    row.base->setPosition(start + lark::Vec2((captionWidth + 5) * fit, 0));
    row.bonus->setScale(BONUS_SCALE * fit);
    row.bonus->setPosition(row.base->getPosition() + lark::Vec2((baseWidth + 2) * fit, 0));
}

void ZvInventoryStatusPanel::spendStatusPoint(int attribute) {
    ZvSound::getInstance()->playGameSound("sounds/se_click");
    int points = datas()->getStatusPts().getNum();
    // This method is public, so it checks the points itself and does not count on the button being
    // hidden.
    if (points < 1) {
        return;
    }
    int raised = baseOf(attribute) + 1;
    // The maximum itself can be reached; only a step past it is refused, and then no point is
    // taken.
    if (raised > ZvGameDatas::MAX_ATTRIBUTE) {
        ZvGameShared::getInstance()->showToastInfos(
            StringTable::getInstance()->getRC("rs_statval_max").c_str(), toastHost, 1.5f);
        return;
    }
    setBaseOf(attribute, raised);
    datas()->setStatusPts(MyInt(points - 1));
    refresh();
}
