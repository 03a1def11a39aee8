// The EFFECTS drop-down's behaviour: a page for each effect of the logo text (shadow, glow,
// second outline, extrusion), chosen by its tab, with a switch that turns the effect on or
// off, the colour from a swatch or a hex code, and a slider for each of its numbers. It writes
// the label's effects, where the design's history reads them; when something else changes
// them (undo, redo, a design put back) the controls follow.
#pragma once

#include <array>
#include <string>

#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/TextEffects.hpp"

namespace brenvale {

class Node;
class RichTextLabel;
class Slider;
class TextField;
class TextView;

class EffectsEditor : public Cloneable<EffectsEditor> {
 public:
  enum class Kind { Shadow, Glow, Outline2, Extrusion };
  static constexpr int kKinds = 4;
  static constexpr int kMostNumbers = 3;

  // One effect's controls, set by the designer; a page has as many sliders as its effect has
  // numbers, in the order numbers() gives them.
  struct Page {
    Handle<Node> page;    // shown while its effect is chosen
    Handle<Node> tab;     // its child "Lit" shows while the effect is chosen
    Handle<Node> toggle;  // its child "Lit" shows while the effect is on; "Label" reads ON, OFF
    std::array<Handle<Slider>, kMostNumbers> sliders;
    std::array<Handle<TextView>, kMostNumbers> values;
  };
  std::array<Page, kKinds> pages;
  // A code to give the chosen effect; empty, its placeholder shows the effect's own colour.
  Handle<TextField> hexfield;
  Handle<TextView> message;    // why a code was refused
  Handle<RichTextLabel> text;  // the logo text

  // The names of the effects' numbers, and their ranges, by kind; empty names past the last.
  static std::array<const char*, kMostNumbers> numbers(Kind kind);
  static std::array<EffectRange, kMostNumbers> ranges(Kind kind);
  // Pointers to the numbers of one effect of e, by kind (null past the last), its switch and
  // its colour.
  static std::array<float*, kMostNumbers> fields(TextEffects& e, Kind kind);
  static bool& on(TextEffects& e, Kind kind);
  static Color& colour(TextEffects& e, Kind kind);

  Kind chosen() const { return chosen_; }
  void choose(Kind kind);
  void toggle(Kind kind);
  // The chosen effect takes c.
  void set_colour(Color c);
  // The chosen effect takes the colour of a hex code; a code that is not one changes nothing
  // but the message. True when it was a colour.
  bool enter_hex(const std::string& code);

  void on_start() override;
  void on_update() override;
  std::string type_name() const override { return "EffectsEditor"; }
  void dump(nlohmann::json& out) const override;

 private:
  // The hex field's placeholder shows the chosen effect's colour.
  void show_code();
  // The controls show e.
  void show(const TextEffects& e);
  // What the sliders say, over the effects as they stand.
  TextEffects from_sliders() const;
  void write(const TextEffects& e);

  Kind chosen_ = Kind::Shadow;
  TextEffects shown_;
};

}  // namespace brenvale
