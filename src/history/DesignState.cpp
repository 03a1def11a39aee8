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
  nlohmann::json j = {{"text", text},
                      {"typed", typed},
                      {"font", font},
                      {"preset", preset},
                      {"top_left", F::colour_json(colours.top_left)},
                      {"top_right", F::colour_json(colours.top_right)},
                      {"bottom_left", F::colour_json(colours.bottom_left)},
                      {"bottom_right", F::colour_json(colours.bottom_right)},
                      {"outline", F::colour_json(outline)},
                      {"outline_width", outline_width},
                      {"wrap", wrap},
                      {"bend", bend},
                      {"width", width},
                      {"height", height},
                      {"position", {position.x, position.y}},
                      {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}},
                      {"scale", {scale.x, scale.y, scale.z}},
                      {"wanted_scale", {wanted_scale.x, wanted_scale.y, wanted_scale.z}},
                      {"emblem", emblem.to_json()},
                      {"tagline", tagline.to_json()},
                      {"shape", shape.to_json()}};
  j["effects"] = EffectsJson::write(effects);
  return j;
}

void DesignState::read_json(JsonReader& r) {
  F::need(r, "text", text);
  F::need(r, "typed", typed);
  F::need(r, "font", font);
  F::need(r, "preset", preset);
  F::need(r, "top_left", colours.top_left);
  F::need(r, "top_right", colours.top_right);
  F::need(r, "bottom_left", colours.bottom_left);
  F::need(r, "bottom_right", colours.bottom_right);
  F::need(r, "outline", outline);
  F::need(r, "outline_width", outline_width);
  F::need(r, "wrap", wrap);
  F::need(r, "bend", bend);
  F::need(r, "width", width);
  F::need(r, "height", height);
  F::need(r, "position", position);
  F::need(r, "rotation", rotation);
  F::need(r, "scale", scale);
  F::need(r, "wanted_scale", wanted_scale);
  part(r, "tagline", tagline, "\"tagline\": ", "not an object");
  part(r, "emblem", emblem, "", "\"emblem\" is not an object");
  EffectsJson::read(r, "effects", effects);
  TextShape::read(r, wrap, shape);
}

std::optional<DesignState> DesignState::from_json(const nlohmann::json& j, std::string& error) {
  return DesignFields::read<DesignState>(j, kNotObject, error);
}

}  // namespace brenvale
