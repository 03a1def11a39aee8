// The text row's layout.
#include "app/design/editor/TextPanel.hpp"

#include <string>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EntryField.hpp"
#include "app/design/editor/LimitNotice.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Builds the row where the logo's text is typed and, in a second step, the notice shown when the
// text gets too long. build hands the panel, the field's text view and the SET button to the
// editor through parts, and binds no action to SET itself. build_notice takes the panel that build
// returned and finds its Entry. Both use kLongestName, so the field's limit and the words of the
// notice agree.
Node& TextPanel::build(Node& parent, EditorParts& parts) {
  Node& panel = parent.create_child("TextPanel");
  panel.rect().place({0.5f, 0.5f}, {-55, 50}, {350, 44});
  Node& entry = panel.create_child("Entry");
  entry.rect().place({0.5f, 0.5f}, {-40, 0}, {270, 44});
  TextField& field =
      EntryField::build(entry, kLongestName, "Type your logo text",
                        {.corner = 14, .text_size = 22, .hint_size = 19, .inset = {14, 4}});
  TextView& text = *field.text_view();
  // The field starts with the logo's own text, so what it shows is what the logo says.
  if (parts.maintext) field.set_text(parts.maintext->text());
  Node& apply = Widgets::button(panel, "Apply", "SET", {137, 0}, {70, 44});
  parts.textpanel = &panel;
  parts.editext = &text;
  parts.apply_text = apply.get_component<Button>();
  return panel;
}

void TextPanel::build_notice(Node& canvas, Node& panel) {
  Node& entry = *panel.find("Entry");
  // On a plate of its own, over the capture area's lower edge: under the field is the
  // centre banner's slot.
  Node& plate = canvas.create_child("TooLong");
  // Adds the entry's offset to the panel's, which holds as long as the panel's parent and the
  // canvas share a centre: -55 - 40 = -95 across and 50 up. Raised by 36, the plate's lower edge
  // is at 74, 2 above the field's top at 72.
  Vec2 at = panel.rect().anchored_position() + entry.rect().anchored_position();
  plate.rect().place({0.5f, 0.5f}, {at.x, at.y + 36}, {270, 24});
  Widgets::panel(plate, {0.10f, 0.03f, 0.05f, 0.95f}, {0.10f, 0.03f, 0.05f, 0.95f}, 10)
      .raycast_target = false;
  TextView& line = Widgets::text(plate, "Label",
                                 "A name has " + std::to_string(kLongestName) + " letters at most",
                                 14, {0, 0}, {260, 20});
  line.set_color({1, 0.45f, 0.4f, 1});
  plate.set_active(false);
  // The component sits on the entry, since the plate it shows starts switched off.
  auto& notice = entry.add_component<LimitNotice>();
  notice.message = &plate;
  notice.face = entry.get_component<ImageView>();
  // Read now, while the field still has its normal border.
  notice.quiet_border = notice.face->border_color();
  entry.get_component<TextField>()->on_limit_reached(
      [n = Handle<LimitNotice>(&notice)](const std::string&) {
        if (n) n->show();
      });
}

}  // namespace brenvale
