// Checking a design field by field.
#include "history/DesignLimits.hpp"

#include <algorithm>
#include <cmath>

#include "history/EffectsJson.hpp"
#include "platform/core/PlainText.hpp"
#include "platform/core/RegularFile.hpp"
#include "platform/core/Utf8.hpp"
#include "platform/engine/text/FontAsset.hpp"

namespace brenvale {

namespace {

// Collects the changes of one design, or of a part of it (S: the emblem's placement), whose
// fields are named with prefix.
template <class S>
class Fitter {
 public:
  // Holds references: s is changed in place, and several fitters can add to the same notes, which
  // keeps the lines in the order of the checks. The prefix tells parts apart, so "bend" with
  // "tagline." is reported as "tagline.bend".
  Fitter(S& s, const S& first, std::vector<std::string>& notes, std::string prefix = "")
      : s_(s), first_(first), notes_(notes), prefix_(std::move(prefix)) {}

  // The field at member takes first's value unless fits holds; why says what was wrong.
  template <class T, class Fits, class Why>
  void keep_if(T S::*member, const char* name, Fits fits, Why why) {
    if (fits(s_.*member)) return;
    // The note is made before the value is replaced, since why has to describe the refused one.
    notes_.push_back("\"" + prefix_ + name + "\" " + why(s_.*member) +
                     "; it takes the first design's value");
    // The value from first is copied without being put through fits, so first has to be a design
    // that already lies within the limits.
    s_.*member = first_.*member;
  }
  // Both ends of the range fit. Infinity, which a stored number past a float's range is read as,
  // fails against finite ends, and so does NaN.
  void number(float S::*member, const char* name, Range r) {
    keep_if(
        member, name, [&](float v) { return r.holds(v); },
        [&](float v) {
          return PlainText::number(v) + " is outside " + PlainText::number(r.min) + " to " +
                 PlainText::number(r.max);
        });
  }
  void cut(std::string S::*member, const char* name, std::size_t characters) {
    // Counting and cutting work on decoded characters, not bytes, so a character of several bytes
    // is not split. With 30 allowed, 31 times "é" is 62 bytes but counts as 31, and the first 30
    // are encoded again.
    std::u32string text = Utf8::decode(s_.*member);
    if (text.size() <= characters) return;
    notes_.push_back("\"" + prefix_ + name + "\" of " + std::to_string(text.size()) +
                     " characters is cut to its first " + std::to_string(characters));
    std::string kept;
    for (std::size_t i = 0; i < characters; ++i) kept += Utf8::encode(text[i]);
    s_.*member = std::move(kept);
  }

