// The preset pages' layout.
#include "app/design/editor/PresetPanel.hpp"

#include <string>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/PresetDesigns.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/ScrollView.hpp"
#include "platform/engine/ui/TextView.hpp"

namespace brenvale {

// Both pages share one scroll view, which shows the pack set as its content. Pages are built in
// order, so parts.presets holds the first page's six tiles and then the second's.
Node& PresetPanel::build(Node& parent, EditorParts& parts) {
  Node& panel = parent.create_child("Presets");
  panel.rect().stretch();
  Node& view = panel.create_child("Scroll");
  view.rect().place({0.5f, 1}, {0, -8}, {440, 176}, {0.5f, 1});
  auto& scroll = view.add_component<ScrollView>();
  scroll.horizontal = false;
  for (int page = 0; page < 2; ++page) parts.packs.push_back(&build_page(view, page, parts));
  // Starts on the first page. The second is switched off, which also makes LayoutPreviews leave
  // its tiles until the visible ones are drawn.
  scroll.set_content(parts.packs[0].get());
  parts.packs[1]->set_active(false);
  parts.scrolrect = &scroll;
  for (int page = 0; page < 2; ++page) {
    // Counted from 1, unlike the packs' indices. The buttons sit at x -203 and -159; being 40
    // wide, they leave a gap of 4.
    std::string name = "Page" + std::to_string(page + 1);
    Widgets::button(panel, name, std::to_string(page + 1), {-203.0f + 44 * page, -72}, {40, 38});
  }
  return panel;
}

Node& PresetPanel::build_page(Node& view, int page, EditorParts& parts) {
  Node& content = view.create_child("Pack" + std::to_string(page + 1));
  content.rect().place({0, 1}, {0, 0}, {440, 176}, {0, 1});
  const auto& designs = PresetDesigns::all();
  for (int slot = 0; slot < PresetDesigns::kPerPage; ++slot) {
    // Page 1, slot 2 takes design 8. The list must hold at least two full pages, as the index is
    // not checked.
    const PresetDesign& d =
        designs[static_cast<std::size_t>(page) * PresetDesigns::kPerPage + slot];
    parts.presets.push_back(&build_preset(content, d, slot));
  }
  return content;
}

Node& PresetPanel::build_preset(Node& page, const PresetDesign& d, int slot) {
  // The design's name becomes the node's name, which LockedLayouts matches to pick the locked
  // tiles and the history buttons show as the mode.
  Node& b = page.create_child(d.name);
  // Three tiles to a row. Slot 4 is row 1, column 1, at (152, -90). The last column ends at 432 of
  // the page's 440 and the second row at 170 of its 176.
  const int row = slot / 3;
  float x = 8 + (slot % 3) * 144.0f, y = -4 - row * 86.0f;
  b.rect().place({0, 1}, {x, y}, {136, 80}, {0, 1});
  auto& face = Widgets::panel(b, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 14);
  face.set_border(2, to_color(d.outline));
  b.add_component<Button>();
  // The person's own logo in this layout, once drawn (LayoutPreviews); its colours beside it.
  Node& preview = b.create_child("Preview");
  // Spans -64 to 2 across the tile, clear of the swatch, which begins at 6.
  preview.rect().place({0.5f, 0.5f}, {-31, 0}, {66, 66});
  // Takes no touches, so a tap on the picture reaches the tile's button.
  preview.add_component<RawImageView>().raycast_target = false;
  Node& swatch = b.create_child("Swatch");
  swatch.rect().place({0.5f, 0.5f}, {35, -17}, {58, 12});
  auto& img = Widgets::panel(swatch, d.top, d.bottom, 6);
  img.raycast_target = false;
  // HistoryPanel finds this ring by its name to show the preset in force, so the two names must
  // stay the same.
  Widgets::ring(b, "Applied", EditorStyle::kAccent);
  TextView& name = Widgets::text(b, "Name", d.name, 14, {35, 8}, {66, 24});
  name.set_color(EditorStyle::kMuted);
  return b;
}

}  // namespace brenvale
