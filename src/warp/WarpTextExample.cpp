// The warp task and its geometry.
#include "warp/WarpTextExample.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Json.hpp"

#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"

namespace brenvale {

namespace {

// One frame task keeps the label's glyphs bent: it waits until the label reports a change or the
// bend amount differs, rebuilds the flat mesh, bends it and passes the vertices on. Bending
// overwrites the quads in place, so it needs a fresh mesh; a second pass would bend what is
// already bent. CurveScale and the shape are read at each bend, but the curve is copied only when
// the task starts. After a change of wraptype, startcurving must therefore run, or the new mode
// bends with the other mode's curve.
nlohmann::json curve_json(const CurvePtr& c) {
  if (!c) return nullptr;
  auto keys = nlohmann::json::array();
  for (const Keyframe& k : c->keys())
    keys.push_back(
        {{"time", k.time}, {"value", k.value}, {"in", k.in_tangent}, {"out", k.out_tangent}});
  return keys;
}

}  // namespace

CurvePtr WarpTextExample::default_curve() {
  auto c = std::make_shared<KeyframeCurve>();
  for (auto [t, v] :
       {std::pair{0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}})
    c->add_key(t, v);
  return c;
}

CurvePtr WarpTextExample::CopyAnimationCurve(const KeyframeCurve& curve) {
  return std::make_shared<KeyframeCurve>(curve.keys());
}

void WarpTextExample::reset_statics() {
  instance.reset();
}

WarpTextExample::~WarpTextExample() {
  // A newer component that has already taken over instance keeps it.
  if (!instance || instance.get() == this) reset_statics();
}

void WarpTextExample::on_create() {
  instance = this;
  m_TextComponent = node().get_component<RichTextLabel>();
}

void WarpTextExample::on_start() {
  // Must come before the task starts: WarpText points VertexCurve at a copy, and in wrap mode that
  // would lose the starting curve.
  deform = VertexCurve;
  start_task(WarpText());
}

void WarpTextExample::startcurving() {
  // Without the stop, the old task's loop would go on beside the new one, each rebuilding and
  // bending the same label.
  stop_all_tasks();
  start_task(WarpText());
}

FrameTask WarpTextExample::WarpText() {
  Handle<RichTextLabel> label = m_TextComponent;
  if (!label) co_return;
  const CurvePtr& source = wraptype ? wrapcurv : deform;
  // Two keys at least, because the wait loop compares the value of key(1).
  assert(source && source->length() >= 2 && "wrapcurv and deform need two keys or more");
  // The task works on a copy, so the clamped ends set below do not reach the shared wrapcurv or
  // deform.
  VertexCurve = CopyAnimationCurve(source ? *source : *default_curve());
  VertexCurve->pre_wrap = WrapMode::Clamp;
  VertexCurve->post_wrap = WrapMode::Clamp;
  // A change after this task's check is rebuilt at draw time: the label bends it then too.
  label->set_mesh_modifier([self = Handle<WarpTextExample>(this)](RichTextLabel& l) {
    if (self) self->bend(l);
  });
  // Lets the first pass through the wait loop: the remembered scale and curve equal the present
  // ones, so nothing else would start the first bend.
  label->set_properties_changed(true);
  float old_CurveScale = CurveScale;
  KeyframeCurve old_curve = *VertexCurve;
  for (;;) {
    // Exact compares: setting CurveScale to the value it has does not re-bend.
    while (!label->properties_changed() && CurveScale == old_CurveScale &&
           old_curve.key(1).value == VertexCurve->key(1).value) {
      // The label can go while the task is suspended, so the handle is tested after each wait
      // before it is used again.
      co_await NextFrame{};
      if (!label) co_return;
    }
    old_CurveScale = CurveScale;
    old_curve = *VertexCurve;
    label->force_mesh_update();
    // With no characters there is nothing to bend, and text_frame could not read a first baseline.
    if (label->text_info().character_count == 0) continue;
    bend(*label);
    label->update_vertex_data();
    co_await EndOfFrame{};
    if (!label) co_return;
  }
}

WarpShape WarpTextExample::shape() const {
  if (!wraptype) return WarpShape::Squeeze;
  // Wrap mode has no squeeze, so that value counts as the arc.
  return wrap_shape == WarpShape::Squeeze ? WarpShape::Arc : wrap_shape;
}

WarpRun WarpTextExample::text_frame(const RichTextLabel& label, WarpShape shape) const {
  const TextInfo& info = label.text_info();
  // Text drawn wholly in fallback fonts leaves the first mesh empty: measure the first that
  // has quads.
  auto mesh = std::find_if(info.meshes.begin(), info.meshes.end(),
                           [](const TextMesh& m) { return !m.vertices.empty(); });
  if (mesh == info.meshes.end()) return {};
  WarpRun run{mesh->bounds.min.x, mesh->bounds.max.x - mesh->bounds.min.x, info.character_count,
              info.characters.front().baseline, label.laid_out_size()};
  if (shape == WarpShape::Arc || shape == WarpShape::Squeeze) return run;
  // The circle and the wave lay out the whole text, every font's glyphs in it.
  float max_x = mesh->bounds.max.x;
  // If the first mesh with quads spans 10 to 110 and a second spans 100 to 150, the arc gets width
  // 100, while the circle and the wave get 150 - 10 = 140.
  for (const TextMesh& m : info.meshes) {
    if (m.vertices.empty()) continue;
    run.min_x = std::min(run.min_x, m.bounds.min.x);
    max_x = std::max(max_x, m.bounds.max.x);
  }
  run.width = max_x - run.min_x;
  return run;
}

void WarpTextExample::bend(RichTextLabel& label) const {
  // The warp borrows the curve as a plain pointer, so it must not be kept beyond this call.
  const Warp warp{shape(), CurveScale, VertexCurve.get()};
  const WarpRun run = text_frame(label, warp.shape);
  for (int i = 0; i < run.count; ++i) bend_character(label, i, warp, run);
}

void WarpTextExample::bend_character(RichTextLabel& label, int i, const Warp& warp,
                                     const WarpRun& run) const {
  TextInfo& info = label.text_info();
  const CharacterInfo& ch = info.characters[static_cast<std::size_t>(i)];
  // Tested before the vertex index is used, so an unseen character moves no quad.
  if (!ch.visible) return;
  std::vector<Vec3>& v = info.meshes[static_cast<std::size_t>(ch.material_index)].vertices;
  Vec3* q = &v[static_cast<std::size_t>(ch.vertex_index)];
  // Built from opposite corners 0 and 2 before the loop overwrites them, so all four corners go
  // through the same transform.
  const GlyphWarp glyph(warp, run, {i, q[0].x, q[0].y, q[2].x, q[2].y, ch.baseline});
  for (int k = 0; k < 4; ++k) q[k] = glyph.apply(q[k]);
}

void WarpTextExample::dump(nlohmann::json& out) const {
  out["CurveScale"] = CurveScale;
  out["wraptype"] = wraptype;
  out["wrap_shape"] = warp_shape_name(wrap_shape);
  out["VertexCurve"] = curve_json(VertexCurve);
  out["wrapcurv"] = curve_json(wrapcurv);
  out["deform"] = curve_json(deform);
  out["m_TextComponent"] =
      m_TextComponent ? nlohmann::json(m_TextComponent->node().path()) : nullptr;
  out["tasks"] = task_count();
}

}  // namespace brenvale
