// The editor's controls as a program works them: each call does what a tap or a slide on
// that control does (its own bindings and listeners run), so a design made here is the one a
// person makes in the window. A value a control cannot take is refused with the reason, and
// the editor is left as it was. `brenvale make` composes its logos through this.
#pragma once

#include <string>
#include <vector>

#include "history/EmblemPlacement.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/TextEffects.hpp"
#include "warp/WarpShape.hpp"

namespace brenvale {

class Engine;
class Node;
class Tagline;

class EditorControls {
 public:
  // The built-in emblems' category, as its button is named.
  static constexpr const char* kBuiltinCategory = "Builtin";
  // The warp sliders, by their rows.
  static constexpr const char* kBend = "Bend";
  static constexpr const char* kWidth = "Width";
  static constexpr const char* kHeight = "Height";
  static constexpr const char* kSpacing = "Spacing";

  // engine runs the editor screen; it must outlive this.
  explicit EditorControls(Engine& engine);

  // Every call below that can be refused returns the refusal, success when the control took
  // the value.

  // Types text into the text field and taps SET; refused when longer than the field holds.
  Result<void> set_text(const std::string& text);
  // Taps the font's swatch, giving it one at the end of the row first when it has none.
  Result<void> choose_font(const FontAssetPtr& font);
  // The swatch whose font is named so (case aside), or whose name starts with name and a
  // space ("Bebas Neue" for "Bebas Neue Bold"): the row's name for a display face, or the
  // name its file gives.
  Result<void> choose_font_named(const std::string& name);
  // Taps the layout's page button, then the layout.
  Result<void> apply_preset(const std::string& name);
  // ONE COLOUR, then a swatch showing c.
  void one_colour(Color c);
  // GRADIENT, then a swatch showing top and one showing bottom.
  void gradient(Color top, Color bottom);
  // Taps the mode switch when the mode in force is not the one asked for.
  void set_warp_mode(bool arc);
  // The arc and the squeeze as set_warp_mode sets them; the circle and the wave by a tap on
  // their names, when they are not in force.
  void set_warp_shape(WarpShape shape);
  // Puts the slider of the row (kBend, kWidth, kHeight, kSpacing) at value; the bend only in
  // wrap mode (the arc, the circle, the wave).
  Result<void> slide(const char* row, float value);
  // CUSTOM, when the custom colour card is down. Its entry takes colours from the next frame.
  void show_custom_colours();
  // On the card: OUTLINE, then c's code into the hex field and SET; refused as the card
  // refuses a code.
  Result<void> outline(Color c);
  // The card's width slider at width; the entry puts it on the outline at the next frame.
  Result<void> outline_width(float width);
  // In the EFFECTS drop-down, for each effect that effects turns on: its tab, its switch, its
  // colour's code and SET, and its sliders; the editor puts them on the text at the next
  // frame. Refused as the controls refuse a value.
  Result<void> set_effects(const TextEffects& effects);
  // The logo picture takes picture, as an emblem's tap gives it.
  void set_emblem(TexturePtr picture);
  // The emblem takes p: FRONT or BEHIND tapped, then its place, size, turn and tint put on it
  // as a design put back by undo puts them (any tint, not only the swatches').
  void place_emblem(const EmblemPlacement& p);

  // Emblems come in two taps: the category, then its emblem once its button has its picture.
  // True once the category's button takes taps (a catalog one after its icon arrived).
  bool category_ready(const std::string& name) const;
  // Taps the category; refused when it is locked behind an advert or there is none of that
  // name (the ones there are listed).
  Result<void> open_category(const std::string& name);
  // The number of emblems the open category lists; 0 while it has none.
  int emblem_count() const;
  // True once the open category's emblem number (from 1) has its picture and takes taps.
  bool emblem_ready(int number) const;
  Result<void> choose_emblem(int number);
  // The category names that take taps now, the built-in one first.
  std::vector<std::string> category_names() const;

  // The fonts of the row, as choose_font_named takes them (display faces by the row's name).
  std::vector<std::string> font_names() const;
  // The layouts, as apply_preset takes them.
  static std::vector<std::string> preset_names();
  // True while a panel moves or a drop-down opens: what is drawn is still changing.
  bool moving() const;

  // The tag line's controls in the layout drop-down.
  // Types text into the tag line's field and taps SET TAG; refused when longer than it holds.
  Result<void> set_tagline(const std::string& text);
  // Taps the tag line's FONT until it shows the font named so (as choose_font_named matches
  // names); refused, with the names, when it never does.
  Result<void> choose_tagline_font_named(const std::string& name);
  // The tag line takes font, one opened as the font row's own are (a font file).
  void choose_tagline_font(const FontAssetPtr& font);
  // The tag line takes c (any colour: the window's COLOUR steps through the swatches').
  void tagline_colour(Color c);

 private:
  Node& find(const std::string& path) const;
  Node* category_button(const std::string& name) const;
  Node* emblem_button(int number) const;
  void tap(Node& node) const;
  Tagline* tagline() const;
  // The slider of node at value, what naming it in a refusal.
  Result<void> set_slider(Node& node, const std::string& what, float value);
  // Swatch1 shows c and is tapped, as a swatch of that colour would be.
  void tap_colour(Color c);

  Engine& engine_;
};

}  // namespace brenvale
