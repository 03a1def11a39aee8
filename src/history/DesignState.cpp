// The design state as JSON: colours as [r, g, b, a], vectors as arrays, strings as they are.
#include "history/DesignState.hpp"

#include <stdexcept>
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

Vec3 vec3(const nlohmann::json& j, const char* name) {
  auto [x, y, z] = F::numbers<3>(j, name);
  return {x, y, z};
}

// Designs stored before there were tag lines have none.
TaglineState tagline(const nlohmann::json& j) {
  if (!j.contains("tagline")) return {};
  std::string error;
  std::optional<TaglineState> t = TaglineState::from_json(j.at("tagline"), error);
  if (!t) throw std::invalid_argument("\"tagline\": " + error);
  return *t;
}

DesignState read(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("a design is not an object");
  DesignState s;
  s.text = F::text(j, "text");
  s.typed = F::text(j, "typed");
  s.font = F::text(j, "font");
  s.preset = F::text(j, "preset");
  s.colours = {F::colour(j, "top_left"), F::colour(j, "top_right"), F::colour(j, "bottom_left"),
               F::colour(j, "bottom_right")};
  s.outline = F::colour(j, "outline");
  s.outline_width = F::number(F::field(j, "outline_width"), "outline_width");
  s.wrap = F::flag(j, "wrap");
  s.bend = F::number(F::field(j, "bend"), "bend");
  s.width = F::number(F::field(j, "width"), "width");
  s.height = F::number(F::field(j, "height"), "height");
  auto [px, py] = F::numbers<2>(j, "position");
  s.position = {px, py};
  auto [qx, qy, qz, qw] = F::numbers<4>(j, "rotation");
  s.rotation = {qx, qy, qz, qw};
  s.scale = vec3(j, "scale");
  s.wanted_scale = vec3(j, "wanted_scale");
  s.tagline = tagline(j);
  if (j.contains("emblem")) {
    std::string error;
    auto emblem = EmblemPlacement::from_json(j.at("emblem"), error);
    if (!emblem) throw std::invalid_argument(error);
    s.emblem = *emblem;
  }
  // Designs stored before the effects had none.
  if (j.contains("effects")) s.effects = EffectsJson::read(j.at("effects"));
  s.shape = TextShape::read(j, s.wrap);
  return s;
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

std::optional<DesignState> DesignState::from_json(const nlohmann::json& j, std::string& error) {
  return F::parse<DesignState>(j, error, read);
}

}  // namespace brenvale
