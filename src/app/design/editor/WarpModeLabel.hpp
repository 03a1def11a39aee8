// The warp header's line and the shapes' names in the warp panel: they say which warp shape
// is in force (arc, squeeze, circle or wave), read from the warp engine each frame, whoever
// changed it.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class TextView;

class WarpModeLabel : public Cloneable<WarpModeLabel> {
 public:
  // The shapes' names: the one in force is lit, the others muted. The first two stand beside
  // the mode switch.
  Handle<TextView> wrap_side;
  Handle<TextView> deform_side;
  Handle<TextView> circle_side;
  Handle<TextView> wave_side;

  void on_update() override;
  std::string type_name() const override { return "WarpModeLabel"; }
};

}  // namespace brenvale
