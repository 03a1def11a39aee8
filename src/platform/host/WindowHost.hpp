// The window host: an SDL2 window that shows the frame buffer and turns the desktop's input
// into the engine's: left drag is one finger, the wheel pinches about the cursor, shift with
// the wheel or a right drag twists, typing goes to the focused field, the keys mean what
// KeyMap says (Escape the back key, Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y undo and redo, F11
// full screen), window focus and minimising become focus and pause notices. The app's
// resolution requests are answered here: a lower resolution is drawn and scaled up, a frame
// rate is paced, and full screen is left to the person.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/core/Result.hpp"
#include "platform/engine/input/Touch.hpp"
#include "platform/host/Host.hpp"
#include "platform/host/KeyMap.hpp"
#include "platform/host/WheelGesture.hpp"

namespace brenvale {

struct DisplayMode;

class WindowHost : public Host {
 public:
  WindowHost(int width = 450, int height = 800, std::string title = "Brenvale");
  ~WindowHost() override;

  // A failure with the reason when there is no display to open a window on.
  Result<void> open();
  int run(Engine& engine) override;

 private:
  struct Sdl;
  void handle_events(Engine& engine, bool& quit);
  void present(const Engine& engine);
  Vec2 to_screen(const Engine& engine, int x, int y) const;
  // The engine's screen size: the window's pixels at the resolution the app asked for.
  void fit_frame(Engine& engine);
  DisplayMode grant(Engine& engine, const DisplayMode& asked);
  void key_down(Engine& engine, KeyMap::Action action);
  void toggle_fullscreen();
  // Synthesised two-finger gestures from the wheel and the right button.
  void right_drag(Engine& engine, Vec2 at, bool down, bool up);
  void play_wheel(Engine& engine);

  int width_, height_;
  std::string title_;
  std::unique_ptr<Sdl> sdl_;
  bool left_down_ = false;
  Vec2 right_anchor_;
  bool right_down_ = false;
  Vec2 cursor_;
  Vec2 frame_scale_{1, 1};  // of the window's pixels drawn, after a resolution request
  WheelGesture wheel_;
};

}  // namespace brenvale
