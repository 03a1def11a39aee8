// One step of a driver script, read through JsonReader: the kind of step (the first key of
// the known ones it has) and every field a step may carry, each as given in the script. The
// driver checks the fields when it runs the step, in the order it always has, so that a
// refusal names the field a person would look at first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace brenvale {

class JsonReader;

struct ScriptStep {
  // A field as the script gives it: given (the key is there, null too) and whether its value
  // is of the field's type.
  template <class T>
  struct Given {
    T value{};
    bool given = false;
    bool fits = false;
    void read(JsonReader& r, const char* key);
  };
  using Point = Given<std::array<double, 2>>;

  // The fields of a drag, a pinch or a twist.
  struct Gesture {
    Point from, to, at;
    Given<double> seconds, scale, degrees;
    void read_json(JsonReader& r);
  };

  // The kind's key ("frames", "tap", ...); empty when step has none of the known ones.
  std::string kind;
  // The kind's value, by type; a kind reads the one it takes.
  Given<std::uint64_t> whole;
  Given<double> number;
  Given<std::string> text;
  Given<bool> flag;
  Given<Gesture> gesture;
  // The other fields: a wait's "text", a slide's "value", a dump's "depth".
  Given<std::string> wait_text;
  Given<double> value;
  Given<std::uint64_t> depth;

  // The kind of step, or empty when it is no known one.
  static std::string kind_of(const nlohmann::json& step);
  // Reads step (an object, of a known kind).
  static ScriptStep read(const nlohmann::json& step);
  void read_json(JsonReader& r);
};

}  // namespace brenvale
