// SDL2 window, event translation and presentation.
#include "platform/host/WindowHost.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/scene/Engine.hpp"

namespace brenvale {

namespace {
// Runs the desktop loop: each pass turns pending SDL events into engine input, posts the wheel's
// synthetic fingers, steps the engine and shows its frame buffer if it drew. Mouse and touch
// positions become frame-buffer pixels, with y counted from the bottom, before the engine gets
// them. The SDL objects live in one Sdl struct that the other methods use, so open must succeed
// before any of them runs. grant stores the app's requested resolution as a ratio, which later
// window sizes reuse.
constexpr int kMouseTouch = 0;
// The right button's twist moves the wheel's two fingers.
constexpr int kFingerA = WheelGesture::kFingerA, kFingerB = WheelGesture::kFingerB;
// Touch-screen ids start here to stay apart from the mouse's 0: fingerId 5 becomes 1005.
constexpr int kTouchBase = 1000;  // real touch screens
constexpr float kFingerRadius = 80;

KeyMap::Key key_of(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      return KeyMap::Key::Escape;
    case SDLK_a:
      return KeyMap::Key::A;
    case SDLK_z:
      return KeyMap::Key::Z;
    case SDLK_y:
      return KeyMap::Key::Y;
    case SDLK_F11:
      return KeyMap::Key::F11;
    case SDLK_BACKSPACE:
      return KeyMap::Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyMap::Key::Enter;
    default:
      return KeyMap::Key::Other;
  }
}

KeyMap::Press press_of(const SDL_KeyboardEvent& ev) {
  return {key_of(ev.keysym.sym), (ev.keysym.mod & KMOD_CTRL) != 0,
          (ev.keysym.mod & KMOD_SHIFT) != 0, ev.repeat != 0};
}
}  // namespace

// Owns SDL itself as well as its objects. Teardown runs texture, renderer, window, then SDL_Quit,
// since each depends on the next; the null checks let it also clean up after an open that stopped
// halfway.
struct WindowHost::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int tex_w = 0, tex_h = 0;
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
};

WindowHost::WindowHost(int width, int height, std::string title)
    : width_(width), height_(height), title_(std::move(title)) {}

// Defined here, where Sdl is complete, because unique_ptr needs the full type to delete it.
WindowHost::~WindowHost() = default;

Result<void> WindowHost::open() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // No Sdl exists yet to call SDL_Quit, so it is called by hand, after the error text is copied
    // out of SDL's own buffer.
    std::string why = SDL_GetError();
    SDL_Quit();
    return Failure{std::move(why)};
  }
  sdl_ = std::make_unique<Sdl>();
  sdl_->window = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width_, height_, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl_->window) {
    std::string why = SDL_GetError();
    sdl_.reset();
    return Failure{std::move(why)};
  }
  sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!sdl_->renderer) sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!sdl_->renderer) {
    std::string why = SDL_GetError();
    sdl_.reset();
    return Failure{std::move(why)};
  }
  // A lower resolution that the app asked for is scaled up smoothly, not in blocks.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_StartTextInput();
  return {};
}

// Scales by frame size over window size and flips y. In a 450 x 800 window with a 900 x 1600
// frame, the point (100, 200) becomes (200, 1200).
Vec2 WindowHost::to_screen(const Engine& engine, int x, int y) const {
  // Window points to frame-buffer pixels (they differ on high-density displays, and when the
  // app draws at a lower resolution than the window's).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(sdl_->window, &ww, &wh);
  const float fw = static_cast<float>(engine.screen_width());
  const float fh = static_cast<float>(engine.screen_height());
  return {x * fw / static_cast<float>(ww), fh - y * fh / static_cast<float>(wh)};
}

void WindowHost::fit_frame(Engine& engine) {
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(sdl_->renderer, &pw, &ph);
  engine.set_screen_size(static_cast<int>(pw * frame_scale_.x),
                         static_cast<int>(ph * frame_scale_.y));
}

