// Walks the buttons (and sliders: the arrows across move a framed one) of the screen with keys, for
// players on a keyboard or a gamepad: the arrows (a gamepad's D-pad arrives as the arrows) move a
// frame to the nearest button in that direction, Tab and Shift+Tab to the next and the previous in
// reading order, Enter or Space (a gamepad's A) press the framed one with a tap at its centre, so
// all that follows happens as for a finger. A node that opts in (Node::setKeyFocusable) is walked
// as a button is. Only the buttons of the object that hears the back key now (the top-most
// overlay, else the scene) are walked. The director hands it the keys no listener kept for
// itself (a battle keeps its own) and draws its frame over the scene.
#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace lark {

class DrawNode;
class Node;
class Renderer;

class FocusNavigator {
  public:
    FocusNavigator();
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    /// A key nobody kept went down: true when it moved or pressed the focus.
    bool keyPressed(int keyCode);
    /// The buttons that can take the focus now, in drawing order.
    std::vector<Node*> focusableNodes() const;
    /// The framed button; null when none is (nothing walked yet, or it went away).
    Node* getFocused() const;
    /// A finger (or the mouse) took over: the frame goes until a key walks again.
    void clearFocus();
    /// Draws the frame around the focused button, over everything else.
    void draw(Renderer& renderer);

    /// The centre of `node` in design points.
    static Vec2 centreOf(const Node* node);
    /// What the player plays with now: the object that hears the back key (the top-most
    /// overlay), else the running scene. Null without a scene.
    static Node* walkedRoot();

  private:
    void moveFocus(const Vec2& direction);
    /// Tab and Shift+Tab: the next or the previous button in reading order, round the end.
    void stepFocus(int step);
    static std::vector<Node*> inReadingOrder(std::vector<Node*> nodes);
    void setFocused(Node* node);

    Node* focused_ = nullptr;  // retained while focused
    DrawNode* frame_ = nullptr;
};

}  // namespace lark
