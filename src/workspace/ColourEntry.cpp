// Custom colours: the entry's targets, its hex code and picker, and the outline.
#include "workspace/ColourEntry.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/HexColour.hpp"
#include "workspace/HsvPicker.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/switchcolor.hpp"

namespace brenvale {

namespace {

// A colour from the picker or the hex field is applied to the target, then read back from the text
// and shown in the swatch, picker and field. Each frame on_update also compares the mode, the
// target's colour and the outline width with what was last shown, so changes made elsewhere appear
// here. The remembered values shown_, seen_width_ and slider_width_ keep the entry from taking its
// own writes for outside changes. The mode is followed first, because it can change the target
// whose colour is compared next.
constexpr const char* kTargetNames[] = {"Fill", "Top", "Bottom", "Outline"};

// The order of Target must match kTargetNames and choices, which are both indexed by it.
std::size_t index(ColourEntry::Target t) {
  return static_cast<std::size_t>(t);
}

}  // namespace

void ColourEntry::on_start() {
  ui = engine()->find_component<Uimanager>(true);
  Handle<ColourEntry> self = this;
  if (picker)
    picker->on_change([self](const HsvColour& hsv) {
      if (self) self->pick(hsv);
    });
  if (hexfield) {
    hexfield->on_end_edit([self](const std::string& text) {
      if (self) self->enter_hex(text);
    });
    hexfield->on_value_changed([self](const std::string& text) {
      if (self) self->typed(text);
    });
  }
  if (outlinewidth) {
    // The range is set before the first on_update, which writes the material's width into the
    // slider.
    outlinewidth->set_min_value(0);
    outlinewidth->set_max_value(kWidestOutline);
  }
  target_ = in_mode(target_);
  on_update();
}

void ColourEntry::on_update() {
  follow_mode();
  follow_text();
  follow_width();
}

// With the gradient on, Fill becomes Top and Bottom stays; with it off, Top and Bottom become
// Fill. The outline exists in both modes.
ColourEntry::Target ColourEntry::in_mode(Target t) const {
  if (t == Target::Outline) return t;
  if (!switchcolor::gradiant) return Target::Fill;
  return t == Target::Bottom ? Target::Bottom : Target::Top;
}

void ColourEntry::choose(Target t) {
  target_ = in_mode(t);
  clear_message();
  light_choices();
  show(current(target_), true);
}

Color ColourEntry::current(Target t) const {
  RichTextLabel* text = ui ? ui->maintext.get() : nullptr;
  if (!text) return {1, 1, 1, 1};
  if (t == Target::Outline) {
    MaterialPtr m = text->material();
    return m ? m->color("_OutlineColor") : Color{0, 0, 0, 0};
  }
  const ColorGradientPtr& g = text->color_gradient();
  if (!g) return {1, 1, 1, 1};
  // The left corner stands for the whole end; Fill reads the top one.
  return t == Target::Bottom ? g->bottom_left : g->top_left;
}

void ColourEntry::pick(const HsvColour& hsv) {
  // The picker takes the HSV value itself, and show is told not to move it: going through RGB
  // would lose the hue of a grey or black.
  if (picker) picker->set_hsv(hsv);
  clear_message();
  apply(hsv.to_rgb());
  show(current(target_), false);
}

bool ColourEntry::enter_hex(const std::string& text) {
  HexColour::Parsed parsed = HexColour::parse(text);
  // Written for accepted codes too, so an earlier refusal does not stay on screen.
  if (message) message->set_text(parsed.error);
  if (!parsed.colour) return false;
  // Leaving the field with the code it showed is no edit: the target keeps its colour as it
  // is (a gradient's next end, the markers), and only the code's form is tidied.
  Color c = *parsed.colour;
  if (HexColour::format(c) != HexColour::format(current(target_))) apply(c);
  show(current(target_), true);
  return true;
}

void ColourEntry::set_outline_width(float width) {
  RichTextLabel* text = ui ? ui->maintext.get() : nullptr;
  MaterialPtr m = text ? text->material() : nullptr;
  // NaN must be stopped here, since clamp would let it through to the material.
  if (!m || !std::isfinite(width)) return;
  width = std::clamp(width, 0.0f, kWidestOutline);
  m->set_float("_OutlineWidth", width);
  Color outline = m->color("_OutlineColor");
  if (width > 0 && outline.a <= 0)
    m->set_color("_OutlineColor", {outline.r, outline.g, outline.b, 1});
  // Remembered as seen, so follow_width does not take this change for one made elsewhere.
  seen_width_ = width;
  if (!outlinewidth) return;
  outlinewidth->set_value(width);
  // Read back, not copied from width: if the slider adjusts the value, the difference must not
  // look like a finger's move.
  slider_width_ = outlinewidth->value();
}

void ColourEntry::apply(Color c) {
  if (target_ != Target::Outline) return apply_to_text(c);
  RichTextLabel* text = ui ? ui->maintext.get() : nullptr;
  if (MaterialPtr m = text ? text->material() : nullptr) m->set_color("_OutlineColor", c);
}

// The swatch's tap sets the half the mode's next tap would: which end is asked for decides.
void ColourEntry::apply_to_text(Color c) {
  assert(swatch && "a colour entry needs its swatch");
  if (!swatch) return;
  ImageView* face = swatch->node().get_component<ImageView>();
  if (!face) return;
  // The colour must be on the image before changecol, which applies what the image shows.
  face->set_color(c);
  if (target_ == Target::Top) switchcolor::selectednumber = 1;
  if (target_ == Target::Bottom) switchcolor::selectednumber = 2;
  swatch->changecol();
}

void ColourEntry::show(Color c, bool move_picker) {
  // Set first, so follow_text finds no difference next frame and does not show the same colour
  // again.
  shown_ = c;
  // The swatch shows the text colour it would give again; the outline's is the card's own.
  ImageView* face = swatch ? swatch->node().get_component<ImageView>() : nullptr;
  if (face && target_ != Target::Outline) face->set_color(c);
  if (move_picker && picker) picker->set_hsv(HsvColour::from_rgb(c));
  // A field being edited keeps what the user has typed so far.
  if (!hexfield || hexfield->focused()) return;
  // Off while the code is written, so that typed ignores a change notice caused by set_text
  // itself.
  untouched_ = false;
  written_ = HexColour::format(c);
  hexfield->set_text(written_);
  untouched_ = true;
}

void ColourEntry::typed(const std::string& text) {
  if (!untouched_) return;
  // Cleared before set_text, so a nested notice returns at once. If written_ is "FF8800" and the
  // text becomes "FF88001", the field is left with "1"; a deletion or an insertion in the middle
  // stays as typed.
  untouched_ = false;
  if (text.size() > written_.size() && text.starts_with(written_))
    hexfield->set_text(text.substr(written_.size()));
}

void ColourEntry::clear_message() {
  if (message) message->set_text("");
}

void ColourEntry::light_choices() {
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] && choices[i]->child(0)) choices[i]->child(0)->set_active(i == index(target_));
}

