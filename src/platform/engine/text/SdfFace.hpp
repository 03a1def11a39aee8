// One FreeType library and face of a font file, set up to render signed distance fields at a
// sampling size and spread. FreeType objects are not thread-safe, so every thread that renders
// holds faces of its own; every face of a file renders a glyph to the same texels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/text/GlyphOutline.hpp"
#include "platform/engine/text/SdfGlyph.hpp"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace brenvale {

class SdfFace;

// The outcome of opening a face: the face, or an error text.
struct SdfFaceOpen {
  std::unique_ptr<SdfFace> face;
  std::string error;
};

class SdfFace {
 public:
  // Opens the scalable font file at path, sized to pixel_size texels an em.
  static SdfFaceOpen open(const std::string& path, int pixel_size, int spread);
  // Made by open() only (the key is private).
  class Key {
    friend class SdfFace;
    Key() = default;
  };
  explicit SdfFace(Key) {}
  ~SdfFace();
  SdfFace(const SdfFace&) = delete;
  SdfFace& operator=(const SdfFace&) = delete;

  // The FreeType face, for shaping and metrics on the thread that owns this.
  FT_FaceRec_* face() const { return face_; }
  // The glyph's distance field; empty when it has no outline or does not render.
  std::shared_ptr<const SdfGlyph> render(std::uint32_t glyph_index);
  // The glyph's outline, unhinted as render() takes it; empty when it has none.
  GlyphOutline outline(std::uint32_t glyph_index);

 private:
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
};

}  // namespace brenvale
