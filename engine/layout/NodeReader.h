// Makes one class of node from a layout node. The loader keeps one reader per class name;
// the engine registers its own classes and a game registers readers for its classes. A reader
// makes its node and then gives it the properties every node has with `setPropsWithLayout`.
#pragma once

#include "engine/layout/LayoutNode.h"

namespace lark {

class Node;

class NodeReader {
  public:
    virtual ~NodeReader() = default;
    /// The node for `layout`, without its children (the loader adds them); null on failure.
    virtual Node* createNodeWithLayout(const LayoutNode& layout) = 0;

    /// The properties every node has: name, tag, position, anchor, size, scale, rotation,
    /// visibility, colour and opacity. The z-order is given when the node is added.
    static void setPropsWithLayout(Node* node, const LayoutNode& layout);
};

}  // namespace lark
