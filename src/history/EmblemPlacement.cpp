// The emblem's placement as JSON.
#include "history/EmblemPlacement.hpp"

#include <cmath>

namespace brenvale {

namespace {

// v as a float, or nothing (with error naming key) when it is not a finite number.
std::optional<float> finite(const nlohmann::json& v, const char* key, std::string& error) {
  // The type is tested first because get<double> throws on a value that is no number, while this
  // reader reports through error.
  if (v.is_number() && std::isfinite(v.get<double>())) return static_cast<float>(v.get<double>());
  error = std::string("\"emblem.") + key + "\" is not a finite number";
  return std::nullopt;
}

bool number(const nlohmann::json& j, const char* key, float& out, std::string& error) {
  const auto it = j.find(key);
  // A missing key is passed on as a JSON null, which is no number, so it gets the same error as a
  // wrong type. On failure out keeps its value.
  auto v = finite(it == j.end() ? nlohmann::json() : *it, key, error);
  if (v) out = *v;
  return v.has_value();
}

// An array of exactly n finite numbers into out.
bool numbers(const nlohmann::json& j, const char* key, std::size_t n, float* out,
             std::string& error) {
  const auto it = j.find(key);
  // The end test has to come first, as the iterator may not be followed otherwise. The length must
  // match exactly: an "offset" of three numbers is refused.
  if (it == j.end() || !it->is_array() || it->size() != n) {
    error =
        std::string("\"emblem.") + key + "\" is not an array of " + std::to_string(n) + " numbers";
    return false;
  }
  // Stops at the first bad element with the earlier ones already in out, so callers pass a local
  // array and use it only on success.
  for (std::size_t i = 0; i < n; ++i) {
    auto v = finite((*it)[i], key, error);
    if (!v) return false;
    out[i] = *v;
  }
  return true;
}

bool read(const nlohmann::json& j, EmblemPlacement& p, std::string& error) {
  if (!j.is_object()) {
    error = "\"emblem\" is not an object";
    return false;
  }
  float offset[2];
  // The chain stops at the first failure, so error names the first bad field in this order.
  if (!numbers(j, "offset", 2, offset, error) || !number(j, "scale", p.scale, error) ||
      !number(j, "turn", p.turn, error))
    return false;
  p.offset = {offset[0], offset[1]};
  // Only a missing key means no tint; a "tint" of null is refused as not being an array. Alpha is
  // not stored, so it is set to 1 here.
  if (j.contains("tint")) {
    float rgb[3];
    if (!numbers(j, "tint", 3, rgb, error)) return false;
    p.tint = Color{rgb[0], rgb[1], rgb[2], 1};
  }
  const auto front = j.find("in_front");
  if (front == j.end() || !front->is_boolean()) {
    error = "\"emblem.in_front\" is not true or false";
    return false;
  }
  p.in_front = front->get<bool>();
  return true;
}

}  // namespace

// The remainder keeps the sign of degrees and stays below 360 in size, so one correction is
// enough: 550 gives 190, then -170. Both 180 and -180 are left as they are.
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

std::optional<EmblemPlacement> EmblemPlacement::from_json(const nlohmann::json& j,
                                                          std::string& error) {
  // Read into a local, so a placement that fails halfway is never handed out.
  EmblemPlacement p;
  if (!read(j, p, error)) return std::nullopt;
  return p;
}

}  // namespace brenvale
