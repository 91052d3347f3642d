/*
 * Builds the battle's overlay under a host node and keeps pointers to the parts that change later.
 * The build methods must run before the updates, which use those pointers unchecked. startStage
 * records the figures in force, and the arrow, level and experience updates compare against them
 * to decide whether to animate. Each lasting node has its running actions stopped before new ones
 * start, so two animations never fight over its scale, colour or opacity. Z order does the
 * layering: flash 100, bars and counters 101, curtain 106.
 */
#include "battle/ZvBattleHud.h"

#include <algorithm>

#include "app/ZvGameUtils.h"
#include "battle/ZvBattleRules.h"
#include "data/ZvGameShared.h"
#include "data/ZvSafeFormat.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/ProgressTimer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelAtlas.h"
#include "engine/text/LabelBMFont.h"
#include "platform/ZvPlatforms.h"
#include "platform/ZvSound.h"
#include "roles/ZvRoleObj.h"
#include "save/ZvGameDatas.h"

using namespace lark;

namespace {

// A bar filling from the left, full at first.
ProgressTimer* barFill(const char* frame) {
    ProgressTimer* fill = ProgressTimer::create(Sprite::createWithSpriteFrameName(frame));
    fill->setType(ProgressTimer::Type::BAR);
    // The midpoint at x 0 pins the left end, and the change rate lets only the width follow the
    // percentage.
    fill->setMidpoint(Vec2(0.0f, 0.5f));
    fill->setBarChangeRate(Vec2(1.0f, 0.0f));
    fill->setAnchorPoint(Vec2(0.0f, 0.0f));
    fill->setPercentage(100.0f);
    return fill;
}

// The leading '>' is a glyph of the digit atlas: counted from its first character '0' it is cell
// 14, so the picture must reach that far.
std::string counterText(int value) {
    return ZvSafeFormat::formatInts(">%d", {value});
}

}  // namespace

LabelAtlas* ZvBattleHud::digitLabel(const std::string& text) {
    // Cells are 20 wide and 24 high, starting at '0'. kNumberSlot in buildBars counts on the width
    // of 20, so the two change together.
    return LabelAtlas::create(text, "numFnt18x24.png", 20, 24, '0');
}

void ZvBattleHud::buildBars(Node* host) {
    Sprite* hpBar = Sprite::createWithSpriteFrameName("ps_hpbar_bg.png");
    hpBar->setAnchorPoint(Vec2(0.0f, 0.0f));
    hpBar->setPosition(Vec2(40.0f, 32.0f));
    host->addChild(hpBar, 101);
    hpFill_ = barFill("ps_hpbar_fg.png");
    hpFill_->setPosition(Vec2(26.0f, 5.0f));
    hpBar->addChild(hpFill_);
    Sprite* hpIcon = Sprite::createWithSpriteFrameName("ps_hpbar_icon.png");
    hpIcon->setPosition(Vec2(-6.0f, hpBar->getContentSize().height / 2.0f));
    hpBar->addChild(hpIcon, 1);

    // Bottom row, left to right: the "Lv" tag, the level number in a slot wide enough for the
    // two digits of the highest level, then the experience bar to the right edge.
    constexpr float kRowLeft = 8.0f;
    constexpr float kRowBottom = 4.0f;
    constexpr float kGap = 4.0f;
    constexpr float kNumberScale = 0.8f;
    // Two digits of 20 at scale 0.8 take 32 points. The number is centred 4 + 16 = 20 points right
    // of the tag, and the experience bar starts at 8 + tag width + 8 + 32, leaving one gap on
    // either side of the slot.
    constexpr float kNumberSlot = 2.0f * 20.0f * kNumberScale;
    levelCaption_ = Sprite::createWithSpriteFrameName("ps_txt_level.png");
    levelCaption_->setAnchorPoint(Vec2(0.0f, 0.0f));
    levelCaption_->setPosition(Vec2(kRowLeft, kRowBottom));
    const Size caption = levelCaption_->getContentSize();
    levelNumber_ = digitLabel("1");
    levelNumber_->setScale(kNumberScale);
    levelNumber_->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Relative to the tag, not the host: as its child the number shares the tag's level-up bounce.
    levelNumber_->setPosition(
        Vec2(caption.width + kGap + kNumberSlot / 2.0f, caption.height / 2.0f));
    levelCaption_->addChild(levelNumber_);

    Sprite* expBar = Sprite::createWithSpriteFrameName("ps_expbar_bg.png");
    expBar->setAnchorPoint(Vec2(0.0f, 0.5f));
    expBar->setPosition(Vec2(kRowLeft + caption.width + 2.0f * kGap + kNumberSlot,
                             kRowBottom + caption.height / 2.0f));
    host->addChild(expBar, 101);
    expFill_ = barFill("ps_expbar_fg.png");
    expBar->addChild(expFill_);
    // After the bar, so the tag's level-up bounce passes over it.
    host->addChild(levelCaption_, 101);
}