 private:
  S& s_;
  const S& first_;
  std::vector<std::string>& notes_;
  std::string prefix_;
};

// An empty path stands for the engine's default font, so there is no file to check.
bool font_fits(const std::string& font) {
  return font.empty() || RegularFile::check(font, FontAsset::kMaxFileBytes).ok();
}

// Runs the check a second time to get its message, because keep_if hands over only the value; this
// happens only for a font already refused.
std::string font_fault(const std::string& font) {
  return font + " cannot be used: " + RegularFile::check(font, FontAsset::kMaxFileBytes).error();
}

bool channels_fit(Color c) {
  const Range unit{0, 1};
  return unit.holds(c.r) && unit.holds(c.g) && unit.holds(c.b) && unit.holds(c.a);
}

bool colours_fit(const ColorGradient& g) {
  return channels_fit(g.top_left) && channels_fit(g.top_right) && channels_fit(g.bottom_left) &&
         channels_fit(g.bottom_right);
}

// One axis out of range fails the whole vector, and keep_if then replaces all three components,
// not just the bad one.
bool components_fit(Vec3 v, Range r) {
  return r.holds(v.x) && r.holds(v.y) && r.holds(v.z);
}

// A turn is a quaternion of length 1 (within what floats written and read again keep).
bool is_turn(Quaternion q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Accepts lengths between about 0.999 and 1.001. An all-zero quaternion has length 0 and is
  // refused; a NaN component makes the comparison false and is refused too.
  return std::abs(length - 1) < 1e-3f;
}

// The shape that goes with wrap: warp itself where it may, else the arc or the squeeze.
WarpShape with_wrap(WarpShape warp, bool wrap) {
  // Without wrap the answer is the squeeze whatever warp says. With wrap, a circle or wave stays
  // as it is and only the squeeze turns into the arc.
  if (!wrap) return WarpShape::Squeeze;
  return warp == WarpShape::Squeeze ? WarpShape::Arc : warp;
}

void fit_emblem(const DesignLimits& limits, EmblemPlacement& e, const EmblemPlacement& first,
                std::vector<std::string>& notes) {
  // e is a part of the design being fitted, so the changes land in that design directly.
  Fitter f(e, first, notes, "emblem.");
  f.keep_if(
      &EmblemPlacement::offset, "offset",
      [&](Vec2 v) { return limits.emblem_offset.holds(v.x) && limits.emblem_offset.holds(v.y); },
      [&](Vec2 v) {
        return "(" + PlainText::number(v.x) + ", " + PlainText::number(v.y) + ") is outside " +
               PlainText::number(limits.emblem_offset.min) + " to " +
               PlainText::number(limits.emblem_offset.max);
      });
  f.number(&EmblemPlacement::scale, "scale", limits.emblem_scale);
  f.number(&EmblemPlacement::turn, "turn", limits.emblem_turn);
  // A design without a tint fits; the test for an empty optional has to come before the channels
  // are looked at.
  f.keep_if(
      &EmblemPlacement::tint, "tint",
      [](const std::optional<Color>& c) { return !c || channels_fit(*c); },
      [](const std::optional<Color>&) { return std::string("has a channel outside 0 to 1"); });
}

}  // namespace

void DesignLimits::fit_shape(DesignState& s, const DesignState& first,
                             std::vector<std::string>& notes) const {
  TextShape& shape = s.shape;
  // Done by hand, not with keep_if, because that would replace the whole shape: a bad spacing
  // would cost the design its warp as well.
  if (!spacing.holds(shape.spacing)) {
    notes.push_back("\"shape\" spacing " + PlainText::number(shape.spacing) + " is outside " +
                    PlainText::number(spacing.min) + " to " + PlainText::number(spacing.max) +
                    "; it takes the first design's value");
    shape.spacing = first.shape.spacing;
  }
  // The warp follows the design's own wrap and is not taken from first, which may be in the other
  // mode. A squeeze stored with wrap true becomes the arc even when first shows a squeeze.
  const WarpShape wanted = with_wrap(shape.warp, s.wrap);
  if (wanted == shape.warp) return;
  notes.push_back(std::string("\"shape\" warp ") + warp_shape_name(shape.warp) +
                  " does not go with \"wrap\" " + (s.wrap ? "true" : "false") + "; it takes " +
                  warp_shape_name(wanted));
  shape.warp = wanted;
}

std::vector<std::string> DesignLimits::fit(DesignState& s, const DesignState& first) const {
  std::vector<std::string> notes;
  Fitter f(s, first, notes);
  f.cut(&DesignState::typed, "typed", typed_characters);
  // The two texts are cut separately, each to its own length: with 30 typed characters allowed,
  // the drawn text may hold 90.
  f.cut(&DesignState::text, "text", typed_characters * kCapitalGrowth);
  f.keep_if(&DesignState::font, "font", font_fits, font_fault);
  // When presets is empty, as in limits built without a workspace, every name but the empty one is
  // refused.
  f.keep_if(
      &DesignState::preset, "preset",
      [&](const std::string& name) {
        return name.empty() || std::find(presets.begin(), presets.end(), name) != presets.end();
      },
      [](const std::string& name) { return "\"" + name + "\" is no layout"; });
  // A single bad channel in one corner replaces the gradient of all four corners.
  f.keep_if(&DesignState::colours, "colours", colours_fit,
            [](const ColorGradient&) { return std::string("hold a channel outside 0 to 1"); });
  f.keep_if(&DesignState::outline, "outline", channels_fit,
            [](Color) { return std::string("has a channel outside 0 to 1"); });
  f.number(&DesignState::outline_width, "outline_width", outline_width);
  f.number(&DesignState::bend, "bend", bend);
  f.number(&DesignState::width, "width", width);
  f.number(&DesignState::height, "height", height);
  f.keep_if(
      &DesignState::position, "position", [&](Vec2 p) { return positions.contains(p); },
      [](Vec2 p) {
        return "(" + PlainText::number(p.x) + ", " + PlainText::number(p.y) +
               ") puts the text's centre outside the area";
      });
  f.keep_if(&DesignState::rotation, "rotation", is_turn,
            [](Quaternion) { return std::string("is no turn (not of length 1)"); });
  f.keep_if(
      &DesignState::scale, "scale", [&](Vec3 v) { return components_fit(v, scale); },
      [&](Vec3) {
        return "is outside " + PlainText::number(scale.min) + " to " + PlainText::number(scale.max);
      });
  f.keep_if(
      &DesignState::wanted_scale, "wanted_scale", [&](Vec3 v) { return components_fit(v, pinch); },
      [&](Vec3) {
        return "is outside " + PlainText::number(pinch.min) + " to " + PlainText::number(pinch.max);
      });
  // An empty fault string means the effects are in range; otherwise the same string ends the note.
  f.keep_if(
      &DesignState::effects, "effects",
      [](const TextEffects& e) { return EffectsJson::fault(e).empty(); },
      [](const TextEffects& e) { return "are out of range: " + EffectsJson::fault(e); });
  // The shape, emblem and tag line are fitted after the plain fields, each against the same part
  // of first. Nothing above changes s.wrap, so fit_shape sees the mode as it was stored.
  fit_shape(s, first, notes);
  fit_emblem(*this, s.emblem, first.emblem, notes);
  fit_tagline(s.tagline, first.tagline, notes);
  return notes;
}

// Text lengths come from this object, so they follow the entry field's limit, while the numeric
// ranges are constants of TaglineState.
void DesignLimits::fit_tagline(TaglineState& t, const TaglineState& first,
                               std::vector<std::string>& notes) const {
  Fitter f(t, first, notes, "tagline.");
  f.cut(&TaglineState::typed, "typed", typed_characters);
  f.cut(&TaglineState::text, "text", typed_characters * kCapitalGrowth);
  f.keep_if(&TaglineState::font, "font", font_fits, font_fault);
  f.keep_if(&TaglineState::colour, "colour", channels_fit,
            [](Color) { return std::string("has a channel outside 0 to 1"); });
  f.number(&TaglineState::spacing, "spacing",
           {TaglineState::kLeastSpacing, TaglineState::kMostSpacing});
  // The bound holds for each axis on its own, so the allowed area is a square: a position of (far,
  // far) still fits.
  const float far = TaglineState::kFarthest;
  f.keep_if(
      &TaglineState::position, "position",
      [far](Vec2 p) {
        return Range{-far, far}.holds(p.x) && Range{-far, far}.holds(p.y);
      },
      [far](Vec2 p) {
        return "(" + PlainText::number(p.x) + ", " + PlainText::number(p.y) + ") is more than " +
               PlainText::number(far) + " from the text";
      });
  f.number(&TaglineState::size, "size", {TaglineState::kLeastSize, TaglineState::kMostSize});
  f.number(&TaglineState::bend, "bend", {-TaglineState::kMostBend, TaglineState::kMostBend});
}

}  // namespace brenvale
