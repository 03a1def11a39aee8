// The driver's view of a node as JSON: name, path, flags, rectangle and every component's
// state, down to a given depth of children.
#pragma once

#include <nlohmann/json.hpp>

namespace brenvale {

class Node;

class SceneDump {
 public:
  // depth 0: the node alone; each level adds its children; negative: the whole subtree.
  static nlohmann::json node(const Node& node, int depth);
};

}  // namespace brenvale
