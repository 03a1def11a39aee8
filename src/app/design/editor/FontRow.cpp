// The font row's layout and its swatches' bindings.
#include "app/design/editor/FontRow.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/design/Widgets.hpp"
#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/GridLayout.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/fontselector.hpp"

namespace brenvale {

namespace {

constexpr int kRows = 3;
constexpr float kStep = 145;  // from one swatch to the next, three columns in view
constexpr float kRowStep = 62;
constexpr float kGap = 9;          // between two swatches
constexpr float kSampleSize = 30;  // the "Logo" sample
constexpr float kSwatchHeight = 54;
constexpr float kMargin = 6;  // room for the mark's ring around a swatch
// Wider than three columns, so the edge of a fourth shows that the row scrolls.
constexpr float kViewWidth = 460;
constexpr float kViewHeight = (kRows - 1) * kRowStep + kSwatchHeight + 2 * kMargin;
constexpr float kTop = 45;  // the first row's top edge, in the row's units

Node& holder(Node& row) {
  return *row.find("Scroll/Content");
}

}  // namespace

std::vector<Node*> FontRow::swatches(Node& row) {
  std::vector<Node*> out;
  holder(row).for_each_child([&](Node& c) { out.push_back(&c); });
  return out;
}

Node& FontRow::build(Node& panel, EditorParts& parts) {
  Node& row = panel.create_child("Fonts");
  row.rect().place({0.5f, 0.5f}, {0, -16}, {440, 140});
  TextView& t = Widgets::text(row, "Title", "FONT", 15, {-150, 57}, {140, 24});
  t.set_color(EditorStyle::kMuted);
  t.set_align(TextAlign::Left);
  TextView& name = Widgets::text(row, "Name", "", 15, {110, 57}, {220, 24});
  name.set_color(EditorStyle::kAccent);
  name.set_align(TextAlign::Right);
  if (!parts.fonts.empty()) name.set_text(DisplayFonts::name_of(*parts.fonts[0]));
  // Column by column, three swatches each, so the first nine are in view unscrolled.
  Node& content = GridLayout::scroll_grid(row, {0, kTop + kMargin - kViewHeight / 2},
                                          {kViewWidth, kViewHeight}, true, {kStep, kRowStep}, 0);
  auto* grid = content.get_component<GridLayout>();
  grid->rows = kRows;
  grid->margin = kMargin;
  for (std::size_t i = 0; i < parts.fonts.size(); ++i) {
    if (i == kMostFonts) {
      parts.engine->log().error("font row: " + std::to_string(parts.fonts.size() - kMostFonts) +
                                " font(s) left out; the row shows " + std::to_string(kMostFonts));
      break;
    }
    Node& swatch = make_swatch(row, i + 1, parts.fonts[i]);
    swatch.get_component<fontselector>()->maintext = parts.maintext;
    swatch.find("Mark")->set_active(i == 0);
  }
  place_swatches(row);
  return row;
}

Node* FontRow::swatch_of(Node& row, const FontAssetPtr& font) {
  for (Node* s : swatches(row))
    if (s->get_component<fontselector>()->font == font) return s;
  return nullptr;
}

Node* FontRow::add(Node& row, const FontAssetPtr& font) {
  if (Node* there = swatch_of(row, font)) return there;
  std::vector<Node*> all = swatches(row);
  if (all.size() >= kMostFonts || all.empty()) return nullptr;
  Node& swatch = make_swatch(row, all.size() + 1, font);
  // The new swatch gives its font to the text the others give theirs to.
  swatch.get_component<fontselector>()->maintext = all[0]->get_component<fontselector>()->maintext;
  swatch.find("Mark")->set_active(false);
  place_swatches(row);
  return &swatch;
}

Node& FontRow::make_swatch(Node& row, std::size_t number, const FontAssetPtr& font) {
  Node& b = holder(row).create_child("Font" + std::to_string(number));
  Widgets::ring(b, "Mark", EditorStyle::kAccent);
  auto& face = Widgets::panel(b, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 14);
  face.set_border(2, {1, 1, 1, 0.12f});
  auto& button = b.add_component<Button>();
  b.rect().place({0, 1}, {0, 0}, {kStep - kGap, kSwatchHeight}, {0, 1});
  TextView& sample =
      Widgets::text(b, "Sample", "Logo", kSampleSize, {0, 0}, {kStep - kGap - 6, 56});
  sample.set_font(font);
  auto& selector = b.add_component<fontselector>();
  selector.font = font;
  button.bind("setfont",
              [f = Handle<fontselector>(&selector), me = Handle<Node>(&b), r = Handle<Node>(&row)] {
                if (!f || !me) return;
                f->setfont();
                if (r) show_chosen(*r, *me);
              });
  return b;
}

// At once, so a swatch added by code is in place before the next frame draws it.
void FontRow::place_swatches(Node& row) {
  holder(row).get_component<GridLayout>()->on_will_draw();
}

void FontRow::show_font(Node& row, const FontAssetPtr& font) {
  if (Node* swatch = swatch_of(row, font)) show_chosen(row, *swatch);
}

void FontRow::show_chosen(Node& row, Node& chosen) {
  for (Node* s : swatches(row)) s->find("Mark")->set_active(s == &chosen);
  auto* selector = chosen.get_component<fontselector>();
  if (Node* name = row.find("Name"); name && selector->font)
    name->get_component<TextView>()->set_text(DisplayFonts::name_of(*selector->font));
}

}  // namespace brenvale
