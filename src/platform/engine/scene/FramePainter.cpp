// The screen drawn where it changed, the kept layer over it, and off-screen pictures.
#include "platform/engine/scene/FramePainter.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/ParallelFor.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/engine/render/DrawDigest.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/scene/Node.hpp"

namespace brenvale {

namespace {
// Off-screen pictures larger than this on a side are refused: a stray scale must not
// allocate gigabytes.
constexpr float kMaxOffscreenSide = 16384;
// The least rows and pixels of a band drawn on a thread of its own.
constexpr int kBandRows = 16;
constexpr long kBandPixels = 16384;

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

FramePainter::FramePainter(Renderer& renderer, bool partial_redraw)
    : renderer_(renderer), partial_redraw_(partial_redraw) {}

void FramePainter::set_drawing(bool on) {
  drawing_ = on;
  if (on) mark_dirty();
}

void FramePainter::draw_screen(Node& root, const std::vector<Component*>& live, bool capture_due) {
  drew_last_frame_ = false;
  if (!dirty_)
    dirty_ = std::ranges::any_of(live, [](const Component* c) { return c->needs_redraw(); });
  if (!dirty_ && !capture_due) return;
  if (!drawing_ && !capture_due) {
    redraw_all_ = true;
    return;
  }
  for (Component* c : live) c->on_will_draw();
  drew_last_frame_ = true;
  if (!redraw_all_)
    for (const Renderer::Saved& s : under_kept_) renderer_.restore(s);
  under_kept_.clear();
  DrawList now = measure(root);
  DirtyRegion region = damage(now);
  redrawn_ = region.rects();
  for (const PixelBounds& area : redrawn_) redraw(root, now, area);
  renderer_.reset_region();
  drawn_ = std::move(now);
  redraw_all_ = false;
  // Drawing itself reads layout only; anything a draw call changed does not force a redraw.
  dirty_ = false;
}

void FramePainter::draw_kept_layer(Node& root) {
  // The kept layer stands for the system's own surfaces (adverts, the share chooser), which
  // sit over the app's picture and are never in what it captures.
  if (!drew_last_frame_ || captures_only_) return;
  const DrawList kept = measure(root);
  DirtyRegion covered(renderer_.whole());
  for (const DrawItem& item : kept.items()) covered.add(item.bounds);
  for (const PixelBounds& area : covered.rects()) under_kept_.push_back(renderer_.save(area));
  draw_within_region(root, kept, renderer_);
}

DrawList FramePainter::measure(Node& root) {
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

DirtyRegion FramePainter::damage(const DrawList& now) const {
  DirtyRegion region(renderer_.whole());
  if (redraw_all_ || !partial_redraw_) {
    region.add(renderer_.whole());
    return region;
  }
  DrawList::add_changes(drawn_, now, region);
  return region;
}

void FramePainter::draw_within_region(Node& root, const DrawList& list, Renderer& renderer) {
  const PixelBounds area = renderer.clip_pixels();
  std::size_t i = 0;
  walk_drawn_under(root, renderer, [&](const Component& c) {
    if (list.items()[i++].bounds.intersects(area)) c.draw(renderer);
  });
}

void FramePainter::redraw(Node& root, const DrawList& list, PixelBounds area) {
  WorkerPool& pool = WorkerPool::shared();
  const PixelBounds drawn = area.intersection(renderer_.stored());
  const long pixels = static_cast<long>(drawn.x1 - drawn.x0) * (drawn.y1 - drawn.y0);
  // More bands than threads, so that a thread done with a light band takes another; none so
  // thin or small that handing it over costs more than drawing it.
  const int rows = drawn.y1 - drawn.y0;
  const int bands =
      static_cast<int>(std::min({static_cast<long>(pool.size()) * 3,
                                 static_cast<long>(rows / kBandRows), pixels / kBandPixels}));
  if (bands < 2 || renderer_.keeps_alpha()) {
    renderer_.set_region(area);
    renderer_.clear();
    draw_within_region(root, list, renderer_);
    return;
  }
  if (bands_.size() < static_cast<std::size_t>(bands)) bands_.resize(bands);
  parallel_for(pool, bands, pool.size(), [&](int i) {
    Renderer& band = bands_[static_cast<std::size_t>(i)];
    band.draw_into(renderer_, {drawn.x0, drawn.y0 + rows * i / bands, drawn.x1,
                               drawn.y0 + rows * (i + 1) / bands});
    band.clear();
    draw_within_region(root, list, band);
  });
}

TexturePtr FramePainter::render_offscreen(Node& node, const OffscreenRender& how) const {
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

}  // namespace brenvale
