// Actions that happen at once: calling back into the game, removing the node, showing,
// hiding or placing it. Mostly used as steps of a Sequence.
#pragma once

#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Types.h"

namespace lark {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& callback);
    void update(float t) override;

  private:
    std::function<void()> callback_;
};

/// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(const std::function<void(Node*)>& callback);
    void update(float t) override;

  private:
    std::function<void(Node*)> callback_;
};

class RemoveSelf : public ActionInstant {
  public:
    /// With `cleanup` the node's actions, timers and listeners stop too.
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float t) override;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float t) override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    void update(float t) override;
};

class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    void update(float t) override;

  private:
    Vec2 position_;
};

}  // namespace lark
