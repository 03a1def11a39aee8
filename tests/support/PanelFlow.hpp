// The panel flow as a screen design wires it, for tests on small screens of their own: the
// logo, styling and finish panels where the flow starts them, and the next and back buttons.
#pragma once

#include "platform/engine/scene/Node.hpp"
#include "screens/AnimationManager.hpp"

namespace brenvale::test_support {

// Adds the flow and its panels under canvas; the test wires whatever else it needs.
inline AnimationManager& add_panel_flow(Node& canvas) {
  auto make = [&](const char* name) { return Handle<Node>(&canvas.create_child(name)); };
  auto& an = canvas.create_child("Flow").add_component<AnimationManager>();
  an.logopanel = make("Logo");
  an.fontpanel = make("Styling");
  an.fontpanel->rect().set_anchored_position(AnimationManager::kStylingAway);
  an.finishpanel = make("Finish");
  an.finishpanel->rect().set_anchored_position(AnimationManager::kFinishAway);
  an.back = make("Back");
  an.next = make("Next");
  return an;
}

}  // namespace brenvale::test_support
