// The tag line as JSON, under the design's key "tagline".
#include "history/TaglineState.hpp"

#include <tuple>

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

using F = DesignFields;

// Every field under its key, in the order a record is read: the one list that writing and
// reading walk.
template <class T, class Each>
void stored(T& t, Each each) {
  each("text", t.text);
  each("typed", t.typed);
  each("font", t.font);
  each("colour", t.colour);
  each("spacing", t.spacing);
  each("position", t.position);
  each("size", t.size);
  each("bend", t.bend);
}

auto compared(const TaglineState& t) {
  return std::tie(t.text, t.font, t.colour, t.spacing, t.position, t.size, t.bend);
}

}  // namespace

bool TaglineState::same_design(const TaglineState& other) const {
  return compared(*this) == compared(other);
}

nlohmann::json TaglineState::to_json() const {
  nlohmann::json j;
  stored(*this, [&j](const char* key, const auto& v) { j[key] = F::json_of(v); });
  return j;
}

void TaglineState::read_json(JsonReader& r) {
  stored(*this, [&r](const char* key, auto& v) { F::need(r, key, v); });
}

}  // namespace brenvale
