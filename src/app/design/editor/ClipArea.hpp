// Makes a node's rectangle a window: its children are drawn only inside it, so what the
// capture area shows is what a capture of it saves.
#pragma once

#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class ClipArea : public Cloneable<ClipArea> {
 public:
  bool clips_children() const override { return true; }
  std::string type_name() const override { return "ClipArea"; }
};

}  // namespace brenvale
