// FreeType faces, HarfBuzz shaping and the SDF glyph cache.
#include "platform/engine/text/FontAsset.hpp"

#include "platform/core/RegularFile.hpp"
#include "platform/engine/text/GlyphTable.hpp"
#include "platform/engine/text/GlyphWorkers.hpp"
#include "platform/engine/text/SdfFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdio>

namespace brenvale {

namespace {

// Opens a font file, shapes runs of code points into one entry per code point, and hands out
// glyphs from a table shared with background workers. load() checks and opens the file and fills
// an Impl, which the other methods work on. shape() lets HarfBuzz produce glyphs, then
// ClusterPlacer spreads them over the code points and records their visual order. glyph() asks the
// table directly, while prefetch() reserves an entry there and queues the work.
struct HbFontDeleter {
  void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};
struct HbBufferDeleter {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

std::string hex_code(FT_ULong c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04lX", static_cast<unsigned long>(c));
  return buf;
}

std::vector<hb_feature_t> no_ligatures() {
  std::vector<hb_feature_t> out;
  // Ligatures would draw several code points as one glyph, while a ShapedRun keeps an entry for
  // each code point. Kerning only moves glyphs, so it stays on.
  for (const char* f : {"-liga", "-clig", "-dlig", "-rlig", "+kern"}) {
    hb_feature_t feature;
    if (hb_feature_from_string(f, -1, &feature)) out.push_back(feature);
  }
  return out;
}

void set_properties(hb_buffer_t* buf, const ShapingProperties& run) {
  hb_buffer_set_direction(buf, run.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (!run.script.empty()) hb_buffer_set_script(buf, hb_script_from_string(run.script.c_str(), -1));
  if (!run.language.empty())
    hb_buffer_set_language(buf, hb_language_from_string(run.language.c_str(), -1));
  // Guessing fills in only what is still unset, so it must come after the run's own direction,
  // script and language.
  hb_buffer_guess_segment_properties(buf);
}

// The first code point of each cluster, ascending. The first cluster starts at 0: code points
// HarfBuzz removed before it belong to it.
std::vector<std::size_t> cluster_starts(const hb_glyph_info_t* info, unsigned n) {
  std::vector<std::size_t> starts;
  for (unsigned i = 0; i < n; ++i) starts.push_back(info[i].cluster);
  // Right-to-left runs give clusters in descending order and several glyphs can share one, so
  // clusters 5, 2, 2, 0 become 0, 2, 5. The lookup in unplaced_chars_of() needs this order.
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
  // out.glyphs must already have its final size, since placed_ takes its length from it.
  ClusterPlacer(ShapedRun& out, std::vector<std::size_t> starts, bool right_to_left)
      : out_(out), starts_(std::move(starts)), rtl_(right_to_left), placed_(out.glyphs.size()) {}

  void place(std::size_t cluster, std::span<const hb_glyph_info_t> info,
             std::span<const hb_glyph_position_t> pos) {
    std::vector<std::size_t> chars = unplaced_chars_of(cluster);
    std::size_t next = 0;
    for (std::size_t g = 0; g < info.size(); ++g) {
      if (next < chars.size()) {
        std::size_t c = chars[next++];
        // HarfBuzz positions here are in 1/64 pixel. The advance starts at 0 because the step
        // below adds it, once mark_placed() has made this entry the last in visual order.
        out_.glyphs[c] = {info[g].codepoint, 0, pos[g].x_offset / 64.0f, pos[g].y_offset / 64.0f};
        mark_placed(c);
      }
      // Three glyphs with advances 640, 320 and 64 on two code points give the first 10 and the
      // second 5 + 1 = 6. With nothing placed yet there is no entry to widen.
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
    // With starts 0, 2, 5 and cluster 2, the first greater start is 5, so the range is 2 to 4. The
    // last cluster runs to the end of the text.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), cluster);
    std::size_t begin = it == starts_.begin() ? 0 : *(it - 1);
    std::size_t end = it == starts_.end() ? out_.glyphs.size() : *it;
    std::vector<std::size_t> chars;
    // At the cluster level shape() sets, a cluster may come back in a later group of glyphs. Its
    // code points are all placed by then, so the list is empty and those glyphs only widen the
    // last entry.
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
  // The UI thread's face, for shaping, metrics and glyphs not prefetched; it goes after
  // hb_font, which holds a reference to it.
  std::unique_ptr<SdfFace> sdf_face;
  FT_Face face = nullptr;  // sdf_face's
  std::unique_ptr<hb_font_t, HbFontDeleter> hb_font;
  std::vector<hb_feature_t> features = no_ligatures();
  std::string path;
  std::string name;
  float ascender = 0, descender = 0, line_height = 0;
  MaterialPtr material = std::make_shared<Material>();
  std::vector<FontAssetPtr> fallbacks;
  std::shared_ptr<GlyphTable> glyphs;
  std::shared_ptr<GlyphWorkers> workers;
};

FontLoad FontAsset::load(const std::string& path, std::shared_ptr<GlyphDiskCache> disk,
                         std::shared_ptr<GlyphWorkers> workers) {
  // FreeType opens by path and would wait on a FIFO for ever: it gets regular files only.
  if (Result<void> usable = RegularFile::check(path, kMaxFileBytes); !usable)
    return Failure{"font " + path + ": " + usable.error()};
  Result<std::unique_ptr<SdfFace>> opened = SdfFace::open(path, kSamplingSize, kSpread);
  if (!opened) return Failure{opened.error()};
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->sdf_face = std::move(*opened);
  // Borrowed: sdf_face keeps ownership, so this pointer must not be released here.
  impl->face = impl->sdf_face->face();
  impl->glyphs = std::make_shared<GlyphTable>(path, kSamplingSize, kSpread, std::move(disk));
  impl->workers = std::move(workers);
  FT_Face face = impl->face;
  // FreeType leaves these names null when the font has none, and a std::string must not be built
  // from null.
  impl->name = std::string(face->family_name ? face->family_name : "") + " " +
               (face->style_name ? face->style_name : "");
  // Converts font design units to pixels at the sampling size: an ascender of 800 with 1000 units
  // per EM becomes 0.8 of kSamplingSize. The cast keeps the division from being an integer one.
  float k = static_cast<float>(kSamplingSize) / face->units_per_EM;
  impl->ascender = face->ascender * k;
  impl->descender = face->descender * k;
  impl->line_height = face->height * k;
  // HarfBuzz takes its scale from the size set on the face at this moment, so the face must be
  // sized before this call and keep that size.
  impl->hb_font.reset(hb_ft_font_create_referenced(face));
  return std::make_shared<FontAsset>(Key{}, std::move(impl));
}

FontAsset::FontAsset(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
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
  // Drops null entries and the font itself, but does not look into the fallbacks' own lists.
  std::erase_if(fallbacks, [this](const FontAssetPtr& f) { return !f || f.get() == this; });
  impl_->fallbacks = std::move(fallbacks);
}

// Returns an empty string when no damage is found. It samples only the first kCheckedCharacters
// mapped characters, so an empty result does not vouch for the rest.
std::string FontAsset::damage() const {
  FT_Face face = impl_->face;
  FT_UInt index = 0;
  FT_ULong c = FT_Get_First_Char(face, &index);
  if (index == 0) return "font \"" + impl_->path + "\" maps no character to a glyph: it is damaged";
  for (int checked = 0; index != 0 && checked < kCheckedCharacters; ++checked) {
    if (FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP))
      return "font \"" + impl_->path + "\" is damaged: the glyph of U+" + hex_code(c) +
             " does not load (FreeType error " + std::to_string(e) + ")";
    // The index becomes 0 after the last mapped character, which ends the loop.
    c = FT_Get_Next_Char(face, c, &index);
  }
  return {};
}

bool FontAsset::has_character(char32_t c) const {
  // Glyph 0 stands for a missing character. Fallback fonts are not asked.
  return FT_Get_Char_Index(impl_->face, c) != 0;
}

ShapedRun FontAsset::shape(std::span<const char32_t> text, const ShapingProperties& run) const {
  ShapedRun out;
  out.glyphs.resize(text.size());
  if (text.empty()) return out;
  std::unique_ptr<hb_buffer_t, HbBufferDeleter> buf(hb_buffer_create());
  // This level keeps a combining mark in a cluster apart from its base where it can, so each code
  // point can get its own glyph.
  hb_buffer_set_cluster_level(buf.get(), HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
  // Each code point's cluster value is its index in text, which is what lets glyphs be traced back
  // to entries of out.glyphs.
  hb_buffer_add_codepoints(buf.get(), reinterpret_cast<const hb_codepoint_t*>(text.data()),
                           static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
  set_properties(buf.get(), run);
  hb_shape(impl_->hb_font.get(), buf.get(), impl_->features.data(),
           static_cast<unsigned>(impl_->features.size()));
  unsigned n = 0;
  // Both arrays belong to buf, so it must stay alive and unchanged until the last place() call.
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
  return impl_->glyphs->get(glyph_index, *impl_->sdf_face);
}

GlyphOutline FontAsset::outline(std::uint32_t glyph_index) const {
  return impl_->sdf_face->outline(glyph_index);
}

void FontAsset::prefetch(std::uint32_t glyph_index, bool urgent) const {
  // Without workers nothing is reserved, and glyph() gets the glyph when it is asked for.
  if (!impl_->workers) return;
  switch (impl_->glyphs->reserve(glyph_index)) {
    case Reservation::Made:
      // When the workers do not accept the job, the reservation is given back, or it would stand
      // with no job behind it.
      if (!impl_->workers->post(impl_->glyphs, glyph_index, urgent))
        impl_->glyphs->cancel(glyph_index);
      return;
    case Reservation::Queued:
      // The glyph already has a job, so an urgent request hurries that one instead of posting a
      // second.
      if (urgent) impl_->workers->hurry(impl_->glyphs.get(), glyph_index);
      return;
    case Reservation::Taken:
      return;
  }
}

std::size_t FontAsset::cached_glyph_count() const {
  return impl_->glyphs->done_count();
}

}  // namespace brenvale
