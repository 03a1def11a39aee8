// The emblem's placement as JSON.
#include "history/EmblemPlacement.hpp"

#include <array>
#include <cmath>

#include "history/DesignFields.hpp"

namespace brenvale {

float EmblemPlacement::normal_turn(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > kLargestTurn) d -= 360;
  if (d < -kLargestTurn) d += 360;
  return d;
}

nlohmann::json EmblemPlacement::to_json() const {
  nlohmann::json j = {
      {"offset", {offset.x, offset.y}}, {"scale", scale}, {"turn", turn}, {"in_front", in_front}};
  if (tint) j["tint"] = {tint->r, tint->g, tint->b};
  return j;
}

void EmblemPlacement::read_json(JsonReader& r) {
  using F = DesignFields;
  std::array<float, 2> at{offset.x, offset.y};
  F::need_named(r, "emblem.offset", "offset", at);
  offset = {at[0], at[1]};
  F::need_named(r, "emblem.scale", "scale", scale);
  F::need_named(r, "emblem.turn", "turn", turn);
  if (r.has("tint")) {
    std::array<float, 3> rgb{};
    F::need_named(r, "emblem.tint", "tint", rgb);
    tint = Color{rgb[0], rgb[1], rgb[2], 1};
  }
  F::need_named(r, "emblem.in_front", "in_front", in_front);
}

std::optional<EmblemPlacement> EmblemPlacement::from_json(const nlohmann::json& j,
                                                          std::string& error) {
  return DesignFields::read<EmblemPlacement>(j, "\"emblem\" is not an object", error);
}

}  // namespace brenvale
