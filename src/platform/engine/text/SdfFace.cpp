// Opening FreeType faces for distance fields, and rendering one glyph.
#include "platform/engine/text/SdfFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include <cstring>

namespace brenvale {

namespace {

// Turns a font file into glyph shapes through one FreeType library and face: open() sets them up,
// then render() yields a glyph's distance field and outline() its contours as straight pieces.
// Both load the glyph into the face's single slot, which the next load overwrites, so each copies
// what it needs before returning. A failed open gives an error text, while a glyph that fails to
// load or has no points gives an empty result.
std::string error_text(const std::string& path, FT_Error code) {
  // FT_Error_String gives NULL in Debian's build; the code is what we have.
  const std::string why =
      code == FT_Err_Unknown_File_Format ? "it is not a font file" : "it is damaged or unreadable";
  return "cannot open font \"" + path + "\": " + why + " (FreeType error " + std::to_string(code) +
         ")";
}

std::shared_ptr<const SdfGlyph> copy_bitmap(const FT_GlyphSlot slot) {
  auto g = std::make_shared<SdfGlyph>();
  const FT_Bitmap& b = slot->bitmap;
  g->width = static_cast<int>(b.width);
  g->height = static_cast<int>(b.rows);
  g->left = slot->bitmap_left;
  g->top = slot->bitmap_top;
  g->distance.resize(static_cast<std::size_t>(g->width) * g->height);
  // FreeType's pitch, the bytes from one row to the next, can differ from the width, while
  // distance is packed without gaps, so the rows are copied one by one.
  for (int row = 0; row < g->height; ++row)
    std::memcpy(g->distance.data() + static_cast<std::ptrdiff_t>(row) * g->width,
                b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, g->width);
  g->find_ink();
  return g;
}

// Collects an outline's contours, cutting each curve into as many straight pieces as keep
// them within GlyphOutline::kFlatness of it (26.6 units in, texels out).
class OutlineFlattener {
 public:
  static GlyphOutline flatten(FT_Outline& outline) {
    OutlineFlattener f;
    // Zeroed so that shift and delta are 0 and coordinates arrive in plain 26.6 units, which
    // point() divides by 64 (96 becomes 1.5 texels).
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* self) {
      return static_cast<OutlineFlattener*>(self)->move(point(to));
    };
    funcs.line_to = [](const FT_Vector* to, void* self) {
      return static_cast<OutlineFlattener*>(self)->line(point(to));
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* self) {
      return static_cast<OutlineFlattener*>(self)->conic(point(c), point(to));
    };
    funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self) {
      return static_cast<OutlineFlattener*>(self)->cubic(point(c1), point(c2), point(to));
    };
    // A callback that returns nonzero stops the walk, and the contours gathered so far are
    // dropped.
    if (FT_Outline_Decompose(&outline, &funcs, &f)) return {};
    // Fewer than three points enclose no area.
    std::erase_if(f.out_.contours, [](const std::vector<Vec2>& c) { return c.size() < 3; });
    return std::move(f.out_);
  }

 private:
  static Vec2 point(const FT_Vector* v) {
    return {static_cast<float>(v->x) / 64.0f, static_cast<float>(v->y) / 64.0f};
  }
  // Pieces for a curve whose second differences reach bend: the chord's error falls with
  // the square of the count.
  static int pieces(float bend) {
    // Solves bend / (8 * n * n) <= kFlatness for n: a bend of 72 * kFlatness gives sqrt(9), so 3
    // pieces.
    int n = static_cast<int>(std::ceil(std::sqrt(bend / (8 * GlyphOutline::kFlatness))));
    // At least one piece, so that a curve with no bend still reaches its end point; at most 256,
    // whatever the size.
    return std::clamp(n, 1, 256);
  }
  int move(Vec2 to) {
    out_.contours.emplace_back().push_back(to);
    return 0;
  }
  int line(Vec2 to) {
    if (out_.contours.empty()) return 1;
    out_.contours.back().push_back(to);
    return 0;
  }
  int conic(Vec2 c, Vec2 to) {
    if (out_.contours.empty()) return 1;
    // A copy, not a reference: line() appends to this same vector and may reallocate it.
    const Vec2 from = out_.contours.back().back();
    // From (0,0) by (1,2) to (2,0) the bend is 2 * 4 = 8, so a single chord is off by 8 / 8 = 1
    // texel, the curve's height at its middle.
    const int n = pieces(2 * (from - c * 2 + to).length());
    for (int i = 1; i <= n; ++i) {
      float t = static_cast<float>(i) / n, u = 1 - t;
      line(from * (u * u) + c * (2 * u * t) + to * (t * t));
    }
    return 0;
  }
  int cubic(Vec2 c1, Vec2 c2, Vec2 to) {
    if (out_.contours.empty()) return 1;
    const Vec2 from = out_.contours.back().back();
    // A cubic's second derivative runs linearly between its values at the two ends, so the larger
    // of those bounds the whole curve.
    const float bend = 6 * std::max((from - c1 * 2 + c2).length(), (c1 - c2 * 2 + to).length());
    const int n = pieces(bend);
    for (int i = 1; i <= n; ++i) {
      float t = static_cast<float>(i) / n, u = 1 - t;
      line(from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t));
    }
    return 0;
  }
  GlyphOutline out_;
};

}  // namespace

Result<std::unique_ptr<SdfFace>> SdfFace::open(const std::string& path, int pixel_size,
                                               int spread) {
  auto f = std::make_unique<SdfFace>(Key{});
  if (FT_Error e = FT_Init_FreeType(&f->library_)) return Failure{error_text(path, e)};
  FT_UInt spread_value = static_cast<FT_UInt>(spread);
  // The spread belongs to the library's renderer modules, not to a face: "sdf" works from
  // outlines, "bsdf" from the bitmaps render() gives it.
  FT_Property_Set(f->library_, "sdf", "spread", &spread_value);
  FT_Property_Set(f->library_, "bsdf", "spread", &spread_value);
  // From here an early return leaves the cleanup to the destructor, which skips whatever is still
  // null.
  if (FT_Error e = FT_New_Face(f->library_, path.c_str(), 0, &f->face_))
    return Failure{error_text(path, e)};
  if (!FT_IS_SCALABLE(f->face_)) return Failure{"font \"" + path + "\" has no outlines"};
  if (FT_Error e = FT_Set_Pixel_Sizes(f->face_, 0, static_cast<FT_UInt>(pixel_size)))
    return Failure{error_text(path, e)};
  return f;
}

SdfFace::~SdfFace() {
  // The face goes first, because FT_Done_FreeType also destroys the library's remaining faces.
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<const SdfGlyph> SdfFace::render(std::uint32_t glyph_index) {
  FT_GlyphSlot slot = face_->glyph;
  // Failure yields an empty glyph rather than a null pointer, so callers can test empty()
  // directly.
  if (FT_Load_Glyph(face_, glyph_index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
      slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
    return std::make_shared<SdfGlyph>();
  // A coverage bitmap first, then its distance field ("bsdf"): three times faster than the
  // distance field straight from the outline.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF))
    return std::make_shared<SdfGlyph>();
  return copy_bitmap(slot);
}

}  // namespace brenvale

namespace brenvale {

GlyphOutline SdfFace::outline(std::uint32_t glyph_index) {
  FT_GlyphSlot slot = face_->glyph;
  if (FT_Load_Glyph(face_, glyph_index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
      slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
    return {};
  return OutlineFlattener::flatten(slot->outline);
}

}  // namespace brenvale
