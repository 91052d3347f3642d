// The game's modal message box: dims the screen, pops up a panel with a text and one or two
// buttons (or a spinning waiting icon), swallows every touch and reports the chosen button
// once it has closed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace lark {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Menu;
class Scale9Sprite;
}  // namespace lark

class ZvAlertDlgBtnCmd;
class ZvOverlayInput;

class ZvAlertDlg : public lark::Node {
  public:
    using Callback = std::function<void(int result)>;

    static constexpr float MIN_PANEL_SIDE = 240.0f;

    /// A message with one OK button (result 0); returns the content node.
    static lark::Node* showAlert(const std::string& text, lark::Node* parent, int order,
                                 Callback callback, lark::EventListenerKeyboard* keyListener);
    /// A question with OK (result 1) and close (result 0); returns the content node.
    static lark::Node* showAskDlg(const std::string& text, lark::Node* parent, int order,
                                  Callback callback, lark::EventListenerKeyboard* keyListener);
    /// A waiting box without buttons, replacing any other; returns the content node.
    static lark::Node* showWaittingDlg(const std::string& text, lark::Node* parent, int order,
                                       Callback callback, lark::EventListenerKeyboard* keyListener);
    static void hideWaittingDlg();
    /// The waiting box now shown, or null.
    static ZvAlertDlg* getWaittingDlg() { return wattingDlg; }

    void initAlertDlg(float width, float height, Callback callback,
                      lark::EventListenerKeyboard* keyListener);
    void showDlgPage();
    void addCmdBtnsList(const std::vector<ZvAlertDlgBtnCmd*>& buttons);
    void onDlgBtnClicked(lark::Ref* sender);
    void backKeyPressed();
    void closeAlertDlg();
    void onAlertDlgCloseDone();
    void cleanUpScene();

    lark::Node* getContentNode() const { return contentNode; }
    lark::Scale9Sprite* getPanel() const { return panel; }
    lark::Menu* getButtonsMenu() const { return buttonsMenu; }
    bool isClosing() const { return closing; }

    ~ZvAlertDlg() override;

  private:
    ZvAlertDlg() = default;
    static ZvAlertDlg* open(const std::string& text, lark::Node* parent, int order,
                            Callback callback, lark::EventListenerKeyboard* keyListener,
                            lark::Size textArea, lark::Vec2 textPosition);

    bool isWaitingDlg = false;
    bool closing = false;
    lark::Scale9Sprite* panel = nullptr;
    lark::Node* contentNode = nullptr;
    Callback callback;
    lark::EventListenerKeyboard* parentKeyListener = nullptr;
    ZvOverlayInput* input = nullptr;
    lark::Menu* buttonsMenu = nullptr;
    int result = 0;

    static ZvAlertDlg* wattingDlg;
    // A waiting dialog still shrinking away; the next one finishes it first, so its closing
    // cannot hand the back key back to the page while the next box is up.
    static ZvAlertDlg* shrinkingWaitingDlg;
};
