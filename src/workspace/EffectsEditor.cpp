// Effects from the controls to the label, and back when the label changed otherwise.
#include "workspace/EffectsEditor.hpp"

#include <cstdio>

#include "platform/core/Json.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/Slider.hpp"
#include "platform/engine/ui/TextField.hpp"
#include "platform/engine/ui/TextView.hpp"
#include "workspace/HexColour.hpp"

namespace brenvale {

namespace {

// Keeps the effect controls and the label's effects in step by comparing both with shown_, the
// effects last put on the controls. Each on_update() checks the label first, and only if that is
// unchanged reads the sliders and writes a difference to the label. Switches and colours go out at
// once through toggle() and set_colour(), which start from from_sliders() and end in write().
// write() sets the label and calls show(), the one place that sets shown_.
constexpr EffectsEditor::Kind kAll[] = {EffectsEditor::Kind::Shadow, EffectsEditor::Kind::Glow,
                                        EffectsEditor::Kind::Outline2,
                                        EffectsEditor::Kind::Extrusion};

// The enum value is the position in pages and in dump()'s kNames, Shadow being 0 and Extrusion 3,
// so reordering Kind gives the pages to other effects.
int index(EffectsEditor::Kind kind) {
  return static_cast<int>(kind);
}

void show_lit(const Handle<Node>& button, bool lit) {
  if (!button) return;
  if (Node* l = button->find("Lit")) l->set_active(lit);
}

// An angle in whole degrees, other numbers with two decimals.
std::string shown(const char* name, float v) {
  char out[32];
  // Compared as text, since == on two const char* would compare addresses; name must not be null.
  // An angle of 44.6 reads 45 with a degree sign, any other number such as 0.5 reads 0.50.
  if (std::string(name) == "angle") {
    std::snprintf(out, sizeof out, "%.0f\xC2\xB0", static_cast<double>(v));
  } else {
    std::snprintf(out, sizeof out, "%.2f", static_cast<double>(v));
  }
  return out;
}

// What pick gives of the effect of kind in e, each effect being of a type of its own.
template <class Pick>
decltype(auto) of_kind(TextEffects& e, EffectsEditor::Kind kind, Pick pick) {
  // decltype(auto) passes on the reference that pick returns, so on() and colour() can write into
  // e; plain auto would return a copy.
  switch (kind) {
    case EffectsEditor::Kind::Glow:
      return pick(e.glow);
    case EffectsEditor::Kind::Outline2:
      return pick(e.outline2);
    case EffectsEditor::Kind::Extrusion:
      return pick(e.extrusion);
    case EffectsEditor::Kind::Shadow:
      break;
  }
  return pick(e.shadow);
}

}  // namespace

// Entry i here, in ranges() and in fields() is the same number of the effect, as is slider i of
// its page, so a new order in one needs the same in the others.
std::array<const char*, EffectsEditor::kMostNumbers> EffectsEditor::numbers(Kind kind) {
  switch (kind) {
    case Kind::Shadow:
      return {"angle", "distance", "softness"};
    case Kind::Glow:
      return {"size", "strength", nullptr};
    case Kind::Outline2:
      return {"width", nullptr, nullptr};
    case Kind::Extrusion:
      return {"depth", "angle", nullptr};
  }
  return {};
}

std::array<EffectRange, EffectsEditor::kMostNumbers> EffectsEditor::ranges(Kind kind) {
  switch (kind) {
    case Kind::Shadow:
      return {TextShadow::kAngle, TextShadow::kDistance, TextShadow::kSoftness};
    case Kind::Glow:
      return {TextGlow::kSize, TextGlow::kStrength, EffectRange{}};
    case Kind::Outline2:
      return {TextOutline2::kWidth, EffectRange{}, EffectRange{}};
    case Kind::Extrusion:
      return {TextExtrusion::kDepth, TextExtrusion::kAngle, EffectRange{}};
  }
  return {};
}

// The pointers lead into e: they last no longer than e does, and writing through them changes it.
std::array<float*, EffectsEditor::kMostNumbers> EffectsEditor::fields(TextEffects& e, Kind kind) {
  switch (kind) {
    case Kind::Shadow:
      return {&e.shadow.angle, &e.shadow.distance, &e.shadow.softness};
    case Kind::Glow:
      return {&e.glow.size, &e.glow.strength, nullptr};
    case Kind::Outline2:
      return {&e.outline2.width, nullptr, nullptr};
    case Kind::Extrusion:
      return {&e.extrusion.depth, &e.extrusion.angle, nullptr};
  }
  return {};
}

bool& EffectsEditor::on(TextEffects& e, Kind kind) {
  return of_kind(e, kind, [](auto& effect) -> bool& { return effect.on; });
}

Color& EffectsEditor::colour(TextEffects& e, Kind kind) {
  return of_kind(e, kind, [](auto& effect) -> Color& { return effect.colour; });
}

void EffectsEditor::on_start() {
  if (hexfield) {
    // The handler holds a handle, not a bare this, so an edit that ends after the editor is gone
    // does nothing.
    hexfield->on_end_edit([self = Handle<EffectsEditor>(this)](const std::string& code) {
      if (self) self->enter_hex(code);
    });
  }
  // show() comes first because it fills shown_, from which choose() takes the colour for the
  // placeholder.
  show(text ? text->effects() : TextEffects{});
  choose(chosen_);
}

void EffectsEditor::on_update() {
  if (!text) return;
  // Put back by the history, or set by code: the controls follow the label.
  if (text->effects() != shown_) return show(text->effects());
  const TextEffects e = from_sliders();
  if (e != shown_) write(e);
}

void EffectsEditor::choose(Kind kind) {
  chosen_ = kind;
  for (Kind k : kAll) {
    const Page& p = pages[static_cast<std::size_t>(index(k))];
    if (p.page) p.page->set_active(k == kind);
    show_lit(p.tab, k == kind);
  }
  if (message) message->set_text("");
  show_code();
}

void EffectsEditor::show_code() {
  Node* placeholder = hexfield ? hexfield->placeholder() : nullptr;
  TextView* view = placeholder ? placeholder->get_component<TextView>() : nullptr;
  if (!view) return;
  TextEffects e = shown_;
  view->set_text(HexColour::format(colour(e, chosen_)));
}

void EffectsEditor::toggle(Kind kind) {
  if (!text) return;
  // Starting from the sliders keeps a move that on_update() has not yet written.
  TextEffects e = from_sliders();
  on(e, kind) = !on(e, kind);
  write(e);
}

void EffectsEditor::set_colour(Color c) {
  if (!text) return;
  TextEffects e = from_sliders();
  colour(e, chosen_) = c;
  write(e);
  show_code();
}

bool EffectsEditor::enter_hex(const std::string& code) {
  HexColour::Parsed parsed = HexColour::parse(code);
  if (message) message->set_text(parsed.colour ? "" : parsed.error);
  // A refused code returns before the field is emptied.
  if (!parsed.colour) return false;
  set_colour(*parsed.colour);
  // The code shows in the empty field's place, so the next one is typed afresh.
  if (hexfield) hexfield->set_text("");
  return true;
}

// The sliders of all four effects are read, not just the chosen one's. Switches, colours and
// numbers without a slider keep the label's values.
TextEffects EffectsEditor::from_sliders() const {
  TextEffects e = text ? text->effects() : TextEffects{};
  for (Kind k : kAll) {
    const Page& p = pages[static_cast<std::size_t>(index(k))];
    auto f = fields(e, k);
    for (int i = 0; i < kMostNumbers; ++i)
      if (f[static_cast<std::size_t>(i)] && p.sliders[static_cast<std::size_t>(i)])
        *f[static_cast<std::size_t>(i)] = p.sliders[static_cast<std::size_t>(i)]->value();
  }
  return e;
}

// text is used without a test, so callers check it first.
void EffectsEditor::write(const TextEffects& e) {
  text->set_effects(e);
  show(e);
}

void EffectsEditor::show(const TextEffects& shown_effects) {
  shown_ = shown_effects;
  TextEffects e = shown_effects;
  for (Kind k : kAll) {
    const Page& p = pages[static_cast<std::size_t>(index(k))];
    show_lit(p.toggle, on(e, k));
    if (p.toggle)
      if (Node* label = p.toggle->find("Label"))
        label->get_component<TextView>()->set_text(on(e, k) ? "ON" : "OFF");
    auto f = fields(e, k);
    auto names = numbers(k);
    for (std::size_t i = 0; i < kMostNumbers; ++i) {
      // A null field goes with a null name, from which shown() could not build a string.
      if (!f[i]) continue;
      if (p.sliders[i]) p.sliders[i]->set_value(*f[i]);
      if (p.values[i]) p.values[i]->set_text(shown(names[i], *f[i]));
    }
  }
}

// Reports shown_, so a change made on the label by other code appears here only after the next
// on_update().
void EffectsEditor::dump(nlohmann::json& out) const {
  static constexpr const char* kNames[] = {"shadow", "glow", "outline2", "extrusion"};
  out["chosen"] = kNames[index(chosen_)];
  TextEffects e = shown_;
  for (Kind k : kAll) out[kNames[index(k)]]["on"] = on(e, k);
}

}  // namespace brenvale
