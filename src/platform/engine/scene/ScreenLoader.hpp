// The screens by build index and the loads asked of them. A load asked for inside a frame
// waits for the frame's removal step (the latest asked wins); a background load runs over a
// few frames. This decides which screen comes and when; the engine swaps the trees.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/scene/ScreenLoad.hpp"

namespace brenvale {

class Node;

// Builds a screen's nodes under the given root.
using ScreenBuilder = std::function<void(Node& root)>;

class ScreenLoader {
 public:
  // replace puts the screen of a build index in place of the running one, at once.
  explicit ScreenLoader(std::function<void(int index)> replace);

  void register_screen(int index, std::string name, ScreenBuilder build);
  // The builder of a registered screen; null when no screen has that index.
  const ScreenBuilder* builder(int index) const;

  // Inside a frame (or a screen load) a request that apply_request() carries out; else the
  // screen is replaced at once.
  void load(int index, bool in_frame);
  // Starts a background load, in place of one under way.
  std::shared_ptr<ScreenLoad> load_async(int index);
  // The frame's removal step: replaces the screen if a load was asked for during the frame.
  void apply_request();
  // One frame of the background load; its screen replaces the running one when it is done.
  void advance_async();

 private:
  std::function<void(int)> replace_;
  std::map<int, std::pair<std::string, ScreenBuilder>> screens_;
  std::optional<int> requested_;
  std::shared_ptr<ScreenLoad> pending_;
};

}  // namespace brenvale
