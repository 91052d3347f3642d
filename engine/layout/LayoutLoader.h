// Builds node trees from layout files, XML documents of this engine's own format (see
// docs/layout-format.md). Each node names its class; the reader registered under that name
// makes it. The engine's own classes are registered from the start; a game adds its own.
#pragma once

#include <map>
#include <string>

#include "engine/layout/LayoutNode.h"

namespace lark {

class LayoutCallbackHandler;
class Node;
class NodeReader;

class LayoutLoader {
  public:
    static LayoutLoader* getInstance();

    /// `reader` makes the nodes of `className` from now on; the loader does not own it.
    void registerReader(const std::string& className, NodeReader* reader);
    void unregisterReader(const std::string& className);
    NodeReader* getReader(const std::string& className) const;

    /// The node tree of a layout file in the assets; null when the file cannot be read, is
    /// not a layout, or its root's class has no reader (`getLastError` says why). A node of an
    /// unknown class is left out with its children, and the rest is built.
    Node* createNode(const std::string& file, LayoutCallbackHandler* handler = nullptr);
    Node* createNodeFromText(const std::string& xml, LayoutCallbackHandler* handler = nullptr,
                             const std::string& source = "layout text");
    const std::string& getLastError() const { return lastError_; }

    /// Reads a layout document into `root`; false with a message in `error` when it is not one.
    static bool parse(const std::string& xml, LayoutNode& root, std::string& error);

  private:
    LayoutLoader();
    Node* build(const LayoutNode& layout, LayoutCallbackHandler* handler,
                const std::string& source);
    void bindCallback(Node* node, const LayoutNode& layout, LayoutCallbackHandler* handler,
                      const std::string& source);

    std::map<std::string, NodeReader*> readers_;
    std::string lastError_;
};

}  // namespace lark
