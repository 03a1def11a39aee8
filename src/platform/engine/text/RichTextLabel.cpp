// Rebuilding, pushing, drawing and dumping the logo text.
#include "platform/engine/text/RichTextLabel.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Utf8.hpp"
#include "platform/engine/scene/Engine.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontLibrary.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/TextEffectsPainter.hpp"

namespace brenvale {

namespace {

// The box starts from the first vertex, not from zero, so the origin is not drawn into it when all
// vertices lie elsewhere. No vertices give a default Bounds.
Bounds bounds_of(const std::vector<Vec3>& v) {
  if (v.empty()) return {};
  Bounds b{v.front(), v.front()};
  for (const Vec3& p : v) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
  }
  return b;
}

nlohmann::json to_json(Color c) {
  return {c.r, c.g, c.b, c.a};
}
nlohmann::json to_json(Vec3 v) {
  return {v.x, v.y, v.z};
}

nlohmann::json dump_info(const TextInfo& info) {
  nlohmann::json chars = nlohmann::json::array();
  for (const CharacterInfo& c : info.characters) {
    chars.push_back({{"character", Utf8::encode(c.character)},
                     {"visible", c.visible},
                     {"material_index", c.material_index},
                     {"vertex_index", c.vertex_index},
                     {"baseline", c.baseline}});
  }
  nlohmann::json meshes = nlohmann::json::array();
  for (const TextMesh& m : info.meshes) {
    nlohmann::json vertices = nlohmann::json::array();
    for (const Vec3& v : m.vertices) vertices.push_back(to_json(v));
    meshes.push_back(
        {{"vertices", std::move(vertices)},
         {"bounds", {{"min", to_json(m.bounds.min)}, {"max", to_json(m.bounds.max)}}}});
  }
  return {{"character_count", info.character_count},
          {"characters", std::move(chars)},
          {"meshes", std::move(meshes)}};
}

}  // namespace

void RichTextLabel::set_text(std::string text) {
  // The comparison below is made on the cleaned text, so an input that differs only in characters
  // typed_text drops is no change and triggers no rebuild.
  text = typed_text(text);
  if (text == text_) return;
  text_ = std::move(text);
  shaped_valid_ = false;
  prefetch_glyphs(font_in_use(), text_);
  mark_changed();
}

void RichTextLabel::set_font(FontAssetPtr font) {
  if (font == font_) return;
  font_ = std::move(font);
  shaped_valid_ = false;
  if (!text_.empty()) prefetch_glyphs(font_in_use(), text_);
  mark_changed();
}

// Neither the text nor the font pointer has changed here, and force_mesh_update would keep the old
// shaping on that evidence, so the shaping is invalidated by hand.
void RichTextLabel::refresh_font_asset() {
  shaped_valid_ = false;
  mark_changed();
}

void RichTextLabel::set_font_size(float size) {
  if (size == font_size_) return;
  font_size_ = size;
  mark_changed();
}

void RichTextLabel::set_letter_spacing(float ems) {
  if (ems == letter_spacing_) return;
  letter_spacing_ = ems;
  mark_changed();
}

void RichTextLabel::set_color_gradient(ColorGradientPtr gradient) {
  gradient_ = std::move(gradient);
  mark_changed();
}

MaterialPtr RichTextLabel::material() const {
  FontAssetPtr font = font_in_use();
  return font ? font->material() : nullptr;
}

// Effects are read in draw and do not influence the vertices, so this asks for a new frame without
// setting the rebuild flag.
void RichTextLabel::set_effects(const TextEffects& effects) {
  if (effects == effects_) return;
  effects_ = effects;
  changed();
}

void RichTextLabel::set_properties_changed(bool changed) {
  properties_changed_ = changed;
  if (changed) this->changed();
}

// The label's own font wins. Otherwise the engine's default is looked up at each call, and the
// result is null while the label has neither, so callers check it.
FontAssetPtr RichTextLabel::font_in_use() const {
  if (font_) return font_;
  Engine* e = engine();
  return e ? e->fonts().default_font() : nullptr;
}

void RichTextLabel::mark_changed() {
  properties_changed_ = true;
  changed();
}

void RichTextLabel::set_auto_size(bool on, float min_size) {
  if (on == auto_size_ && min_size == min_size_) return;
  auto_size_ = on;
  min_size_ = min_size;
  mark_changed();
}

