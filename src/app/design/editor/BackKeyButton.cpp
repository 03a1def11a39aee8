// The logo step's back-key button.
#include "app/design/editor/BackKeyButton.hpp"

#include "app/design/editor/EditorParts.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "screens/AnimationManager.hpp"

namespace brenvale {

Button& BackKeyButton::build(Node& canvas, const EditorParts& parts) {
  // Hidden: the back key runs its actions, no finger can tap it.
  Node& node = canvas.create_child("BackKey");
  node.set_active(false);
  auto& button = node.add_component<Button>();
  button.bind("dismiss", [strip = parts.flow.logopanel] {
    bool raised = strip && strip->rect().anchored_position().y > 0;
    if (raised && AnimationManager::instance) AnimationManager::instance->logopaneldown();
  });
  return button;
}

}  // namespace brenvale
