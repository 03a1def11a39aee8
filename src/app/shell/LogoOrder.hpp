// One logo that `brenvale make` is asked for: the design, as the editor's controls take it,
// and the file it goes to. Empty fields leave the editor's own choice as it starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "history/EmblemPlacement.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/text/TextEffects.hpp"
#include "platform/services/system/KeptDesigns.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

struct LogoOrder {
  std::string text;
  // A font of the font row by name ("Lobster"), or a font file's path.
  std::string font;
  // A layout by name ("Blaze").
  std::string preset;
  // None: the layout's own colours; one: the whole text; two: the top and the bottom.
  std::vector<Color> colours;
  // The warp shape: the arc or the squeeze (the warp switch's two modes), the circle or the
  // wave.
  std::optional<WarpShape> warp;
  std::optional<float> bend, warp_width, warp_height;
  // Room between letters, in ems.
  std::optional<float> spacing;
  // The outline's colour and width, as the custom colour card gives them; none: the layout's.
  std::optional<Color> outline;
  std::optional<float> outline_width;
  // The text's effects; those off are left as the editor starts (off).
  TextEffects effects;
  // The tag line, its font (by name, or a font file) and its colour; empty: none, the logo's
  // font, white.
  std::string tagline, tagline_font;
  std::optional<Color> tagline_colour;
  // The whole text as drawn is fitted inside the picture once every option is set.
  bool fit = true;
  // "CATEGORY:N" (Builtin:N for the built-in emblems), or a picture file's path.
  std::string emblem;
  // The emblem's placement as a layer (its default: where the design puts it).
  EmblemPlacement emblem_placement;
  // The picture of an emblem file, read once before any engine is built (LogoMaker).
  TexturePtr emblem_picture;
  // A kept design to start from (a design file, or a PNG logo carrying one), and the design
  // read from it once before any engine is built (LogoMaker). The options change it from there.
  std::filesystem::path design_file;
  std::optional<DesignKeepsake> design;
  // Where the logo's own design is written too; empty: nowhere.
  std::filesystem::path save_design;
  // .png or .jpg (.jpeg), any case: the format follows the ending.
  std::filesystem::path output;
  // A PNG without the capture area's background, as the PNG export draws it.
  bool transparent = false;
  // The sides of the picture, in pixels.
  int size = 1080;

  // True for a font or emblem given as a file rather than by name.
  static bool names_a_file(const std::string& value, std::initializer_list<const char*> endings);
};

}  // namespace brenvale