void RichTextLabel::force_mesh_update() {
  FontAssetPtr font = font_in_use();
  // Shaping depends on text and font only, so changes of size, spacing or rectangle reuse it. The
  // font is compared too because the default font in use can change without set_font being called.
  if (!shaped_valid_ || shaped_.font != font) {
    shaped_ = shape_text(font, text_);
    shaped_valid_ = true;
  }
  Rect box = rect().rect();
  laid_out_size_ = font_size_;
  float width = widest_line(shaped_, font_size_, letter_spacing_);
  // Shrinks by the ratio of box to text: at size 36, a 300 wide line in a 200 wide box gives 24,
  // or 30 if min_size_ is 30. The width is measured at the full font size each time, so an earlier
  // shrink does not carry over and the text grows back when the box does.
  if (auto_size_ && width > box.width && width > 0)
    laid_out_size_ = std::max(min_size_, font_size_ * box.width / width);
  std::vector<PlacedChar> placed =
      place_text(shaped_, laid_out_size_, box, LineAlign::Center, letter_spacing_);
  info_.character_count = static_cast<int>(placed.size());
  info_.characters.resize(placed.size());
  const auto materials = static_cast<std::size_t>(shaped_.material_count());
  info_.meshes.resize(materials);
  quad_glyphs_.resize(materials);
  quad_glyph_indices_.resize(materials);
  drawn_.resize(materials);
  // The meshes are filled by appending below, so what the last layout left must go first. Colours
  // are not cleared, as fill_colors resizes and overwrites them.
  for (std::size_t m = 0; m < materials; ++m) {
    info_.meshes[m].vertices.clear();
    info_.meshes[m].uvs.clear();
    quad_glyphs_[m].clear();
    quad_glyph_indices_[m].clear();
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const ShapedChar& sc = shaped_.chars[i];
    TextMesh& mesh = info_.meshes[sc.material];
    // The vertex index is read before the quad is appended, so the third visible character of a
    // material gets 8. An invisible character adds no quad and shares its index with the next
    // visible one of that material.
    info_.characters[i] = {sc.character, sc.visible, sc.material,
                           static_cast<int>(mesh.vertices.size()), placed[i].baseline};
    if (!sc.visible) continue;
    mesh.vertices.insert(mesh.vertices.end(), placed[i].corners, placed[i].corners + 4);
    mesh.uvs.insert(mesh.uvs.end(), kGlyphQuadUvs, kGlyphQuadUvs + 4);
    // Pushed once per quad, in step with the four vertices above: quad q of a material owns
    // vertices q * 4 to q * 4 + 3, which draw and drawn_glyphs rely on.
    quad_glyphs_[sc.material].push_back(sc.glyph);
    quad_glyph_indices_[sc.material].push_back(sc.shaped.glyph);
  }
  for (std::size_t m = 0; m < materials; ++m) {
    info_.meshes[m].bounds = bounds_of(info_.meshes[m].vertices);
    // The drawn positions are a separate copy, so edits made through text_info() stay off the
    // screen until update_vertex_data copies them over.
    drawn_[m] = info_.meshes[m].vertices;
  }
  fill_colors();
  properties_changed_ = false;
  changed();
}

// Copies positions only. The bounds keep describing the vertices as built, and the rebuild flag is
// left as it is.
void RichTextLabel::update_vertex_data() {
  drawn_.resize(info_.meshes.size());
  for (std::size_t m = 0; m < info_.meshes.size(); ++m) drawn_[m] = info_.meshes[m].vertices;
  changed();
}

void RichTextLabel::set_mesh_modifier(MeshModifier modifier) {
  modifier_.bend = std::move(modifier);
}

void RichTextLabel::fill_colors() {
  // Keeps the gradient by value, not by pointer, so that colors_stale can notice a preset edited
  // in place. Without a preset the default ColorGradient is used in both places, which keeps them
  // comparable.
  colored_with_ = gradient_ ? *gradient_ : ColorGradient{};
  for (TextMesh& mesh : info_.meshes) {
    mesh.colors.resize(mesh.vertices.size());
    // Steps by whole quads, with the corners in the same order as the vertices. The bound q + 3
    // keeps an incomplete last quad from being written past the end.
    for (std::size_t q = 0; q + 3 < mesh.colors.size(); q += 4) {
      mesh.colors[q] = colored_with_.bottom_left;
      mesh.colors[q + 1] = colored_with_.top_left;
      mesh.colors[q + 2] = colored_with_.top_right;
      mesh.colors[q + 3] = colored_with_.bottom_right;
    }
  }
}

bool RichTextLabel::colors_stale() const {
  return (gradient_ ? *gradient_ : ColorGradient{}) != colored_with_;
}

std::uint64_t RichTextLabel::material_version() const {
  MaterialPtr mat = material();
  return mat ? mat->version() : 0;
}

bool RichTextLabel::needs_redraw() const {
  // Presets and materials change in place without telling anyone: look before each frame.
  return material_version() != drawn_material_version_ || colors_stale();
}

void RichTextLabel::on_live_changed(bool live) {
  if (live) mark_changed();
}

