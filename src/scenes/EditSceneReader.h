// The layout reader of the editor scene: the editor's layout file names the class
// "EditSceneReader" for its root, and this reader makes that root a ZvEditScene.
#pragma once

#include "engine/layout/NodeReader.h"

class EditSceneReader : public lark::NodeReader {
  public:
    /// One reader for the process, made on first use; `purge` drops it.
    static EditSceneReader* getInstance();
    static void purge();

    lark::Node* createNodeWithLayout(const lark::LayoutNode& layout) override;
};
