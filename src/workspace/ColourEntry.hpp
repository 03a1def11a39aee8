// The custom colour entry beside the swatches: a hex code, or the hue/saturation/value
// picker, gives a colour to the logo text (its one colour, or the top or bottom of its
// gradient, as the colour mode allows) or to its outline; a slider sets the outline's width
// (0: none). Text colours go through the entry's own swatch, its image taking the colour and
// then its tap, so markers, the indicator and the shared preset behave as for any swatch; the
// outline goes on the font's material. What it shows follows the text when something else
// (a swatch, a preset, a font) changes it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/engine/scene/Component.hpp"
#include "workspace/HsvColour.hpp"

namespace brenvale {

class HsvPicker;
class Node;
class Slider;
class TextField;
class TextView;
class Uimanager;
class switchcolor;

class ColourEntry : public Cloneable<ColourEntry> {
 public:
  // What the entry colours. Fill is the one colour; Top and Bottom the gradient's ends.
  enum class Target { Fill, Top, Bottom, Outline };
  // The widest outline the slider gives, in the material's units (spreads of the field).
  // Wider, the band (centred on the glyph's edge) leaves too little of the fill.
  static constexpr float kWidestOutline = 0.6f;

  // The entry's swatch (its image colour is what its tap applies), set by the designer.
  Handle<switchcolor> swatch;
  Handle<HsvPicker> picker;
  // The hex code's field, and the line under it that says why a code was refused. The code
  // the entry writes there is replaced by the first thing typed, as if it were selected.
  Handle<TextField> hexfield;
  Handle<TextView> message;
  Handle<Slider> outlinewidth;
  // The target buttons, in Target's order. Fill shows in one-colour mode, Top and Bottom in
  // gradient mode; each one's first child is its lit face, shown while it is the target.
  std::array<Handle<Node>, 4> choices;
  // The editor workspace, found in the scene when the screen starts.
  Handle<Uimanager> ui;

  // The target in force; Fill and the ends follow the colour mode.
  Target target() const { return target_; }
  void choose(Target t);
  // Gives the target the colour the picker shows (the picker's listener).
  void pick(const HsvColour& hsv);
  // Gives the target the colour of a hex code; a code that is not one changes nothing but the
  // message. True when the code was a colour.
  bool enter_hex(const std::string& text);
  // The outline's width, clamped to [0, kWidestOutline]. A width on an outline colour that
  // is wholly transparent (a material never given one) makes that colour opaque, so it shows.
  void set_outline_width(float width);

  // The colour the target has on the text now (white without a text).
  Color current(Target t) const;

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "ColourEntry"; }
  void dump(nlohmann::json& out) const override;

 private:
  // Fill in one-colour mode, an end in gradient mode (the top unless the bottom is chosen).
  Target in_mode(Target t) const;
  void apply(Color c);
  void apply_to_text(Color c);
  // Shows the target's colour: picker, hex code (unless it is being typed) and the lit choice.
  void show(Color c, bool move_picker);
  void typed(const std::string& text);
  void clear_message();
  void light_choices();
  void follow_mode();
  void follow_text();
  void follow_width();

  Target target_ = Target::Fill;
  Color shown_{-1, -1, -1, -1};  // the colour last shown or given; none at first
  std::string written_;          // the code last written into the field
  bool untouched_ = false;       // nothing typed since it was written
  // The material's outline width as last seen or given, and the slider's value as last set.
  std::optional<float> seen_width_;
  std::optional<float> slider_width_;
};

}  // namespace brenvale
