// The logo text: UTF-8 text in a font asset at a size, centred in its rectangle, one quad of
// four vertices per visible character (bottom-left, top-left, top-right, bottom-right) in
// local units, coloured by a shared four-corner gradient preset and drawn with the font's
// shared material. Editors of the glyphs (the warp engine) work on the text information:
//   properties_changed()  set by any change of text, font, size, colours or layout, and when
//                         the node becomes live again; callers may set it too
//   force_mesh_update()   rebuilds fresh, unbent vertices now and clears the flag
//   text_info()           the vertices, edited in place
//   update_vertex_data()  makes the edited vertices the drawn ones
// A label whose flag is still set just before a frame is drawn rebuilds itself then and runs
// its mesh modifier over the fresh vertices, so an editor's bend holds whatever changed it.
// Materials 1 and on hold the fallback fonts' glyphs (1 is DejaVu Sans); they draw with the
// font's material properties, so an outline colour set on the font shows on fallback
// characters too. Characters stay in the logical order of the text; their quads stand where
// the line is read (right to left in Hebrew and Arabic), so x follows the drawn line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/text/ColorGradient.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/TextEffects.hpp"
#include "platform/engine/text/TextLayout.hpp"

namespace brenvale {

// Per character of the text, visible or not.
struct CharacterInfo {
  char32_t character = 0;
  bool visible = false;
  int material_index = 0;  // 0: the font, i: its fallback i - 1 (1: DejaVu Sans)
  int vertex_index = 0;    // first of its four vertices in its material's mesh
  float baseline = 0;      // y of its line's baseline, local units
};

// The smallest box around a mesh's vertices.
struct Bounds {
  Vec3 min;
  Vec3 max;
};

// One material's glyph quads; positions may be edited in place.
struct TextMesh {
  std::vector<Vec3> vertices;
  std::vector<Vec2> uvs;
  std::vector<Color> colors;
  Bounds bounds;  // of the vertices as built
};

struct TextInfo {
  int character_count = 0;  // code points of text(), visible or not
  std::vector<CharacterInfo> characters;
  std::vector<TextMesh> meshes;  // by material index: the font, then each of its fallbacks
};

// One glyph quad as it is drawn: its font and glyph, its distance field, and its corners
// (bottom-left, top-left, top-right, bottom-right, local units) and colours.
struct DrawnGlyph {
  const FontAsset* font = nullptr;
  std::uint32_t glyph_index = 0;
  std::shared_ptr<const SdfGlyph> glyph;
  Vec3 corners[4];
  Color colors[4];
};

class RichTextLabel : public Cloneable<RichTextLabel> {
 public:
  // The text as kept: control characters other than line breaks are dropped when it is set,
  // a tab becomes a space and malformed UTF-8 becomes U+FFFD (typed_text()). Setting the text
  // or the font also starts the making of its glyphs on the font's workers.
  const std::string& text() const { return text_; }
  void set_text(std::string text);

  // The font asset; without one the label uses the library's default font.
  const FontAssetPtr& font() const { return font_; }
  void set_font(FontAssetPtr font);
  // Re-reads the font asset (its metrics, glyphs and material) and sets the flag.
  void refresh_font_asset();

  // Size of an em in local units.
  float font_size() const { return font_size_; }
  void set_font_size(float size);

  // Room added between each two characters of a line, in ems of the size laid out (negative
  // draws them closer); 0 lays the text out as its font spaces it.
  float letter_spacing() const { return letter_spacing_; }
  void set_letter_spacing(float ems);

  // Auto-size: a text wider than the rectangle is set smaller, down to min_size.
  void set_auto_size(bool on, float min_size);
  // The size the text was last set at (below font_size() when auto-size shrank it).
  float laid_out_size() const { return laid_out_size_; }

  const ColorGradientPtr& color_gradient() const { return gradient_; }
  // Assigning the same preset again says that it changed in place.
  void set_color_gradient(ColorGradientPtr gradient);

  // The shared material of the font in use (empty without a font).
  MaterialPtr material() const;

  // The effects drawn under this label's glyphs (all off: none); its own, not the font's.
  const TextEffects& effects() const { return effects_; }
  void set_effects(const TextEffects& effects);

  bool properties_changed() const { return properties_changed_; }
  void set_properties_changed(bool changed);

  void force_mesh_update();
  void update_vertex_data();
  // Edits the fresh vertices of every rebuild the label makes on its own, just before a frame
  // is drawn; the label then pushes them. force_mesh_update() stays unbent. Code attaches it
  // (the warp engine), so a clone does not keep it; empty for none.
  using MeshModifier = std::function<void(RichTextLabel&)>;
  void set_mesh_modifier(MeshModifier modifier);
  TextInfo& text_info() { return info_; }
  const TextInfo& text_info() const { return info_; }

  // The quads as last drawn, in drawing order (by material, then along the mesh).
  std::vector<DrawnGlyph> drawn_glyphs() const;

  void on_live_changed(bool live) override;
  bool needs_redraw() const override;
  void on_will_draw() override;
  void draw(Renderer& renderer) const override;
  std::string type_name() const override { return "RichTextLabel"; }
  void dump(nlohmann::json& out) const override;

 private:
  FontAssetPtr font_in_use() const;
  void mark_changed();
  void fill_colors();
  bool colors_stale() const;
  std::uint64_t material_version() const;
  void rebuild_for_drawing();

  // Copies empty: what code attached stays with the label it was attached to.
  struct AttachedModifier {
    MeshModifier bend;
    AttachedModifier() = default;
    AttachedModifier(const AttachedModifier&) {}
    AttachedModifier& operator=(const AttachedModifier&) { return *this; }
  };

  std::string text_;
  FontAssetPtr font_;
  float font_size_ = 36;
  float letter_spacing_ = 0;
  bool auto_size_ = false;
  float min_size_ = 0;
  float laid_out_size_ = 36;
  ColorGradientPtr gradient_;
  bool properties_changed_ = true;
  TextInfo info_;
  // What is drawn: positions as last pushed, and each quad's glyph.
  std::vector<std::vector<Vec3>> drawn_;
  std::vector<std::vector<std::shared_ptr<const SdfGlyph>>> quad_glyphs_;
  std::vector<std::vector<std::uint32_t>> quad_glyph_indices_;
  // Shaping is kept until the text or font changes.
  ShapedText shaped_;
  bool shaped_valid_ = false;
  ColorGradient colored_with_;  // the gradient the mesh colours came from
  std::uint64_t drawn_material_version_ = 0;
  AttachedModifier modifier_;
  TextEffects effects_;
};

}  // namespace brenvale
