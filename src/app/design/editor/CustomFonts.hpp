// The person's own fonts: the files of the data folder's "fonts" folder, which join the font
// row at start, and files that `brenvale make` opens by path. A file that is not a font, or
// a damaged one, is refused with a message naming it and the fault, and changes nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class Engine;

class CustomFonts {
 public:
  // The folder below the app's data folder that holds them.
  static constexpr const char* kFolder = "fonts";
  // The font files there, by the ending of their names (any case).
  static constexpr const char* kEndings[] = {".ttf", ".otf", ".ttc", ".otc"};

  // The fonts of the engine's data folder, in name order; each refused file is one error
  // line in the engine's log. None when the folder is missing.
  static std::vector<FontAssetPtr> from_data_folder(Engine& engine);
  // The font file at path, checked, as the engine's font library shares it; the library is
  // left as it was when the file is refused.
  static FontLoad open(Engine& engine, const std::string& path);
};

}  // namespace brenvale
