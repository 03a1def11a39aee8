// The loading screen's progress bar: its fill spans the track as far as the editor's load has
// come, and the line under it gives the percentage. Read from the load each frame; the views
// redraw only when the figure changes.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class LoadScenemANAGER;
class Node;
class TextView;

class LoadingBar : public Cloneable<LoadingBar> {
 public:
  // The load followed, the fill (anchored at the track's left edge) and the percentage line.
  Handle<LoadScenemANAGER> load;
  Handle<Node> fill;
  Handle<TextView> status;
  // The fill's width at full progress, and its height.
  float track_width = 0;
  float track_height = 0;

  void on_update() override;
  std::string type_name() const override { return "LoadingBar"; }
};

}  // namespace brenvale
