// The fields of a stored design, for the design's records read through JsonReader: every
// field must be there and of its type, and the first that is not refuses the record in the
// words the design file has always used ("no \"font\"", "\"bend\" is not a finite number").
// Numbers are read as they are, one past a float's range as infinite, for the limits to refuse.
// A field is written back in the form it is read in (json_of).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/core/Math.hpp"
#include "platform/services/data/JsonReader.hpp"

namespace brenvale {

class DesignFields {
 public:
  // Reads key into out; a missing key refuses the record as "no \"key\"", a value of another
  // type as "\"key\" is not ...".
  template <class T>
  static void need(JsonReader& r, const char* key, T& out) {
    if (r.refused()) return;
    if (std::optional<JsonMiss> miss = r.need(key, out))
      r.refuse(miss->kind == JsonMiss::Kind::Missing ? std::string("no \"") + key + "\""
                                                     : quoted(key) + not_a(out, *miss));
  }
  // Reads key into out; any miss, a missing key too, refuses the record as "\"name\" is not ...".
  template <class T>
  static void need_named(JsonReader& r, const std::string& name, const char* key, T& out) {
    if (r.refused()) return;
    if (std::optional<JsonMiss> miss = r.need(key, out)) r.refuse(quoted(name) + not_a(out, *miss));
  }
  // Colours as [r, g, b, a], vectors as arrays.
  static void need(JsonReader& r, const char* key, Color& out) { need_numbers(r, key, out); }
  static void need(JsonReader& r, const char* key, Vec2& out) { need_numbers(r, key, out); }
  static void need(JsonReader& r, const char* key, Vec3& out) { need_numbers(r, key, out); }
  static void need(JsonReader& r, const char* key, Quaternion& out) { need_numbers(r, key, out); }

  // The refusal of a record under key that is not one (an object): its own, or not_object.
  static std::string record_refusal(const JsonMiss& miss, const std::string& not_object) {
    return miss.kind == JsonMiss::Kind::Refused ? miss.why : not_object;
  }

  // The record j holds, or empty with error why: not_object when j is not an object.
  template <class T>
  static std::optional<T> read(const nlohmann::json& j, const char* not_object,
                               std::string& error) {
    T record;
    std::vector<std::string> warnings;
    error = j.is_object() ? JsonReader::read_record(j, "", record, warnings) : not_object;
    if (!error.empty()) return std::nullopt;
    return record;
  }

  // A field as need reads it back: colours and vectors as arrays of their numbers.
  template <class T>
  static nlohmann::json json_of(const T& v) {
    if constexpr (requires { numbers(v); })
      return numbers(v);
    else
      return v;
  }

 private:
  static std::array<float, 4> numbers(Color c) { return {c.r, c.g, c.b, c.a}; }
  static std::array<float, 2> numbers(Vec2 v) { return {v.x, v.y}; }
  static std::array<float, 3> numbers(Vec3 v) { return {v.x, v.y, v.z}; }
  static std::array<float, 4> numbers(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
  template <class T>
  static void need_numbers(JsonReader& r, const char* key, T& out) {
    auto v = numbers(out);
    need(r, key, v);
    std::apply([&out](auto... n) { out = T{n...}; }, v);
  }
  static std::string quoted(const std::string& name) { return "\"" + name + "\" "; }
  static std::string not_a(const std::string&, const JsonMiss&) { return "is not a string"; }
  static std::string not_a(const bool&, const JsonMiss&) { return "is not true or false"; }
  static std::string not_a(const float&, const JsonMiss&) { return "is not a finite number"; }
  template <std::size_t N>
  static std::string not_a(const std::array<float, N>&, const JsonMiss& miss) {
    return miss.inside ? "is not a finite number"
                       : "is not an array of " + std::to_string(N) + " numbers";
  }
};

}  // namespace brenvale
