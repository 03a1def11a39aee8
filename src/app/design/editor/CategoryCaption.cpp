// Read once: a category button keeps its name for the screen's life.
#include "app/design/editor/CategoryCaption.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

void CategoryCaption::on_start() {
  Node* button = node().parent();
  auto* view = node().get_component<TextView>();
  if (!button || !view) return;
  view->set_text(button->name() == builtin_name ? builtin_caption : button->name());
}

}  // namespace brenvale
