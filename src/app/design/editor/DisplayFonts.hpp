// The display faces of the font row, in its order: Debian's fonts, then the gaming faces the
// assets carry in "fonts" (web-font subsets by script, joined as one family). A plain table,
// so whatever shows or names the row's fonts reads the same list.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class Engine;

struct DisplayFont {
  const char* name;       // as the row names it and `brenvale make --font` takes it
  const char* file;       // absolute: a Debian font; else below the assets folder
  const char* more = "";  // the family's latin-ext subset beside file, "" when it has none
};

class DisplayFonts {
 public:
  // The first is the logo text's at start.
  static constexpr DisplayFont kFaces[] = {
      {"Bebas Neue", "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"},
      {"League Spartan", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"},
      {"Lobster", "/usr/share/fonts/opentype/lobster/lobster.otf"},
      {"Comfortaa", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"},
      {"Leckerli One", "/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf"},
      {"Blankenburg", "/usr/share/fonts/truetype/blankenburg/Blankenburg_UNZ1A.ttf"},
      {"Orbitron", "fonts/orbitron-latin-900-normal.woff2"},
      {"Russo One", "fonts/russo-one-latin-400-normal.woff2",
       "fonts/russo-one-latin-ext-400-normal.woff2"},
      {"Black Ops One", "fonts/black-ops-one-latin-400-normal.woff2",
       "fonts/black-ops-one-latin-ext-400-normal.woff2"},
      {"Bungee", "fonts/bungee-latin-400-normal.woff2", "fonts/bungee-latin-ext-400-normal.woff2"},
      {"Audiowide", "fonts/audiowide-latin-400-normal.woff2",
       "fonts/audiowide-latin-ext-400-normal.woff2"},
      {"Teko", "fonts/teko-latin-600-normal.woff2", "fonts/teko-latin-ext-600-normal.woff2"},
      {"Saira Stencil One", "fonts/saira-stencil-one-latin-400-normal.woff2",
       "fonts/saira-stencil-one-latin-ext-400-normal.woff2"},
      {"Press Start 2P", "fonts/press-start-2p-latin-400-normal.woff2",
       "fonts/press-start-2p-latin-ext-400-normal.woff2"},
      {"Bangers", "fonts/bangers-latin-400-normal.woff2",
       "fonts/bangers-latin-ext-400-normal.woff2"},
  };

  // Every face opened through the engine's fonts, its files below assets_dir where they are
  // relative. A face that cannot be opened keeps its place in the row with the library's
  // default font, and one error line in the engine's log names it.
  static std::vector<FontAssetPtr> open(Engine& engine, const std::string& assets_dir);
  // The faces' names, in order.
  static std::vector<std::string> names();
  // The name of font: its face's in the table when it was opened from one, else its own.
  static std::string name_of(const FontAsset& font);
};

}  // namespace brenvale
