// The editor screen: the parts it starts from (the engine, the assets, the fonts), the
// layout, then the wiring.
#include "app/design/editor/EditorScreen.hpp"

#include "app/design/editor/CustomFonts.hpp"
#include "app/design/editor/DisplayFonts.hpp"
#include "app/design/editor/EditorLayout.hpp"
#include "app/design/editor/EditorParts.hpp"
#include "app/design/editor/EditorWiring.hpp"
#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

void EditorScreen::build(Node& root, Engine& engine, const std::string& assets_dir,
                         const std::string& store_link) {
  EditorParts parts;
  parts.engine = &engine;
  parts.assets_dir = assets_dir;
  parts.store_link = store_link;
  parts.fonts = DisplayFonts::open(engine, assets_dir);
  for (FontAssetPtr& own : CustomFonts::from_data_folder(engine))
    parts.fonts.push_back(std::move(own));
  EditorWiring::wire(EditorLayout::build(root, parts), parts);
}

}  // namespace brenvale
