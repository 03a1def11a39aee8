// Drawing the layout tiles' pictures from a copy of the capture area.
#include "app/design/editor/LayoutPreviews.hpp"

#include <algorithm>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "warp/WarpTextExample.hpp"
#include "workspace/Tagline.hpp"
#include "workspace/TaglineLayout.hpp"
#include "workspace/TextFit.hpp"
#include "workspace/Uimanager.hpp"
#include "workspace/options.hpp"

namespace brenvale {

namespace {

// The deform mode's fixed bend, as the warp controls set it.
constexpr float kDeformBend = 3;

}  // namespace

// Zero until the drop-down is first open for an update, as the list of marks is empty before that.
std::size_t LayoutPreviews::fresh_tiles() const {
  return static_cast<std::size_t>(std::count(fresh_.begin(), fresh_.end(), true));
}

bool LayoutPreviews::open() const {
  // A closed drop-down is flat: nobody sees its tiles.
  return node().rect().local_scale().y > 0;
}

// A missing part keeps its default value, so its appearing later counts as a change. The emblem's
// address serves only for comparison.
LayoutPreviews::Shown LayoutPreviews::shown_now() const {
  Shown s;
  if (text) s.text = text->text();
  if (text && text->font()) s.font = text->font()->path();
  if (emblem) s.emblem = emblem->texture().get();
  if (tagline) s.tagline = tagline->state();
  return s;
}

// Compares the design with the last one seen, drops all marks if it differs, then draws at most
// one stale tile. With twelve tiles, a change takes twelve open frames to show everywhere.
void LayoutPreviews::on_update() {
  if (!open() || !box || !text) return;
  Shown now = shown_now();
  // The size test also covers the first update, when there are no marks yet, and a changed tile
  // list.
  if (!(now == shown_) || fresh_.size() != tiles.size()) fresh_.assign(tiles.size(), false);
  shown_ = std::move(now);
  // The visible page's tiles first: a page that is off is inactive.
  auto stale = [&](bool active) {
    // Returns tiles.size() when nothing is stale. A tile whose handle is gone is passed over.
    for (std::size_t i = 0; i < tiles.size(); ++i)
      if (!fresh_[i] && tiles[i] && tiles[i]->parent()->active_self() == active) return i;
    return tiles.size();
  };
  std::size_t next = stale(true);
  if (next == tiles.size()) next = stale(false);
  if (next == tiles.size()) return;
  // Marked before drawing, so a tile that draw_tile gives up on cannot hold back the others; it
  // gets another turn when the design next changes.
  fresh_[next] = true;
  draw_tile(*tiles[next]);
}

// Made on the first drawing and then reused for every tile, so lay_out must overwrite whatever the
// previous tile left in it.
Node* LayoutPreviews::copy() {
  if (!stage_) {
    // Never live: nothing in the copy is created, so its controllers neither start nor set
    // their single instances; only its drawing is used.
    Node& stage = box->parent()->create_child("PreviewStage");
    stage.rect().stretch();
    stage.set_active(false);
    stage.add_child(box->clone());
    stage_ = &stage;
  }
  return stage_->child(0);
}

void LayoutPreviews::draw_tile(Node& tile) {
  Node* c = copy();
  Node* preview = tile.find("Preview");
  if (!c || !preview) return;
  lay_out(*c, tile);
  const Rect area = c->rect().screen_rect();
  // The picture is rendered at the preview's own width: a side of 66 from an area 440 wide gives a
  // scale of 0.15. The test below keeps a zero width out of that division.
  const float side = preview->rect().screen_rect().width;
  if (!(area.width > 0 && side >= 1)) return;
  preview->get_component<RawImageView>()->set_texture(
      engine()->render_offscreen(*c, {area, side / area.width, false}));
}

// The copy takes the design and the tile's layout, as applying the layout would give them.
void LayoutPreviews::lay_out(Node& c, Node& tile) {
  const options* op = tile.get_component<options>();
  const TaglineLayout* place = tile.get_component<TaglineLayout>();
  Node* holder = c.find("TextHolder");
  Node* text_node = c.find("TextHolder/Text");
  if (!op || !holder || !text_node) return;
  // Editing aids belong to the editor, not to the logo, so they are kept out of the picture.
  for (const char* aid : {"GestureHint", "GesturesActive"})
    if (Node* n = c.find(aid)) n->set_active(false);
  if (auto* logo = c.find("Logo")->get_component<RawImageView>(); logo && emblem)
    logo->set_texture(emblem->texture());
  holder->rect().set_anchored_position(op->position);
  holder->rect().set_local_rotation(Quaternion::euler(op->rotation));
  // Clears the fit left by the previous tile; the text has to be measured at full size before a
  // new fit is worked out.
  holder->rect().set_local_scale({1, 1, 1});
  text_node->rect().set_local_scale({op->scale.x, op->scale.y, 1});
  auto& label = *text_node->get_component<RichTextLabel>();
  label.set_text(text->text());
  label.set_font(text->font());
  label.set_color_gradient(op->color);
  // The bend and the measuring below work on the laid-out text, so the mesh is rebuilt first with
  // the new text, font and colours.
  label.force_mesh_update();
  if (auto* warp = text_node->get_component<WarpTextExample>()) {
    // Wrapping takes its curve and strength from the warp's wrap curve and the tile's options;
    // otherwise the deform curve is used with the fixed bend.
    warp->wraptype = op->wraptype;
    warp->VertexCurve = op->wraptype ? warp->wrapcurv : warp->deform;
    warp->CurveScale = op->wraptype ? op->angelScaleFactor : kDeformBend;
    if (warp->VertexCurve) warp->bend(label);
  }
  TextFit::Bounds drawn;
  // Brings the drawn bounds and the holder's centre into the copy's own space, the one its
  // rectangle is given in.
  const Mat4 to_box = c.rect().world_matrix().inverse();
  Uimanager::add_drawn(label, to_box, drawn);
  if (auto* tag = c.find("TextHolder/Tagline"); tag && tagline && place) {
    auto* t = tag->get_component<Tagline>();
    // Set by hand because the copy's controllers never start. The tag line follows the logo text,
    // so it comes after the bend.
    t->label = tag->get_component<RichTextLabel>();
    t->logo = &label;
    t->apply(tagline->state());
    t->place(*place);
    t->refresh();
    Uimanager::add_drawn(*t->label, to_box, drawn);
  }
  const Vec2 centre = to_box.multiply_point(holder->rect().world_position()).xy();
  // One factor for text and tag line together, taken about the holder's position because that is
  // the point the holder scales around.
  const float fit = TextFit(c.rect().rect(), keep_clear).scale(drawn, centre);
  holder->rect().set_local_scale({fit, fit, 1});
}

void LayoutPreviews::dump(nlohmann::json& out) const {
  out["tiles"] = tiles.size();
  out["fresh_tiles"] = fresh_tiles();
}

}  // namespace brenvale
