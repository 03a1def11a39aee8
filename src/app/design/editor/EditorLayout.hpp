// The editor screen's node trees: the capture area with the emblem and the logo text, the
// text row, and the three steps as sliding panels (logo: categories and assets, with a slot
// for the centre banner; styling: colour, warp and layout drop-downs and fonts; finish: save
// and share), with the saving overlay, the rate prompt, the reward offer and the banner areas.
// It fills the parts that the wiring binds; a card's own looks stay with it, controllers and
// buttons' operations do not.
#pragma once

#include "platform/core/Math.hpp"

namespace brenvale {

class Node;
struct EditorParts;

class EditorLayout {
 public:
  // The capture area's scale on screen.
  static constexpr float kBoxScale = 0.8f;
  // Sides of the capture area and of the emblem in it, in canvas units.
  static constexpr float kBoxSide = 368;
  static constexpr float kLogoSide = 270;
  // The emblem's centre above the area's, and the gesture hint line's height in the area.
  static constexpr float kLogoRise = 22;
  static constexpr float kHintY = 164;
  // What a layout keeps clear of the logo text and the tag line, in the capture area's units
  // (its centre at 0, 0): the emblem's middle (the middle half of its square each way, where
  // its face is) and the gesture hint line at the top.
  static constexpr Rect kEmblemMiddle{-kLogoSide / 4, kLogoRise - kLogoSide / 4, kLogoSide / 2,
                                      kLogoSide / 2};
  static constexpr Rect kHintLine{-170, kHintY - 13, 340, 26};
  // The largest side, in pixels, at which the capture area is exported (`brenvale make`).
  static constexpr int kLargestExport = 4096;
  // Makes the canvas "Editor" under root and everything on it, in drawing order; parts
  // brings the engine, the assets folder and the fonts.
  static Node& build(Node& root, EditorParts& parts);

 private:
  static void build_top_bar(Node& canvas, EditorParts& parts);
  static void build_box(Node& canvas, EditorParts& parts);
  static void build_tagline(Node& holder, EditorParts& parts);
  static void build_text_row(Node& canvas, EditorParts& parts);
  static void build_finish(Node& canvas, EditorParts& parts);
  static void build_banner_areas(Node& canvas, EditorParts& parts);
  static void build_prompts(Node& canvas, EditorParts& parts);
  static void build_saving(Node& canvas, EditorParts& parts);
  static void build_not_saved(Node& canvas, EditorParts& parts);
  // A dimmed card with a title, an action button and a button that closes it; hidden.
  static Node& offer_panel(Node& canvas, const char* name, const char* title, const char* action);
};

}  // namespace brenvale
