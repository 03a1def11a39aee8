// An entry's nodes, in the order the editor has always made them.
#include "app/design/editor/EntryField.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/ClipArea.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Turns node into a text entry: a bordered face, a clip and a TextField, with two child texts that
// fill the face less the look's inset. Both texts get the same inset and left alignment, so the
// hint stands where the typed text will start. The field is given its views last, once they exist.
TextField& EntryField::build(Node& node, std::size_t longest, const std::string& hint,
                             const Look& look) {
  Widgets::panel(node, look.top, look.bottom, look.corner).set_border(2, {1, 1, 1, 0.15f});
  node.add_component<ClipArea>();
  auto& field = node.add_component<TextField>();
  field.character_limit = longest;
  const Vec2 in = look.inset;
  TextView& text = Widgets::text(node, "Text", "", look.text_size, {0, 0}, {0, 0});
  // The stretch sets the size, which is why the text is made with zeros.
  text.node().rect().stretch(in.x, in.y, in.x, in.y);
  text.set_align(TextAlign::Left);
  TextView& placeholder = Widgets::text(node, "Placeholder", hint, look.hint_size, {0, 0}, {0, 0});
  placeholder.node().rect().stretch(in.x, in.y, in.x, in.y);
  placeholder.set_align(TextAlign::Left);
  placeholder.set_color({1, 1, 1, 0.35f});
  field.set_text_view(&text);
  field.set_placeholder(&placeholder.node());
  return field;
}

}  // namespace brenvale
