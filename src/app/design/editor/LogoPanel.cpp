// The logo step's layout.
#include "app/design/editor/LogoPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/CategoryCaption.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/GridLayout.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "screens/AnimationManager.hpp"

namespace brenvale {

namespace {

constexpr float kAssetsHeight = 780;
// A category button and its name under it fill the row's height (68).
constexpr float kCategorySize = 54;
constexpr float kCaptionHeight = 13;

TextView& heading(Node& parent, const char* name, const char* text, Vec2 pos) {
  TextView& t = Widgets::text(parent, name, text, 15, pos, {200, 22});
  t.set_color(EditorStyle::kMuted);
  t.set_align(TextAlign::Left);
  return t;
}

}  // namespace

Node& LogoPanel::build(Node& canvas, EditorParts& parts) {
  Node& strip = canvas.create_child("LogoPanel");
  // Below the screen at first: the screen's start raises it into place.
  strip.rect().place({0.5f, 0.5f}, {0, -480}, {480, kStripHeight});
  Widgets::panel(strip, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 0);
  build_categories(strip, parts);
  build_assets(strip, parts);
  build_templates(canvas, parts);
  parts.flow.logopanel = &strip;
  return strip;
}

void LogoPanel::build_categories(Node& strip, EditorParts& parts) {
  Node& row = strip.create_child("Categories");
  row.rect().stretch();
  heading(row, "Title", "EMBLEMS", {-110, 36});
  parts.catalog.categorytransform =
      &GridLayout::scroll_grid(row, {0, -10}, {456, 68}, true, {72, 0}, 0);
}

void LogoPanel::build_assets(Node& strip, EditorParts& parts) {
  Node& grid = strip.create_child("Assets");
  grid.rect().place({0.5f, 0}, {0, 0}, {480, kAssetsHeight}, {0.5f, 1});
  Widgets::panel(grid, EditorStyle::kBackgroundTop, EditorStyle::kBackgroundBottom, 0);
  heading(grid, "Title", "CHOOSE AN EMBLEM", {-110, kAssetsHeight / 2 - 24});
  parts.catalog.assettransform =
      &GridLayout::scroll_grid(grid, {0, 10}, {456, kAssetsHeight - 90}, false, {113, 113}, 4);
  TextView& loading = Widgets::text(grid, "Loading", "", 18, {0, 300}, {300, 30});
  loading.set_color(EditorStyle::kAccent);
  parts.catalog.loadingText = &loading;
}

namespace {

// A child that covers its button, drawn over the picture and taking no touches.
Node& cover(Node& button, const char* name, float margin, Color colour, float radius) {
  Node& n = button.create_child(name);
  n.rect().stretch(margin, margin, margin, margin);
  Widgets::panel(n, colour, colour, radius).raycast_target = false;
  return n;
}

// A raw image view on the button itself shows its picture over the button's face.
void picture_view(Node& button, float radius) {
  auto& view = button.add_component<RawImageView>();
  view.raycast_target = false;
  view.set_corner_radius(radius);
}

}  // namespace

// The catalog clones these: hidden, outside every row. A category button's children are
// the lock overlay and the chosen mark, in that order; an asset button's first child is its
// placeholder.
void LogoPanel::build_templates(Node& canvas, EditorParts& parts) {
  Node& templates = canvas.create_child("Templates");
  templates.set_active(false);
  Node& category = templates.create_child("CategoryButton");
  category.rect().place({0, 1}, {0, 0}, {kCategorySize, kCategorySize}, {0, 1});
  Widgets::panel(category, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 12)
      .set_border(2, {1, 1, 1, 0.12f});
  picture_view(category, 12);
  category.add_component<Button>();
  Node& lock = cover(category, "Lock", 0, {0, 0, 0, 0.55f}, 12);
  TextView& badge = Widgets::text(lock, "Label", "AD", 12, {0, -15}, {40, 16});
  badge.set_color(EditorStyle::kAccent);
  Widgets::ring(category, "Chosen", EditorStyle::kAccent);
  build_caption(category);
  Node& asset = templates.create_child("AssetButton");
  asset.rect().place({0, 1}, {0, 0}, {104, 104}, {0, 1});
  Widgets::panel(asset, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 16);
  picture_view(asset, 16);
  asset.add_component<Button>();
  Node& placeholder = cover(asset, "Placeholder", 6, EditorStyle::kTabIdle, 12);
  Widgets::text(placeholder, "Label", "...", 22, {0, 0}, {80, 30}).set_color(EditorStyle::kMuted);
  parts.catalog.categorybutton = &category;
  parts.catalog.assetbutton = &asset;
}

// After the lock overlay and the chosen mark, which the catalog finds by their places; just
// under the button, as wide as the row's step.
void LogoPanel::build_caption(Node& category) {
  Node& caption = category.create_child("Caption");
  caption.rect().place({0.5f, 0}, {0, -1}, {70, kCaptionHeight}, {0.5f, 1});
  auto& name = caption.add_component<TextView>();
  name.set_font_size(11);
  name.set_color(EditorStyle::kMuted);
  name.set_elides(true);
  caption.add_component<CategoryCaption>();
}

}  // namespace brenvale
