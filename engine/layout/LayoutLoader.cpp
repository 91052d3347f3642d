/*
 * Turns a layout document into a tree of engine nodes in two passes. The text is first read whole
 * into LayoutNode records, so a malformed document is refused before any engine node exists. The
 * records are then walked from the root: a registered reader makes the node, its callback is
 * bound, and its children are built and attached. The callback handler travels down this walk and
 * is replaced for a subtree whose top node is itself a handler. Parse failures and missing readers
 * are noted in lastError_, which calls on the single instance share and which is cleared when a
 * new text is built.
 */
#include "engine/layout/LayoutLoader.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/layout/LayoutCallbackHandler.h"
#include "engine/layout/NodeReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/ui/Button.h"

namespace lark {

namespace {

// Deeper or larger documents are not layouts a person made: refused rather than built.
constexpr int kMaxDepth = 32;
constexpr int kMaxNodes = 4096;

// A reader for an engine class whose node needs only the layout to be made.
template <typename Make>
class EngineReader : public NodeReader {
  public:
    explicit EngineReader(Make make) : make_(make) {}
    Node* createNodeWithLayout(const LayoutNode& layout) override {
        Node* node = make_(layout);
        if (node) {
            // Set only on a node that was made; a null from make_ goes back to build() as it is.
            setPropsWithLayout(node, layout);
        }
        return node;
    }

  private:
    Make make_;
};

// Each lambda has its own type, so each call in the constructor gets its own instantiation and its
// own static reader. Being static, the reader outlives the constructor, which matters because the
// loader keeps only the pointer. A second call with the same type would return the first reader
// and ignore its argument.
template <typename Make>
NodeReader* engineReader(Make make) {
    static EngineReader<Make> reader(make);
    return &reader;
}

struct ParseState {
    int nodes = 0;
    std::string error;
};

bool readNode(const tinyxml2::XMLElement* element, int depth, ParseState& state, LayoutNode& out) {
    // The root has depth 0, so 33 levels pass and a 34th is refused. The node count lives in state
    // and covers the whole document: node 4096 passes, node 4097 fails. The depth limit also
    // bounds the recursion of build().
    if (depth > kMaxDepth || ++state.nodes > kMaxNodes) {
        state.error = "line " + std::to_string(element->GetLineNum()) + ": nested too deep or " +
                      "too many nodes";
        return false;
    }
    out.line = element->GetLineNum();
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        out.attributes[a->Name()] = a->Value();
    }
    out.className = out.text("class");
    // Kept in className only, so readers don't meet it among the attributes.
    out.attributes.erase("class");
    if (out.className.empty()) {
        state.error = "line " + std::to_string(out.line) + ": a node without a class";
        return false;
    }
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (std::string(child->Name()) != "node") {
            state.error = "line " + std::to_string(child->GetLineNum()) + ": <" + child->Name() +
                          "> where a <node> was expected";
            return false;
        }
        out.children.emplace_back();
        // The reference to back() stays valid during the call, because the recursion adds only to
        // the child's own children.
        if (!readNode(child, depth + 1, state, out.children.back())) {
            return false;
        }
    }
    return true;
}

}  // namespace

LayoutLoader* LayoutLoader::getInstance() {
    static LayoutLoader loader;
    return &loader;
}

// The makers read what creation needs; setPropsWithLayout() then applies the common attributes, so
// a LayerColor's color and opacity are used in both steps.
LayoutLoader::LayoutLoader() {
    registerReader("Node", engineReader([](const LayoutNode&) -> Node* { return Node::create(); }));
    registerReader("Layer",
                   engineReader([](const LayoutNode&) -> Node* { return Layer::create(); }));
    registerReader("LayerColor", engineReader([](const LayoutNode& l) -> Node* {
                       unsigned char rgb[3] = {0, 0, 0};
                       l.colour("color", rgb);
                       const int alpha = l.integer("opacity", 255);
                       return LayerColor::create(
                           Color4B{rgb[0], rgb[1], rgb[2], static_cast<uint8_t>(alpha & 0xff)});
                   }));
    registerReader("Sprite", engineReader([](const LayoutNode& l) -> Node* {
                       // frame wins when a node has both frame and file.
                       if (l.has("frame")) {
                           return Sprite::createWithSpriteFrameName(l.text("frame"));
                       }
                       return l.has("file") ? Sprite::create(l.text("file")) : Sprite::create();
                   }));
    registerReader("LabelBMFont", engineReader([](const LayoutNode& l) -> Node* {
                       return LabelBMFont::create(l.text("text"), l.text("font"),
                                                  l.number("wrapWidth", 0.0f));
                   }));
    registerReader("Button", engineReader([](const LayoutNode& l) -> Node* {
                       return Button::create(l.text("normal"), l.text("pressed"),
                                             l.text("disabled"));
                   }));
}

