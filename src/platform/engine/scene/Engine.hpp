// The engine: the running screen's tree, the frame loop and the parts every frame drives
// (tasks, input, tweens, drawing). One frame, in order:
//   1 host events (input, back key, focus and pause notices; posted UI work)
//   2 starts of components not yet started
//   3 per-frame steps: input dispatch and gestures first, then every live component
//   4 frame tasks resume (next frame, seconds, conditions; services are polled first)
//   5 tweens advance          6 the screen is drawn (when something changed or a task
//                                waits for the end of the frame)
//   7 end-of-frame tasks resume (they may read the drawn pixels), then the kept nodes are
//     drawn over the screen, so captures never hold them
//   8 removals take effect, then a requested screen load; time advances
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/DebugLog.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/TaskScheduler.hpp"
#include "platform/core/Texture.hpp"
#include "platform/core/UiQueue.hpp"
#include "platform/engine/input/InputModule.hpp"
#include "platform/engine/input/Touch.hpp"
#include "platform/engine/render/Renderer.hpp"
#include "platform/engine/scene/FramePainter.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/scene/ScreenLoad.hpp"
#include "platform/engine/scene/ScreenLoader.hpp"
#include "platform/engine/tween/TweenRunner.hpp"

namespace brenvale {

class FontLibrary;

struct EngineOptions {
  int width = 1080;
  int height = 1920;
  int memory_mb = 8192;
  std::string data_dir;   // the app's private data folder
  std::string cache_dir;  // where rebuildable data (glyph distance fields) is kept; empty: none
  std::string locale = "en_US";
  // Seeds the engine's random numbers, so a test repeats its choices; none: the system's entropy.
  std::optional<std::uint64_t> random_seed;
  // Off: every drawn frame is drawn whole (to check the partial redraws against).
  bool partial_redraw = true;
  // Off (a headless job that keeps only a capture): the frame buffer holds no pixel until
  // keep_only() names the part of the screen it holds.
  bool whole_frame_buffer = true;
};

// How the screen is shown: its size in pixels, full screen or a window, frames a second.
struct DisplayMode {
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  int refresh_hz = 60;
};

// The host's answer to a resolution request: the mode it puts in force (a window host may keep
// the window a window).
using DisplayHandler = std::function<DisplayMode(const DisplayMode& requested)>;

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return clock_; }
  DebugLog& log() { return log_; }
  TaskScheduler& tasks() { return tasks_; }
  UiQueue& ui_queue() { return ui_queue_; }
  InputModule& input() { return input_; }
  TweenRunner& tweens() { return tweens_; }
  Random& random() { return random_; }
  Renderer& renderer() { return renderer_; }
  // This engine's fonts (text/FontLibrary.hpp), opened on first use: one asset and one shared
  // material per font file, for this engine's screens only.
  FontLibrary& fonts();
  const EngineOptions& options() const { return options_; }

  // Screens by build index.
  void register_screen(int index, std::string name, ScreenBuilder build);
  // Replaces the current screen. Inside a frame (a click, a task, a hook) or a screen load it
  // is a request, applied at the frame's removal step, so the caller finishes its work and
  // removals already scheduled take effect first; between frames (start-up) it loads now.
  // The new screen's components start at the next frame's start step.
  void load_screen(int index);
  // Loads a screen in the background over several frames; it replaces the current one when
  // its progress reaches 1 (if activation is allowed).
  std::shared_ptr<ScreenLoad> load_screen_async(int index);
  int screen_index() const { return screen_index_; }
  // The root of the running screen; its children are the screen's top-level nodes.
  Node& screen_root() { return *screen_root_; }
  // The root of the nodes kept across screen loads (drawn over the screen).
  Node& kept_root() { return *kept_root_; }
  // Keeps a top-level node alive across screen loads.
  void keep_across_loads(Node& node);

  // A node by path from the screen's root ("Editor/LogoPanel/Next"), kept nodes included.
  Node* find(std::string_view path) const;
  // The first component of type T in the running screen (live nodes unless asked).
  template <class T>
  T* find_component(bool include_inactive = false) const {
    T* found = nullptr;
    for (Node* root : {screen_root_.get(), kept_root_.get()}) {
      root->visit([&](Node& n) {
        if (found || (!include_inactive && !n.live())) return;
        found = n.get_component<T>();
      });
      if (found) break;
    }
    return found;
  }

  int screen_width() const { return width_; }
  int screen_height() const { return height_; }
  // Resizes the frame buffer (the window host calls it when the window changes size).
  void set_screen_size(int width, int height);
  // The platform's resolution request. The host's display handler decides what is put in
  // force; without one (headless, tests) all of it is: the new size becomes the screen size.
  void set_resolution(int width, int height, bool fullscreen, int refresh_hz);
  void set_display_handler(DisplayHandler handler) { display_handler_ = std::move(handler); }
  bool fullscreen() const { return fullscreen_; }
  int refresh_rate() const { return refresh_hz_; }
  int memory_mb() const { return options_.memory_mb; }
  const std::string& data_dir() const { return options_.data_dir; }

  // Host side: events and notices are applied at the start of the next frame.
  void post_input(InputEvent event);
  void post_focus(bool focused);
  void post_pause(bool paused);
  // True during the frame in which the back key went down.
  bool back_key_down() const { return back_key_down_; }
  // The system's own surfaces over the app (a share chooser, a full-screen advert) answer the
  // back key first: when a filter returns true the key is its surface's and neither the other
  // filters nor the app see it. The filter added last, the surface over the others, is asked
  // first. A filter stays for the engine's life, so it checks that its surface is still there.
  void add_back_filter(std::function<bool()> filter);
  // True during the frame in which the host reported the named shortcut ("undo", "redo").
  bool command_down(std::string_view name) const;
  // The files dropped onto the window that the host reported for this frame, in order.
  const std::vector<std::string>& dropped_files() const { return dropped_files_; }

  // Runs one frame; dt is the frame's length (the clock advances by it at the end).
  void frame(double dt = Clock::kDefaultStep);
  const Texture& frame_buffer() const { return renderer_.target(); }
  // Pixels of a rectangle in screen pixels, origin bottom-left, as 24-bit RGB (top row first).
  TexturePtr read_pixels(Rect rect) const;
  // Draws node and its active descendants again into a picture of their own: area (screen
  // pixels, origin bottom-left) at scale target pixels a screen pixel, so the picture is as
  // sharp as a screen that size would show it. RGBA, top row first; null when the picture
  // would have no whole pixel.
  using OffscreenRender = FramePainter::OffscreenRender;
  TexturePtr render_offscreen(Node& node, const OffscreenRender& how) const {
    return painter_.render_offscreen(node, how);
  }
  // True when the last frame drew (something had changed).
  bool drew_last_frame() const { return painter_.drew_last_frame(); }
  // The next frame draws the whole screen again.
  void mark_dirty() { painter_.mark_dirty(); }
  // The next frame draws again where the drawing changed (nodes ask through changed()).
  void request_draw() { painter_.request_draw(); }
  // Off, frames run all but the drawing, unless an end-of-frame task is due to read the
  // pixels (that frame draws whole): for a headless job that keeps only a capture. On again,
  // the next frame draws whole.
  void set_drawing(bool on) { painter_.set_drawing(on); }
  // The frame buffer holds only the pixels that read_pixels reads for area (screen pixels,
  // origin bottom-left; an empty area holds none), and frames draw only there, each pixel as a
  // whole redraw draws it: a headless job keeps just its capture. The kept layer, which no
  // capture holds, is not drawn then. The next frame draws whole.
  void keep_only(Rect area);
  // The kept frame buffer handed over (Renderer::take_pixels), when it holds exactly what
  // read_pixels(rect) reads: a headless job done drawing saves it without a copy.
  std::optional<Texture> take_pixels(Rect rect) { return renderer_.take_pixels(rect); }
  // The rectangles the last drawn frame drew again (the whole screen for a full redraw).
  const std::vector<PixelBounds>& redrawn_last_frame() const {
    return painter_.redrawn_last_frame();
  }
  void set_clear_color(Color c);

  // Work run in step 3 before the components (gesture recognisers).
  void add_frame_hook(std::function<void()> hook);
  // A service's background work, polled in step 4 before the tasks resume for as long as the
  // service lives: once provide() has replaced it and it is gone, its poller is dropped.
  template <class T>
  void add_poller(const std::shared_ptr<T>& service, std::function<void(T&)> poll) {
    pollers_.push_back([weak = std::weak_ptr<T>(service), poll = std::move(poll)] {
      std::shared_ptr<T> alive = weak.lock();
      if (alive) poll(*alive);
      return alive != nullptr;
    });
  }

  // How much of one kind of background work is under way ("transfers": 2).
  struct PendingWork {
    std::string what;
    std::size_t count = 0;
  };
  // A service's count of work under way on other threads (transfers, captures, saves),
  // asked by pending_work() for as long as the service lives.
  template <class T>
  void add_pending(const std::shared_ptr<T>& service, std::string what,
                   std::function<std::size_t(const T&)> count) {
    pending_checks_.push_back(
        {std::move(what), [weak = std::weak_ptr<T>(service), count = std::move(count)] {
           std::shared_ptr<T> alive = weak.lock();
           return alive ? count(*alive) : std::size_t{0};
         }});
  }
  // The work still under way, each kind with a count above zero, then the UI work posted for
  // the next frame (what finished work hands over); empty when the app waits on nothing but
  // its own clock. The services are asked first, so a result they post on finishing is seen.
  std::vector<PendingWork> pending_work() const;

  // Services the controllers use, one object per type; they go in the reverse order of
  // being provided, so a service may rely on one provided before it.
  template <class T>
  void provide(std::shared_ptr<T> service) {
    for (auto& [type, s] : services_)
      if (type == std::type_index(typeid(T))) {
        s = std::move(service);
        return;
      }
    services_.emplace_back(std::type_index(typeid(T)), std::move(service));
  }
  template <class T>
  T* service() const {
    for (const auto& [type, s] : services_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
    return nullptr;
  }

  // Called when a component is first live: sets it up and runs its on_create.
  static void create_component(Component& c);
  void schedule_removal(Node& node);

 private:
  void apply_host_events();
  // Whether a back filter takes the back key that went down.
  bool back_key_taken();
  void run_starts();
  void run_updates();
  void poll_services();
  void draw();
  // After the end-of-frame tasks: the kept nodes over the drawn screen, which is kept where
  // they cover it, and put back before the next frame is drawn.
  void draw_kept_layer();
  void apply_removals();
  void replace_screen(int index);
  void layout_canvases();
  // The renderer sized to the screen, holding what keep_only() asked for.
  void size_frame_buffer();
  std::vector<Component*> live_components() const;

  EngineOptions options_;
  Clock clock_;
  DebugLog log_;
  UiQueue ui_queue_;
  TaskScheduler tasks_{clock_, log_};
  InputModule input_{*this};
  TweenRunner tweens_;
  Renderer renderer_;
  FramePainter painter_{renderer_, options_.partial_redraw};
  Random random_;
  DisplayHandler display_handler_;

  int width_;
  int height_;
  std::optional<Rect> kept_area_;  // none: the frame buffer holds the whole screen
  bool fullscreen_ = false;
  int refresh_hz_ = 60;

  ScreenLoader screens_{[this](int index) { replace_screen(index); }};
  int screen_index_ = -1;
  bool running_ = false;  // inside a frame or a screen load
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;

  std::vector<InputEvent> pending_input_;
  struct Notice {
    bool is_focus;  // else a pause notice
    bool value;
  };
  std::vector<Notice> pending_notices_;
  bool back_key_down_ = false;
  std::vector<std::function<bool()>> back_filters_;
  std::vector<std::string> commands_down_;
  std::vector<std::string> dropped_files_;
  std::vector<std::function<void()>> frame_hooks_;
  std::vector<std::function<bool()>> pollers_;  // false: the service is gone
  std::vector<std::pair<std::string, std::function<std::size_t()>>> pending_checks_;
  std::vector<Handle<Node>> removals_;
  std::shared_ptr<FontLibrary> fonts_;

  // Declared last: destroyed first, while the parts above still exist.
  std::unique_ptr<Node> kept_root_;
  std::unique_ptr<Node> screen_root_;
};

}  // namespace brenvale