void RichTextLabel::on_will_draw() {
  // Records the version about to be drawn, otherwise needs_redraw would ask for a frame forever
  // after one material change. The material itself needs no rebuild, since draw reads its style
  // afresh.
  drawn_material_version_ = material_version();
  if (properties_changed_) {
    // The rebuild fills the colours as well, so the stale check is needed only on the other
    // branch, where recolouring leaves bent vertices untouched.
    rebuild_for_drawing();
  } else if (colors_stale()) {
    fill_colors();
  }
}

// The modifier gets freshly built vertices each time, so bends do not add up over rebuilds. Its
// edits land in info_, which is why they must be pushed afterwards; without a modifier the layout
// has already set the drawn positions.
void RichTextLabel::rebuild_for_drawing() {
  force_mesh_update();
  if (!modifier_.bend) return;
  modifier_.bend(*this);
  update_vertex_data();
}

void RichTextLabel::draw(Renderer& renderer) const {
  MaterialPtr mat = material();
  if (!mat) return;
  const GlyphStyle style = GlyphStyle::of(*mat);
  const Mat4 world = rect().world_matrix();
  std::vector<EffectGlyph> glyphs;
  const std::size_t materials = std::min({quad_glyphs_.size(), drawn_.size(), info_.meshes.size()});
  for (std::size_t m = 0; m < materials; ++m) {
    const TextMesh& mesh = info_.meshes[m];
    const auto& quads = quad_glyphs_[m];
    std::size_t n = quads.size() * 4;
    // Callers can resize the meshes through text_info(), so a material whose arrays are too short
    // for its quads is skipped whole: 3 quads need 12 entries in each.
    if (drawn_[m].size() < n || mesh.uvs.size() < n || mesh.colors.size() < n) continue;
    for (std::size_t q = 0; q < quads.size(); ++q)
      glyphs.push_back(
          {{&drawn_[m][q * 4], &mesh.uvs[q * 4], &mesh.colors[q * 4]}, quads[q].get()});
  }
  // The effects of all glyphs are painted before the first glyph, so one letter's effect cannot
  // cover its neighbour.
  paint_text_effects(renderer, world, laid_out_size_, glyphs, effects_, style);
  for (const EffectGlyph& g : glyphs) paint_glyph(renderer, world, g.quad, *g.glyph, style);
}

std::vector<DrawnGlyph> RichTextLabel::drawn_glyphs() const {
  std::vector<DrawnGlyph> out;
  // The fonts are looked up through the shaping, so after a change of text or font the list is
  // empty until the next layout.
  if (!shaped_valid_ || !shaped_.font) return out;
  const std::size_t materials = std::min(
      {quad_glyphs_.size(), drawn_.size(), info_.meshes.size(), quad_glyph_indices_.size()});
  for (std::size_t m = 0; m < materials; ++m) {
    const TextMesh& mesh = info_.meshes[m];
    const auto& glyphs = quad_glyphs_[m];
    if (drawn_[m].size() < glyphs.size() * 4 || mesh.colors.size() < glyphs.size() * 4) continue;
    const FontAsset& font = shaped_.font_of(static_cast<int>(m));
    for (std::size_t q = 0; q < glyphs.size(); ++q) {
      // Corners, colours and the glyph's shared pointer are copied, so they survive a later
      // rebuild. The font is a plain pointer and does not keep its asset alive.
      DrawnGlyph& d = out.emplace_back();
      d.font = &font;
      d.glyph_index = quad_glyph_indices_[m][q];
      d.glyph = glyphs[q];
      std::copy_n(&drawn_[m][q * 4], 4, d.corners);
      std::copy_n(&mesh.colors[q * 4], 4, d.colors);
    }
  }
  return out;
}

void RichTextLabel::dump(nlohmann::json& out) const {
  out["text"] = text_;
  FontAssetPtr font = font_in_use();
  out["font"] = font ? nlohmann::json{{"path", font->path()}, {"name", font->name()}} : nullptr;
  out["font_size"] = font_size_;
  out["letter_spacing"] = letter_spacing_;
  if (gradient_) {
    out["color_gradient"] = {{"top_left", to_json(gradient_->top_left)},
                             {"top_right", to_json(gradient_->top_right)},
                             {"bottom_left", to_json(gradient_->bottom_left)},
                             {"bottom_right", to_json(gradient_->bottom_right)}};
  } else {
    out["color_gradient"] = nullptr;
  }
  // Without a font there is no material, and both outline keys are left out rather than written as
  // null.
  if (MaterialPtr mat = material()) {
    out["outline_color"] = to_json(mat->color("_OutlineColor"));
    out["outline_width"] = mat->float_value("_OutlineWidth");
  }
  out["properties_changed"] = properties_changed_;
  // Writes the editable vertices, which differ from the drawn ones while an edit has not been
  // pushed.
  out["text_info"] = dump_info(info_);
}

}  // namespace brenvale
