// The platform services the controllers reach the world through, made from the settings
// and folders, handed to the engine (engine.service<T>()) and polled once a frame.
#pragma once

#include <functional>

namespace brenvale {

class Engine;
struct Settings;
class Folders;

class AppServices {
 public:
  enum class Mode { Window, Headless };
  // host_seconds: a clock that runs while the app is paused (advert countdowns use it).
  static void install(Engine& engine, const Settings& settings, const Folders& folders, Mode mode,
                      std::function<double()> host_seconds);
};

}  // namespace brenvale
