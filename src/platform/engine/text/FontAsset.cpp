// FreeType faces, HarfBuzz shaping and the SDF glyph cache.
#include "platform/engine/text/FontAsset.hpp"

#include "platform/engine/text/GlyphDiskCache.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace brenvale {

namespace {

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct HbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

std::string error_text(const std::string& path, FT_Error code) {
  // FT_Error_String gives NULL in Debian's build; the code is what we have.
  const std::string why =
      code == FT_Err_Unknown_File_Format ? "it is not a font file" : "it is damaged or unreadable";
  return "cannot open font \"" + path + "\": " + why + " (FreeType error " + std::to_string(code) +
         ")";
}

std::string hex_code(FT_ULong c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lX", static_cast<unsigned long>(c));
  return buf;
}

std::vector<hb_feature_t> no_ligatures() {
  std::vector<hb_feature_t> out;
  for (const char* f : {"-liga", "-clig", "-dlig", "-rlig", "+kern"}) {
    hb_feature_t feature;
    if (hb_feature_from_string(f, -1, &feature)) out.push_back(feature);
  }
  return out;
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
    std::memcpy(g->distance.data() + row * g->width, b.buffer + row * b.pitch, g->width);
  g->find_ink();
  return g;
}

void set_properties(hb_buffer_t* buf, const ShapingProperties& run) {
  hb_buffer_set_direction(buf, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (!run.script.empty()) hb_buffer_set_script(buf, hb_script_from_string(run.script.c_str(), -1));
  if (!run.language.empty())
    hb_buffer_set_language(buf, hb_language_from_string(run.language.c_str(), -1));
  hb_buffer_guess_segment_properties(buf);
}

// The first code point of each cluster, ascending. The first cluster starts at 0: code points
// HarfBuzz removed before it belong to it.
std::vector<std::size_t> cluster_starts(const hb_glyph_info_t* info, unsigned n) {
  std::vector<std::size_t> starts;
  for (unsigned i = 0; i < n; ++i) starts.push_back(info[i].cluster);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  if (!starts.empty()) starts.front() = 0;
  return starts;
}

// Hands the glyphs of each cluster, in the order HarfBuzz gives them (left to right), to the
// cluster's code points in that order too. Glyphs beyond the code points only widen the last
// one placed; code points beyond the glyphs keep an entry that draws nothing.
class ClusterPlacer {
 public:
  ClusterPlacer(ShapedRun& out, std::vector<std::size_t> starts, bool right_to_left)
      : out_(out), starts_(std::move(starts)), rtl_(right_to_left), placed_(out.glyphs.size()) {}

  void place(std::size_t cluster, std::span<const hb_glyph_info_t> info,
             std::span<const hb_glyph_position_t> pos) {
    std::vector<std::size_t> chars = unplaced_chars_of(cluster);
    std::size_t next = 0;
    for (std::size_t g = 0; g < info.size(); ++g) {
      if (next < chars.size()) {
        std::size_t c = chars[next++];
        out_.glyphs[c] = {info[g].codepoint, 0, pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f};
        mark_placed(c);
      }
      if (!out_.visual_order.empty())
        out_.glyphs[out_.visual_order.back()].advance += pos[g].x_advance / 64.0f;
    }
    for (; next < chars.size(); ++next) {
      out_.glyphs[chars[next]] = {0, 0, 0, 0, false};
      mark_placed(chars[next]);
    }
  }

 private:
  // The code points of the cluster starting at cluster not placed yet, left to right.
  std::vector<std::size_t> unplaced_chars_of(std::size_t cluster) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), cluster);
    std::size_t begin = it == starts_.begin() ? 0 : *(it - 1);
    std::size_t end = it == starts_.end() ? out_.glyphs.size() : *it;
    std::vector<std::size_t> chars;
    for (std::size_t c = begin; c < end; ++c)
      if (!placed_[c]) chars.push_back(c);
    if (rtl_) std::reverse(chars.begin(), chars.end());
    return chars;
  }

  void mark_placed(std::size_t c) {
    placed_[c] = true;
    out_.visual_order.push_back(c);
  }

  ShapedRun& out_;
  std::vector<std::size_t> starts_;
  bool rtl_;
  std::vector<bool> placed_;
};

}  // namespace

struct FontAsset::Impl {
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
  std::unique_ptr<hb_font_t, HbFontDeleter> hb_font;
  std::vector<hb_feature_t> features = no_ligatures();
  std::string path;
  std::string name;
  float ascender = 0, descender = 0, line_height = 0;
  MaterialPtr material = std::make_shared<Material>();
  std::vector<FontAssetPtr> fallbacks;
  mutable std::unordered_map<std::uint32_t, std::shared_ptr<const SdfGlyph>> glyphs;
  std::shared_ptr<GlyphDiskCache> disk;
  FontStamp stamp;  // the file as it was opened: the disk entries' key

  std::shared_ptr<const SdfGlyph> stored_or_render(std::uint32_t index) const;
  std::shared_ptr<const SdfGlyph> render(std::uint32_t index) const;
};

