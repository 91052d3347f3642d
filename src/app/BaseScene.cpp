/*
 * Gives managed scenes their default hooks and two searches through a node tree. Both searches
 * share one recursive walk and differ only in the test they pass to it.
 */
#include "app/BaseScene.h"

namespace {
// A node is tested before its children, and a child's whole subtree before the next sibling, so
// the first match in that order ends the walk.
template <typename Matches>
lark::Node* seekNode(lark::Node* root, const Matches& matches) {
    if (!root) {
        return nullptr;
    }
    if (matches(root)) {
        return root;
    }
    for (lark::Node* child : root->getChildren()) {
        if (lark::Node* found = seekNode(child, matches)) {
            return found;
        }
    }
    return nullptr;
}
}  // namespace

BaseScene* BaseScene::create(void* data) {
    return createManaged<BaseScene>(data);
}

lark::Node* BaseScene::seekNodeByTag(lark::Node* root, int tag) {
    return seekNode(root, [tag](const lark::Node* node) { return node->getTag() == tag; });
}

lark::Node* BaseScene::seekNodeByName(lark::Node* root, const std::string& name) {
    return seekNode(root, [&name](const lark::Node* node) { return node->getName() == name; });
}

// The data is ignored here; a subclass that needs it overrides this.
bool BaseScene::initWithData(void*) {
    return init();
}
void BaseScene::onNotify(unsigned int, void*) {}
void BaseScene::cleanUpScene() {}
void BaseScene::onCreate(void*) {}
