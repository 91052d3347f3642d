/*
 * Parses each ".csb" layout under the assets and gathers what is wrong with it as lines of text.
 * run() makes one short-lived checker per file, which refers to the file name, the frame set and
 * the common problem list without copying them. The checker walks the node tree from the root:
 * first the class, then the node's properties and references, then its children. Readers have to
 * be registered before the walk, since a class without one is itself a problem.
 */
#include "app/ZvLayoutFileCheck.h"

#include <climits>

#include "app/ZvAssetFiles.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/LayoutNode.h"
#include "engine/platform/FileUtils.h"
#include "scenes/EditSceneReader.h"

namespace {

// Outside the ±1,000,000 a number may hold, so never a value that was read.
constexpr float kUnreadNumber = 2.0e6f;

// A failed read returns the default passed in, so getting this impossible value back shows that
// the text could not be read.
bool isUnreadNumber(const lark::LayoutNode& node, const std::string& key) {
    return node.number(key, kUnreadNumber) == kUnreadNumber;
}

bool isUnreadInteger(const lark::LayoutNode& node, const std::string& key) {
    return node.integer(key, INT_MIN) == INT_MIN;
}

}  // namespace

std::vector<std::string> ZvLayoutFileCheck::run(const std::string& assetsRoot,
                                                const std::set<std::string>& frames) {
    // The game's own classes are known to the loader once their screens have been opened.
    EditSceneReader::registerReader();
    std::vector<std::string> problems;
    for (const std::string& file : ZvAssetFiles::withExtension(assetsRoot, ".csb")) {
        lark::LayoutNode root;
        std::string error;
        const std::string xml = lark::FileUtils::getInstance()->getStringFromFile(file);
        if (!lark::LayoutLoader::parse(xml, root, error)) {
            // A document that does not parse has no tree to walk, so it gives this one problem and
            // the next file follows.
            problems.push_back(file + ": " + error);
            continue;
        }
        ZvLayoutFileCheck(file, frames, problems).checkNode(root);
    }
    return problems;
}

void ZvLayoutFileCheck::problem(const lark::LayoutNode& node, const std::string& what) {
    problems_.push_back(file_ + " line " + std::to_string(node.line) + ": " + what);
}

void ZvLayoutFileCheck::checkNode(const lark::LayoutNode& node) {
    if (!lark::LayoutLoader::getInstance()->getReader(node.className)) {
        // The loader leaves such a node out with everything under it.
        problem(node, "no reader for class \"" + node.className + "\"");
        return;
    }
    checkProperties(node);
    checkReferences(node);
    for (const lark::LayoutNode& child : node.children) {
        checkNode(child);
    }
}

void ZvLayoutFileCheck::checkProperties(const lark::LayoutNode& node) {
    auto unread = [&](const std::string& key, const char* kind) {
        problem(node, key + "=\"" + node.text(key) + "\" is not " + kind);
    };
    for (const char* key : {"x", "y", "anchorX", "anchorY", "width", "height", "scale", "scaleX",
                            "scaleY", "rotation", "wrapWidth"}) {
        // An absent property also returns the default, so has() must come first to keep it from
        // being reported.
        if (node.has(key) && isUnreadNumber(node, key)) {
            unread(key, "a number within +-1000000");
        }
    }
    for (const char* key : {"tag", "z"}) {
        if (node.has(key) && isUnreadInteger(node, key)) {
            unread(key, "a whole number within +-1000000");
        }
    }
    if (node.has("opacity")) {
        // The default of -1 lies outside the range, so one test catches both unreadable text and
        // numbers out of range.
        const int opacity = node.integer("opacity", -1);
        if (opacity < 0 || opacity > 255) {
            unread("opacity", "a whole number from 0 to 255");
        }
    }
    // Readable text gives the same answer whatever the default; two different answers mean that
    // each call fell back on its own.
    if (node.has("visible") && node.flag("visible", false) != node.flag("visible", true)) {
        unread("visible", "true or false");
    }
    unsigned char rgb[3];
    if (node.has("color") && !node.colour("color", rgb)) {
        unread("color", "\"r,g,b\" with each 0 to 255");
    }
    if (node.has("callbackType") && node.text("callbackType") != "click" &&
        node.text("callbackType") != "touch") {
        unread("callbackType", "click or touch");
    }
}

void ZvLayoutFileCheck::checkReferences(const lark::LayoutNode& node) {
    for (const char* key : {"frame", "normal", "pressed", "disabled"}) {
        const std::string name = node.text(key);
        // An empty or absent name counts as no reference and is accepted.
        if (!name.empty() && !frames_.contains(name)) {
            problem(node, std::string(key) + " \"" + name + "\" is in no sprite sheet");
        }
    }
    lark::FileUtils* files = lark::FileUtils::getInstance();
    for (const char* key : {"file", "font"}) {
        const std::string name = node.text(key);
        if (!name.empty() && !files->isFileExist(name)) {
            problem(node, std::string(key) + " \"" + name + "\" not found");
        }
    }
}