void LayoutLoader::registerReader(const std::string& className, NodeReader* reader) {
    // Null is ignored, so a null from getReader() means the class is not registered. A name
    // registered again replaces the earlier reader, built-in classes included.
    if (reader) {
        readers_[className] = reader;
    }
}

void LayoutLoader::unregisterReader(const std::string& className) {
    readers_.erase(className);
}

NodeReader* LayoutLoader::getReader(const std::string& className) const {
    const auto it = readers_.find(className);
    return it == readers_.end() ? nullptr : it->second;
}

bool LayoutLoader::parse(const std::string& xml, LayoutNode& root, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (xml.empty() || doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = xml.empty() ? "empty" : std::string("not XML: ") + doc.ErrorStr();
        return false;
    }
    const tinyxml2::XMLElement* top = doc.RootElement();
    if (!top || std::string(top->Name()) != "layout") {
        error = "the document is not a <layout>";
        return false;
    }
    const tinyxml2::XMLElement* first = top->FirstChildElement();
    // Only elements are looked at, so comments beside the root node do not count as a second one.
    if (!first || std::string(first->Name()) != "node" || first->NextSiblingElement()) {
        error = "a <layout> holds exactly one <node>, the root";
        return false;
    }
    ParseState state;
    // Reset only once the outer structure is accepted: earlier failures leave the caller's root
    // untouched, while a failure in readNode() leaves it partly filled.
    root = LayoutNode{};
    if (!readNode(first, 0, state, root)) {
        error = state.error;
        return false;
    }
    return true;
}

Node* LayoutLoader::createNode(const std::string& file, LayoutCallbackHandler* handler) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        lastError_ = file + ": no such file";
        log("layout %s", lastError_.c_str());
        return nullptr;
    }
    // The name as asked for, not the resolved path, becomes the source shown in messages.
    return createNodeFromText(files->getStringFromFile(path), handler, file);
}

Node* LayoutLoader::createNodeFromText(const std::string& xml, LayoutCallbackHandler* handler,
                                       const std::string& source) {
    lastError_.clear();
    LayoutNode root;
    std::string error;
    if (!parse(xml, root, error)) {
        lastError_ = source + ": " + error;
        log("layout %s", lastError_.c_str());
        return nullptr;
    }
    Node* node = build(root, handler, source);
    // build() writes no message when the root's reader exists but returns null, so that case gets
    // one here.
    if (!node && lastError_.empty()) {
        lastError_ = source + ": the root could not be made";
    }
    return node;
}

Node* LayoutLoader::build(const LayoutNode& layout, LayoutCallbackHandler* handler,
                          const std::string& source) {
    NodeReader* reader = getReader(layout.className);
    if (!reader) {
        // Children come through here too, so lastError_ can be set although a tree is returned;
        // with several unknown classes the last one stays.
        lastError_ = source + " line " + std::to_string(layout.line) + ": no reader for class " +
                     layout.className;
        log("layout %s; the node is left out", lastError_.c_str());
        return nullptr;
    }
    Node* node = reader->createNodeWithLayout(layout);
    if (!node) {
        return nullptr;
    }
    // Done before bindCallback() so that a handler node can answer for its own callback. The
    // parameter is a copy of the pointer, so this node's siblings keep the handler from above.
    if (auto* own = dynamic_cast<LayoutCallbackHandler*>(node)) {
        handler = own;  // the nearest handler answers for this node and those below it
    }
    bindCallback(node, layout, handler, source);
    // A child's whole subtree is built before it is attached. A null child is skipped and its
    // siblings are still built. The z attribute is read by the parent's loop, so it is not used
    // here for the root.
    for (const LayoutNode& child : layout.children) {
        if (Node* made = build(child, handler, source)) {
            node->addChild(made, child.integer("z", 0));
        }
    }
    return node;
}

void LayoutLoader::bindCallback(Node* node, const LayoutNode& layout,
                                LayoutCallbackHandler* handler, const std::string& source) {
    if (!layout.has("callback")) {
        return;
    }
    auto* widget = dynamic_cast<Widget*>(node);
    LayoutCallbackHandler::Callback callback =
        handler ? handler->onLocateCallback(layout.text("callback")) : nullptr;
    // A node that is no Widget, a missing handler and a name the handler does not know all end
    // here. The node stays in the tree without the callback, and lastError_ is not changed.
    if (!widget || !callback) {
        log("layout %s line %d: callback %s is not bound", source.c_str(), layout.line,
            layout.text("callback").c_str());
        return;
    }
    // "touch" passes on whatever events the widget sends; a missing or different value is treated
    // as a click.
    if (layout.text("callbackType", "click") == "touch") {
        widget->addTouchEventListener(std::move(callback));
        return;
    }
    // A click: the finger lifted on the widget.
    widget->addTouchEventListener(
        [callback = std::move(callback)](Ref* sender, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::ENDED) {
                callback(sender, type);
            }
        });
}

}  // namespace lark
