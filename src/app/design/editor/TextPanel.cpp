// The text entry's layout.
#include "app/design/editor/TextPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

Node& TextPanel::build(Node& parent, EditorParts& parts) {
  Node& panel = parent.create_child("TextPanel");
  panel.rect().stretch();
  TextView& hint = Widgets::text(panel, "Hint", "YOUR LOGO TEXT", 18, {0, 96}, {420, 30});
  hint.set_color(EditorStyle::kMuted);

  Node& entry = panel.create_child("Entry");
  entry.rect().place({0.5f, 0.5f}, {-40, 40}, {340, 64});
  auto& face = Widgets::panel(entry, {0.06f, 0.06f, 0.11f, 1}, {0.09f, 0.09f, 0.15f, 1}, 14);
  face.set_border(2, {1, 1, 1, 0.15f});
  auto& field = entry.add_component<TextField>();
  field.character_limit = 24;
  TextView& text = Widgets::text(entry, "Text", "", 30, {0, 0}, {0, 0});
  text.node().rect().stretch(18, 6, 18, 6);
  text.set_align(TextAlign::Left);
  TextView& placeholder = Widgets::text(entry, "Placeholder", "Type here...", 26, {0, 0}, {0, 0});
  placeholder.node().rect().stretch(18, 6, 18, 6);
  placeholder.set_align(TextAlign::Left);
  placeholder.set_color({1, 1, 1, 0.35f});
  field.set_text_view(&text);
  field.set_placeholder(&placeholder.node());

  Node& apply = Widgets::button(panel, "Apply", "SET", {180, 40}, {84, 64});
  TextView& tip =
      Widgets::text(panel, "Tip", "Letters become capitals in the logo.", 16, {0, -30}, {420, 26});
  tip.set_color(EditorStyle::kMuted);
  parts.textpanel = &panel;
  parts.editext = &text;
  parts.apply_text = apply.get_component<Button>();
  return panel;
}

}  // namespace brenvale
