// The text row's layout.
#include "app/design/editor/TextPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

Node& TextPanel::build(Node& parent, EditorParts& parts) {
  Node& panel = parent.create_child("TextPanel");
  panel.rect().place({0.5f, 0.5f}, {-55, -19}, {350, 44});
  Node& entry = panel.create_child("Entry");
  entry.rect().place({0.5f, 0.5f}, {-40, 0}, {270, 44});
  auto& face = Widgets::panel(entry, {0.06f, 0.06f, 0.11f, 1}, {0.09f, 0.09f, 0.15f, 1}, 14);
  face.set_border(2, {1, 1, 1, 0.15f});
  auto& field = entry.add_component<TextField>();
  field.character_limit = 24;
  TextView& text = Widgets::text(entry, "Text", "", 22, {0, 0}, {0, 0});
  text.node().rect().stretch(14, 4, 14, 4);
  text.set_align(TextAlign::Left);
  TextView& placeholder =
      Widgets::text(entry, "Placeholder", "Type your logo text", 19, {0, 0}, {0, 0});
  placeholder.node().rect().stretch(14, 4, 14, 4);
  placeholder.set_align(TextAlign::Left);
  placeholder.set_color({1, 1, 1, 0.35f});
  field.set_text_view(&text);
  field.set_placeholder(&placeholder.node());
  // The field starts with the logo's own text, so what it shows is what the logo says.
  if (parts.maintext) field.set_text(parts.maintext->text());
  Node& apply = Widgets::button(panel, "Apply", "SET", {137, 0}, {70, 44});
  parts.textpanel = &panel;
  parts.editext = &text;
  parts.apply_text = apply.get_component<Button>();
  return panel;
}

}  // namespace brenvale
