// Where a layout preset puts the tag line, beside the preset's own options on its node: the
// tag line's centre in the logo text rectangle's units (below the text when y is negative),
// its size and its bend (0 keeps it flat).
#pragma once

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class TaglineLayout : public Cloneable<TaglineLayout> {
 public:
  Vec2 position{0, -74};
  float size = 26;
  float bend = 0;

  std::string type_name() const override { return "TaglineLayout"; }
  void dump(nlohmann::json& out) const override;
};

}  // namespace brenvale
