// The frame loop and the running screen.
#include "platform/engine/scene/Engine.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brenvale {

namespace {
// A background load takes this many frames before its screen is built.
constexpr int kLoadFrames = 4;
// Off-screen pictures larger than this on a side are refused: a stray scale must not
// allocate gigabytes.
constexpr float kMaxOffscreenSide = 16384;

std::unique_ptr<Node> make_root() {
  auto root = std::make_unique<Node>("");
  root->rect().place({0, 0}, {0, 0}, {0, 0}, {0, 0});
  return root;
}

// Visits the components of the top-level nodes under root and their active descendants in
// drawing order (a node's components, then its children), with the clips of clipping nodes
// pushed on the renderer meanwhile.
template <class Visit>
void walk_drawn(Node& node, Renderer& renderer, Visit& visit) {
  if (!node.active_self()) return;
  bool clips = false;
  for (const auto& c : node.components()) {
    visit(*c);
    clips = clips || c->clips_children();
  }
  if (clips) renderer.push_clip(node.rect().screen_rect());
  node.for_each_child([&](Node& child) { walk_drawn(child, renderer, visit); });
  if (clips) renderer.pop_clip();
}

template <class Visit>
void walk_drawn_under(Node& root, Renderer& renderer, Visit&& visit) {
  root.for_each_child([&](Node& top) { walk_drawn(top, renderer, visit); });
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
  c.created_ = true;
  c.engine_ = c.node().engine();
  c.on_create();
}

void Engine::register_screen(int index, std::string name, ScreenBuilder build) {
  screens_[index] = {std::move(name), std::move(build)};
}

void Engine::load_screen(int index) {
  if (running_) {
    requested_screen_ = index;
  } else {
    requested_screen_.reset();  // the latest call wins
    replace_screen(index);
  }
}

std::shared_ptr<ScreenLoad> Engine::load_screen_async(int index) {
  pending_load_ = std::make_shared<ScreenLoad>();
  pending_load_->index = index;
  return pending_load_;
}

void Engine::replace_screen(int index) {
  auto it = screens_.find(index);
  if (it == screens_.end()) {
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
  it->second.second(*tree);
  while (tree->child_count() > 0) {
    Node* first = tree->child(0);
    screen_root_->children_.push_back(tree->detach_child(*first));
    screen_root_->children_.back()->parent_ = screen_root_.get();
  }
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
  if (node.parent() != screen_root_.get()) return;
  node.set_parent(*kept_root_);
}

Node* Engine::find(std::string_view path) const {
  if (path == "/" || path.empty()) return screen_root_.get();
  if (path.front() == '/') path.remove_prefix(1);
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
  fullscreen_ = granted.fullscreen;
  refresh_hz_ = granted.refresh_hz;
  set_screen_size(granted.width, granted.height);
}

void Engine::post_input(InputEvent event) {
  pending_input_.push_back(std::move(event));
}
void Engine::post_focus(bool focused) {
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
  tasks_.resume_waiting();                                       // 4
  if (tweens_.advance(clock_.paused() ? 0 : dt)) dirty_ = true;  // 5
  layout_canvases();
  draw();                        // 6
  tasks_.resume_end_of_frame();  // 7
  draw_kept_layer();
  apply_removals();  // 8
  apply_requested_load();
  advance_screen_load();
  clock_.advance(dt);
  running_ = false;
}

void Engine::add_back_filter(std::function<bool()> filter) {
  back_filters_.push_back(std::move(filter));
}

bool Engine::back_key_taken() {
  for (auto it = back_filters_.rbegin(); it != back_filters_.rend(); ++it)
    if ((*it)()) return true;
  return false;
}

void Engine::apply_host_events() {
  back_key_down_ = false;
  commands_down_.clear();
  ui_queue_.run_pending();
  std::vector<InputEvent> events;
  events.swap(pending_input_);
  for (auto& e : events) {
    if (e.kind == InputEvent::Kind::Back) {
      if (!back_key_taken()) back_key_down_ = true;
    } else if (e.kind == InputEvent::Kind::Command) {
      commands_down_.push_back(std::move(e.text));
    } else {
      input_.queue(std::move(e));
    }
  }
  std::vector<Notice> notices;
  notices.swap(pending_notices_);
  for (const Notice& n : notices) {
    if (!n.is_focus) clock_.set_paused(n.value);
    std::vector<Handle<Component>> targets;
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
    if (!h || h->started_ || !h->node().live()) continue;
    h->started_ = true;
    h->on_start();
  }
}

void Engine::run_updates() {
  input_.update();
  for (auto& hook : frame_hooks_) hook();
  std::vector<Handle<Component>> targets;
  for (Component* c : live_components())
    if (c->started_) targets.emplace_back(c);
  for (auto& h : targets)
    if (h && h->node().live()) h->on_update();
}

void Engine::poll_services() {
  // A poll may add pollers (they wait for the next frame); those of gone services are dropped.
  std::vector<std::function<bool()>> polling;
  polling.swap(pollers_);
  std::erase_if(polling, [](const auto& poll) { return !poll(); });
  polling.insert(polling.end(), std::make_move_iterator(pollers_.begin()),
                 std::make_move_iterator(pollers_.end()));
  pollers_ = std::move(polling);
}

std::vector<Engine::PendingWork> Engine::pending_work() const {
  std::vector<PendingWork> out;
  for (const auto& [what, count] : pending_checks_)
    if (std::size_t n = count(); n > 0) out.push_back({what, n});
  if (std::size_t n = ui_queue_.size(); n > 0) out.push_back({"posted UI work", n});
  return out;
}

void Engine::layout_canvases() {
  for (Node* root : {kept_root_.get(), screen_root_.get()}) {
    Vec2 size{static_cast<float>(width_), static_cast<float>(height_)};
    if (root->rect().size_delta() != size) root->rect().place({0, 0}, {0, 0}, size, {0, 0});
    root->for_each_child([&](Node& top) {
      for (const auto& c : top.components()) c->fit_screen(width_, height_);
    });
  }
}

void Engine::draw() {
  drew_last_frame_ = false;
  std::vector<Component*> live = live_components();
  if (!dirty_)
    dirty_ = std::ranges::any_of(live, [](const Component* c) { return c->needs_redraw(); });
  // A capture at the end of the frame needs the screen without the kept layer drawn over it.
  if (!dirty_ && !tasks_.end_of_frame_due()) return;
  if (!drawing_ && !tasks_.end_of_frame_due()) {
    redraw_all_ = true;
    return;
  }
  for (Component* c : live) c->on_will_draw();
  drew_last_frame_ = true;
  if (!redraw_all_)
    for (const Renderer::Saved& s : under_kept_) renderer_.restore(s);
  under_kept_.clear();
  DrawList now = measure(*screen_root_);
  DirtyRegion region = damage(now);
  redrawn_ = region.rects();
  for (const PixelBounds& area : redrawn_) {
    renderer_.set_region(area);
    renderer_.clear();
    draw_within_region(*screen_root_, now);
  }
  renderer_.reset_region();
  drawn_ = std::move(now);
  redraw_all_ = false;
  // Drawing itself reads layout only; anything a draw call changed does not force a redraw.
  dirty_ = false;
}

void Engine::set_drawing(bool on) {
  drawing_ = on;
  if (on) mark_dirty();
}

DrawList Engine::measure(Node& root) {
  DrawList list;
  renderer_.set_measuring(true);
  walk_drawn_under(root, renderer_, [&](const Component& c) {
    renderer_.begin_record(DrawDigest{}.add(c.node().draw_version()).value());
    c.draw(renderer_);
    Renderer::Record r = renderer_.end_record();
    list.add({&c, r.digest, r.bounds});
  });
  renderer_.set_measuring(false);
  return list;
}

DirtyRegion Engine::damage(const DrawList& now) const {
  DirtyRegion region(renderer_.whole());
  if (redraw_all_ || !options_.partial_redraw) {
    region.add(renderer_.whole());
    return region;
  }
  DrawList::add_changes(drawn_, now, region);
  return region;
}

void Engine::draw_within_region(Node& root, const DrawList& list) {
  const PixelBounds area = renderer_.clip_pixels();
  std::size_t i = 0;
  walk_drawn_under(root, renderer_, [&](const Component& c) {
    if (list.items()[i++].bounds.intersects(area)) c.draw(renderer_);
  });
}

void Engine::draw_kept_layer() {
  // The kept layer stands for the system's own surfaces (adverts, the share chooser), which
  // sit over the app's picture and are never in what it captures.
  if (!drew_last_frame_) return;
  const DrawList kept = measure(*kept_root_);
  DirtyRegion covered(renderer_.whole());
  for (const DrawItem& item : kept.items()) covered.add(item.bounds);
  for (const PixelBounds& area : covered.rects()) under_kept_.push_back(renderer_.save(area));
  draw_within_region(*kept_root_, kept);
}

TexturePtr Engine::render_offscreen(Node& node, const OffscreenRender& how) const {
  const float w = std::floor(how.area.width * how.scale);
  const float h = std::floor(how.area.height * how.scale);
  // Written so that NaN fails too.
  if (!(w >= 1 && h >= 1 && w <= kMaxOffscreenSide && h <= kMaxOffscreenSide)) return nullptr;
  Renderer target;
  target.resize(static_cast<int>(w), static_cast<int>(h));
  target.set_clear_color(renderer_.clear_color());
  target.set_keeps_alpha(how.transparent);
  target.set_view({how.area.x, how.area.y}, how.scale);
  target.clear();
  // Transparent: the node's own components (its background) are left out; the target is its
  // area, so its clip adds nothing.
  auto draw = [&target](const Component& c) { c.draw(target); };
  if (how.transparent) {
    walk_drawn_under(node, target, draw);
  } else {
    walk_drawn(node, target, draw);
  }
  return std::make_shared<Texture>(target.target());
}

void Engine::apply_removals() {
  std::vector<Handle<Node>> now;
  now.swap(removals_);
  for (auto& h : now) {
    Node* n = h.get();
    if (!n || !n->parent_) continue;
    n->notify_live_changed(false);
    n->parent_->detach_child(*n);  // the returned owner destroys it here
    dirty_ = true;
  }
}

void Engine::apply_requested_load() {
  // A load requested by the new screen's own hooks waits for the next frame.
  if (auto index = std::exchange(requested_screen_, std::nullopt)) replace_screen(*index);
}

void Engine::advance_screen_load() {
  if (!pending_load_) return;
  ScreenLoad& load = *pending_load_;
  load.progress = std::min(0.9f, load.progress + 0.9f / kLoadFrames);
  if (load.progress < 0.9f || !load.allow_activation) return;
  auto finished = std::move(pending_load_);
  replace_screen(finished->index);
  finished->progress = 1.0f;
  finished->done = true;
}

bool Engine::command_down(std::string_view name) const {
  return std::ranges::find(commands_down_, name) != commands_down_.end();
}

TexturePtr Engine::read_pixels(Rect rect) const {
  return renderer_.read_pixels(rect);
}

}  // namespace brenvale