FontLoad FontAsset::load(const std::string& path, std::shared_ptr<GlyphDiskCache> disk) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  if (disk) {
    impl->stamp = FontStamp::of(path);
    impl->disk = std::move(disk);
  }
  FT_Library lib = nullptr;
  if (FT_Error e = FT_Init_FreeType(&lib)) return {nullptr, error_text(path, e)};
  impl->library.reset(lib);
  FT_UInt spread = kSpread;
  FT_Property_Set(lib, "sdf", "spread", &spread);
  FT_Property_Set(lib, "bsdf", "spread", &spread);
  FT_Face face = nullptr;
  if (FT_Error e = FT_New_Face(lib, path.c_str(), 0, &face)) return {nullptr, error_text(path, e)};
  impl->face.reset(face);
  if (!FT_IS_SCALABLE(face)) return {nullptr, "font \"" + path + "\" has no outlines"};
  if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, kSamplingSize))
    return {nullptr, error_text(path, e)};
  impl->name = std::string(face->family_name ? face->family_name : "") + " " +
               (face->style_name ? face->style_name : "");
  float k = static_cast<float>(kSamplingSize) / face->units_per_EM;
  impl->ascender = face->ascender * k;
  impl->descender = face->descender * k;
  impl->line_height = face->height * k;
  impl->hb_font.reset(hb_ft_font_create_referenced(face));
  return {std::make_shared<FontAsset>(Key{}, std::move(impl)), {}};
}

FontAsset::FontAsset(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontAsset::~FontAsset() = default;

const std::string& FontAsset::path() const {
  return impl_->path;
}
const std::string& FontAsset::name() const {
  return impl_->name;
}
float FontAsset::ascender() const {
  return impl_->ascender;
}
float FontAsset::descender() const {
  return impl_->descender;
}
float FontAsset::line_height() const {
  return impl_->line_height;
}
const MaterialPtr& FontAsset::material() const {
  return impl_->material;
}
const std::vector<FontAssetPtr>& FontAsset::fallbacks() const {
  return impl_->fallbacks;
}
void FontAsset::set_fallbacks(std::vector<FontAssetPtr> fallbacks) {
  std::erase_if(fallbacks, [this](const FontAssetPtr& f) { return !f || f.get() == this; });
  impl_->fallbacks = std::move(fallbacks);
}

std::string FontAsset::damage() const {
  FT_Face face = impl_->face.get();
  FT_UInt index = 0;
  FT_ULong c = FT_Get_First_Char(face, &index);
  if (index == 0) return "font \"" + impl_->path + "\" maps no character to a glyph: it is damaged";
  for (int checked = 0; index != 0 && checked < kCheckedCharacters; ++checked) {
    if (FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP))
      return "font \"" + impl_->path + "\" is damaged: the glyph of U+" + hex_code(c) +
             " does not load (FreeType error " + std::to_string(e) + ")";
    c = FT_Get_Next_Char(face, c, &index);
  }
  return {};
}

bool FontAsset::has_character(char32_t c) const {
  return FT_Get_Char_Index(impl_->face.get(), c) != 0;
}

ShapedRun FontAsset::shape(std::span<const char32_t> text, const ShapingProperties& run) const {
  ShapedRun out;
  out.glyphs.resize(text.size());
  if (text.empty()) return out;
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buf(hb_buffer_create());
  hb_buffer_set_cluster_level(buf.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  hb_buffer_add_codepoints(buf.get(), reinterpret_cast<const hb_codepoint_t*>(text.data()),
                           static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  set_properties(buf.get(), run);
  hb_shape(impl_->hb_font.get(), buf.get(), impl_->features.data(),
           static_cast<unsigned>(impl_->features.size()));
  unsigned n = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &n);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf.get(), &n);
  ClusterPlacer placer(out, cluster_starts(info, n), run.right_to_left);
  for (unsigned i = 0; i < n;) {
    unsigned end = i + 1;
    while (end < n && info[end].cluster == info[i].cluster) ++end;
    placer.place(info[i].cluster, std::span(info + i, end - i), std::span(pos + i, end - i));
    i = end;
  }
  return out;
}

std::shared_ptr<const SdfGlyph> FontAsset::glyph(std::uint32_t glyph_index) const {
  auto it = impl_->glyphs.find(glyph_index);
  if (it != impl_->glyphs.end()) return it->second;
  auto g = impl_->stored_or_render(glyph_index);
  impl_->glyphs.emplace(glyph_index, g);
  return g;
}

std::size_t FontAsset::cached_glyph_count() const {
  return impl_->glyphs.size();
}

std::shared_ptr<const SdfGlyph> FontAsset::Impl::stored_or_render(std::uint32_t index) const {
  if (!disk) return render(index);
  const GlyphKey key{stamp, kSamplingSize, kSpread, index};
  if (auto stored = disk->load(key)) return std::make_shared<const SdfGlyph>(std::move(*stored));
  auto g = render(index);
  disk->store(key, *g);
  return g;
}

std::shared_ptr<const SdfGlyph> FontAsset::Impl::render(std::uint32_t index) const {
  FT_GlyphSlot slot = face->glyph;
  if (FT_Load_Glyph(face.get(), index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) ||
      slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0)
    return std::make_shared<SdfGlyph>();
  // A coverage bitmap first, then its distance field ("bsdf"): three times faster than the
  // distance field straight from the outline.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF))
    return std::make_shared<SdfGlyph>();
  return copy_bitmap(slot);
}

}  // namespace brenvale
