// The editor screen: the parts it starts from (the engine, the assets, the fonts), the
// layout, then the wiring.
#include "app/design/editor/EditorScreen.hpp"

#include "app/design/editor/CustomFonts.hpp"
#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorStyle.hpp"
#include "app/design/editor/EditorWiring.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"

namespace brenvale {

namespace {

FontAssetPtr load_font(FontLibrary& fonts, const char* path) {
  auto f = fonts.load(path);
  return f.ok() ? f.font : fonts.default_font();
}

}  // namespace

void EditorScreen::build(Node& root, Engine& engine, const std::string& assets_dir,
                         const std::string& store_link) {
  EditorParts parts;
  parts.engine = &engine;
  parts.assets_dir = assets_dir;
  parts.store_link = store_link;
  for (const char* path : EditorStyle::kFonts)
    parts.fonts.push_back(load_font(engine.fonts(), path));
  for (FontAssetPtr& own : CustomFonts::from_data_folder(engine))
    parts.fonts.push_back(std::move(own));
  EditorWiring::wire(EditorLayout::build(root, parts), parts);
}

}  // namespace brenvale
