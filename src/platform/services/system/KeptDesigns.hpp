// The designs kept with the saved logos, so a logo can be opened again: one file per picture
// of the album in the data folder's "designs", named after the picture's file ("Logo 1.jpg"
// keeps "Logo 1.jpg.json"), written atomically. A PNG carries the same document in an iTXt
// chunk (kPngKeyword), so a logo shared elsewhere opens as its design too. The document holds
// the design as the editor writes it (its fields are the editor's, read by the editor) and
// the emblem picture as a base64 PNG:
//   {"brenvale_design": 1, "design": {...}, "emblem": "iVBORw0..." or null}
// What is read is bounded (kMaxBytes, the emblem within the decoder's pixel cap) and checked
// for its shape here; the design's own fields are the editor's to check.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Json.hpp"
#include "platform/core/Result.hpp"
#include "platform/core/Texture.hpp"

namespace brenvale {

// A design and the emblem picture it was drawn with (none: no emblem).
// json's move is noexcept: the throw the check finds is in a json constructor a move never reaches.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct DesignKeepsake {
  nlohmann::json design;
  TexturePtr emblem;
};

// A kept design read back: none when there is none; a failure when one was there and was
// refused.
using KeptRead = Result<std::optional<DesignKeepsake>>;

class KeptDesigns {
 public:
  static constexpr const char* kFolderName = "designs";
  static constexpr const char* kPngKeyword = "brenvale:design";
  static constexpr int kVersion = 1;
  // Larger documents are refused unread: an emblem at the decoder's cap, as PNG and base64,
  // stays below it.
  static constexpr std::uintmax_t kMaxBytes = 64ull << 20;

  // The designs live in data_dir / kFolderName, made at the first keep.
  explicit KeptDesigns(const std::filesystem::path& data_dir);

  // UI thread. What a save keeps: the design in force, asked at each save; an empty source
  // (the editor gone) keeps nothing.
  using Source = std::function<std::optional<DesignKeepsake>()>;
  void set_source(Source source) { source_ = std::move(source); }
  std::optional<DesignKeepsake> current() const;

  // Any thread. The document of a keepsake (the emblem encoded as PNG); empty when the
  // emblem cannot be encoded.
  static std::string to_text(const DesignKeepsake& keepsake);
  // The keepsake in a document, its shape checked and its emblem decoded.
  static KeptRead from_text(std::string_view text);
  // The keepsake in a PNG file's design chunk.
  static KeptRead from_png(std::span<const std::uint8_t> png);
  // A file: a PNG's design chunk, or a document of its own (`brenvale make --design`), read
  // only when it is a regular file of at most kMaxBytes.
  static KeptRead from_file(const std::filesystem::path& path);
  // png with the document in its design chunk; png unchanged when it cannot take one.
  static std::vector<std::uint8_t> with_design(std::vector<std::uint8_t> png,
                                               const std::string& text);

  // Any thread. Keeps text for the album's picture_name (a plain name), replacing what was
  // kept for it.
  Result<void> keep(const std::string& picture_name, const std::string& text) const;
  // What is kept for picture_name.
  KeptRead read(const std::string& picture_name) const;
  // Forgets what is kept for picture_name; succeeds when there is nothing left.
  Result<void> forget(const std::string& picture_name) const;
  std::filesystem::path file_of(const std::string& picture_name) const;

 private:
  std::filesystem::path folder_;
  Source source_;
};

}  // namespace brenvale
