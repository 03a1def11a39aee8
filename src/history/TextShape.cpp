// The text's shape as JSON.
#include "history/TextShape.hpp"

#include "platform/services/data/JsonReader.hpp"

namespace brenvale {

nlohmann::json TextShape::to_json() const {
  return {{"warp", warp_shape_name(warp)}, {"spacing", spacing}};
}

void TextShape::read_json(JsonReader& r) {
  std::string name;
  if (std::optional<JsonMiss> miss = r.need("warp", name))
    return r.refuse(miss->kind == JsonMiss::Kind::Missing ? "\"shape\" has no \"warp\"" : kNoShape);
  const std::optional<WarpShape> named = warp_shape_named(name);
  if (!named) return r.refuse(kNoShape);
  warp = *named;
  if (std::optional<JsonMiss> miss = r.need("spacing", spacing))
    r.refuse(miss->kind == JsonMiss::Kind::Missing
                 ? "\"shape\" has no \"spacing\""
                 : "\"shape\" has a \"spacing\" that is not a finite number");
}

void TextShape::read(JsonReader& r, bool wrap, TextShape& out) {
  if (r.refused()) return;
  if (!r.has(kKey)) {
    out = {wrap ? WarpShape::Arc : WarpShape::Squeeze, 0};
  } else if (std::optional<JsonMiss> miss = r.need(kKey, out)) {
    r.refuse(miss->kind == JsonMiss::Kind::Refused ? miss->why : "\"shape\" is not an object");
  }
}

}  // namespace brenvale
