// Runs the actions of every node, once per frame, in the order they were started.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lark {

class Action;
class Node;

class ActionManager {
  public:
    /// Starts `action` on `target`; both are retained while it runs. `paused` is the
    /// target's initial state when the manager does not know it yet.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    /// Removes the target and its paused state (the node is going away).
    void forgetTarget(const Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every running action by `dt`; finished ones are stopped and dropped.
    void update(float dt);

  private:
    struct Element {
        Node* target = nullptr;
        std::vector<Action*> actions;  // null once removed, until purged
    };

    Element* find(const Node* target) const;
    void removeAt(Element& element, size_t index);
    void removeByTag(int tag, const Node* target, bool firstOnly);
    void purge();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> byTarget_;
    std::unordered_map<const Node*, bool> paused_;
    std::vector<Action*> releaseAfterUpdate_;
    bool updating_ = false;
};

}  // namespace lark
