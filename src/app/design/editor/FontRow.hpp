// The styling step's font row: a swatch per font (the display fonts, then the person's own)
// in columns of three that scroll sideways (three columns in view, so the first nine fonts),
// and the chosen font's name above them. A tap on a swatch gives the logo text its font and moves
// the mark to it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

class Node;
struct EditorParts;

class FontRow {
 public:
  // Most swatches the row shows; a font past them is left out, with a log line.
  static constexpr std::size_t kMostFonts = 30;

  // Builds "Fonts" in panel with a swatch "Scroll/Content/Font1", "Font2" ... for each of
  // parts.fonts, the first marked; the swatches' selectors give the fonts to parts.maintext.
  static Node& build(Node& panel, EditorParts& parts);
  // The swatch of font in a built row: the one already there, else a new one at the end, laid
  // out with the others. Null, the row unchanged, when the row is full.
  static Node* add(Node& row, const FontAssetPtr& font);
  // The swatches of a built row, in order.
  static std::vector<Node*> swatches(Node& row);
  // The swatch of font in the row; null when it has none.
  static Node* swatch_of(Node& row, const FontAssetPtr& font);
  // Marks font's swatch and names it above the row, as a tap on it does; a font the row
  // lacks changes nothing.
  static void show_font(Node& row, const FontAssetPtr& font);

 private:
  static Node& make_swatch(Node& row, std::size_t number, const FontAssetPtr& font);
  static void place_swatches(Node& row);
  // What a tap does after the selector: the mark and the name line.
  static void show_chosen(Node& row, Node& chosen);
};

}  // namespace brenvale
