// Reading the fields of a stored design: each throws std::invalid_argument naming the field
// that is missing or of the wrong type, for the reader to turn into its error.
#pragma once

#include <string>

#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"

namespace brenvale {

class JsonFields {
 public:
  static const nlohmann::json& field(const nlohmann::json& j, const char* name);
  // Any finite number is read (JSON text holds no other); one a float cannot hold becomes
  // infinite, for the limits to refuse.
  static float number(const nlohmann::json& v, const char* name);
  static float number_field(const nlohmann::json& j, const char* name);
  // Exactly n numbers, into out.
  static void numbers(const nlohmann::json& j, const char* name, float* out, std::size_t n);
  static Color colour(const nlohmann::json& j, const char* name);
  static bool boolean(const nlohmann::json& j, const char* name);
  static std::string text(const nlohmann::json& j, const char* name);
  static nlohmann::json colour_json(Color c) { return {c.r, c.g, c.b, c.a}; }
};

}  // namespace brenvale