void ZvBattleHud::buildFlash(Node* host) {
    redFlash_ = LayerColor::create(Color4B{255, 0, 0, 255});
    // Created opaque, so it must stay hidden until playUnderAttackEff sets its opacity to 0 and
    // fades it in.
    redFlash_->setVisible(false);
    host->addChild(redFlash_, 100);
}

void ZvBattleHud::buildCounters(Node* host) {
    arrowIcon_ = hudCounter(host, "ps_arrow_icon30.png", Vec2(15.0f, 80.0f), arrowCount_);
    // Lets the empty quiver's red tint, which runs on the icon, reach the digits that are its
    // child.
    arrowIcon_->setCascadeColorEnabled(true);
    enemyIcon_ = hudCounter(host, "ps_enemy_icon30.png", Vec2(15.0f, 120.0f), enemyCount_);
}

// Hands the digit label back through `count`. The label is a child of the icon, so hiding, scaling
// or moving the icon takes the digits along.
Sprite* ZvBattleHud::hudCounter(Node* host, const char* iconFrame, const Vec2& at,
                                LabelAtlas*& count) {
    Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame);
    icon->setAnchorPoint(Vec2(0.0f, 0.0f));
    icon->setCascadeOpacityEnabled(true);
    icon->setPosition(at);
    host->addChild(icon, 101);
    count = digitLabel("0");
    count->setAnchorPoint(Vec2(0.0f, 0.0f));
    count->setPosition(Vec2(icon->getContentSize().width + 3.0f, 0.0f));
    icon->addChild(count);
    return icon;
}

void ZvBattleHud::buildCurtain(Node* host, const Size& win, const std::string& title) {
    curtain_ = LayerColor::create(Color4B{0, 0, 0, 255});
    curtain_->setCascadeOpacityEnabled(true);
    host->addChild(curtain_, 106);
    stageTitle_ = LabelBMFont::create(title, "fntHK28_01.fnt");
    stageTitle_->setPosition(Vec2(win.width / 2.0f, win.height / 2.0f + 180.0f));
    curtain_->addChild(stageTitle_);
}

// Stopping the actions also discards a dropCurtain still under way, whose `covered` then never
// runs. The final Hide is what makes isCurtainShown false again.
void ZvBattleHud::liftCurtain(const std::string& title) {
    stageTitle_->setString(title);
    curtain_->stopAllActions();
    curtain_->setVisible(true);
    curtain_->setOpacity(255);
    curtain_->runAction(
        Sequence::create(DelayTime::create(2.0f), FadeOut::create(0.8f), Hide::create(), nullptr));
}

void ZvBattleHud::dropCurtain(const std::string& title, std::function<void()> covered,
                              unsigned char fromOpacity) {
    stageTitle_->setString(title);
    curtain_->stopAllActions();
    curtain_->setVisible(true);
    // Set after the old actions are stopped, so the fade starts from the caller's value and not
    // from wherever an earlier fade had got to.
    curtain_->setOpacity(fromOpacity);
    curtain_->runAction(
        Sequence::create(FadeIn::create(0.5f), CallFunc::create(std::move(covered)), nullptr));
}

void ZvBattleHud::holdCurtainAt(unsigned char opacity) {
    stageTitle_->setString("");
    curtain_->stopAllActions();
    curtain_->setVisible(true);
    curtain_->setOpacity(opacity);
}

