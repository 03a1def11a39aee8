// The design state as JSON: colours as [r, g, b, a], vectors as arrays, strings as they are.
#include "history/DesignState.hpp"

#include <tuple>

#include "history/DesignFields.hpp"
#include "history/EffectsJson.hpp"

namespace brenvale {

namespace {

auto compared(const DesignState& s) {
  return std::tie(s.text, s.font, s.preset, s.colours, s.outline, s.outline_width, s.wrap, s.bend,
                  s.width, s.height, s.position, s.rotation.x, s.rotation.y, s.rotation.z,
                  s.rotation.w, s.scale, s.wanted_scale, s.emblem, s.effects, s.shape);
}

using F = DesignFields;

// The fields stored each under its key as need reads it, in the order a record is read: the one
// list that writing and reading walk.
template <class S, class Each>
void stored_as_they_are(S& s, Each each) {
  each("text", s.text);
  each("typed", s.typed);
  each("font", s.font);
  each("preset", s.preset);
  each("top_left", s.colours.top_left);
  each("top_right", s.colours.top_right);
  each("bottom_left", s.colours.bottom_left);
  each("bottom_right", s.colours.bottom_right);
  each("outline", s.outline);
  each("outline_width", s.outline_width);
  each("wrap", s.wrap);
  each("bend", s.bend);
  each("width", s.width);
  each("height", s.height);
  each("position", s.position);
  each("rotation", s.rotation);
  each("scale", s.scale);
  each("wanted_scale", s.wanted_scale);
}

// A part stored under a key of its own, which designs stored before it lack; a refusal is
// told after named.
template <class Part>
void part(JsonReader& r, const char* key, Part& out, const std::string& named,
          const std::string& not_object) {
  if (r.refused() || !r.has(key)) return;
  if (std::optional<JsonMiss> miss = r.need(key, out))
    r.refuse(named + F::record_refusal(*miss, not_object));
}

}  // namespace

bool DesignState::same_design(const DesignState& other) const {
  return compared(*this) == compared(other) && tagline.same_design(other.tagline);
}

nlohmann::json DesignState::to_json() const {
  nlohmann::json j;
  stored_as_they_are(*this, [&j](const char* key, const auto& v) { j[key] = F::json_of(v); });
  j["emblem"] = emblem.to_json();
  j["tagline"] = tagline.to_json();
  j["shape"] = shape.to_json();
  j["effects"] = EffectsJson::write(effects);
  return j;
}

void DesignState::read_json(JsonReader& r) {
  stored_as_they_are(*this, [&r](const char* key, auto& v) { F::need(r, key, v); });
  part(r, "tagline", tagline, "\"tagline\": ", "not an object");
  part(r, "emblem", emblem, "", "\"emblem\" is not an object");
  EffectsJson::read(r, "effects", effects);
  TextShape::read(r, wrap, shape);
}

std::optional<DesignState> DesignState::from_json(const nlohmann::json& j, std::string& error) {
  return DesignFields::read<DesignState>(j, kNotObject, error);
}

}  // namespace brenvale
