// The loading screen's controller: on a phone with little memory it halves the rendering
// resolution, then loads the editor screen (build index 1) in the background; the editor
// replaces the loading screen, and this controller with it, once the load completes.
#pragma once

#include <memory>

#include "platform/core/FrameTask.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/scene/ScreenLoad.hpp"

namespace brenvale {

class LoadScenemANAGER : public Cloneable<LoadScenemANAGER> {
 public:
  // Below this much memory the resolution is halved.
  static constexpr int kLowMemoryMb = 2000;
  static constexpr int kLowMemoryRefreshHz = 30;
  // The build index of the screen loaded.
  static constexpr int kEditorScreen = 1;

  // The loading task: starts the load and waits a frame at a time until it completes.
  FrameTask Loadsceneasync();
  // The running load's progress from 0 to 1; 0 before it starts.
  float progress() const { return operation_ ? operation_->progress : 0; }

  void on_start() override;
  std::string type_name() const override { return "LoadScenemANAGER"; }
  void dump(nlohmann::json& out) const override;

 private:
  // Half the width and half the height (cut to whole pixels), full screen, 30 Hz.
  void lower_resolution();

  std::shared_ptr<ScreenLoad> operation_;
};

}  // namespace brenvale
