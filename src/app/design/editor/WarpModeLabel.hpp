// The warp header's line and the switch's two side labels: they say which warp mode is in
// force (arc or squeeze), read from the warp engine each frame, whoever changed it.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class TextView;

class WarpModeLabel : public Cloneable<WarpModeLabel> {
 public:
  // The switch's labels: the one of the mode in force is lit, the other muted.
  Handle<TextView> wrap_side;
  Handle<TextView> deform_side;

  void on_update() override;
  std::string type_name() const override { return "WarpModeLabel"; }
};

}  // namespace brenvale