bool ZvBattleHud::isCurtainShown() const {
    // Also false before buildCurtain has run, which lets curtainOpacity answer 0 without touching
    // a null pointer.
    return curtain_ && curtain_->isVisible();
}

unsigned char ZvBattleHud::curtainOpacity() const {
    return isCurtainShown() ? curtain_->getOpacity() : 0;
}

void ZvBattleHud::hideCounters() {
    arrowIcon_->setVisible(false);
    enemyIcon_->setVisible(false);
}

void ZvBattleHud::startStage(int arrows, int level, int exp) {
    // The quiver is full again: the red pulse of an empty one stops, which the counter alone
    // would not do, since a full count is no change from what a new stage shows.
    arrowIcon_->stopAllActions();
    arrowIcon_->setColor(Color3B::WHITE);
    arrowIcon_->setScale(1.0f);
    // Only records the figures; the texts and bars change with the next update calls, which then
    // find no difference and do not bounce.
    shownArrows_ = arrows;
    shownLevel_ = level;
    shownExp_ = exp;
}

Node* ZvBattleHud::getArrowIcon() const {
    return arrowIcon_;
}

void ZvBattleHud::updateArrowNum(int value) {
    arrowCount_->setString(counterText(value));
    // The text is written every time, but an unchanged count leaves the icon alone; otherwise
    // repeated calls with 0 would keep restarting the pulse.
    if (value == shownArrows_) {
        return;
    }
    arrowIcon_->stopAllActions();
    if (value > 0) {
        // The pulse may have been stopped in mid-tint, so white is restored here; the scale needs
        // no reset because the bounce ends at 1.
        arrowIcon_->setColor(Color3B::WHITE);
        arrowIcon_->runAction(
            Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.05f, 1.0f), nullptr));
    } else {
        // One pulse lasts a second and repeats until a different count or startStage stops it.
        arrowIcon_->runAction(RepeatForever::create(
            Sequence::create(Spawn::create(ScaleTo::create(0.5f, 1.1f),
                                           TintTo::create(0.5f, 255, 199, 199), nullptr),
                             Spawn::create(ScaleTo::create(0.5f, 1.0f),
                                           TintTo::create(0.5f, 255, 255, 255), nullptr),
                             nullptr)));
    }
    shownArrows_ = value;
}

void ZvBattleHud::updateEnemysNum(int enemies) {
    enemyCount_->setString(counterText(enemies));
}

bool ZvBattleHud::updatePlayerInfo() {
    ZvGameDatas* datas = ZvGameDatas::getInstance();
    const int level = datas->getCurLevel().getNum();
    levelNumber_->setString(ZvSafeFormat::formatInts("%d", {level}));
    bool levelChanged = false;
    if (level != shownLevel_) {
        levelCaption_->stopAllActions();
        levelCaption_->runAction(Sequence::create(ScaleTo::create(0.2f, 1.3f, 0.7f),
                                                  ScaleTo::create(0.1f, 0.8f, 1.2f),
                                                  ScaleTo::create(0.1f, 1.0f, 1.0f), nullptr));
        shownLevel_ = level;
        levelChanged = true;
    }
    const float need = static_cast<float>(ZvGameShared::getInstance()->getLevelUpExp(level));
    const int exp = datas->getExp().getNum();
    // Capped at a full bar when the experience exceeds the need: 50 of 200 gives 25, 250 of 200
    // gives 100.
    const float target = std::min(static_cast<float>(exp) / need, 1.0f) * 100.0f;
    // No animation for unchanged experience, but the bar is still set, which is how it gets its
    // value after startStage.
    if (exp == shownExp_) {
        expFill_->setPercentage(target);
        return levelChanged;
    }
    const float old = std::min(static_cast<float>(shownExp_) / need, 1.0f) * 100.0f;
    expFill_->stopAllActions();
    if (levelChanged) {
        // A level-up fills the bar to the end, then starts again from empty, at one full bar a
        // second: with old 40 and target 25 that is 0.6 s to 100, then 0.25 s from 0 to 25.
        expFill_->runAction(Sequence::create(ProgressTo::create((100.0f - old) / 100.0f, 100.0f),
                                             ProgressFromTo::create(target / 100.0f, 0.0f, target),
                                             nullptr));
    } else {
        // The max keeps the duration from going negative when experience has dropped; the bar then
        // goes to its target at once.
        expFill_->runAction(ProgressTo::create(std::max(target - old, 0.0f) / 100.0f, target));
    }
    shownExp_ = exp;
    return levelChanged;
}