DisplayMode WindowHost::grant(Engine& engine, const DisplayMode& asked) {
  // A lower resolution is drawn and scaled up to the window; the frame rate is paced. Full
  // screen is the person's choice (F11), so the window stays a window.
  int pw = 1, ph = 1;
  SDL_GetRendererOutputSize(sdl_->renderer, &pw, &ph);
  // Each axis gets its own ratio. Asking for 450 x 800 on 900 x 1600 pixels gives 0.5 both ways; a
  // request larger than the window is held at 1, and a zero or tiny one at 0.05.
  frame_scale_ = {
      std::clamp(static_cast<float>(asked.width) / static_cast<float>(pw), 0.05f, 1.0f),
      std::clamp(static_cast<float>(asked.height) / static_cast<float>(ph), 0.05f, 1.0f)};
  DisplayMode granted{static_cast<int>(pw * frame_scale_.x), static_cast<int>(ph * frame_scale_.y),
                      false, std::clamp(asked.refresh_hz, 1, 240)};
  std::string line = "window: drawing at " + std::to_string(granted.width) + " x " +
                     std::to_string(granted.height) + ", " + std::to_string(granted.refresh_hz) +
                     " frames a second";
  if (asked.fullscreen) line += "; full screen declined, the window stays a window (F11 asks)";
  engine.log().log(line);
  return granted;
}

int WindowHost::run(Engine& engine) {
  if (!sdl_ && !open()) return 1;
  engine.set_display_handler(
      [this, &engine](const DisplayMode& asked) { return grant(engine, asked); });
  fit_frame(engine);
  engine.post_focus(true);
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool quit = false;
  while (!quit) {
    handle_events(engine, quit);
    play_wheel(engine);
    Uint64 now = SDL_GetPerformanceCounter();
    // A long stall advances the engine by at most 0.1 s instead of one huge step.
    double dt = std::clamp((now - last) / freq, 0.0, 0.1);
    last = now;
    engine.frame(dt);
    if (engine.drew_last_frame()) present(engine);
    // Without vsync, or while idle, do not spin.
    Uint64 spent = SDL_GetPerformanceCounter() - now;
    // The time spent includes any vsync wait in present. At 60 frames a second with 5 ms spent,
    // 11.7 ms are left and SDL_Delay gets 11; max keeps a rate of 0 from dividing by zero.
    double left = 1.0 / std::max(1, engine.refresh_rate()) - spent / freq;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
  }
  // The handler holds this host's pointer, so it must not stay in an engine that may outlive the
  // host.
  engine.set_display_handler(nullptr);
  return 0;
}

void WindowHost::handle_events(Engine& engine, bool& quit) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        // SIZE_CHANGED also comes when the program itself resizes the window, so toggle_fullscreen
        // needs no refit of its own.
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          fit_frame(engine);
          engine.mark_dirty();
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          engine.post_focus(true);
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          engine.post_focus(false);
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          engine.post_pause(true);
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          engine.post_pause(false);
        } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
          // run presents only when the engine drew, so an uncovered window needs a redraw request.
          engine.mark_dirty();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // SDL also reports touches as mouse events under this id; the finger cases below handle
        // them, and passing both would press twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p = to_screen(engine, ev.button.x, ev.button.y);
        bool down = ev.type == SDL_MOUSEBUTTONDOWN;
        if (ev.button.button == SDL_BUTTON_LEFT) {
          left_down_ = down;
          engine.post_input(
              {down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp, kMouseTouch, p});
        } else if (ev.button.button == SDL_BUTTON_RIGHT) {
          right_drag(engine, p, down, !down);
        }
        break;
      }
      case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        // Kept even with no button down, because a wheel notch is placed at the last cursor
        // position.
        cursor_ = to_screen(engine, ev.motion.x, ev.motion.y);
        if (left_down_) engine.post_input({InputEvent::Kind::TouchMove, kMouseTouch, cursor_});
        if (right_down_) right_drag(engine, cursor_, false, false);
        break;
      }
      case SDL_MOUSEWHEEL: {
        bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
        float amount = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : static_cast<float>(ev.wheel.y);
        wheel_.notch(cursor_, amount, shift);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const float fw = static_cast<float>(engine.screen_width());
        const float fh = static_cast<float>(engine.screen_height());
        Vec2 p{ev.tfinger.x * fw, fh - ev.tfinger.y * fh};
        auto kind = ev.type == SDL_FINGERDOWN ? InputEvent::Kind::TouchDown
                    : ev.type == SDL_FINGERUP ? InputEvent::Kind::TouchUp
                                              : InputEvent::Kind::TouchMove;
        engine.post_input({kind, kTouchBase + static_cast<int>(ev.tfinger.fingerId % 1000), p});
        break;
      }
      case SDL_TEXTINPUT:
        engine.post_input({InputEvent::Kind::Text, 0, {}, ev.text.text});
        break;
      case SDL_KEYDOWN:
        key_down(engine, KeyMap::action(press_of(ev.key)));
        break;
      case SDL_DROPFILE:
        if (ev.drop.file) engine.post_input({InputEvent::Kind::Drop, 0, {}, ev.drop.file});
        // SDL hands over ownership of the file name, so it is freed here once the event is posted.
        SDL_free(ev.drop.file);
        break;
      default:
        break;
    }
  }
}

