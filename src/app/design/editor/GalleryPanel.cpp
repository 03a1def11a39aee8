// The gallery's layout, on the editor's 480 x 854 canvas.
#include "app/design/editor/GalleryPanel.hpp"

#include "app/design/Widgets.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/GridLayout.hpp"
#include "gallery/DesignOpener.hpp"
#include "gallery/MyCreationManager.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "screens/Backevent.hpp"

namespace brenvale {

namespace {

constexpr float kTile = 104;
constexpr float kPlate = 20;  // the name's plate at a tile's foot
constexpr float kTileStep = 113;

// A dark face for buttons that are not the main action.
Node& quiet(Node& b) {
  b.get_component<ImageView>()->set_color(EditorStyle::kTabIdle);
  b.get_component<ImageView>()->set_gradient_bottom(EditorStyle::kTabIdle);
  return b;
}

}  // namespace

void GalleryPanel::build(Node& canvas, EditorParts& parts) {
  Node& panel = build_panel(canvas);
  Node& loading = build_loading(canvas);
  Node& notice = build_notice(canvas);
  Node& tile = build_tile(canvas, parts.engine->fonts());

  // The controller sits on a node of its own that is always live: the panel comes and goes.
  Node& holder = canvas.create_child("MyCreations");
  auto& gallery = holder.add_component<MyCreationManager>();
  gallery.opener = &holder.add_component<DesignOpener>();
  gallery.deleteconfirm = panel.find("DeleteConfirm");
  gallery.img = &tile;
  gallery.mycreationpanel = &panel;
  gallery.loadingpanel = &loading;
  gallery.imagcontenttransform = panel.find("Tiles/Scroll/Content");
  gallery.showim = panel.find("Show/Picture")->get_component<RawImageView>();
  gallery.labeltext = &notice;
  gallery.store_link = parts.store_link;
  gallery.install_data_path = parts.assets_dir;
  Handle<MyCreationManager> g = &gallery;

  // The way in: beside the emblems' heading on the logo step's strip.
  Node& open =
      Widgets::button(*parts.flow.logopanel, "MyCreations", "MY LOGOS", {166, 36}, {124, 28});
  open.get_component<Button>()->bind("listfiles", [g] { g->listfiles(); });
  panel.find("Share")->get_component<Button>()->bind("share", [g] { g->share(); });
  // The panel's BACK is the back key's own step out of the gallery.
  Engine* engine = parts.engine;
  panel.find("Back")->get_component<Button>()->bind("back", [engine] {
    if (auto* key = engine->find_component<Backevent>()) key->back();
  });
  panel.find("Edit")->get_component<Button>()->bind("edit", [g] { g->edit(); });
  // The back key closes the question first, as it closes the other prompts.
  parts.gallery_question = gallery.deleteconfirm;
  panel.find("Delete")->get_component<Button>()->bind("askdelete", [g] { g->askdelete(); });
  panel.find("DeleteConfirm/Yes")->get_component<Button>()->bind("deletechosen", [g] {
    g->deletechosen();
  });
  panel.find("DeleteConfirm/No")->get_component<Button>()->bind("canceldelete", [g] {
    g->canceldelete();
  });
}

Node& GalleryPanel::build_panel(Node& canvas) {
  Node& panel = canvas.create_child("Gallery");
  // Over the whole screen; what it holds stays above the bottom banner's strip.
  panel.rect().stretch();
  Widgets::panel(panel, EditorStyle::kBackgroundTop, EditorStyle::kBackgroundBottom, 0);
  TextView& title = Widgets::text(panel, "Title", "MY CREATIONS", 26, {0, 397}, {240, 32});
  title.set_color(EditorStyle::kAccent);
  quiet(Widgets::button(panel, "Back", "BACK", {-182, 397}, {96, 40}));

  Node& show = panel.create_child("Show");
  show.rect().place({0.5f, 0.5f}, {0, 197}, {336, 336});
  Widgets::panel(show, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 18)
      .set_border(2, {1, 1, 1, 0.08f});
  Node& picture = show.create_child("Picture");
  picture.rect().stretch(8, 8, 8, 8);
  auto& view = picture.add_component<RawImageView>();
  view.raycast_target = false;
  view.set_corner_radius(12);

  Widgets::button(panel, "Share", "SHARE", {0, -3}, {200, 52});
  quiet(Widgets::button(panel, "Edit", "EDIT", {-170, -3}, {116, 52}));
  quiet(Widgets::button(panel, "Delete", "DELETE", {170, -3}, {116, 52}));

  Node& tiles = panel.create_child("Tiles");
  tiles.rect().place({0.5f, 0.5f}, {0, -199}, {472, 300});
  Widgets::panel(tiles, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 18);
  TextView& heading = Widgets::text(tiles, "Title", "SAVED LOGOS", 15, {-110, 132}, {200, 22});
  heading.set_color(EditorStyle::kMuted);
  heading.set_align(TextAlign::Left);
  GridLayout::scroll_grid(tiles, {0, -14}, {452, 256}, false, {kTileStep, kTileStep}, 4);
  build_delete_confirm(panel);
  panel.set_active(false);
  return panel;
}

// Over the whole gallery, so nothing else takes a tap while it asks.
void GalleryPanel::build_delete_confirm(Node& panel) {
  Node& ask = panel.create_child("DeleteConfirm");
  ask.rect().stretch();
  Widgets::panel(ask, {0, 0, 0, 0.6f}, {0, 0, 0, 0.7f}, 0);
  Node& card = ask.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 40}, {340, 180});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24)
      .set_border(2, EditorStyle::kAccent);
  Widgets::text(card, "Title", "DELETE THIS LOGO?", 20, {0, 50}, {320, 30})
      .set_color(EditorStyle::kAccent);
  Widgets::text(card, "Hint", "You can restore it from the trash", 13, {0, 18}, {320, 22})
      .set_color(EditorStyle::kMuted);
  Widgets::button(ask, "Yes", "DELETE", {-78, 0}, {136, 48});
  quiet(Widgets::button(ask, "No", "KEEP", {78, 0}, {136, 48}));
  ask.set_active(false);
}

