// The loading screen's layout, on the editor's 480 x 854 letterboxed reference canvas.
#include "app/design/LoadingScreen.hpp"

#include "app/design/LetterboxCanvas.hpp"
#include "app/design/LoadingBar.hpp"
#include "app/design/Widgets.hpp"
#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/TextLayout.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "platform/services/media/ImageFileLoader.hpp"
#include "screens/LoadScenemANAGER.hpp"

namespace brenvale {

namespace {
// In units of the 480 x 854 canvas. The width is also the fill's length at full progress, and half
// the height, 4, rounds both ends of the bar.
constexpr Vec2 kTrack{280, 8};
}  // namespace

void LoadingScreen::build(Node& root, Engine& engine, const std::string& assets_dir) {
  Node& canvas = root.create_child("Loading");
  canvas.add_component<LetterboxCanvas>(Vec2{480, 854});
  // The canvas covers only the fitted reference rectangle, so the clear colour is what shows in
  // the bars around it. Using the gradient's bottom colour lets them run on from the background's
  // lower edge.
  engine.set_clear_color(EditorStyle::kBackgroundBottom);
  Node& bg = canvas.create_child("Background");
  bg.rect().stretch();
  Widgets::panel(bg, EditorStyle::kBackgroundTop, EditorStyle::kBackgroundBottom, 0);
  build_brand(canvas, engine, assets_dir);
  build_progress(canvas);
  // The status line's figures change from frame to frame: have them all made beside the first.
  prefetch_glyphs(engine.fonts().default_font(), "0123456789");
}

void LoadingScreen::build_brand(Node& canvas, Engine& engine, const std::string& assets_dir) {
  Node& emblem = canvas.create_child("Emblem");
  emblem.rect().place({0.5f, 0.5f}, {0, 120}, {220, 220});
  auto& picture = emblem.add_component<RawImageView>();
  picture.set_preserve_aspect(true);
  // With no loader service the emblem's node stays in place without a texture, and the rest of the
  // screen is built as usual.
  if (auto* loader = engine.service<ImageFileLoader>())
    picture.set_texture(loader->load(assets_dir + "/builtin/emblem1.png"));

  TextView& name = Widgets::text(canvas, "Name", "BRENVALE", 84, {0, -40}, {440, 90});
  auto font = engine.fonts().load(DisplayFonts::kFaces[0].file);
  // The name keeps the font it was created with when the display face can't be loaded, so a bad
  // font file never stops the loading screen.
  if (font.ok()) name.set_font(*font);
  name.set_color(EditorStyle::kAccent);
  TextView& tagline = Widgets::text(canvas, "Tagline", "LOGO STUDIO", 16, {0, -92}, {440, 24});
  tagline.set_color(EditorStyle::kMuted);
}

void LoadingScreen::build_progress(Node& canvas) {
  Node& track = canvas.create_child("Bar");
  track.rect().place({0.5f, 0.5f}, {0, -190}, kTrack);
  Widgets::panel(track, EditorStyle::kTabIdle, EditorStyle::kTabIdle, kTrack.y / 2);
  Node& fill = track.create_child("Fill");
  // Anchor and pivot both sit at the middle of the track's left edge, so a growing width extends
  // the fill to the right only. A centred pivot would push half of it out over the left end. It
  // starts at width 0, to agree with "LOADING 0%".
  fill.rect().place({0, 0.5f}, {0, 0}, {0, kTrack.y}, {0, 0.5f});
  Widgets::panel(fill, EditorStyle::kAccent, EditorStyle::kAccentDeep, kTrack.y / 2);
  TextView& status = Widgets::text(canvas, "Status", "LOADING 0%", 13, {0, -214}, {280, 20});
  status.set_color(EditorStyle::kMuted);

  // The controller gets a node of its own, and the bar on the track only holds a handle to it.
  // LoadingBar does nothing while that handle is empty, so setting the fields after the component
  // is added is fine.
  auto& loader = canvas.create_child("Scene").add_component<LoadScenemANAGER>();
  auto& bar = track.add_component<LoadingBar>();
  bar.load = &loader;
  bar.fill = &fill;
  bar.status = &status;
  bar.track_width = kTrack.x;
  bar.track_height = kTrack.y;
}

}  // namespace brenvale
