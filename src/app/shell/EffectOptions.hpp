// The make command's text effect options: --shadow COLOUR[,ANGLE,DISTANCE,SOFTNESS],
// --glow COLOUR[,SIZE,STRENGTH], --outline2 COLOUR[,WIDTH] and --extrude COLOUR[,DEPTH,ANGLE],
// the numbers in the order of the EFFECTS drop-down's sliders. A colour alone takes the
// effect's defaults; every number is checked against its range.
#pragma once

#include <array>
#include <string>

#include "platform/engine/text/TextEffects.hpp"
#include "workspace/EffectsEditor.hpp"

namespace CLI {
class App;
}

namespace brenvale {

class EffectOptions {
 public:
  // Adds the options to cli; their help lists each number's range and default.
  void define(CLI::App& cli);
  // The effects the options turn on, over effects; the fault, naming the option, if any.
  std::string apply(TextEffects& effects) const;

 private:
  std::array<std::string, EffectsEditor::kKinds> given_;
};

}  // namespace brenvale
