// The font row's layout and its swatches' bindings.
#include "app/design/editor/FontRow.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/fontselector.hpp"

namespace brenvale {

namespace {

constexpr std::size_t kRows = 3;
constexpr float kStep = 145;  // from one swatch to the next, three a row
constexpr float kRowStep = 62;
constexpr float kGap = 9;          // between two swatches
constexpr float kSampleSize = 30;  // the "Logo" sample, in a swatch of the full width

bool is_swatch(const Node& n) {
  return n.name().starts_with("Font");
}

std::vector<Node*> swatches(Node& row) {
  std::vector<Node*> out;
  row.for_each_child([&](Node& c) {
    if (is_swatch(c)) out.push_back(&c);
  });
  return out;
}

}  // namespace

Node& FontRow::build(Node& panel, EditorParts& parts) {
  Node& row = panel.create_child("Fonts");
  row.rect().place({0.5f, 0.5f}, {0, -16}, {440, 140});
  TextView& t = Widgets::text(row, "Title", "FONT", 15, {-150, 57}, {140, 24});
  t.set_color(EditorStyle::kMuted);
  t.set_align(TextAlign::Left);
  TextView& name = Widgets::text(row, "Name", "", 15, {110, 57}, {220, 24});
  name.set_color(EditorStyle::kAccent);
  name.set_align(TextAlign::Right);
  if (!parts.fonts.empty()) name.set_text(parts.fonts[0]->name());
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
  Node& b = row.create_child("Font" + std::to_string(number));
  Widgets::ring(b, "Mark", EditorStyle::kAccent);
  auto& face = Widgets::panel(b, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 14);
  face.set_border(2, {1, 1, 1, 0.12f});
  auto& button = b.add_component<Button>();
  TextView& sample = Widgets::text(b, "Sample", "Logo", kSampleSize, {0, 0}, {130, 56});
  sample.set_font(font);
  auto& selector = b.add_component<fontselector>();
  selector.font = font;
  button.bind("setfont", [f = Handle<fontselector>(&selector), me = Handle<Node>(&b)] {
    if (!f || !me) return;
    f->setfont();
    if (Node* r = me->parent()) show_chosen(*r, *me);
  });
  return b;
}

void FontRow::place_swatches(Node& row) {
  std::vector<Node*> all = swatches(row);
  const std::size_t columns = std::max<std::size_t>(3, (all.size() + kRows - 1) / kRows);
  const float step = kStep * 3 / static_cast<float>(columns);
  const float left = -step * static_cast<float>(columns - 1) / 2;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const float x = left + static_cast<float>(i % columns) * step;
    // NOLINTNEXTLINE(bugprone-integer-division): i / columns is the row, truncated on purpose
    const float y = 18 - static_cast<float>(i / columns) * kRowStep;
    all[i]->rect().place({0.5f, 0.5f}, {x, y}, {step - kGap, 54});
    auto* sample = all[i]->find("Sample")->get_component<TextView>();
    sample->node().rect().place({0.5f, 0.5f}, {0, 0}, {step - kGap - 6, 56});
    sample->set_font_size(kSampleSize * std::min(1.0f, step / kStep));
  }
}

void FontRow::show_font(Node& row, const FontAssetPtr& font) {
  if (Node* swatch = swatch_of(row, font)) show_chosen(row, *swatch);
}

void FontRow::show_chosen(Node& row, Node& chosen) {
  for (Node* s : swatches(row)) s->find("Mark")->set_active(s == &chosen);
  auto* selector = chosen.get_component<fontselector>();
  if (Node* name = row.find("Name"); name && selector->font)
    name->get_component<TextView>()->set_text(selector->font->name());
}

}  // namespace brenvale
