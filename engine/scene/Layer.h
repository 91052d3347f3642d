// A full-screen node to group a screen's content (scenes hold layers, overlays are layers).
#pragma once

#include "engine/scene/Node.h"

namespace lark {

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  protected:
    Layer() = default;
};

}  // namespace lark
