// The tag line as JSON, under the design's key "tagline".
#include "history/TaglineState.hpp"

#include <stdexcept>
#include <tuple>

#include "history/DesignFields.hpp"

namespace brenvale {

namespace {

using F = DesignFields;

auto compared(const TaglineState& t) {
  return std::tie(t.text, t.font, t.colour, t.spacing, t.position, t.size, t.bend);
}

TaglineState read(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("not an object");
  TaglineState t;
  t.text = F::text(j, "text");
  t.typed = F::text(j, "typed");
  t.font = F::text(j, "font");
  t.colour = F::colour(j, "colour");
  t.spacing = F::number(F::field(j, "spacing"), "spacing");
  auto [x, y] = F::numbers<2>(j, "position");
  t.position = {x, y};
  t.size = F::number(F::field(j, "size"), "size");
  t.bend = F::number(F::field(j, "bend"), "bend");
  return t;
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

std::optional<TaglineState> TaglineState::from_json(const nlohmann::json& j, std::string& error) {
  return F::parse<TaglineState>(j, error, read);
}

}  // namespace brenvale
