// The HUD of a battle: the arrow and enemy counters, the hit-point and experience bars with
// the level, the red flash of a hit on the player, the coins a kill drops and the curtain with
// the stage's title. The scene tells it every figure to show; it keeps only what it shows now,
// to see what changed.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace lark {
class LabelAtlas;
class LabelBMFont;
class LayerColor;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace lark

class ZvRoleObj;

class ZvBattleHud {
  public:
    /// A label of the battle's digit atlas.
    static lark::LabelAtlas* digitLabel(const std::string& text);

    /// Builds the bars, the red flash and the counters into `host`.
    void buildBars(lark::Node* host);
    void buildFlash(lark::Node* host);
    void buildCounters(lark::Node* host);
    /// The black curtain over everything, showing `title`.
    void buildCurtain(lark::Node* host, const lark::Size& win, const std::string& title);
    /// Free shoot counts neither arrows nor enemies.
    void hideCounters();
    /// A new stage: what is shown now, so that only later changes bounce.
    void startStage(int arrows, int level, int exp);

    void updateArrowNum(int arrowsLeft);
    void updateEnemysNum(int enemies);
    /// True when the level shown changed.
    bool updatePlayerInfo();
    void updatePlayerHpBar(int hp);
    void playUnderAttackEff(float strength);
    void playUnderAttackEffDone();
    /// A stage starts: the curtain shows its title, then fades away.
    void liftCurtain(const std::string& title);
    /// The curtain fades in over the battle from `fromOpacity`, then `covered` runs.
    void dropCurtain(const std::string& title, std::function<void()> covered,
                     unsigned char fromOpacity = 0);
    /// The curtain, without a title, stays at `opacity` over the battle (a last frame).
    void holdCurtainAt(unsigned char opacity);
    bool isCurtainShown() const;
    /// How dark the curtain makes the battle: 0 while it is hidden, 255 when it covers it.
    unsigned char curtainOpacity() const;
    /// The arrow counter's icon, which pulses red while the quiver is empty.
    lark::Node* getArrowIcon() const;
    /// Floats the coins a killed role dropped up from it, in the map layer.
    void showCoinGain(lark::Node* mapLayer, ZvRoleObj* role, int coins);

  private:
    /// An icon of the HUD with its digit counter beside it.
    lark::Sprite* hudCounter(lark::Node* host, const char* iconFrame, const lark::Vec2& at,
                             lark::LabelAtlas*& count);

    lark::LayerColor* redFlash_ = nullptr;
    lark::Sprite* arrowIcon_ = nullptr;
    lark::LabelAtlas* arrowCount_ = nullptr;
    lark::Sprite* enemyIcon_ = nullptr;
    lark::LabelAtlas* enemyCount_ = nullptr;
    lark::ProgressTimer* hpFill_ = nullptr;
    lark::ProgressTimer* expFill_ = nullptr;
    lark::Sprite* levelCaption_ = nullptr;
    lark::LabelAtlas* levelNumber_ = nullptr;
    lark::LayerColor* curtain_ = nullptr;
    lark::LabelBMFont* stageTitle_ = nullptr;
    int shownArrows_ = -1;
    int shownLevel_ = 0;
    int shownExp_ = 0;
    float flashLevel_ = 0.0f;
};
