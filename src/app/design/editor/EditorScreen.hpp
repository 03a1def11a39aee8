// The editor screen as designed: EditorLayout builds its node trees, then EditorWiring puts
// the controllers on them and binds the controls.
#pragma once

#include <string>

namespace brenvale {

class Node;
class Engine;

class EditorScreen {
 public:
  // The engine gives the services the design reads its pictures through.
  // store_link is the app's store page, which the rate prompt opens.
  static void build(Node& root, Engine& engine, const std::string& assets_dir,
                    const std::string& store_link);
};

}  // namespace brenvale
