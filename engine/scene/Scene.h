// The root of what the director shows: a node the size of the visible design area.
#pragma once

#include "engine/scene/Node.h"

namespace lark {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene() = default;
};

}  // namespace lark
