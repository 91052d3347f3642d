// A headless world for scripted battles: the director on a headless device, the battle
// fixtures as assets, a fresh player in a temporary save folder, and helpers that touch the
// screen and let time pass.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Backend.h"

class ZvPlayScene;
class ZvRoleObj;

class BattleTestWorld {
  public:
    BattleTestWorld();
    ~BattleTestWorld();
    BattleTestWorld(const BattleTestWorld&) = delete;
    BattleTestWorld& operator=(const BattleTestWorld&) = delete;

    /// Opens the battle of a story stage (or the free mode) and runs its first frame.
    ZvPlayScene* startStage(int stageId);
    ZvPlayScene* startFree();
    ZvPlayScene* scene() const { return scene_; }

    /// Runs whole frames of 1/60 s.
    void runFrames(int frames);
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    /// Runs until the curtain has gone and the bow is loaded (at most 10 s).
    void waitUntilReady();
    /// Opens story stage 1 with `count` of `itemId` in the bag's first place, ready to play,
    /// and slides the bag open; `slot` is where that item shows. False when it does not show.
    bool startWithBagOpen(int itemId, int count, lark::Vec2& slot);

    /// Touches at a point of the design space (y up), through the device's input; `finger`
    /// tells the fingers of a touch screen apart (the mouse is 0).
    void touchDown(const lark::Vec2& at, int finger = 0);
    void touchMove(const lark::Vec2& at, int finger = 0);
    void touchUp(const lark::Vec2& at, int finger = 0);
    /// A key (an engine key code) goes down or up, through the device's input; one frame runs.
    void key(int keyCode, bool pressed);
    /// The game controller's left stick (y down, as devices report it); one frame runs.
    void stick(const lark::Vec2& push);
    /// The system takes the touch away (a call, the window losing focus).
    void touchCancel(const lark::Vec2& at);
    /// A device event with no point nor key (the window losing focus); one frame runs.
    void deviceEvent(lark::InputEvent::Kind kind);

    /// Puts a role of the fixture's role data on the field at a ground point.
    ZvRoleObj* addRole(int roleId, const lark::Vec2& at);

  private:
    ZvPlayScene* open();

    std::string saveDir_;
    ZvPlayScene* scene_ = nullptr;
};
