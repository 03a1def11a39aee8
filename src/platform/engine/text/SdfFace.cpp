// Opening FreeType faces for distance fields, and rendering one glyph.
#include "platform/engine/text/SdfFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstring>

namespace brenvale {

namespace {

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
  for (int row = 0; row < g->height; ++row)
    std::memcpy(g->distance.data() + static_cast<std::ptrdiff_t>(row) * g->width,
                b.buffer + static_cast<std::ptrdiff_t>(row) * b.pitch, g->width);
  g->find_ink();
  return g;
}

}  // namespace

SdfFaceOpen SdfFace::open(const std::string& path, int pixel_size, int spread) {
  auto f = std::make_unique<SdfFace>(Key{});
  if (FT_Error e = FT_Init_FreeType(&f->library_)) return {nullptr, error_text(path, e)};
  FT_UInt spread_value = static_cast<FT_UInt>(spread);
  FT_Property_Set(f->library_, "sdf", "spread", &spread_value);
  FT_Property_Set(f->library_, "bsdf", "spread", &spread_value);
  if (FT_Error e = FT_New_Face(f->library_, path.c_str(), 0, &f->face_))
    return {nullptr, error_text(path, e)};
  if (!FT_IS_SCALABLE(f->face_)) return {nullptr, "font \"" + path + "\" has no outlines"};
  if (FT_Error e = FT_Set_Pixel_Sizes(f->face_, 0, static_cast<FT_UInt>(pixel_size)))
    return {nullptr, error_text(path, e)};
  return {std::move(f), {}};
}

SdfFace::~SdfFace() {
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

std::shared_ptr<const SdfGlyph> SdfFace::render(std::uint32_t glyph_index) {
  FT_GlyphSlot slot = face_->glyph;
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
