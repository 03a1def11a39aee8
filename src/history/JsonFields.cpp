// Field readers of the design file.
#include "history/JsonFields.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace brenvale {

// The reference points into j, so j must outlive it. A j that is no object holds no keys and is
// reported as missing the field.
const nlohmann::json& JsonFields::field(const nlohmann::json& j, const char* name) {
  if (!j.contains(name)) throw std::invalid_argument(std::string("no \"") + name + "\"");
  return j.at(name);
}

float JsonFields::number(const nlohmann::json& v, const char* name) {
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw std::invalid_argument(std::string("\"") + name + "\" is not a finite number");
  const double d = v.get<double>();
  // Compared as a double before the cast, since converting a value outside float's range is
  // undefined. 1e39 is finite as a double but above float's largest, about 3.4e38, so it becomes
  // infinity, and -1e39 minus infinity.
  if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::copysign(std::numeric_limits<float>::infinity(), d);
  return static_cast<float>(d);
}

float JsonFields::number_field(const nlohmann::json& j, const char* name) {
  return number(field(j, name), name);
}

void JsonFields::numbers(const nlohmann::json& j, const char* name, float* out, std::size_t n) {
  const nlohmann::json& v = field(j, name);
  if (!v.is_array() || v.size() != n)
    throw std::invalid_argument(std::string("\"") + name + "\" is not an array of " +
                                std::to_string(n) + " numbers");
  // An element that is no number is reported under the array's name, without its index, and leaves
  // the earlier ones written in out.
  for (std::size_t i = 0; i < n; ++i) out[i] = number(v[i], name);
}

// Four numbers in the order colour_json writes them, alpha included; their range is not checked
// here.
Color JsonFields::colour(const nlohmann::json& j, const char* name) {
  float c[4];
  numbers(j, name, c, 4);
  return {c[0], c[1], c[2], c[3]};
}

bool JsonFields::boolean(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  // Only JSON true and false pass; 0 and 1 are refused.
  if (!v.is_boolean())
    throw std::invalid_argument(std::string("\"") + name + "\" is not true or false");
  return v.get<bool>();
}

std::string JsonFields::text(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  if (!v.is_string()) throw std::invalid_argument(std::string("\"") + name + "\" is not a string");
  return v.get<std::string>();
}

}  // namespace brenvale
