// The tag line as JSON, under the design's key "tagline".
#include "history/TaglineState.hpp"

#include <tuple>

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

using F = DesignFields;

auto compared(const TaglineState& t) {
  return std::tie(t.text, t.font, t.colour, t.spacing, t.position, t.size, t.bend);
}

}  // namespace

bool TaglineState::same_design(const TaglineState& other) const {
  return compared(*this) == compared(other);
}

nlohmann::json TaglineState::to_json() const {
  return {{"text", text},       {"typed", typed},
          {"font", font},       {"colour", F::colour_json(colour)},
          {"spacing", spacing}, {"position", {position.x, position.y}},
          {"size", size},       {"bend", bend}};
}

void TaglineState::read_json(JsonReader& r) {
  F::need(r, "text", text);
  F::need(r, "typed", typed);
  F::need(r, "font", font);
  F::need(r, "colour", colour);
  F::need(r, "spacing", spacing);
  F::need(r, "position", position);
  F::need(r, "size", size);
  F::need(r, "bend", bend);
}

}  // namespace brenvale
