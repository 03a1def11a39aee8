// Writing nodes and components as JSON.
#include "platform/host/SceneDump.hpp"

#include "platform/engine/scene/Node.hpp"

namespace brenvale {

namespace {

// The braces give a JSON array because their elements are plain numbers; nlohmann makes an object
// only when every element is a pair starting with a string, as in rect_json.
nlohmann::json vec(Vec2 v) {
  return {v.x, v.y};
}
nlohmann::json vec(Vec3 v) {
  return {v.x, v.y, v.z};
}

nlohmann::json rect_json(const RectTransform& r) {
  Rect s = r.screen_rect();
  return {{"anchor_min", vec(r.anchor_min())},
          {"anchor_max", vec(r.anchor_max())},
          {"anchored_position", vec(r.anchored_position())},
          {"size", vec(r.size())},
          {"pivot", vec(r.pivot())},
          {"rotation", vec(r.local_euler())},
          {"scale", vec(r.local_scale())},
          {"screen", {s.x, s.y, s.width, s.height}}};
}

}  // namespace

// Recurses with depth - 1 and stops only at exactly 0, so a negative depth never meets the stop
// and runs down to the leaves. With depth 1 the node lists its children, and each child, written
// at depth 0, gives a child_count in place of "children".
nlohmann::json SceneDump::node(const Node& n, int depth) {
  nlohmann::json out = {{"name", n.name()},
                        {"path", n.path()},
                        {"active", n.active_self()},
                        {"live", n.live()},
                        {"rect", rect_json(n.rect())}};
  auto comps = nlohmann::json::array();
  for (const auto& c : n.components()) {
    nlohmann::json cj = {{"type", c->type_name()}};
    // The component gets an object that already holds "type", so its own state goes beside that
    // key.
    c->dump(cj);
    comps.push_back(std::move(cj));
  }
  out["components"] = std::move(comps);
  if (depth != 0) {
    auto kids = nlohmann::json::array();
    for (std::size_t i = 0; i < n.child_count(); ++i) kids.push_back(node(*n.child(i), depth - 1));
    out["children"] = std::move(kids);
  } else {
    out["child_count"] = n.child_count();
  }
  return out;
}

}  // namespace brenvale