Node& GalleryPanel::build_loading(Node& canvas) {
  Node& overlay = canvas.create_child("GalleryLoading");
  overlay.rect().stretch();
  Widgets::panel(overlay, {0, 0, 0, 0.6f}, {0, 0, 0, 0.7f}, 0);
  Node& card = overlay.create_child("Card");
  card.rect().place({0.5f, 0.5f}, {0, 0}, {300, 120});
  Widgets::panel(card, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 24);
  Widgets::text(card, "Label", "LOADING YOUR LOGOS...", 20, {0, 0}, {280, 40})
      .set_color(EditorStyle::kAccent);
  overlay.set_active(false);
  return overlay;
}

Node& GalleryPanel::build_notice(Node& canvas) {
  // Over the capture area's lower part, where the message is seen without covering the logo
  // step's controls.
  Node& plate = canvas.create_child("NothingSaved");
  plate.rect().place({0.5f, 0.5f}, {0, 150}, {320, 64});
  Widgets::panel(plate, EditorStyle::kPanelTop, EditorStyle::kPanelBottom, 16)
      .set_border(2, EditorStyle::kAccent);
  plate.get_component<ImageView>()->raycast_target = false;
  Widgets::text(plate, "Title", "NOTHING SAVED YET", 18, {0, 11}, {300, 24})
      .set_color(EditorStyle::kAccent);
  Widgets::text(plate, "Hint", "Your saved logos will show here", 13, {0, -13}, {300, 20})
      .set_color(EditorStyle::kMuted);
  plate.set_active(false);
  return plate;
}

// Hidden, outside the panel: the gallery clones it once per saved logo. Over the picture, a
// plate at its foot with the file's name, and the ring of the chosen tile, as the layouts and
// the categories mark theirs.
Node& GalleryPanel::build_tile(Node& canvas, FontLibrary& fonts) {
  Node& templates = canvas.create_child("GalleryTemplates");
  templates.set_active(false);
  Node& tile = templates.create_child("Tile");
  tile.rect().place({0, 1}, {0, 0}, {kTile, kTile}, {0, 1});
  Widgets::panel(tile, EditorStyle::kTabIdle, EditorStyle::kTabIdle, 14)
      .set_border(2, {1, 1, 1, 0.12f});
  auto& view = tile.add_component<RawImageView>();
  view.raycast_target = false;
  view.set_corner_radius(14);
  tile.add_component<Button>();

  Node& plate = tile.create_child("Plate");
  plate.rect().stretch(4, 4, 4, kTile - 4 - kPlate);
  Widgets::panel(plate, {0, 0, 0, 0.62f}, {0, 0, 0, 0.62f}, 8).raycast_target = false;
  TextView& name = Widgets::text(tile, MyCreationManager::kFileName, "", 11, {}, {});
  name.node().rect().stretch(8, 4, 8, kTile - 4 - kPlate);
  // The regular face: the bold one would cut "Logo 3x 12.jpg" short in a tile's width.
  if (FontLoad regular = fonts.load(FontLibrary::kFallbackFontPath); regular.ok())
    name.set_font(*regular);
  name.set_elides(true);

  // On the tile's own edge: the grid's scroll view would cut a ring outside it.
  Widgets::ring(tile, MyCreationManager::kChosenMark, EditorStyle::kAccent, 0);
  return tile;
}

}  // namespace brenvale
