// JSON forms of the values the workspace controllers add to the driver's dump: vectors,
// colours, gradient presets and references by node path (null when empty).
#pragma once

#include <vector>

#include "platform/core/Json.hpp"

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/ColorGradient.hpp"

namespace brenvale::dump_json {

inline nlohmann::json vec(Vec2 v) {
  return {v.x, v.y};
}
inline nlohmann::json vec(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline nlohmann::json color(Color c) {
  return {c.r, c.g, c.b, c.a};
}
inline nlohmann::json color(Color32 c) {
  return {c.r, c.g, c.b, c.a};
}
inline nlohmann::json gradient(const ColorGradientPtr& g) {
  if (!g) return nullptr;
  return {{"top_left", color(g->top_left)},
          {"top_right", color(g->top_right)},
          {"bottom_left", color(g->bottom_left)},
          {"bottom_right", color(g->bottom_right)}};
}
// The node path of a node handle, or of a component handle's node.
inline nlohmann::json path(const Handle<Node>& h) {
  return h ? nlohmann::json(h->path()) : nullptr;
}
template <class T>
nlohmann::json path(const Handle<T>& h) {
  return h ? nlohmann::json(h->node().path()) : nullptr;
}
template <class T>
nlohmann::json paths(const std::vector<Handle<T>>& list) {
  auto out = nlohmann::json::array();
  for (const auto& h : list) out.push_back(path(h));
  return out;
}

}  // namespace brenvale::dump_json
