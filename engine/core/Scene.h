// A scene: the root of what the director shows.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create() { return makeNode<Scene>(); }
    bool init() override;
    Kind kind() const override { return Kind::Scene; }
};

}  // namespace eng
