// Node trees drawn into vector documents through cairo.
#include "platform/engine/ui/VectorSketch.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Texture.hpp"
#include "platform/engine/scene/Component.hpp"
#include "platform/engine/scene/Node.hpp"
#include "platform/engine/text/FontAsset.hpp"
#include "platform/engine/text/GlyphPainter.hpp"
#include "platform/engine/text/Material.hpp"
#include "platform/engine/text/RichTextLabel.hpp"
#include "platform/engine/ui/CairoPicture.hpp"
#include "platform/engine/ui/ImageView.hpp"
#include "platform/engine/ui/RawImageView.hpp"
#include "platform/engine/ui/VectorTextEffects.hpp"

namespace brenvale {

namespace {

void set_colour(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void add_stop(cairo_pattern_t* p, double offset, Color c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

Color mean(Color a, Color b) {
  return lerp(a, b, 0.5f);
}

Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A rectangle with rounded corners in the current user space.
void rounded_rect(cairo_t* cr, Rect r, float radius) {
  // Keeps the corners from overlapping: on a 40 x 20 rectangle a radius of 15 becomes 10. A
  // negative radius, which panel can pass for a border wider than twice its corner radius, becomes
  // 0 and gives a plain rectangle.
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (radius <= 0) return cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  const double pi = 3.14159265358979;
  // Without a new sub-path, cairo would join the first arc to any current point with a line.
  cairo_new_sub_path(cr);
  // Cairo draws the straight sides itself, as the line from the end of each arc to the start of
  // the next.
  cairo_arc(cr, r.x_max() - radius, r.y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, r.x_max() - radius, r.y_max() - radius, radius, 0, pi / 2);
  cairo_arc(cr, r.x + radius, r.y_max() - radius, radius, pi / 2, pi);
  cairo_arc(cr, r.x + radius, r.y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

// The texels a part of a texture (texture coordinates, v down) takes.
PixelBounds texels_of(const Texture& tex, Rect uv) {
  // The low edges round down and the high ones up, so texels only partly covered are kept: on a
  // 64-texel width, u from 0.1 to 0.6 gives 6.4 to 38.4 and so texels 6 to 39. The high edge is
  // clamped from the low one up, so the bounds never come out inverted, even for a part outside
  // the texture.
  const int x0 = std::clamp(static_cast<int>(std::floor(uv.x * tex.width())), 0, tex.width());
  const int y0 = std::clamp(static_cast<int>(std::floor(uv.y * tex.height())), 0, tex.height());
  const int x1 = std::clamp(static_cast<int>(std::ceil(uv.x_max() * tex.width())), x0, tex.width());
  const int y1 =
      std::clamp(static_cast<int>(std::ceil(uv.y_max() * tex.height())), y0, tex.height());
  return {x0, y0, x1, y1};
}

}  // namespace

// The page size is floored just as VectorExport::render floors it; place measures y down from
// height_, so the two have to agree or the drawing would shift on the page.
VectorSketch::VectorSketch(cairo_t* cr, Rect area, float scale)
    : cr_(cr),
      area_(area),
      scale_(scale),
      width_(std::floor(area.width * scale)),
      height_(std::floor(area.height * scale)) {}

void VectorSketch::node(const Node& n) {
  if (!n.active_self()) return;
  bool clips = false;
  for (const auto& c : n.components()) {
    // The node's own components are drawn before any clip is set, so a clipping node cuts its
    // children but not its own panel or border.
    component(*c);
    clips = clips || c->clips_children();
  }
  if (clips) {
    cairo_save(cr_);
    // Set once however many components ask for it, and undone by the restore after the children,
    // so siblings of n are not clipped.
    clip_to(n.rect().screen_rect());
  }
  n.for_each_child([&](const Node& child) { node(child); });
  if (clips) cairo_restore(cr_);
}

Vec2 VectorSketch::place(Vec3 screen) const {
  // With an area at (100, 50), scale 2 and a page 400 high, the screen point (110, 60) goes to
  // (20, 380).
  return {(screen.x - area_.x) * scale_, height_ - (screen.y - area_.y) * scale_};
}

// When this returns true it has saved the context, and the caller must call cairo_restore; when it
// returns false nothing was saved and there is nothing to undo.
bool VectorSketch::enter_local(const Mat4& world) {
  const float s = scale_;
  cairo_matrix_t m;
  // The same mapping as place, written as one matrix for local points with z 0. Cairo takes the
  // coefficients column by column (xx, yx, xy, yy, x0, y0), and the y row is negated because the
  // document's y points down.
  cairo_matrix_init(&m, world.m[0][0] * s, -world.m[1][0] * s, world.m[0][1] * s,
                    -world.m[1][1] * s, (world.m[0][3] - area_.x) * s,
                    height_ - (world.m[1][3] - area_.y) * s);
  // Cairo puts a context into a lasting error when given a matrix that cannot be inverted, which
  // would lose the rest of the document, so a node scaled to nothing is left out here instead.
  if (std::fabs(m.xx * m.yy - m.xy * m.yx) < 1e-12) return false;
  cairo_save(cr_);
  cairo_transform(cr_, &m);
  return true;
}

void VectorSketch::clip_to(Rect screen) {
  // The corner with the largest screen y is the top-left one in the document, so a and b are its
  // top-left and bottom-right, and the width and height below come out positive.
  Vec2 a = place({screen.x, screen.y_max(), 0});
  Vec2 b = place({screen.x_max(), screen.y, 0});
  cairo_rectangle(cr_, a.x, a.y, b.x - a.x, b.y - a.y);
  // Cairo intersects the new clip with the one in force, so nested clipping nodes only narrow the
  // visible part. The call also uses up the rectangle's path.
  cairo_clip(cr_);
}

void VectorSketch::component(const Component& c) {
  if (auto* image = dynamic_cast<const ImageView*>(&c)) return panel(*image);
  if (auto* raw = dynamic_cast<const RawImageView*>(&c)) return picture(*raw);
  if (auto* label = dynamic_cast<const RichTextLabel*>(&c)) return text(*label);
}

void VectorSketch::panel(const ImageView& v) {
  const bool border = v.border_width() > 0 && v.border_color().a > 0;
  // A fully transparent panel is still worth drawing when its border shows.
  if (v.color().a <= 0 && !border) return;
  Rect r = v.rect().rect();
  // enter_local is tested last, so that no early return leaves a saved state behind.
  if (r.width <= 0 || r.height <= 0 || !enter_local(v.rect().world_matrix())) return;
  const Texture* tex = v.sprite() && v.sprite()->texture ? v.sprite()->texture.get() : nullptr;
  if (tex) {
    const Rect& sr = v.sprite()->rect;
    float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    if (v.preserve_aspect()) r = fit_aspect(r, sr.width, sr.height);
    // The sprite's rectangle counts y from the texture's bottom while texture coordinates here run
    // down from the top. In a texture 100 high, a sprite at y 10 with height 30 starts at v = 1 -
    // 40 / 100 = 0.6 and spans 0.3.
    Rect uv{sr.x / tw, 1 - (sr.y + sr.height) / th, sr.width / tw, sr.height / th};
    textured(r, *tex, uv, v.color(), v.corner_radius(), std::nullopt);
  } else {
    // Local y points up, so offset 0 is the panel's bottom edge. Without a bottom colour both
    // stops are the same and the fill is flat.
    PatternPtr fill(cairo_pattern_create_linear(0, r.y, 0, r.y_max()));
    add_stop(fill.get(), 0, v.gradient_bottom().value_or(v.color()));
    add_stop(fill.get(), 1, v.color());
    rounded_rect(cr_, r, v.corner_radius());
    cairo_set_source(cr_, fill.get());
    cairo_fill(cr_);
  }
  if (border) {
    // Drawn inside the edge.
    const float w = v.border_width();
    rounded_rect(cr_, {r.x + w / 2, r.y + w / 2, r.width - w, r.height - w},
                 v.corner_radius() - w / 2);
    cairo_set_line_width(cr_, w);
    set_colour(cr_, v.border_color());
    cairo_stroke(cr_);
  }
  cairo_restore(cr_);
}

void VectorSketch::picture(const RawImageView& v) {
  const TexturePtr& tex = v.texture();
  if (!tex || v.color().a <= 0 || tex->width() <= 0 || tex->height() <= 0) return;
  Rect r = v.rect().rect();
  const Rect uv = v.uv_rect();
  // The aspect is that of the part shown, not of the whole texture: half the width of a 200 x 100
  // texture is fitted as a 100 x 100 square.
  if (v.preserve_aspect()) r = fit_aspect(r, tex->width() * uv.width, tex->height() * uv.height);
  if (r.width <= 0 || r.height <= 0 || !enter_local(v.rect().world_matrix())) return;
  textured(r, *tex, uv, v.color(), v.corner_radius(), v.tint());
  cairo_restore(cr_);
}

void VectorSketch::textured(Rect r, const Texture& tex, Rect uv, Color tint, float radius,
                            const std::optional<Color>& recolour) {
  // Only the texels that uv touches are turned into a picture, so a sprite from a larger sheet
  // does not embed the whole sheet.
  SurfacePtr image = CairoPicture::of(tex, texels_of(tex, uv), tint, recolour);
  if (!image) return;
  const int w = cairo_image_surface_get_width(image.get());
  const int h = cairo_image_surface_get_height(image.get());
  if (w <= 0 || h <= 0) return;
  PatternPtr pattern(cairo_pattern_create_for_surface(image.get()));
  // Pattern space is the picture's pixels: local = r.x + px * r.width / w, r.y_max() - ...
  cairo_matrix_t to_picture;
  // Cairo's pattern matrix goes from user space to the pattern, the reverse of the placing. Here y
  // becomes (r.y_max() - y) * h / r.height: for r from 0 to 50 and a picture 100 rows high, y = 50
  // reads row 0 and y = 0 reads row 100, so the picture stands upright in a space whose y points
  // up.
  cairo_matrix_init(&to_picture, w / r.width, 0, 0, -h / r.height, -r.x * w / r.width,
                    r.y_max() * h / r.height);
  cairo_pattern_set_matrix(pattern.get(), &to_picture);
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
  // Repeats the border pixels outward, so that the bilinear filter does not blend the picture's
  // edges with transparency.
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  rounded_rect(cr_, r, radius);
  cairo_set_source(cr_, pattern.get());
  cairo_fill(cr_);
}

void VectorSketch::text(const RichTextLabel& label) {
  MaterialPtr material = label.material();
  if (!material) return;
  const GlyphStyle style = GlyphStyle::of(*material);
  const Mat4 world = label.rect().world_matrix();
  std::vector<TracedGlyph> glyphs;
  // All glyphs are traced before anything is painted, because the effects lie under the text as a
  // whole and need every outline first. Glyphs without an outline, such as blanks, drop out here.
  for (const DrawnGlyph& g : label.drawn_glyphs())
    if (std::optional<TracedGlyph> t = traced(g, world)) glyphs.push_back(std::move(*t));
  VectorTextEffects(cr_, area_, scale_, width_, height_).draw(label, glyphs, style, world);
  for (const TracedGlyph& g : glyphs) {
    // Unlike panel and picture, text does not enter a local space: the traced paths are already in
    // document units, and the context has to be in those units here too. The fill and the stroke
    // both leave the path in place, hence the clearing before and after.
    cairo_new_path(cr_);
    cairo_append_path(cr_, g.path.get());
    fill_glyph(g.k, g.colors, style.face);
    stroke_glyph(g, style);
    cairo_new_path(cr_);
  }
}

std::optional<TracedGlyph> VectorSketch::traced(const DrawnGlyph& g, const Mat4& world) {
  if (!g.glyph || g.glyph->empty() || !g.font) return std::nullopt;
  const GlyphOutline& outline = outline_of(*g.font, g.glyph_index);
  if (outline.empty()) return std::nullopt;
  TracedGlyph t;
  // The corners run bottom-left, top-left, top-right, bottom-right, the order that trace and
  // fill_glyph rely on.
  for (int i = 0; i < 4; ++i) t.k[i] = place(world.multiply_point(g.corners[i]));
  std::copy_n(g.colors, 4, t.colors);
  const SdfGlyph& sdf = *g.glyph;
  auto dist = [](Vec2 a, Vec2 b) { return (a - b).length(); };
  // The size of a texel along each axis is the mean length of two opposite sides divided by the
  // texel count, and per_texel is the geometric mean of both. A 40 x 20 quad over a 20 x 20 field
  // has 2 and 1, so about 1.41. Stroke widths have one value in all directions, so a stretched
  // glyph needs such a compromise.
  const float across = (dist(t.k[2], t.k[1]) + dist(t.k[3], t.k[0])) * 0.5f / sdf.width;
  const float up = (dist(t.k[1], t.k[0]) + dist(t.k[2], t.k[3])) * 0.5f / sdf.height;
  t.per_texel = std::sqrt(across * up);
  // The context's current path serves as scratch space: contours are added to it, copied out and
  // cleared. Anything the context held as a path before is lost, so this must not be called
  // between building a path and painting it.
  cairo_new_path(cr_);
  for (const std::vector<Vec2>& contour : outline.contours) {
    std::vector<Vec2> uv;
    uv.reserve(contour.size() + 8);
    for (Vec2 p : contour)
      uv.push_back({(p.x - sdf.left) / sdf.width, (sdf.top - p.y) / sdf.height});
    trace(t.k, uv);
  }
  t.path.reset(cairo_copy_path(cr_));
  cairo_new_path(cr_);
  // When copying fails, cairo reports it in the path's status rather than by a null pointer.
  if (!t.path || t.path->status != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return t;
}

void VectorSketch::trace(const Vec2 (&k)[4], const std::vector<Vec2>& uv) {
  auto map = [&](Vec2 t) {
    // Each formula starts from the corner opposite the diagonal, k[1] or k[3], and adds the two
    // sides leaving it. On the diagonal u + v = 1 both give k[2] * u + k[0] * v, so the outline
    // has no jump where it changes triangles.
    if (t.x + t.y <= 1) return k[1] + (k[2] - k[1]) * t.x + (k[0] - k[1]) * t.y;
    return k[3] + (k[0] - k[3]) * (1 - t.x) + (k[2] - k[3]) * (1 - t.y);
  };
  for (std::size_t i = 0; i < uv.size(); ++i) {
    const Vec2 q = uv[i];
    if (i == 0) {
      Vec2 p = map(q);
      cairo_move_to(cr_, p.x, p.y);
      continue;
    }
    const Vec2 p0 = uv[i - 1];
    // The signs tell on which side of the diagonal each end lies. From (0.2, 0.2) to (0.8, 0.8)
    // they are -0.6 and 0.6, so the cut falls at half the way, (0.5, 0.5). An end exactly on the
    // diagonal gives 0 and needs no cut, as both triangles place it alike.
    const float s0 = p0.x + p0.y - 1, s1 = q.x + q.y - 1;
    if ((s0 < 0 && s1 > 0) || (s0 > 0 && s1 < 0)) {
      Vec2 cut = map(p0 + (q - p0) * (s0 / (s0 - s1)));
      cairo_line_to(cr_, cut.x, cut.y);
    }
    Vec2 p = map(q);
    cairo_line_to(cr_, p.x, p.y);
  }
  cairo_close_path(cr_);
}

void VectorSketch::fill_glyph(const Vec2 (&k)[4], const Color (&colors)[4], Color face) {
  // The gradient runs between the midpoints of the quad's bottom and top sides, so it follows a
  // rotated glyph. A linear gradient has one direction only, which is why left and right colours
  // are averaged.
  const Vec2 bottom = lerp(k[0], k[3], 0.5f), top = lerp(k[1], k[2], 0.5f);
  PatternPtr fill(cairo_pattern_create_linear(bottom.x, bottom.y, top.x, top.y));
  add_stop(fill.get(), 0, times(mean(colors[0], colors[3]), face));
  add_stop(fill.get(), 1, times(mean(colors[1], colors[2]), face));
  cairo_set_source(cr_, fill.get());
  // With the winding rule, contours that overlap in the same direction stay solid, while a counter
  // drawn the other way round remains a hole.
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_fill_preserve(cr_);
}

void VectorSketch::stroke_glyph(const TracedGlyph& g, const GlyphStyle& style) {
  if (style.outline_width <= 0 || style.outline.a <= 0) return;
  // Written so that a NaN size is turned away as well as a quad squeezed to almost nothing.
  if (!(g.per_texel > 1e-6f)) return;
  cairo_set_line_width(cr_, style.outline_width * FontAsset::kSpread * g.per_texel);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  set_colour(cr_, style.outline);
  cairo_stroke_preserve(cr_);
}

// The reference stays valid while more glyphs are added, since a std::map does not move its
// elements. Fonts are told apart by address, so they have to stay alive as long as this object. An
// empty outline is kept too, and so is not asked for again.
const GlyphOutline& VectorSketch::outline_of(const FontAsset& font, std::uint32_t glyph_index) {
  auto key = std::make_pair(&font, glyph_index);
  auto it = outlines_.find(key);
  if (it == outlines_.end()) it = outlines_.emplace(key, font.outline(glyph_index)).first;
  return it->second;
}

}  // namespace brenvale