void ColourEntry::follow_mode() {
  const bool gradient = switchcolor::gradiant;
  if (choices[0]) choices[0]->set_active(!gradient);
  for (Target t : {Target::Top, Target::Bottom})
    if (choices[index(t)]) choices[index(t)]->set_active(gradient);
  // True after the mode changed under the target, such as Bottom when the gradient is switched
  // off; choose then moves it to Fill and shows that colour.
  if (in_mode(target_) != target_) {
    choose(target_);
  } else {
    light_choices();
  }
}

// A swatch, a preset or a font may have changed the target's colour since it was shown.
void ColourEntry::follow_text() {
  Color now = current(target_);
  if (now != shown_) show(now, true);
}

// The slider moved by a finger goes on the material; a width changed elsewhere moves it.
void ColourEntry::follow_width() {
  RichTextLabel* text = ui ? ui->maintext.get() : nullptr;
  MaterialPtr m = text ? text->material() : nullptr;
  if (!m || !outlinewidth) return;
  // Empty on the first pass, so the slider's starting value is not taken for a move and cannot
  // overwrite the material's width. Later, a moved slider wins over a material change in the same
  // frame.
  if (slider_width_ && outlinewidth->value() != *slider_width_)
    return set_outline_width(outlinewidth->value());
  float width = m->float_value("_OutlineWidth");
  if (seen_width_ && width == *seen_width_) return;
  seen_width_ = width;
  outlinewidth->set_value(width);
  // If the slider holds 0.6 for a material width of 0.8, 0.6 is remembered, and the material keeps
  // 0.8 until the slider is moved.
  slider_width_ = outlinewidth->value();
}

void ColourEntry::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("target", kTargetNames[index(target_)])
      .field("current", current(target_))
      .field("hex", HexColour::format(current(target_)))
      .field("swatch", swatch)
      .field("picker", picker)
      .field("hexfield", hexfield)
      .field("outlinewidth", outlinewidth)
      .field("ui", ui);
}

}  // namespace brenvale
