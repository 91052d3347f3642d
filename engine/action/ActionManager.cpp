/*
 * Keeps a list of running actions for each node and steps them in update(). elements_ owns these
 * lists, while byTarget_ points at the same objects for quick lookup. Removal goes through
 * removeAt(), which empties a slot without closing the gap; purge() closes the gaps later and lets
 * go of nodes with nothing left to run. While updating_ is set, both purging and the release of
 * removed actions wait until the loop in update() has ended.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace lark {

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    // A state already recorded wins, so a node paused before its first action stays paused
    // whatever the argument says.
    if (!paused_.contains(target)) {
        paused_[target] = paused;
    }
    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        // One retain per list, not per action; purge() gives it back once the list is empty.
        target->retain();
        element = created.get();
        byTarget_[target] = element;
        elements_.push_back(std::move(created));
    }
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    // Cleared before stop(), so a removal made from within stop() no longer finds the action.
    // Erasing the slot instead would shift the indexes that callers are looping over.
    element.actions[index] = nullptr;
    action->stop();
    // An action may remove itself (or its node) from inside its own step.
    if (updating_) {
        releaseAfterUpdate_.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        return;
    }
    auto found = std::find(element->actions.begin(), element->actions.end(), action);
    if (found != element->actions.end()) {
        removeAt(*element, size_t(found - element->actions.begin()));
    }
    if (!updating_) {
        purge();
    }
}

void ActionManager::removeByTag(int tag, const Node* target, bool firstOnly) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        // Slots emptied since the last purge are null, so the pointer is tested before getTag().
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            if (firstOnly) {
                break;
            }
        }
    }
    if (!updating_) {
        purge();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    removeByTag(tag, target, true);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    removeByTag(tag, target, false);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = find(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]) {
            removeAt(*element, i);
        }
    }
    if (!updating_) {
        purge();
    }
}

void ActionManager::removeAllActions() {
    for (auto& element : elements_) {
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i]) {
                removeAt(*element, i);
            }
        }
    }
    if (!updating_) {
        purge();
    }
}

void ActionManager::forgetTarget(const Node* target) {
    removeAllActionsFromTarget(target);
    // Without this, a new node allocated at the same address would inherit the old paused state.
    paused_.erase(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) {
        return nullptr;
    }
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) {
        return 0;
    }
    // The list's size would also count slots emptied during the current update. Actions of a
    // paused node are counted.
    return size_t(std::count_if(element->actions.begin(), element->actions.end(),
                                [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(const Node* target) {
    paused_[target] = true;
}
void ActionManager::resumeTarget(const Node* target) {
    paused_[target] = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto found = paused_.find(target);
    return found != paused_.end() && found->second;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions started during this update take their first step in the next one.
    for (size_t e = 0, elementCount = elements_.size(); e < elementCount; ++e) {
        // Elements are separate heap objects, so this reference stays good when a step starts
        // other actions and elements_ grows.
        Element& element = *elements_[e];
        for (size_t i = 0, actionCount = element.actions.size(); i < actionCount; ++i) {
            if (isTargetPaused(element.target)) {
                break;  // the action just run may have paused its own node
            }
            Action* action = element.actions[i];
            if (!action) {
                continue;
            }
            action->step(dt);
            // An action removed during its own step has left a null slot, and a second removeAt()
            // would stop and release it again. The pointer can still be compared because the
            // manager's release waits for purge().
            if (element.actions[i] == action && action->isDone()) {
                removeAt(element, i);
            }
        }
    }
    updating_ = false;
    purge();
}

void ActionManager::purge() {
    // Swapped out first, so a nested purge() set off by a release finds an empty queue and
    // releases nothing twice.
    std::vector<Action*> releasing;
    releasing.swap(releaseAfterUpdate_);
    for (Action* action : releasing) {
        action->release();
    }
    std::vector<Node*> emptiedTargets;
    for (auto& element : elements_) {
        std::erase(element->actions, nullptr);
        if (element->actions.empty()) {
            // The index entry goes before the element it points to is destroyed below.
            byTarget_.erase(element->target);
            emptiedTargets.push_back(element->target);
        }
    }
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->actions.empty(); });
    // Releasing a target may destroy it, which comes back here; the lists are settled by now.
    for (Node* target : emptiedTargets) {
        target->release();
    }
}

}  // namespace lark
