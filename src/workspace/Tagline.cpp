// The tag line's text, font, colour and place, and its shape: letters spaced, then bent.
#include "workspace/Tagline.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/text/TextCulture.hpp"
#include "workspace/DumpFields.hpp"
#include "workspace/TaglineLayout.hpp"

namespace brenvale {

namespace {

// The height of the arc's middle for a bend of 1, as the logo text's arc has it.
constexpr float kArcHeight = 2.5f;

// The corners point into the label's own mesh, so writing through them moves the drawn glyph; they
// hold only until those vertices are rebuilt.
struct Quad {
  Vec3* corners;  // four
  float mid;
  float baseline;
};

std::vector<Quad> visible_quads(RichTextLabel& l) {
  TextInfo& info = l.text_info();
  std::vector<Quad> quads;
  for (const CharacterInfo& c : info.characters) {
    if (!c.visible) continue;
    auto& vertices = info.meshes[static_cast<std::size_t>(c.material_index)].vertices;
    Vec3* v = &vertices[static_cast<std::size_t>(c.vertex_index)];
    quads.push_back({v, (v[0].x + v[2].x) * 0.5f, c.baseline});
  }
  // Spaced in the order they are drawn, left to right, whatever the text's direction.
  std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) { return a.mid < b.mid; });
  return quads;
}

}  // namespace

void Tagline::on_start() {
  show();
}

// Checked on every update, so a font change on the logo text reaches a tag line without its own
// font.
void Tagline::on_update() {
  follow_logo_font();
}

void Tagline::apply(const TaglineState& s) {
  state_ = s;
  // Dropped before loading, so a failed load leaves null, which follow_logo_font takes to mean the
  // logo's font.
  own_font_ = nullptr;
  if (!s.font.empty()) {
    FontLoad loaded = engine()->fonts().load(s.font);
    if (loaded.ok()) {
      own_font_ = *loaded;
    } else {
      log().error("tagline: the font " + s.font + " cannot be opened (" + loaded.error() +
                  "); the tag line takes the logo's font");
      // The state then tells what is really in use, and a later set_font or apply of this state
      // does not try the bad file again.
      state_.font.clear();
    }
  }
  show();
}

void Tagline::set_typed(const std::string& typed) {
  state_.typed = typed;
  // Both forms are kept, since capitals cannot be turned back into what was typed.
  state_.text = TextCulture(engine()->options().locale).to_upper(typed);
  show();
}

void Tagline::set_font(const std::string& path) {
  TaglineState s = state_;
  s.font = path;
  apply(s);
}

void Tagline::set_colour(Color colour) {
  state_.colour = colour;
  show();
}

void Tagline::set_spacing(float em) {
  state_.spacing = std::clamp(em, TaglineState::kLeastSpacing, TaglineState::kMostSpacing);
  show();
}

void Tagline::place(const TaglineLayout& layout) {
  state_.position = layout.position;
  state_.size = layout.size;
  state_.bend = layout.bend;
  show();
}

// The setters all end here, pushing the whole state to the node and label. The position is set
// even without a label.
void Tagline::show() {
  node().rect().set_anchored_position(state_.position);
  if (!label) return;
  label->set_text(state_.text);
  label->set_font_size(state_.size);
  // The lower limit must not exceed the size itself: size 26 may shrink to 9, while size 7 stays
  // at 7.
  label->set_auto_size(true, std::min(kSmallestSize, state_.size));
  label->set_color_gradient(std::make_shared<ColorGradient>(ColorGradient::solid(state_.colour)));
  label->set_mesh_modifier([this](RichTextLabel& l) { shape(l); });
  follow_logo_font();
  // The spacing and the bend are in no property of the label: it is told to rebuild.
  label->set_properties_changed(true);
}

void Tagline::follow_logo_font() {
  if (!label) return;
  FontAssetPtr font = own_font_ ? own_font_ : logo ? logo->font() : nullptr;
  // Set only when it differs, as this runs on every update and setting it needlessly could cost a
  // rebuild.
  if (label->font() != font) label->set_font(font);
}

void Tagline::refresh() {
  if (!label) return;
  follow_logo_font();
  label->force_mesh_update();
  shape(*label);
  label->update_vertex_data();
}

// Moves the vertices from where they stand, so it needs a freshly laid out mesh: a second run on
// the same one would add the spacing and bend again.
void Tagline::shape(RichTextLabel& l) const {
  std::vector<Quad> quads = visible_quads(l);
  if (quads.empty()) return;
  const float step = state_.spacing * l.laid_out_size();
  // Centres the added space so the line keeps its middle. Five letters with a step of 2 move by
  // -4, -2, 0, 2 and 4. The empty check above also keeps size() - 1 from wrapping round.
  const float first = -step * static_cast<float>(quads.size() - 1) / 2;
  for (std::size_t i = 0; i < quads.size(); ++i) {
    const float dx = first + step * static_cast<float>(i);
    for (int k = 0; k < 4; ++k) quads[i].corners[k].x += dx;
    // The middle moves with its letter, because the bend below works from the spaced positions.
    quads[i].mid += dx;
  }
  if (state_.bend == 0) return;
  const float low = quads.front().mid, width = quads.back().mid - low;
  for (Quad& q : quads) {
    // Across the line from -1 to 1; a single letter stands at the arc's middle.
    const float u = width > 0 ? 2 * (q.mid - low) / width - 1 : 0;
    // A parabola: with a bend of 1 the middle rises 2.5, a letter halfway to either end 1.875 and
    // the end letters not at all. A negative bend sags instead.
    const float lift = state_.bend * kArcHeight * (1 - u * u);
    // The derivative of the lift along x, where u changes by 2 / width per unit. With a bend of 1
    // and a width of 100 the first letter has slope 0.1, a turn of about 5.7 degrees.
    const float slope = width > 0 ? -state_.bend * kArcHeight * 4 * u / width : 0;
    const float c = std::cos(std::atan(slope)), s = std::sin(std::atan(slope));
    for (int k = 0; k < 4; ++k) {
      Vec3& v = q.corners[k];
      // Each letter turns rigidly about its middle on the baseline, then is lifted, so it follows
      // the arc without being distorted.
      const float x = v.x - q.mid, y = v.y - q.baseline;
      v.x = q.mid + x * c - y * s;
      v.y = q.baseline + lift + x * s + y * c;
    }
  }
}

void Tagline::dump(nlohmann::json& out) const {
  DumpFields(out)
      .field("state", state_.to_json())
      .field("font_in_use",
             label && label->font() ? nlohmann::json(label->font()->path()) : nullptr);
}

}  // namespace brenvale
