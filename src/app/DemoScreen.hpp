// A small screen that shows the engine at work until the editor screen arrives: a logo
// panel with an emblem and its text, a button and a slider.
#pragma once

namespace brenvale {

class Node;

class DemoScreen {
 public:
  static void build(Node& root);
};

}  // namespace brenvale
