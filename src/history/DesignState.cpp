// The design state as JSON: colours as [r, g, b, a], vectors as arrays, strings as they are.
#include "history/DesignState.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace brenvale {

namespace {

auto compared(const DesignState& s) {
  return std::tie(s.text, s.font, s.preset, s.colours, s.outline, s.outline_width, s.wrap, s.bend,
                  s.width, s.height, s.position, s.rotation.x, s.rotation.y, s.rotation.z,
                  s.rotation.w, s.scale, s.wanted_scale, s.emblem);
}

nlohmann::json colour_json(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// Reading throws std::invalid_argument naming the field; from_json turns it into the error.
const nlohmann::json& field(const nlohmann::json& j, const char* name) {
  if (!j.contains(name)) throw std::invalid_argument(std::string("no \"") + name + "\"");
  return j.at(name);
}

// Any finite number is read (JSON text holds no other); one a float cannot hold becomes
// infinite, for the limits to refuse.
float number(const nlohmann::json& v, const char* name) {
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw std::invalid_argument(std::string("\"") + name + "\" is not a finite number");
  const double d = v.get<double>();
  if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::copysign(std::numeric_limits<float>::infinity(), d);
  return static_cast<float>(d);
}

template <std::size_t N>
std::array<float, N> numbers(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  if (!v.is_array() || v.size() != N)
    throw std::invalid_argument(std::string("\"") + name + "\" is not an array of " +
                                std::to_string(N) + " numbers");
  std::array<float, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = number(v[i], name);
  return out;
}

Color colour(const nlohmann::json& j, const char* name) {
  auto [r, g, b, a] = numbers<4>(j, name);
  return {r, g, b, a};
}

Vec3 vec3(const nlohmann::json& j, const char* name) {
  auto [x, y, z] = numbers<3>(j, name);
  return {x, y, z};
}

std::string text(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  if (!v.is_string()) throw std::invalid_argument(std::string("\"") + name + "\" is not a string");
  return v.get<std::string>();
}

DesignState read(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("a design is not an object");
  DesignState s;
  s.text = text(j, "text");
  s.typed = text(j, "typed");
  s.font = text(j, "font");
  s.preset = text(j, "preset");
  s.colours = {colour(j, "top_left"), colour(j, "top_right"), colour(j, "bottom_left"),
               colour(j, "bottom_right")};
  s.outline = colour(j, "outline");
  s.outline_width = number(field(j, "outline_width"), "outline_width");
  const nlohmann::json& wrap = field(j, "wrap");
  if (!wrap.is_boolean()) throw std::invalid_argument("\"wrap\" is not true or false");
  s.wrap = wrap.get<bool>();
  s.bend = number(field(j, "bend"), "bend");
  s.width = number(field(j, "width"), "width");
  s.height = number(field(j, "height"), "height");
  auto [px, py] = numbers<2>(j, "position");
  s.position = {px, py};
  auto [qx, qy, qz, qw] = numbers<4>(j, "rotation");
  s.rotation = {qx, qy, qz, qw};
  s.scale = vec3(j, "scale");
  s.wanted_scale = vec3(j, "wanted_scale");
  if (j.contains("emblem")) {
    std::string error;
    auto emblem = EmblemPlacement::from_json(j.at("emblem"), error);
    if (!emblem) throw std::invalid_argument(error);
    s.emblem = *emblem;
  }
  return s;
}

}  // namespace

bool DesignState::same_design(const DesignState& other) const {
  return compared(*this) == compared(other);
}

nlohmann::json DesignState::to_json() const {
  return {{"text", text},
          {"typed", typed},
          {"font", font},
          {"preset", preset},
          {"top_left", colour_json(colours.top_left)},
          {"top_right", colour_json(colours.top_right)},
          {"bottom_left", colour_json(colours.bottom_left)},
          {"bottom_right", colour_json(colours.bottom_right)},
          {"outline", colour_json(outline)},
          {"outline_width", outline_width},
          {"wrap", wrap},
          {"bend", bend},
          {"width", width},
          {"height", height},
          {"position", {position.x, position.y}},
          {"rotation", {rotation.x, rotation.y, rotation.z, rotation.w}},
          {"scale", {scale.x, scale.y, scale.z}},
          {"wanted_scale", {wanted_scale.x, wanted_scale.y, wanted_scale.z}},
          {"emblem", emblem.to_json()}};
}

std::optional<DesignState> DesignState::from_json(const nlohmann::json& j, std::string& error) {
  try {
    return read(j);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace brenvale
