// Reading the fields of a stored design from JSON, for the structs of the design: each reader
// throws std::invalid_argument naming the field when it is missing or not of its type, so a
// struct's reader is a list of fields and its caller turns the first fault into an error.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"

namespace brenvale {

class DesignFields {
 public:
  static const nlohmann::json& field(const nlohmann::json& j, const char* name);
  // Any finite number is read; one a float cannot hold becomes infinite, for the limits to
  // refuse.
  static float number(const nlohmann::json& v, const char* name);
  static float number_field(const nlohmann::json& j, const char* name) {
    return number(field(j, name), name);
  }
  static std::string text(const nlohmann::json& j, const char* name);
  static bool flag(const nlohmann::json& j, const char* name);
  static Color colour(const nlohmann::json& j, const char* name);
  static nlohmann::json colour_json(Color c) { return {c.r, c.g, c.b, c.a}; }

  // read(j), or empty with error the fault it threw: how a struct's reader becomes its from_json.
  template <typename T, typename Read>
  static std::optional<T> parse(const nlohmann::json& j, std::string& error, Read read) {
    try {
      return read(j);
    } catch (const std::exception& e) {
      error = e.what();
      return std::nullopt;
    }
  }

  template <std::size_t N>
  static std::array<float, N> numbers(const nlohmann::json& j, const char* name) {
    const nlohmann::json& v = field(j, name);
    if (!v.is_array() || v.size() != N) not_numbers(name, N);
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = number(v[i], name);
    return out;
  }

 private:
  [[noreturn]] static void not_numbers(const char* name, std::size_t n);
};

}  // namespace brenvale