void WindowHost::key_down(Engine& engine, KeyMap::Action action) {
  using Action = KeyMap::Action;
  switch (action) {
    case Action::Back:
      engine.post_input({InputEvent::Kind::Back});
      break;
    case Action::Undo:
      engine.post_input({InputEvent::Kind::Command, 0, {}, "undo"});
      break;
    case Action::Redo:
      engine.post_input({InputEvent::Kind::Command, 0, {}, "redo"});
      break;
    case Action::SelectAll:
      engine.post_input({InputEvent::Kind::Command, 0, {}, "select_all"});
      break;
    case Action::FullScreen:
      toggle_fullscreen();
      break;
    case Action::Backspace:
      engine.post_input({InputEvent::Kind::Backspace});
      break;
    case Action::Enter:
      engine.post_input({InputEvent::Kind::Enter});
      break;
    case Action::None:
      break;
  }
}

void WindowHost::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(sdl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A press puts the fingers 80 pixels right and left of the anchor; moves and the release place
// them along the cursor's angle, opposite each other. With the cursor straight above the anchor
// the angle is 90 degrees, so A sits 80 above and B 80 below.
void WindowHost::right_drag(Engine& engine, Vec2 at, bool down, bool up) {
  // The press point is the centre; the cursor's angle about it turns two fingers.
  if (down) {
    right_down_ = true;
    right_anchor_ = at;
    engine.post_input({InputEvent::Kind::TouchDown, kFingerA, at + Vec2{kFingerRadius, 0}});
    engine.post_input({InputEvent::Kind::TouchDown, kFingerB, at - Vec2{kFingerRadius, 0}});
    return;
  }
  if (!right_down_) return;
  Vec2 d = at - right_anchor_;
  // Within 4 pixels of the centre a tiny move would swing the angle wildly, so it is held at 0.
  float a = d.length() < 4 ? 0 : std::atan2(d.y, d.x);
  Vec2 off{kFingerRadius * std::cos(a), kFingerRadius * std::sin(a)};
  auto kind = up ? InputEvent::Kind::TouchUp : InputEvent::Kind::TouchMove;
  engine.post_input({kind, kFingerA, right_anchor_ + off});
  engine.post_input({kind, kFingerB, right_anchor_ - off});
  if (up) right_down_ = false;
}

void WindowHost::play_wheel(Engine& engine) {
  for (const InputEvent& e : wheel_.frame()) engine.post_input(e);
}

void WindowHost::present(const Engine& engine) {
  const Texture& fb = engine.frame_buffer();
  if (!sdl_->texture || sdl_->tex_w != fb.width() || sdl_->tex_h != fb.height()) {
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    // RGBA32 means bytes in R, G, B, A order on any machine, the order Renderer::blend writes.
    sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, fb.width(), fb.height());
    sdl_->tex_w = fb.width();
    sdl_->tex_h = fb.height();
  }
  SDL_UpdateTexture(sdl_->texture, nullptr, fb.data(), static_cast<int>(fb.stride()));
  SDL_RenderClear(sdl_->renderer);
  // Null rectangles stretch the whole texture over the whole window, which is where a lower
  // resolution is scaled up.
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  SDL_RenderPresent(sdl_->renderer);
}

}  // namespace brenvale
