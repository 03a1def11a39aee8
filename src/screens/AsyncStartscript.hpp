// The warm-up after a screen loads: switches on the nodes of `pool` one a frame (each node's
// controllers are created as it comes on), then lets the advertising controller show its
// banner. Also the click action that asks for the interstitial advert.
#pragma once

#include <vector>

#include "platform/core/FrameTask.hpp"
#include "platform/engine/scene/Component.hpp"

namespace brenvale {

class Node;

class AsyncStartscript : public Cloneable<AsyncStartscript> {
 public:
  // The nodes to switch on, in order (the screen design's).
  std::vector<Handle<Node>> pool;

  // The warm-up task: each node of pool on, then the end of that frame; then showbanner.
  FrameTask load();
  // A button's click action: the interstitial advert, when the advertising controller exists.
  void showintercetial();
  // True once the warm-up has run to its end.
  bool warmed_up() const { return warmed_up_; }

  void on_create() override;
  std::string type_name() const override { return "AsyncStartscript"; }
  void dump(nlohmann::json& out) const override;

 private:
  bool warmed_up_ = false;
};

}  // namespace brenvale
