// A development scene built from the editor's layout file, "ZvEditScene.csb" (a layout of the
// engine's own format, docs/layout-format.md), reached only by the --editor option. It answers
// the layout's named callbacks; its back key saves and returns to the main menu.
#pragma once

#include "app/BaseScene.h"
#include "engine/layout/LayoutCallbackHandler.h"
#include "ui/ZvOverlayInput.h"

namespace lark {
class Event;
class Touch;
}  // namespace lark

class ZvEditScene : public BaseScene, public lark::LayoutCallbackHandler {
  public:
    static constexpr const char* kLayoutFile = "ZvEditScene.csb";

    /// The scene of the editor's layout file, set up; null when the file cannot be built.
    static ZvEditScene* createWithCsbFile();
    /// Constructs and initialises, without onCreate (the layout's reader calls this).
    static ZvEditScene* create(void* data);

    Callback onLocateCallback(const std::string& name) override;
    void onCsEvent(lark::Ref* sender, lark::Widget::TouchEventType type);
    void onCsTouch(lark::Ref* sender, lark::Widget::TouchEventType type);
    void onEditModeClick(lark::Ref* sender, lark::Widget::TouchEventType type);

    void onCreate(void* data) override;
    void onNotify(unsigned int code, void* data) override;
    void cleanUpScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void initStageDatas();
    void backKeyPressed();
    bool onTouchBegan(lark::Touch* touch, lark::Event* event);
    void onTouchMoved(lark::Touch* touch, lark::Event* event);
    void onTouchEnded(lark::Touch* touch, lark::Event* event);

    bool isCreated() const { return created_; }

  protected:
    friend class BaseScene;
    ZvEditScene() = default;

  private:
    ZvOverlayInput input_;
    bool created_ = false;
};
