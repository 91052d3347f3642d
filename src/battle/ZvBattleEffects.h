// How a battle feels: sparks, dust and chips where arrows strike, the head-shot caption, the
// hit stop and the screen shakes, a raider's fall, coins and items flying to the HUD, the
// player's hurt at the screen's edges and a level's sparkles. Purely for the eye and ear: it
// draws none of the game's random numbers, changes no figure and no timing, and its shakes and
// freeze frames never move the field (see ZvFieldLayer), so a seeded run ends the same with or
// without it. The scene tells it what happened; it reads the player's settings for motion.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace lark {
class Node;
class ParticleEmitter;
class Sprite;
class Texture2D;
}  // namespace lark

class ZvBlendNode;
class ZvFieldLayer;
class ZvRoleObj;

class ZvBattleEffects {
  public:
    /// Frames a head shot holds the picture still.
    static constexpr int HEAD_SHOT_HOLD_FRAMES = 4;

    ZvBattleEffects() = default;
    ~ZvBattleEffects();
    ZvBattleEffects(const ZvBattleEffects&) = delete;
    ZvBattleEffects& operator=(const ZvBattleEffects&) = delete;

    /// `layer` holds the field and its effects; `hud` (the scene) the pieces over the HUD.
    /// Every particle picture the battle may show is asked for here, with the battle.
    void attach(ZvFieldLayer* layer, lark::Node* hud, const lark::Size& win);
    /// The particle definitions of every effect a battle can show.
    static std::span<const char* const> particleFiles();
    /// A new stage: the last one's effects go, the picture is still.
    void startStage();

    /// An arrow struck `role` on `part` (0 body, 1 head, 2+ shield) at `at` (field points).
    void arrowOnRole(ZvRoleObj* role, int part, bool active, const lark::Vec2& at);
    /// An arrow stuck in a map obstacle.
    void arrowOnShape(const ZvBlendNode* node, const lark::Vec2& at);
    /// Obstacles of wood splinter; the others throw dust.
    static bool isWooden(const ZvBlendNode* node);
    /// The poison and frost an arrow left on a role.
    void hitBuffs(ZvRoleObj* role, bool poison, bool frost);
    /// A role's life ran out and it starts to fall: the sound, and the dust where it lands.
    void roleFalls(ZvRoleObj* role);
    /// Coins that a fallen role dropped fly to `counter` (the money counter), an item (its
    /// icon picture) to `bagTab`; both in window points.
    void coinsDropped(ZvRoleObj* role, int coins, const lark::Vec2& counter);
    void itemDropped(ZvRoleObj* role, const std::string& icon, const lark::Vec2& bagTab);
    /// A bomb went off at `at` (field points) with the view scale there.
    void bombBlast(const lark::Vec2& at, float viewScale);
    /// The player lost hit points; `strength` in percent of a heavy blow.
    void playerHurt(float strength);
    /// A level was gained; the sparkles rise from `at` (window points).
    void levelGained(const lark::Vec2& at);

    /// Called when coins or an item reach the HUD.
    std::function<void()> onCoinsArrived;
    std::function<void()> onItemArrived;

  private:
    /// A one-shot emitter of `file` at `at` in `parent`, scaled; null when it cannot be made.
    lark::ParticleEmitter* burst(const char* file, lark::Node* parent, const lark::Vec2& at,
                                 float scale, int z = 0);
    /// Reads every effect's definition and asks the texture cache for its picture, held until
    /// the battle goes: drawing displays decode on the cache's workers and go to the device in
    /// bands, long before the first hit needs them.
    void holdParticlePictures();
    void headShotCaption(const lark::Vec2& at, float scale);
    /// Shakes and freezes only when the player wants the picture to move.
    static bool motionWanted();
    /// Flies `piece` from `from` (field points) to `to` (window points) in the HUD.
    void flyToHud(lark::Sprite* piece, const lark::Vec2& from, const lark::Vec2& to, float delay,
                  std::function<void()> arrived);

    ZvFieldLayer* layer_ = nullptr;
    lark::Node* hud_ = nullptr;
    lark::Sprite* hurtEdges_ = nullptr;
    lark::Size win_;
    std::vector<lark::Texture2D*> particlePictures_;
};
