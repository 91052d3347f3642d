// The figures a battle shows at the top of the screen: the player's purse (where the coins a
// kill drops fly to), and either the live score of a free-shoot run or how far a story stage's
// wave has come. It only shows what the scene hands it.
#pragma once

#include "engine/base/Types.h"

namespace lark {
class LabelAtlas;
class LabelBMFont;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace lark

class ZvBattleScoreboard {
  public:
    void build(lark::Node* host, const lark::Size& win, bool freeMode);
    /// A new stage: a wave of `waveSize` raiders (story), the score back at 0 (free shoot).
    void startStage(int waveSize, int money);

    /// The purse as it is now; the coin icon bounces when it grew.
    void showMoney(int money);
    /// Free shoot: the score the run would end with now.
    void showScore(int score);
    /// Story: `left` raiders of the wave still to come or on their feet.
    void showWaveLeft(int left);
    /// The raiders left as shown now; -1 before a stage shows any.
    int getShownWaveLeft() const { return shownLeft_; }

    /// Window point the coins fly to.
    lark::Vec2 getMoneyTarget() const;
    const lark::Node* getMoneyLabel() const;
    const lark::Node* getCaption() const;

  private:
    void fitMoney();

    bool freeMode_ = false;
    lark::Sprite* coinIcon_ = nullptr;
    lark::LabelAtlas* money_ = nullptr;
    lark::LabelBMFont* caption_ = nullptr;  // "Score 1200" or "Raiders 3/12"
    lark::ProgressTimer* waveFill_ = nullptr;
    lark::Node* waveBar_ = nullptr;
    int shownMoney_ = -1;
    int shownScore_ = -1;
    int shownLeft_ = -1;
    int waveSize_ = 0;
};
