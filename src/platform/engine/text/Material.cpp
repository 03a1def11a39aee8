// Named properties of a shared font material.
#include "platform/engine/text/Material.hpp"

namespace brenvale {

// Writes the maps directly, so the starting values leave the version at 0.
Material::Material() {
  colors_["_FaceColor"] = {1, 1, 1, 1};
  colors_["_OutlineColor"] = {0, 0, 0, 0};
  floats_["_OutlineWidth"] = 0.2f;
}

Color Material::color(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color{0, 0, 0, 0} : it->second;
}

void Material::set_color(const std::string& name, Color value) {
  // A name set for the first time counts as a change even when its value equals what the getter
  // returned before, because try_emplace has just added it. Only an existing entry with an equal
  // value leaves the version alone.
  auto [it, added] = colors_.try_emplace(name, value);
  if (!added && it->second == value) return;
  it->second = value;
  ++version_;
}

float Material::float_value(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::set_float(const std::string& name, float value) {
  auto [it, added] = floats_.try_emplace(name, value);
  if (!added && it->second == value) return;
  it->second = value;
  ++version_;
}

}  // namespace brenvale
