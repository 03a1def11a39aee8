// A font's shared material: named colour and float properties that every label of the font
// draws with ("_FaceColor", "_OutlineColor", "_OutlineWidth"). UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.hpp"

namespace brenvale {

class Material {
 public:
  // Starts with a white face and no visible outline (transparent black, width 0.2).
  Material();

  // A colour property; transparent black when it was never set.
  Color color(const std::string& name) const;
  void set_color(const std::string& name, Color value);
  // A float property; 0 when it was never set.
  float float_value(const std::string& name) const;
  void set_float(const std::string& name, float value);

  // Grows with every change (setting the value it has is none), so drawers can tell that
  // they must redraw.
  std::uint64_t version() const { return version_; }

  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace brenvale
