// Reading a step's fields.
#include "platform/host/ScriptStep.hpp"

#include <vector>

#include "platform/services/data/JsonReader.hpp"

namespace brenvale {

namespace {

// The order here decides the kind when a step has several of these keys: kind_of tries them from
// the first, whatever the script's order. A step with both "wait" and "tap" is a "tap".
constexpr const char* kStepKinds[] = {"frames", "seconds", "tap",    "type",       "key",   "slide",
                                      "drag",   "pinch",   "twist",  "focus",      "pause", "dump",
                                      "log",    "wait",    "settle", "screenshot", "drop"};

}  // namespace

template <class T>
void ScriptStep::Given<T>::read(JsonReader& r, const char* key) {
  // need runs only when the key is there, so an absent field keeps its default value with both
  // flags false.
  given = r.has(key);
  fits = given && !r.need(key, value);
}

void ScriptStep::Gesture::read_json(JsonReader& r) {
  from.read(r, "from");
  to.read(r, "to");
  at.read(r, "at");
  seconds.read(r, "seconds");
  scale.read(r, "scale");
  degrees.read(r, "degrees");
}

std::string ScriptStep::kind_of(const nlohmann::json& step) {
  if (!step.is_object()) return {};
  for (const char* k : kStepKinds)
    if (step.contains(k)) return k;
  return {};
}

ScriptStep ScriptStep::read(const nlohmann::json& step) {
  ScriptStep s;
  // The kind must be set before the record is read: read_json uses it as the key to look up, and
  // reads nothing when it is empty.
  s.kind = kind_of(step);
  std::vector<std::string> warnings;
  JsonReader::read_record(step, "", s, warnings);
  return s;
}

void ScriptStep::read_json(JsonReader& r) {
  if (kind.empty()) return;
  const char* key = kind.c_str();
  // One key is tried as each type in turn, so misfits are normal here and only clear that field's
  // fits flag.
  whole.read(r, key);
  number.read(r, key);
  text.read(r, key);
  flag.read(r, key);
  gesture.read(r, key);
  wait_text.read(r, "text");
  value.read(r, "value");
  depth.read(r, "depth");
}

}  // namespace brenvale
