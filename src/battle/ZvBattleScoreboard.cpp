/*
 * Shows the purse, and either the live score or the wave's progress, at the top of the battle
 * screen. build creates the nodes and fixes the mode, startStage resets the figures, and the show
 * methods then take new values as often as the caller likes, since an unchanged value returns at
 * once. Purse and caption share one line, so each change of either text ends in fitMoney.
 */
#include "battle/ZvBattleScoreboard.h"

#include <algorithm>
#include <string>

#include "battle/ZvBattleHud.h"
#include "data/StringTable.h"
#include "data/ZvSafeFormat.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"

using namespace lark;

void ZvBattleScoreboard::build(Node* host, const Size& win, bool freeMode) {
    freeMode_ = freeMode;
    const float top = win.height - 34.0f;
    coinIcon_ = Sprite::createWithSpriteFrameName("ps_coin_icon30.png");
    coinIcon_->setPosition(Vec2(30.0f, top));
    host->addChild(coinIcon_, 101);
    money_ = ZvBattleHud::digitLabel("0");
    money_->setAnchorPoint(Vec2(0.0f, 0.5f));
    money_->setPosition(Vec2(50.0f, top));
    host->addChild(money_, 101);

    caption_ = LabelBMFont::create("", "fntHK28_01.fnt");
    caption_->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption_->setPosition(Vec2(win.width / 2.0f, top));
    host->addChild(caption_, 101);
    if (freeMode_) {
        // Free mode never gets waveBar_ and waveFill_, so whatever touches them must first check
        // freeMode_, as showWaveLeft does.
        return;
    }
    // The wave's bar under its caption, filling as raiders fall.
    Sprite* bar = Sprite::createWithSpriteFrameName("ps_expbar_bg.png");
    bar->setPosition(Vec2(win.width / 2.0f, top - 26.0f));
    host->addChild(bar, 101);
    waveBar_ = bar;
    waveFill_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("ps_expbar_fg.png"));
    waveFill_->setType(ProgressTimer::Type::BAR);
    // Midpoint and change rate together make the bar grow from its left edge, in width only.
    waveFill_->setMidpoint(Vec2(0.0f, 0.5f));
    waveFill_->setBarChangeRate(Vec2(1.0f, 0.0f));
    waveFill_->setAnchorPoint(Vec2(0.0f, 0.0f));
    waveFill_->setPercentage(0.0f);
    bar->addChild(waveFill_);
}

void ZvBattleScoreboard::startStage(int waveSize, int money) {
    waveSize_ = std::max(waveSize, 0);
    // −1 stands for "nothing shown yet", so the first value of a stage is drawn even when it
    // equals the last one of the stage before.
    shownScore_ = -1;
    shownLeft_ = -1;
    shownMoney_ = -1;
    showMoney(money);
    if (freeMode_) {
        showScore(0);
    } else {
        showWaveLeft(waveSize_);
    }
}

void ZvBattleScoreboard::showMoney(int money) {
    if (money == shownMoney_) {
        return;
    }
    // The first amount after startStage doesn't count as a gain, so the coin stays still.
    const bool grew = shownMoney_ >= 0 && money > shownMoney_;
    shownMoney_ = money;
    money_->setString(ZvSafeFormat::formatInts("%d", {money}));
    fitMoney();
    if (grew) {
        // Coins may arrive during a pulse; stopping it and restoring the scale starts each pulse
        // from the same size.
        coinIcon_->stopAllActions();
        coinIcon_->setScale(1.0f);
        coinIcon_->runAction(
            Sequence::create(ScaleTo::create(0.08f, 1.35f), ScaleTo::create(0.12f, 1.0f), nullptr));
    }
}

void ZvBattleScoreboard::showScore(int score) {
    if (!freeMode_ || score == shownScore_) {
        return;
    }
    shownScore_ = score;
    caption_->setString(
        ZvSafeFormat::formatInts(StringTable::getInstance()->getRC("rs_txt_live_score"), {score}));
    fitMoney();
}

void ZvBattleScoreboard::showWaveLeft(int left) {
    if (freeMode_ || left == shownLeft_) {
        return;
    }
    shownLeft_ = left;
    // The wave can only grow past its start size if a stage adds raiders on the way.
    waveSize_ = std::max(waveSize_, left);
    // A wave of 10 with 7 left shows 3 of 10 and a bar at 30 percent. Should 12 be left later, the
    // total becomes 12 and the count falls back to 0.
    const int defeated = waveSize_ - left;
    caption_->setString(ZvSafeFormat::formatInts(
        StringTable::getInstance()->getRC("rs_txt_wave_progress"), {defeated, waveSize_}));
    fitMoney();
    waveFill_->setPercentage(waveSize_ > 0 ? 100.0f * float(defeated) / float(waveSize_) : 0.0f);
}

// Measures the unscaled width each time, so repeated calls don't shrink the label further, and a
// shorter text gets its full size back.
void ZvBattleScoreboard::fitMoney() {
    // A purse of many digits shrinks to keep clear of the caption in the middle.
    constexpr float kGap = 12.0f;
    const float captionLeft = caption_->getPositionX() - caption_->getContentSize().width *
                                                             caption_->getScaleX() *
                                                             caption_->getAnchorPoint().x;
    const float room = captionLeft - kGap - money_->getPositionX();
    const float width = money_->getContentSize().width;
    // A caption 200 wide centred at 320 begins at 220, which leaves 158 points from x 50; a purse
    // 200 wide is scaled to 0.79. Without any room the scale stays 1, avoiding a zero or negative
    // one.
    money_->setScale(width > room && room > 0.0f ? room / width : 1.0f);
}

// The point is in the coordinates of the host given to build, the coin's parent.
Vec2 ZvBattleScoreboard::getMoneyTarget() const {
    return coinIcon_->getPosition();
}

const Node* ZvBattleScoreboard::getMoneyLabel() const {
    return money_;
}

const Node* ZvBattleScoreboard::getCaption() const {
    return caption_;
}
