// The memory check and the background load of the editor screen.
#include "screens/LoadScenemANAGER.hpp"

#include "platform/core/Json.hpp"

#include "platform/engine/scene/Engine.hpp"
#include "workspace/DumpFields.hpp"

namespace brenvale {

void LoadScenemANAGER::on_start() {
  // 0 is a memory size that could not be read, not a phone with no memory.
  const int memory = engine()->memory_mb();
  if (memory > 0 && memory < kLowMemoryMb) lower_resolution();
  start_task(Loadsceneasync());
}

void LoadScenemANAGER::lower_resolution() {
  Engine& e = *engine();
  e.set_resolution(e.screen_width() / 2, e.screen_height() / 2, true, kLowMemoryRefreshHz);
}

FrameTask LoadScenemANAGER::Loadsceneasync() {
  operation_ = engine()->load_screen_async(kEditorScreen);
  operation_->allow_activation = true;
  while (operation_->progress < 1.0f) co_await NextFrame{};
}

void LoadScenemANAGER::dump(nlohmann::json& out) const {
  DumpFields(out).field("progress", progress());
}

}  // namespace brenvale
