// The app as `brenvale drive` runs it (services, embedded asset server, the editor with its
// emblem), built through App::set_up in folders of its own under the temporary folder, which
// go with it. Whole-frame benchmarks use it so they measure the screen a person sees.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BenchFolder.hpp"
#include "app/shell/App.hpp"
#include "app/shell/Folders.hpp"
#include "app/shell/Settings.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "server/AssetServer.hpp"

namespace brenvale {

class BenchApp {
 public:
  explicit BenchApp(EngineOptions options = {}, Settings settings = {})
      : folder_(),
        settings_(std::move(settings)),
        engine_(in_folder(options, folder_.path / "data")) {
    Folders folders(folder_.path / "data", folder_.path / "pictures");
    folders.create_data_dir();
    server_ = App::set_up(engine_, settings_, folders, BRENVALE_SOURCE_DIR "/assets",
                          AppServices::Mode::Headless);
  }

  Engine& engine() { return engine_; }

  // Runs frames until the start-up's downloads have landed and a whole second of frames has
  // drawn nothing, or ten seconds have gone by.
  void settle() {
    using Wall = std::chrono::steady_clock;
    const auto give_up = Wall::now() + std::chrono::seconds(10);
    for (int quiet = 0; quiet < 60 && Wall::now() < give_up;) {
      engine_.frame();
      quiet = engine_.drew_last_frame() ? 0 : quiet + 1;
      // The downloads run on real time while the frames run on the fixed clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  static EngineOptions in_folder(EngineOptions options, const std::filesystem::path& data) {
    options.data_dir = data.string();
    return options;
  }

  BenchFolder folder_;  // first in, last out: everything below writes into it
  Settings settings_;
  Engine engine_;
  std::unique_ptr<AssetServer> server_;
};

}  // namespace brenvale
