// The readers of a stored design's fields.
#include "history/DesignFields.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace brenvale {

const nlohmann::json& DesignFields::field(const nlohmann::json& j, const char* name) {
  // contains is false for a value that is not an object, so that too ends in this message. The
  // reference returned points into j, which must outlive it.
  if (!j.contains(name)) throw std::invalid_argument(std::string("no \"") + name + "\"");
  return j.at(name);
}

float DesignFields::number(const nlohmann::json& v, const char* name) {
  // The type is tested first because get<double> throws its own error on a string.
  if (!v.is_number() || !std::isfinite(v.get<double>()))
    throw std::invalid_argument(std::string("\"") + name + "\" is not a finite number");
  const double d = v.get<double>();
  // Converting a double beyond float's range is undefined, so it is caught first: 1e39 gives
  // infinity, -1e39 minus infinity.
  if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

std::string DesignFields::text(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  if (!v.is_string()) throw std::invalid_argument(std::string("\"") + name + "\" is not a string");
  return v.get<std::string>();
}

bool DesignFields::flag(const nlohmann::json& j, const char* name) {
  const nlohmann::json& v = field(j, name);
  // Numbers do not stand in for flags: 1 is refused just as "true" in quotes is.
  if (!v.is_boolean())
    throw std::invalid_argument(std::string("\"") + name + "\" is not true or false");
  return v.get<bool>();
}

Color DesignFields::colour(const nlohmann::json& j, const char* name) {
  auto [r, g, b, a] = numbers<4>(j, name);
  return {r, g, b, a};
}

// Always throws; for "tint" and 4 the text is: "tint" is not an array of 4 numbers.
void DesignFields::not_numbers(const char* name, std::size_t n) {
  throw std::invalid_argument(std::string("\"") + name + "\" is not an array of " +
                              std::to_string(n) + " numbers");
}

}  // namespace brenvale