void ZvBattleHud::updatePlayerHpBar(int hp) {
    const int maxHp = ZvGameDatas::getInstance()->getPlayerStatus()->hpVal.getNum();
    // A maximum of 0 or less shows an empty bar instead of dividing by it. The clamp below covers
    // hit points under 0 or above the maximum.
    const float share = maxHp > 0 ? static_cast<float>(hp) / maxHp : 0.0f;
    hpFill_->setPercentage(std::clamp(share, 0.0f, 1.0f) * 100.0f);
}

void ZvBattleHud::playUnderAttackEff(float strength) {
    ZvPlatforms::getInstance()->deviceVibrate(ZvBattleRules::hitVibration(strength));
    if (strength < flashLevel_) {
        return;  // a weaker hit during a stronger flash only vibrates
    }
    // Remembered until the flash ends, so an equal or stronger hit restarts the flash while a
    // weaker one cannot cut it short.
    flashLevel_ = strength;
    const float q = ZvGameUtils::getStatRatio(strength);
    redFlash_->stopAllActions();
    redFlash_->setVisible(true);
    redFlash_->setOpacity(0);
    // Strength sets both depth and length: a q of 0.5 rises to opacity 33 in 0.09 s and fades in
    // 0.06 s. The callback captures this object, so it must outlive the running flash.
    redFlash_->runAction(Sequence::create(
        FadeTo::create(0.18f * q, static_cast<uint8_t>(q * 66.0f)), FadeOut::create(0.12f * q),
        CallFunc::create([this] { playUnderAttackEffDone(); }), nullptr));
}

void ZvBattleHud::playUnderAttackEffDone() {
    // Back to 0 so that the next hit, however weak, can flash again.
    flashLevel_ = 0.0f;
    redFlash_->setVisible(false);
}

void ZvBattleHud::showCoinGain(Node* mapLayer, ZvRoleObj* role, int coins) {
    LabelAtlas* label = digitLabel(counterText(coins));
    label->setAnchorPoint(Vec2(0.5f, 0.0f));
    label->setCascadeOpacityEnabled(true);
    // Read once, in the role's parent space, so `mapLayer` should be that parent. The height
    // follows the role's size: scale 0.5 starts 40 points above its position. The label does not
    // hang on the role and floats on after the role is removed.
    const Vec2 start = role->getPosition() + Vec2(15.0f, role->getScale() * 80.0f);
    label->setPosition(start);
    label->setScale(0.0f);
    label->setOpacity(0);
    Sprite* coin = Sprite::createWithSpriteFrameName("ps_coin_icon30.png");
    coin->setAnchorPoint(Vec2(1.0f, 0.0f));
    // With its right edge as anchor, the coin ends 4 points left of the digits.
    coin->setPosition(Vec2(-4.0f, 0.0f));
    label->addChild(coin);
    mapLayer->addChild(label, 99999);
    // The steps add up to 0.5 + 0.1 + 0.3 + 0.4 = 1.3 s, the length of the MoveTo beside them, so
    // the label is fully faded just as it stops rising and is removed. Change both together.
    auto* rise = Sequence::create(
        Spawn::create(FadeIn::create(0.5f), ScaleTo::create(0.5f, 1.2f), nullptr),
        ScaleTo::create(0.1f, 1.0f), DelayTime::create(0.3f), FadeOut::create(0.4f), nullptr);
    label->runAction(Sequence::create(
        Spawn::create(rise, MoveTo::create(1.3f, start + Vec2(0.0f, 60.0f)), nullptr),
        RemoveSelf::create(), nullptr));
    ZvSound::getInstance()->playGameSound("sounds/se_getcoins");
}
