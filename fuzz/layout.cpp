// Layout files: the document read into its tree of nodes, and every property of every node
// asked for as each kind a reader may want.
#include "FuzzSupport.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutNode.h"

namespace {

void readEveryProperty(const lark::LayoutNode& node) {
    for (const auto& [key, value] : node.attributes) {
        unsigned char rgb[3];
        node.number(key, 0.0f);
        node.integer(key, 0);
        node.flag(key, false);
        node.colour(key, rgb);
    }
    for (const lark::LayoutNode& child : node.children) {
        readEveryProperty(child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lark::LayoutNode root;
    std::string error;
    if (lark::LayoutLoader::parse(fuzz::asText(data, size), root, error)) {
        readEveryProperty(root);
    }
    return 0;
}
