// The frame loop and the running screen.
#include "platform/engine/scene/Engine.hpp"

#include <algorithm>
#include <utility>

namespace brenvale {

namespace {
// Runs a tree for the current screen and one for nodes kept across loads, taking both through a
// fixed order of steps each frame. Input, notices and removals are queued as they are asked for
// and taken up at their own step; each queue is swapped out first, so what arrives during the step
// waits for a later one. Hooks may destroy nodes and components, so loops that call them hold
// handles and test each before use.
std::unique_ptr<Node> make_root() {
  auto root = std::make_unique<Node>("");
  root->rect().place({0, 0}, {0, 0}, {0, 0}, {0, 0});
  return root;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.random_seed ? Random(*options_.random_seed) : Random()),
      width_(options_.width),
      height_(options_.height) {
  kept_root_ = make_root();
  screen_root_ = make_root();
  kept_root_->engine_ = this;
  screen_root_->engine_ = this;
  renderer_.resize(width_, height_);
  layout_canvases();
}

Engine::~Engine() {
  // Components stop their tasks as they go; the roots go before the scheduler, then the
  // services, newest first.
  screen_root_.reset();
  kept_root_.reset();
  pollers_.clear();
  pending_checks_.clear();
  frame_hooks_.clear();
  while (!services_.empty()) services_.pop_back();
}

void Engine::create_component(Component& c) {
  // The flag and the engine are set before the hook runs, so on_create already sees created() as
  // true and can start tasks.
  c.created_ = true;
  c.engine_ = c.node().engine();
  c.on_create();
}

void Engine::register_screen(int index, std::string name, ScreenBuilder build) {
  screens_.register_screen(index, std::move(name), std::move(build));
}

void Engine::load_screen(int index) {
  screens_.load(index, running_);
}

std::shared_ptr<ScreenLoad> Engine::load_screen_async(int index) {
  return screens_.load_async(index);
}

void Engine::replace_screen(int index) {
  // Looked up before anything is torn down, so an unknown index leaves the present screen
  // standing.
  const ScreenBuilder* build = screens_.builder(index);
  if (!build) {
    log_.error("no screen with build index " + std::to_string(index));
    return;
  }
  bool was_running = std::exchange(running_, true);
  apply_removals();  // those already scheduled, kept nodes' too, with their notices
  // The old screen goes first, so its controllers' static instances are replaced cleanly.
  std::exchange(screen_root_, make_root()).reset();
  // Build detached, then attach: every node is created before any component starts.
  screen_index_ = index;
  auto tree = make_root();
  (*build)(*tree);
  // Detaching child 0 until none is left moves the top-level nodes over in their order: A, B, C
  // arrive as A, B, C.
  while (tree->child_count() > 0) {
    Node* first = tree->child(0);
    screen_root_->children_.push_back(tree->detach_child(*first));
    screen_root_->children_.back()->parent_ = screen_root_.get();
  }
  // Comes before the live notices, so fit_screen reaches the new components first.
  layout_canvases();
  screen_root_->engine_ = this;
  // Creation hooks may move top-level nodes (keep_across_loads) or remove them.
  std::vector<Handle<Node>> tops;
  for (auto& top : screen_root_->children_) tops.emplace_back(top.get());
  for (auto& top : tops)
    if (top) top->notify_live_changed(true);
  mark_dirty();
  running_ = was_running;
}

void Engine::keep_across_loads(Node& node) {
  // Only a top-level node of the attached screen qualifies; any other is ignored without a
  // message. While a builder runs, its nodes still hang under a temporary root, so a call from
  // there does nothing.
  if (node.parent() != screen_root_.get()) return;
  node.set_parent(*kept_root_);
}

Node* Engine::find(std::string_view path) const {
  if (path == "/" || path.empty()) return screen_root_.get();
  if (path.front() == '/') path.remove_prefix(1);
  // The screen is searched before the kept nodes, so it wins when both have the path. A match on a
  // root itself does not count here.
  if (Node* n = screen_root_->find(path); n && n != screen_root_.get()) return n;
  Node* n = kept_root_->find(path);
  return n == kept_root_.get() ? nullptr : n;
}

void Engine::set_screen_size(int width, int height) {
  if (width <= 0 || height <= 0 || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  renderer_.resize(width, height);
  layout_canvases();
  mark_dirty();
}

void Engine::set_resolution(int width, int height, bool fullscreen, int refresh_hz) {
  const DisplayMode requested{width, height, fullscreen, refresh_hz};
  const DisplayMode granted = display_handler_ ? display_handler_(requested) : requested;
  // The handler has the last word on the mode. These two are stored even when set_screen_size
  // returns early because the size is the same.
  fullscreen_ = granted.fullscreen;
  refresh_hz_ = granted.refresh_hz;
  set_screen_size(granted.width, granted.height);
}

void Engine::post_input(InputEvent event) {
  pending_input_.push_back(std::move(event));
}
void Engine::post_focus(bool focused) {
  // The first value tells the notices apart: true for focus, false for pause. Both share one
  // queue, so they are delivered in the order posted.
  pending_notices_.push_back({true, focused});
}
void Engine::post_pause(bool paused) {
  pending_notices_.push_back({false, paused});
}
void Engine::set_clear_color(Color c) {
  renderer_.set_clear_color(c);
  mark_dirty();
}

void Engine::add_frame_hook(std::function<void()> hook) {
  frame_hooks_.push_back(std::move(hook));
}

void Engine::schedule_removal(Node& node) {
  removals_.emplace_back(&node);
}

std::vector<Component*> Engine::live_components() const {
  std::vector<Component*> out;
  for (Node* root : {kept_root_.get(), screen_root_.get()}) {
    root->visit([&](Node& n) {
      // Kept nodes' components come before the screen's. The pointers hold only until a node or
      // component goes, so callers that run hooks turn them into handles first.
      if (!n.live()) return;
      for (const auto& c : n.components()) out.push_back(c.get());
    });
  }
  return out;
}

void Engine::frame(double dt) {
  running_ = true;
  apply_host_events();  // 1
  run_starts();         // 2
  run_updates();        // 3
  poll_services();
  tasks_.resume_waiting();                                        // 4
  // While the clock is paused tweens advance by 0, though updates and tasks still run.
  if (tweens_.advance(clock_.paused() ? 0 : dt)) request_draw();  // 5
  // Fitted again before drawing, since the steps above may have added top-level nodes.
  layout_canvases();
  draw();                        // 6
  tasks_.resume_end_of_frame();  // 7
  // A pass of its own after the end-of-frame tasks; draw() hands over only the screen's root.
  draw_kept_layer();
  apply_removals();  // 8
  screens_.apply_request();
  screens_.advance_async();
  clock_.advance(dt);
  running_ = false;
}

void Engine::add_back_filter(std::function<bool()> filter) {
  back_filters_.push_back(std::move(filter));
}

bool Engine::back_key_taken() {
  // The newest filter is asked first, and the first to return true keeps the key from the older
  // ones.
  for (auto it = back_filters_.rbegin(); it != back_filters_.rend(); ++it)
    if ((*it)()) return true;
  return false;
}

void Engine::apply_host_events() {
  back_key_down_ = false;
  commands_down_.clear();
  dropped_files_.clear();
  ui_queue_.run_pending();
  std::vector<InputEvent> events;
  // Swapped after the posted UI work has run, so input posted by that work still counts in this
  // frame.
  events.swap(pending_input_);
  for (auto& e : events) {
    if (e.kind == InputEvent::Kind::Back) {
      if (!back_key_taken()) back_key_down_ = true;
    } else if (e.kind == InputEvent::Kind::Command) {
      commands_down_.push_back(std::move(e.text));
    } else if (e.kind == InputEvent::Kind::Drop) {
      dropped_files_.push_back(std::move(e.text));
    } else {
      input_.queue(std::move(e));
    }
  }
  std::vector<Notice> notices;
  notices.swap(pending_notices_);
  for (const Notice& n : notices) {
    if (!n.is_focus) clock_.set_paused(n.value);
    std::vector<Handle<Component>> targets;
    // Gathered anew for each notice, so a component that went live during one notice hears the
    // next.
    for (Component* c : live_components()) targets.emplace_back(c);
    for (auto& h : targets) {
      if (!h) continue;
      if (n.is_focus) {
        h->on_focus(n.value);
      } else {
        h->on_pause(n.value);
      }
    }
  }
}

void Engine::run_starts() {
  std::vector<Handle<Component>> pending;
  for (Component* c : live_components())
    if (c->created_ && !c->started_) pending.emplace_back(c);
  for (auto& h : pending) {
    // An earlier on_start may have destroyed this component or taken its node out of the live
    // ones. Components that become live during this loop start next frame.
    if (!h || h->started_ || !h->node().live()) continue;
    h->started_ = true;
    h->on_start();
  }
}

void Engine::run_updates() {
  input_.update();
  for (auto& hook : frame_hooks_) hook();
  std::vector<Handle<Component>> targets;
  // Gathered after the hooks. A component a hook adds has not started yet, so its first update
  // comes next frame, after its on_start.
  for (Component* c : live_components())
    if (c->started_) targets.emplace_back(c);
  for (auto& h : targets)
    if (h && h->node().live()) h->on_update();
}

void Engine::poll_services() {
  // A poll may add pollers (they wait for the next frame); those of gone services are dropped.
  std::vector<std::function<bool()>> polling;
  polling.swap(pollers_);
  // A poller that returns false is dropped; the rest keep their order, with new ones behind them.
  std::erase_if(polling, [](const auto& poll) { return !poll(); });
  polling.insert(polling.end(), std::make_move_iterator(pollers_.begin()),
                 std::make_move_iterator(pollers_.end()));
  pollers_ = std::move(polling);
}

std::vector<Engine::PendingWork> Engine::pending_work() const {
  std::vector<PendingWork> out;
  // Checks that count 0 are left out: with two posted UI jobs and nothing else waiting, the result
  // is one entry with count 2.
  for (const auto& [what, count] : pending_checks_)
    if (std::size_t n = count(); n > 0) out.push_back({what, n});
  if (std::size_t n = ui_queue_.size(); n > 0) out.push_back({"posted UI work", n});
  return out;
}

void Engine::layout_canvases() {
  for (Node* root : {kept_root_.get(), screen_root_.get()}) {
    Vec2 size{static_cast<float>(width_), static_cast<float>(height_)};
    // This runs every frame, so a root is placed again only when its size differs from the
    // screen's.
    if (root->rect().size_delta() != size) root->rect().place({0, 0}, {0, 0}, size, {0, 0});
    root->for_each_child([&](Node& top) {
      for (const auto& c : top.components()) c->fit_screen(width_, height_);
    });
  }
}

void Engine::draw() {
  painter_.draw_screen(*screen_root_, live_components(), tasks_.end_of_frame_due());
}

void Engine::draw_kept_layer() {
  painter_.draw_kept_layer(*kept_root_);
}

void Engine::apply_removals() {
  std::vector<Handle<Node>> now;
  now.swap(removals_);
  for (auto& h : now) {
    Node* n = h.get();
    // A node scheduled twice, or one under a node removed earlier in this loop, is already gone
    // and its handle gives null. A node without a parent, such as a root, is left alone.
    if (!n || !n->parent_) continue;
    // Told while the node is still attached, so its components can reach their parents and engine
    // during the notice.
    n->notify_live_changed(false);
    n->parent_->detach_child(*n);  // the returned owner destroys it here
    request_draw();
  }
}

bool Engine::command_down(std::string_view name) const {
  return std::ranges::find(commands_down_, name) != commands_down_.end();
}

TexturePtr Engine::read_pixels(Rect rect) const {
  return renderer_.read_pixels(rect);
}

}  // namespace brenvale
