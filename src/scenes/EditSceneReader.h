// The layout reader of the editor scene: the editor's layout file names the class
// "EditSceneReader" for its root, and this reader makes that root a ZvEditScene.
#pragma once

#include "engine/layout/NodeReader.h"

class EditSceneReader : public lark::NodeReader {
  public:
    /// The class the editor's layout names for its root.
    static constexpr const char* CLASS_NAME = "EditSceneReader";

    /// One reader for the process, made on first use; `purge` drops it.
    static EditSceneReader* getInstance();
    static void purge();
    /// Makes the layout loader build CLASS_NAME with this reader.
    static void registerReader();

    lark::Node* createNodeWithLayout(const lark::LayoutNode& layout) override;
};
