// The loading screen as designed: the app's emblem and name on the editor's dark background,
// and an orange progress bar that follows the editor's load (screen 0 of the app; the
// loading controller on it loads the editor, screen 1).
#pragma once

#include <string>

namespace brenvale {

class Engine;
class Node;

class LoadingScreen {
 public:
  // The emblem comes from assets_dir through the engine's image loader, when there is one.
  static void build(Node& root, Engine& engine, const std::string& assets_dir);

 private:
  static void build_brand(Node& canvas, Engine& engine, const std::string& assets_dir);
  static void build_progress(Node& canvas);
};

}  // namespace brenvale
